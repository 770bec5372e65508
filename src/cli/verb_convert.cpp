// cruiseconf-cli convert IN OUT: between Intel HEX and raw binary, each side
// chosen by its extension (.hex or .bin, in any letter case).
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "cli/report.h"
#include "cli/verbs.h"
#include "hexfile/binfile.h"
#include "hexfile/ihexreader.h"

namespace {

// Converts an image file by loading it into memory in the input's format and saving it in the
// output's. FormatOf picks each format from the name alone, never from the contents.
// AddConvertVerb registers the command and returns the function that starts RunConvert with the
// parsed names.
enum class Format { Hex, Bin, Unknown };

Format FormatOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A dot before the last slash belongs to a directory: in "/a.b/unit" the dot is at 2 and the
  // slash at 4, so the file has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Format::Unknown;
  std::string ext = path.substr(dot);
  // The unsigned char parameter matters, as tolower is undefined for negative values other than
  // EOF.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".hex") return Format::Hex;
  if (ext == ".bin") return Format::Bin;
  return Format::Unknown;
}

int RunConvert(const std::string& in, const std::string& out) {
  const Format from = FormatOf(in);
  const Format to = FormatOf(out);
  // Both names are checked before anything is read, so a bad OUT fails early as a usage error.
  // Equal formats are allowed.
  for (const auto& [path, format] : {std::pair{in, from}, std::pair{out, to}}) {
    if (format == Format::Unknown) {
      ReportError(path, "the name must end in .hex or .bin");
      return kExitUsage;
    }
  }

  std::unique_ptr<Tihr> img = ClearedImage();
  if (from == Format::Hex) {
    img->LoadFromFile(in);
    if (img->Status != kStatusGood) {
      ReportError(in, ReadFailureReason(*img));
      return kExitFailed;
    }
  } else if (const std::string reason = LoadBinFile(*img, in); !reason.empty()) {
    ReportError(in, reason);
    return kExitFailed;
  }

  const bool written = to == Format::Hex ? img->SaveToFile(out) : SaveBinFile(*img, out);
  // Here false means that the image holds no data.
  if (!written) {
    ReportError(out, "not written: " + in + " holds no data");
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

Verb AddConvertVerb(CLI::App& app) {
  // CLI11 stores a reference to each string and fills it while parsing, after this function has
  // returned, so the strings live on the heap.
  auto in = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("convert", "Convert between Intel HEX (.hex) and raw binary (.bin)");
  command->add_option("IN", *in, "File to read")->required();
  command->add_option("OUT", *out, "File to write; replaced only once it is complete")->required();
  command->footer("Example:\n  cruiseconf-cli convert unit.hex unit.bin");
  // The captured shared pointers keep both strings alive as long as the returned function exists.
  return {command, [in, out] { return RunConvert(*in, *out); }};
}
