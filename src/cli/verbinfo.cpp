// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli info FILE [--json]: reads FILE (or standard input, "-")
// into a cleared image record and reports what the read found.
#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/report.h"
#include "cli/stdiofiles.h"
#include "cli/verbs.h"
#include "document/imagedocument.h"
#include "hexfile/ihexreader.h"

namespace {

std::string Hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*" PRIX32, digits, value);
  return text;
}

void PrintJson(const Tihr& img, std::uint32_t total) {
  nlohmann::ordered_json report = {
      {"status", img.Status},
      {"min_addr", img.MinAddr},
      {"max_addr", img.MaxAddr},
      {"total", total},
      {"start_seg", img.StartSeg},
      {"start_ofs", img.StartOfs},
      {"start_linear", img.StartLinear},
      {"error", ErrorObject()},
  };
  std::cout << JsonLine(report) << '\n';
  MarkErrorPrinted();
}

void PrintText(const Tihr& img, std::uint32_t total) {
  std::cout << "status        " << int{img.Status} << '\n'
            << "min_addr      " << Hex(img.MinAddr, 6) << '\n'
            << "max_addr      " << Hex(img.MaxAddr, 6) << '\n'
            << "total         " << total << '\n'
            << "start_seg     " << Hex(img.StartSeg, 4) << '\n'
            << "start_ofs     " << Hex(img.StartOfs, 4) << '\n'
            << "start_linear  " << Hex(img.StartLinear, 8) << '\n';
  if (img.Status == kStatusFormatError) {
    std::cout << "error         line " << img.ErrorLine << ": " << IhexErrorText(img.ErrorReason) << '\n';
  }
}

int RunInfo(const std::string& file, bool json) {
  std::unique_ptr<Tihr> img = ClearedImage();
  LoadIhex(*img, file);
  // The window's rule: a good read of a file without data is refused too.
  const std::string refused = ReadFailureOf(*img);
  const bool taken = refused.empty();
  if (img->Status != kStatusGood)
    ReportReadFailure(InputName(file), *img);
  else if (!taken)
    ReportError(InputName(file), refused);
  // What the window would show as its byte count.
  const std::uint32_t total = taken ? img->MaxAddr + 1 : 0;
  if (json) {
    PrintJson(*img, total);
  } else {
    PrintText(*img, total);
  }
  return taken ? kExitOk : kExitFailed;
}

}  // namespace

Verb AddInfoVerb(CLI::App& app) {
  auto file = std::make_shared<std::string>();
  auto json = std::make_shared<bool>(false);
  CLI::App* command =
      app.add_subcommand("info", "Read an Intel HEX file and report its status, address range, size and start values");
  command->add_option("FILE", *file, "Intel HEX file; - for standard input")->required();
  command->add_flag("--json", *json, "Print one JSON object, also when the read fails");
  command->footer("Example:\n  cruiseconf-cli info unit.hex --json");
  return {command, [file, json] { return RunInfo(*file, *json); }};
}
