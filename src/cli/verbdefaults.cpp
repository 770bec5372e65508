// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli defaults OUT [--defaults-file F] [--force]: the 512-byte
// image that the window's Defaults command builds.
#include <memory>
#include <string>
#include <vector>

#include "cli/defaultscheck.h"
#include "cli/loadedimage.h"
#include "cli/outputlock.h"
#include "cli/report.h"
#include "cli/verbs.h"
#include "params/defaultimage.h"
#include "params/defaultsfile.h"
#include "params/defaultslocation.h"
#include "params/localeseparator.h"

namespace {

struct Arguments {
  std::string out, defaultsFile;
  double wait = kDefaultLockWait;
  bool force = false;
  bool json = false;
};

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
  return text;
}

int RunDefaults(const Arguments& args) {
  const char separator = SystemDecimalSeparator();
  // The window would create a missing defaults.txt; a script's tool does not.
  const std::string path =
      args.defaultsFile.empty() ? LocateDefaults(DefaultsPlacesOf(ExecutableDir())) : args.defaultsFile;

  ImageDocument doc;
  doc.MakeFresh(ImageOrigin::Defaults);
  try {
    const std::vector<std::string> lines =
        args.defaultsFile.empty() ? DefaultLinesAt(path, separator) : ReadDefaultsFile(path);
    if (const auto refused = RefusedDefaultLines(lines, separator); !refused.empty() && !args.force) {
      ReportError(path,
                  "outside the controls' ranges, nothing written (--force writes them as the window "
                  "would): " +
                      Joined(refused));
      return kExitFailed;
    }
    ParamControls controls;
    ApplyDefaultLines(lines, controls, separator);
    doc.WriteBlock(controls, separator);
  } catch (const EFOpenError& e) {
    // Its text names the path already.
    ReportError(e.Path(), e.Reason());
    return kExitFailed;
  } catch (const ECruiseError& e) {
    // The file cannot be read, or a line does not convert or is missing.
    ReportError(path, e.what());
    return kExitFailed;
  }

  WriteLock lock;
  if (!AcquireOutputLock(lock, args.out, args.wait)) return kExitFailed;
  return SaveAndShowBlock(doc, args.out, lock, args.json, "the image holds no data");
}

}  // namespace

Verb AddDefaultsVerb(CLI::App& app) {
  auto args = std::make_shared<Arguments>();
  CLI::App* command =
      app.add_subcommand("defaults", "Write the 512-byte default image of the window's Defaults command to OUT");
  command->add_option("OUT", args->out, "Intel HEX file to write; replaced only once complete")->required();
  command->add_option("--defaults-file", args->defaultsFile, "Eight lines of settings to use instead of defaults.txt")
      ->type_name("F");
  command->add_flag("--force", args->force,
                    "Write values outside the controls' ranges as the window would (wrapped, clamped)");
  AddWaitOption(*command, args->wait);
  command->add_flag("--json", args->json, "Print {\"block\": \"...\"}, or {\"error\": {...}} when it fails");
  command->footer(
      "Without --defaults-file, the defaults.txt the window would use: beside\n"
      "this executable when one is there; for a program that is not installed,\n"
      "there too when that folder is writable; otherwise\n"
      "$XDG_CONFIG_HOME/cruiseconf/defaults.txt (~/.config/cruiseconf), else the\n"
      "first cruiseconf/defaults.txt in $XDG_CONFIG_DIRS (/etc/xdg). When that\n"
      "file is missing the built-in settings are used and no file is created.\n"
      "Bytes 0..511 are 0xFF but for the parameter block. Prints the block.\n"
      "A value outside the range that set allows (close_range 999, a speed of\n"
      "9999) is listed and nothing is written, unless --force.\n\n"
      "Example:\n"
      "  cruiseconf-cli defaults new.hex --defaults-file fleet-defaults.txt");
  return {command, [args] { return RunDefaults(*args); }};
}
