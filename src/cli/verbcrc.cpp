// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli crc FILE FROM TO [--json]: length and CRCs of a selection,
// made and shown by the window's own selection code.
#include <iostream>
#include <memory>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "cli/loadedimage.h"
#include "cli/numbers.h"
#include "cli/report.h"
#include "cli/verbs.h"
#include "hexview/crc16.h"
#include "hexview/selection.h"
#include "hexview/statustext.h"

namespace {

struct Arguments {
  std::string file, from, to;
  bool json = false;
};

// A click on FROM's cell, then a Shift+click on TO's: the grid puts the ends
// in order.
CellStatus Select(const ImageDocument& doc, GridSelection& selection, std::int32_t from, std::int32_t to) {
  AcceptCell(selection, doc.Buffer(), doc.Total(), from % kDataCols + 1, from / kDataCols);
  selection.ShiftHeld = true;
  return AcceptCell(selection, doc.Buffer(), doc.Total(), to % kDataCols + 1, to / kDataCols);
}

int RunCrc(const Arguments& args) {
  ImageDocument doc;
  if (!ReadImage(args.file, doc)) return kExitFailed;
  std::int64_t from = 0, to = 0;
  ParseCliNumber(args.from, false, from);
  ParseCliNumber(args.to, false, to);
  for (const auto& [what, text, index] : {std::tuple{"FROM", args.from, from}, std::tuple{"TO", args.to, to}}) {
    if (const std::string beyond = BeyondImage(what, text, index, doc.Total()); !beyond.empty()) {
      ReportError(args.file, beyond);
      return kExitFailed;
    }
  }

  GridSelection selection;
  const CellStatus status = Select(doc, selection, static_cast<std::int32_t>(from), static_cast<std::int32_t>(to));
  if (!args.json) {
    std::cout << status.SelectionPanel << '\n';
    return kExitOk;
  }
  const std::uint8_t* first = doc.Buffer() + selection.SelStart;
  const auto length = static_cast<std::size_t>(selection.SelEnd - selection.SelStart + 1);
  const nlohmann::ordered_json report = {
      {"length", length},
      {"kermit", HexDigits(Crc16Kermit(first, length), 4)},
      {"umts", HexDigits(Crc16Umts(first, length), 4)},
  };
  std::cout << JsonLine(report) << '\n';
  return kExitOk;
}

}  // namespace

Verb AddCrcVerb(CLI::App& app) {
  auto args = std::make_shared<Arguments>();
  CLI::App* command =
      app.add_subcommand("crc", "Print the length and the two CRC-16 values of the bytes FROM..TO, as the window does");
  command->add_option("FILE", args->file, "Intel HEX file")->required();
  command->add_option("FROM", args->from, "First index of the selection")
      ->type_name("INDEX")
      ->required()
      ->check(IndexNumber());
  command->add_option("TO", args->to, "Last index of the selection; may lie before FROM")
      ->type_name("INDEX")
      ->required()
      ->check(IndexNumber());
  command->add_flag("--json", args->json, "Print {\"length\": N, \"kermit\": \"XXXX\", \"umts\": \"XXXX\"}");
  command->footer(
      "Both ends are included and must lie below the image's size (highest\n"
      "address + 1). CRC16[0x8408] is CRC-16/KERMIT, CRC16[0x8005] CRC-16/UMTS.\n\n"
      "Example:\n"
      "  cruiseconf-cli crc unit.hex 0x0A 0x16");
  return {command, [args] { return RunCrc(*args); }};
}
