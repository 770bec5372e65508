// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report.h"

#include <cstdio>
#include <iostream>

#include "hexfile/readfailure.h"

namespace {

// Writes messages to stderr and keeps the first error of a run for JSON output. All functions
// share one Kept object: the report calls fill it, ErrorObject turns it into JSON, and
// PrintPendingJsonError prints that unless a verb has marked it as printed. ResetReports must come
// between two runs in one process, or the second would still hold the first one's error.
struct Kept {
  bool json = false;
  bool printed = false;
  bool any = false;
  std::string file;
  std::optional<std::uint32_t> line;
  std::string reason;
  std::string written;
};

// A local static is built on first use, so it is ready whenever the first report comes.
Kept& Errors() {
  static Kept kept;
  return kept;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // The unsigned value lets bytes from 0x80 up pass, which keeps UTF-8 names readable; as a
    // signed char they would compare below 0x20.
    if (c >= 0x20 && c != 0x7F) {
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      char hex[8];
      // Byte 0x1B becomes the four characters \x1B, which fit in hex with the terminator.
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

void ReportError(const std::string& file, const std::string& reason) { ReportError(file, std::nullopt, reason); }

void ReportError(const std::string& file, std::optional<std::uint32_t> line, const std::string& reason) {
  const std::string where = line ? "line " + std::to_string(*line) + ": " : "";
  std::cerr << EscapeControls(file) << ": " << where << EscapeControls(reason) << '\n';
  Kept& kept = Errors();
  // Later errors are still printed above but do not replace the first. The kept text is unescaped,
  // as JSON does its own escaping.
  if (kept.any) return;
  kept.any = true;
  kept.file = file;
  kept.line = line;
  kept.reason = reason;
}

void ReportUsageError(const std::string& line) {
  std::cerr << EscapeControls(line) << '\n';
  Kept& kept = Errors();
  if (kept.any) return;
  kept.any = true;
  // File and line stay unset, so ErrorObject gives null for both.
  kept.reason = line;
}

void ReportNotice(const std::string& file, const std::string& text) {
  std::cerr << EscapeControls(file) << ": " << EscapeControls(text) << '\n';
}

nlohmann::ordered_json ErrorObject() {
  const Kept& kept = Errors();
  if (!kept.any) return nullptr;
  return {{"file", kept.file.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(kept.file)},
          {"line", kept.line ? nlohmann::ordered_json(*kept.line) : nlohmann::ordered_json(nullptr)},
          {"reason", kept.reason}};
}

void NoteWritten(const std::string& file) { Errors().written = file; }
const std::string& WrittenFile() { return Errors().written; }

void SetJsonOutput(bool json) { Errors().json = json; }
bool JsonOutput() { return Errors().json; }
void MarkErrorPrinted() { Errors().printed = true; }

void ResetReports() { Errors() = Kept{}; }

void PrintPendingJsonError() {
  const Kept& kept = Errors();
  // The printed mark also makes a second call do nothing.
  if (!kept.json || !kept.any || kept.printed) return;
  std::cout << JsonLine({{"error", ErrorObject()}}) << '\n';
  MarkErrorPrinted();
}

std::string JsonLine(const nlohmann::ordered_json& object) {
  // Indent -1 puts everything on one line, and false leaves non-ASCII text as UTF-8. The replace
  // handler is needed because dump throws on invalid UTF-8 by default.
  return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void ReportReadFailure(const std::string& file, const Tihr& img) {
  // ErrorLine is used for a format error alone; other failures are reported without a line.
  const std::optional<std::uint32_t> line =
      img.Status == kStatusFormatError ? std::optional(img.ErrorLine) : std::nullopt;
  ReportError(file, line, ReadFailureReason(img));
}

void ReportWriteError(const std::string& file, const EInOutError& e) { ReportError(file, e.Reason()); }
