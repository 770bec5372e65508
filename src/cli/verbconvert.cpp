// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli convert IN OUT [--from F] [--to F]: between Intel HEX and
// raw binary, each side chosen by its extension (.hex or .bin, in any letter
// case) or by --from and --to; "-" is standard input or output.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "cli/outputlock.h"
#include "cli/report.h"
#include "cli/stdiofiles.h"
#include "cli/verbs.h"
#include "hexfile/ihexreader.h"

namespace {

enum class Format { Hex, Bin, Unknown };

struct Arguments {
  std::string in, out, from, to;
  double wait = kDefaultLockWait;
};

Format FormatOf(const std::string& path, const std::string& given) {
  if (given == "hex") return Format::Hex;
  if (given == "bin") return Format::Bin;
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Format::Unknown;
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".hex") return Format::Hex;
  if (ext == ".bin") return Format::Bin;
  return Format::Unknown;
}

int RunConvert(const Arguments& args) {
  const Format from = FormatOf(args.in, args.from);
  const Format to = FormatOf(args.out, args.to);
  if (from == Format::Unknown) {
    ReportError(InputName(args.in), "the name must end in .hex or .bin, or --from must tell");
    return kExitUsage;
  }
  if (to == Format::Unknown) {
    ReportError(OutputName(args.out), "the name must end in .hex or .bin, or --to must tell");
    return kExitUsage;
  }

  WriteLock lock;
  if (!IsStdio(args.out) && !AcquireOutputLock(lock, args.out, args.wait)) return kExitFailed;
  std::unique_ptr<Tihr> img = ClearedImage();
  if (from == Format::Hex) {
    LoadIhex(*img, args.in);
    if (img->Status != kStatusGood) {
      ReportReadFailure(InputName(args.in), *img);
      return kExitFailed;
    }
  } else {
    try {
      LoadBin(*img, args.in);
    } catch (const EInOutError& e) {
      ReportError(InputName(args.in), e.Reason());
      return kExitFailed;
    }
  }

  bool written = false;
  try {
    written = to == Format::Hex ? SaveIhex(*img, args.out) : SaveBin(*img, args.out);
  } catch (const EInOutError& e) {
    ReportWriteError(args.out, e);
    return kExitFailed;
  }
  if (!written) {
    ReportError(OutputName(args.out), "not written: " + InputName(args.in) + " holds no data");
    return kExitFailed;
  }
  if (!IsStdio(args.out)) NoteWritten(args.out);
  NoteSplitLinks(lock, args.out);
  return kExitOk;
}

}  // namespace

Verb AddConvertVerb(CLI::App& app) {
  auto args = std::make_shared<Arguments>();
  CLI::App* command = app.add_subcommand("convert", "Convert between Intel HEX (.hex) and raw binary (.bin)");
  command->add_option("IN", args->in, "File to read; - for standard input")->required();
  command->add_option("OUT", args->out, "File to write, replaced only once it is complete; - for standard output")
      ->required();
  command->add_option("--from", args->from, "Format of IN where its name does not tell")
      ->type_name("hex|bin")
      ->check(CLI::IsMember({"hex", "bin"}));
  command->add_option("--to", args->to, "Format of OUT where its name does not tell")
      ->type_name("hex|bin")
      ->check(CLI::IsMember({"hex", "bin"}));
  AddWaitOption(*command, args->wait);
  command->footer(
      "Example:\n"
      "  cruiseconf-cli convert unit.hex unit.bin\n"
      "  cruiseconf-cli convert --from bin --to hex - - < unit.bin > unit.hex");
  return {command, [args] { return RunConvert(*args); }};
}
