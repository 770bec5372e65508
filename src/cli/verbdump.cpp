// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli dump FILE [--from A] [--to B] [--json]: the image's bytes as
// the grid shows them, sixteen a row behind the row's six-digit address.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>

#include "cli/loadedimage.h"
#include "cli/numbers.h"
#include "cli/report.h"
#include "cli/stdiofiles.h"
#include "cli/verbs.h"
#include "hexview/selection.h"
#include "hexview/statustext.h"

namespace {

struct Arguments {
  std::string file, from, to;
  bool json = false;
};

// Rows start at multiples of sixteen, as in the grid; cells before `first`
// are left blank so that every byte keeps its column, and a row ends at its
// last byte shown.
void PrintRows(const std::uint8_t* buffer, std::int32_t first, std::int32_t last) {
  std::string row;
  for (std::int32_t start = first / kDataCols * kDataCols; start <= last; start += kDataCols) {
    row = HexDigits(static_cast<std::uint32_t>(start), 6) + ' ';
    for (std::int32_t i = start; i < start + kDataCols && i <= last; ++i) {
      row += i < first ? "   " : " " + HexDigits(buffer[i], 2);
    }
    row += '\n';
    std::cout << row;
  }
}

int RunDump(const Arguments& args) {
  ImageDocument doc;
  if (!ReadImage(args.file, doc, true)) return kExitFailed;
  std::int64_t from = 0, to = doc.Total() - 1;
  if (!args.from.empty()) ParseCliNumber(args.from, false, from);
  if (!args.to.empty()) ParseCliNumber(args.to, false, to);
  for (const auto& [what, text, index] : {std::tuple{"--from", args.from, from}, std::tuple{"--to", args.to, to}}) {
    if (const std::string beyond = BeyondImage(what, text, index, doc.Total()); !beyond.empty()) {
      ReportError(InputName(args.file), beyond);
      return kExitFailed;
    }
  }
  // Either order, as for a selection.
  if (from > to) std::swap(from, to);
  if (!args.json) {
    PrintRows(doc.Buffer(), static_cast<std::int32_t>(from), static_cast<std::int32_t>(to));
    return kExitOk;
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(to - from + 1) * 3);
  for (std::int64_t i = from; i <= to; ++i) {
    if (i > from) bytes += ' ';
    bytes += HexDigits(doc.Buffer()[static_cast<std::size_t>(i)], 2);
  }
  std::cout << JsonLine({{"from", from}, {"to", to}, {"bytes", bytes}}) << '\n';
  return kExitOk;
}

}  // namespace

Verb AddDumpVerb(CLI::App& app) {
  auto args = std::make_shared<Arguments>();
  CLI::App* command = app.add_subcommand("dump", "Print the image's bytes as the window's grid shows them");
  command->add_option("FILE", args->file, "Intel HEX file; - for standard input")->required();
  command->add_option("--from", args->from, "First index to show (default 0)")->type_name("A")->check(IndexNumber());
  command->add_option("--to", args->to, "Last index to show (default the image's last)")
      ->type_name("B")
      ->check(IndexNumber());
  command->add_flag("--json", args->json,
                    "Print {\"from\": A, \"to\": B, \"bytes\": \"XX XX ...\"}, or {\"error\": {...}}");
  command->footer(
      "Rows start at multiples of 16 behind their six-digit address; only bytes\n"
      "below the image's size (highest address + 1) are shown.\n\n"
      "Example:\n"
      "  cruiseconf-cli dump unit.hex --from 0x0A --to 0x16");
  return {command, [args] { return RunDump(*args); }};
}
