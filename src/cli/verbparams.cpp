// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli params FILE [--json]: the eight settings of FILE's block as
// the window's controls show them after reading it.
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/loadedimage.h"
#include "cli/paramkeys.h"
#include "cli/report.h"
#include "cli/verbs.h"
#include "params/conversions.h"
#include "params/localeseparator.h"

namespace {

int RunParams(const std::string& file, bool json) {
  ImageDocument doc;
  if (!ReadImage(file, doc)) return kExitFailed;
  const char separator = SystemDecimalSeparator();
  ParamControls controls;
  try {
    DecodeBlock(doc.Buffer(), separator, controls);
  } catch (const EConvertError& e) {
    ReportError(file, e.what());
    return kExitFailed;
  }

  const std::string block = BlockText(doc.Buffer());
  if (json) {
    nlohmann::ordered_json report;
    for (const ParamKey& key : kParamKeys) report[key.Name] = key.Json(controls, separator);
    report["block"] = block;
    std::cout << JsonLine(report) << '\n';
  } else {
    for (const ParamKey& key : kParamKeys) std::cout << key.Name << ": " << key.Show(controls, separator) << '\n';
    std::cout << "block: " << block << '\n';
  }
  return kExitOk;
}

}  // namespace

Verb AddParamsVerb(CLI::App& app) {
  auto file = std::make_shared<std::string>();
  auto json = std::make_shared<bool>(false);
  CLI::App* command = app.add_subcommand("params", "Print the eight settings of the parameter block (offsets 10..22)");
  command->add_option("FILE", *file, "Intel HEX file")->required();
  command->add_flag("--json", *json, "Print one JSON object");
  command->footer(
      "Prints one \"key: value\" a line, as the window's controls would show them,\n"
      "then the thirteen bytes of the block. A block that is not valid BCD at\n"
      "offsets 20..22 is an error.\n\n"
      "Example:\n"
      "  cruiseconf-cli params unit.hex --json");
  return {command, [file, json] { return RunParams(*file, *json); }};
}
