// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli diff A B [--json]: what differs between two images, as a
// user asks before programming a unit: the settings as params shows them,
// then the bytes outside the block, in ranges. Exits as cmp does: 0 the
// same, 1 different, 2 trouble.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/loadedimage.h"
#include "cli/paramkeys.h"
#include "cli/report.h"
#include "cli/verbs.h"
#include "hexview/statustext.h"
#include "params/conversions.h"
#include "params/localeseparator.h"

namespace {

struct Arguments {
  std::string a, b;
  bool json = false;
};

// Offsets first..last, all of whose bytes differ.
struct Range {
  std::int32_t first, last;
  std::int32_t Count() const { return last - first + 1; }
};

bool InBlock(std::int32_t i) { return i >= std::int32_t{kBlockFirst} && i <= std::int32_t{kBlockLast}; }

// The bytes outside the block that differ, below the larger Total: a byte
// that only one image has differs whatever its value.
std::vector<Range> DifferingRanges(const ImageDocument& a, const ImageDocument& b) {
  const std::int32_t both = std::min(a.Total(), b.Total());
  const std::int32_t end = std::max(a.Total(), b.Total());
  std::vector<Range> ranges;
  for (std::int32_t i = 0; i < end; ++i) {
    if (InBlock(i) || (i < both && a.Buffer()[i] == b.Buffer()[i])) continue;
    if (!ranges.empty() && ranges.back().last == i - 1) {
      ranges.back().last = i;
    } else {
      ranges.push_back({i, i});
    }
  }
  return ranges;
}

// The controls as params fills them, or nothing when the block is not valid
// BCD (said on stderr: the bytes are still compared).
std::optional<ParamControls> Controls(const std::string& file, const ImageDocument& doc, char separator) {
  ParamControls controls;
  try {
    DecodeBlock(doc.Buffer(), separator, controls);
  } catch (const EConvertError& e) {
    ReportNotice(file, std::string("its settings cannot be shown: ") + e.what());
    return std::nullopt;
  }
  return controls;
}

std::string Bytes(std::int32_t count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

int RunDiff(const Arguments& args) {
  ImageDocument a, b;
  if (!ReadImage(args.a, a) || !ReadImage(args.b, b)) return kExitUsage;
  const char separator = SystemDecimalSeparator();

  const std::string blockA = BlockText(a.Buffer());
  const std::string blockB = BlockText(b.Buffer());
  const bool blockDiffers = blockA != blockB;
  const std::vector<Range> ranges = DifferingRanges(a, b);
  std::int32_t count = 0;
  for (const Range& r : ranges) count += r.Count();
  const bool same = a.Total() == b.Total() && !blockDiffers && ranges.empty();

  // Settings are compared only where the blocks differ, so that a block
  // that both images share is no reason to say anything.
  std::optional<ParamControls> controlsA, controlsB;
  if (blockDiffers) {
    controlsA = Controls(args.a, a, separator);
    controlsB = Controls(args.b, b, separator);
  }
  const bool showSettings = controlsA && controlsB;

  if (args.json) {
    nlohmann::ordered_json settings = nlohmann::ordered_json::array();
    if (showSettings) {
      for (const ParamKey& key : kParamKeys) {
        nlohmann::ordered_json va = key.Json(*controlsA, separator), vb = key.Json(*controlsB, separator);
        if (va != vb) settings.push_back({{"key", key.Name}, {"a", va}, {"b", vb}});
      }
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Range& r : ranges) list.push_back({{"first", r.first}, {"last", r.last}, {"count", r.Count()}});
    const nlohmann::ordered_json report = {
        {"same", same},
        {"total", {{"a", a.Total()}, {"b", b.Total()}}},
        {"settings", blockDiffers && !showSettings ? nlohmann::ordered_json(nullptr) : settings},
        {"block",
         blockDiffers ? nlohmann::ordered_json{{"a", blockA}, {"b", blockB}} : nlohmann::ordered_json(nullptr)},
        {"bytes", {{"count", count}, {"ranges", list}}},
    };
    std::cout << JsonLine(report) << '\n';
    return same ? kExitOk : kExitFailed;
  }

  if (a.Total() != b.Total()) std::cout << "total: " << a.Total() << " -> " << b.Total() << '\n';
  if (showSettings) {
    for (const ParamKey& key : kParamKeys) {
      const std::string va = key.Show(*controlsA, separator), vb = key.Show(*controlsB, separator);
      if (va != vb) std::cout << key.Name << ": " << va << " -> " << vb << '\n';
    }
  }
  if (blockDiffers) std::cout << "block: " << blockA << " -> " << blockB << '\n';
  std::string line;
  for (const Range& r : ranges) {
    line = HexDigits(static_cast<std::uint32_t>(r.first), 6) + ".." + HexDigits(static_cast<std::uint32_t>(r.last), 6) +
           ": " + Bytes(r.Count()) + '\n';
    std::cout << line;
  }
  if (!ranges.empty())
    std::cout << "outside the block: " << Bytes(count) << " in " << ranges.size()
              << (ranges.size() == 1 ? " range\n" : " ranges\n");
  return same ? kExitOk : kExitFailed;
}

}  // namespace

Verb AddDiffVerb(CLI::App& app) {
  auto args = std::make_shared<Arguments>();
  CLI::App* command = app.add_subcommand("diff", "Show the settings and the bytes that differ between two images");
  command->add_option("A", args->a, "Intel HEX file, as read from the unit")->required();
  command->add_option("B", args->b, "Intel HEX file to compare with A, as it will be programmed")->required();
  command->add_flag("--json", args->json,
                    "Print {\"same\", \"total\", \"settings\", \"block\", \"bytes\": {\"count\", \"ranges\"}}");
  command->footer(
      "Prints, for what differs: \"total: A -> B\" when the sizes do; each setting\n"
      "as params shows it, \"key: A -> B\"; \"block: A -> B\" with the thirteen\n"
      "bytes; then each range of differing bytes outside the block as\n"
      "\"FIRST..LAST: N bytes\" (six-digit addresses, as dump shows them) and\n"
      "their count. A byte that only the larger image has differs. Prints\n"
      "nothing for images that hold the same bytes, however their files are laid\n"
      "out. Exits with 0 when they are the same, 1 when they differ, 2 when a\n"
      "file cannot be read.\n\n"
      "Example:\n"
      "  cruiseconf-cli diff read-from-unit.hex unit.hex");
  return {command, [args] { return RunDiff(*args); }};
}
