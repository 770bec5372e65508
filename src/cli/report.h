// SPDX-License-Identifier: GPL-3.0-or-later
// Exit codes and error lines shared by every verb of cruiseconf-cli. Errors go
// to stderr, one line each, "FILE: reason"; stdout carries only results.
// With --json a failed verb also prints {"error": {"file", "line", "reason"}}
// on stdout, once, for its first error (main prints it at the end).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "hexfile/image.h"
#include "hexfile/inouterror.h"

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the file could not be read, or not written
inline constexpr int kExitUsage = 2;   // bad arguments

// How "-" (standard input or output) is named in messages.
inline constexpr const char* kStdinName = "stdin";
inline constexpr const char* kStdoutName = "stdout";

// The text with its ASCII control characters written as escapes (\n, \t, \r,
// \xHH), so that a file name cannot forge a line of its own or move the
// cursor.
std::string EscapeControls(std::string_view text);

// "FILE: reason" on stderr (with "line N: " before the reason for a format
// error), the name's control characters escaped. The first error is kept
// for the JSON object.
void ReportError(const std::string& file, const std::string& reason);
void ReportError(const std::string& file, std::optional<std::uint32_t> line, const std::string& reason);

// A usage error that names no file: the line on stderr as it is.
void ReportUsageError(const std::string& line);

// A line on stderr that is no error: "FILE: text".
void ReportNotice(const std::string& file, const std::string& text);

// The verb's output file now holds what it wrote: a failure after that (of
// standard output) says so, since a failed verb otherwise writes nothing.
void NoteWritten(const std::string& file);
// The file noted, or an empty string.
const std::string& WrittenFile();

// The error object of the first error reported, {"file", "line", "reason"},
// or null when there was none.
nlohmann::ordered_json ErrorObject();

// Whether the verb asked for JSON, and whether it has already printed the
// first error inside its own object (info does).
void SetJsonOutput(bool json);
bool JsonOutput();
void MarkErrorPrinted();

// Forgets every error, the JSON choice and the file noted: the next
// command of a batch starts as a run of its own.
void ResetReports();

// Prints {"error": ...} when JSON was asked for and an error is kept that no
// verb printed. Called once, at the end.
void PrintPendingJsonError();

// The whole object as one line, invalid UTF-8 in names replaced.
std::string JsonLine(const nlohmann::ordered_json& object);

// Reports why a read into img gave Status 1 or 2: the system's reason, "not
// a regular file", or "line N: " and the format error.
void ReportReadFailure(const std::string& file, const Tihr& img);

// An error of the core's writer, reported with the name as `file` and the
// error's reason.
void ReportWriteError(const std::string& file, const EInOutError& e);
