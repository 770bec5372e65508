// SPDX-License-Identifier: GPL-3.0-or-later
// The defaults-file lines from any text: the split into lines, and applying
// them to the controls, from which only EConvertError and EListError may
// escape.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "hexfile/quotedtext.h"
#include "params/conversions.h"
#include "params/defaultsfile.h"
#include "params/paramblock.h"

namespace {

using Lines = std::vector<std::string>;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// what() is a C string: for a text holding a NUL byte it ends there.
bool SameMessage(const std::exception& e, const std::string& message) {
  return std::strcmp(e.what(), message.c_str()) == 0;
}

// The lines as the text reads with every line end (CR LF, CR or LF) made a
// single LF: joined by LF they give that text without its final LF.
void CheckSplit(const std::string& text, const Lines& lines) {
  std::string normal;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      normal += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      normal += text[i];
    }
  }
  const auto ends = static_cast<std::size_t>(std::count(normal.begin(), normal.end(), '\n'));
  const bool openLast = !normal.empty() && normal.back() != '\n';
  Check(lines.size() == ends + (openLast ? 1 : 0), "line count");
  if (!normal.empty() && normal.back() == '\n') normal.pop_back();
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Check(lines[i].find_first_of("\r\n") == std::string::npos, "line end inside a line");
    if (i) joined += '\n';
    joined += lines[i];
  }
  Check(joined == normal, "lines do not join to the text");
}

void CheckApply(const Lines& lines) {
  const ParamControls before{7, true, {"", "a", "b", "c", "d", "", "e", "f"}};
  ParamControls controls = before;
  std::size_t applied = 8;  // lines before the one that failed
  try {
    ApplyDefaultLines(lines, controls, ',');
    Check(lines.size() >= 8, "fewer than eight lines were accepted");
  } catch (const EListError& e) {
    Check(lines.size() < 8, "EListError with eight lines");
    Check(e.what() == "List index out of bounds (" + std::to_string(lines.size()) + ")", "wrong EListError text");
    applied = lines.size();
  } catch (const EConvertError& e) {
    applied = IsIntStr(lines[0]) ? 6 : 0;
    Check(lines.size() > applied, "EConvertError for a missing line");
    Check(!IsIntStr(lines[applied]), "EConvertError for an integer line");
    Check(SameMessage(e, "'" + QuotedText(lines[applied]) + "' is not a valid integer value"),
          "wrong EConvertError text");
  }
  // A failed fill leaves every control as it was, the lines before the
  // failing one too.
  if (applied < 8) applied = 0;
  Check(applied == 8 || controls["pulses_per_metre"] == before["pulses_per_metre"], "a failed fill reached line 8");
  if (applied >= 1) {
    const int table = StrToInt(lines[0]);
    Check(controls.TableIndex == (table >= 0 && table <= 2 ? table : -1), "table index");
  } else {
    Check(controls.TableIndex == before.TableIndex, "table index changed before the failure");
  }
  const ParamControls::Key texts[] = {"close_range", "open_range", "speed_kmh", "throttle_correction"};
  for (std::size_t i = 0; i < 4; ++i)
    Check(controls[texts[i]] == (applied >= i + 2 ? lines[i + 1] : before[texts[i]]), "text line");
  Check(controls.AproxOnOff == (applied >= 6 ? lines[5] == "1" : before.AproxOnOff), "flag");
  if (applied >= 7) {
    const int base = std::clamp(StrToInt(lines[6]), 1, 50);
    Check(controls["measurement_base"] == std::to_string(base), "measurement base");
  } else {
    Check(controls["measurement_base"] == before["measurement_base"], "measurement base changed before the failure");
  }
  if (applied == 8) {
    std::string pulses = lines[7];
    for (char& c : pulses)
      if (c == '.') c = ',';
    Check(controls["pulses_per_metre"] == pulses, "pulses text");
  }

  // Whatever the controls now hold, the block is written without failing and
  // without touching a byte outside it.
  for (const char separator : {',', '.'}) {
    const auto buffer = std::make_unique<std::uint8_t[]>(kBlockLast + 1);
    std::fill_n(buffer.get(), kBlockLast + 1, 0xA5);
    EncodeBlock(controls, separator, buffer.get());
    Check(std::all_of(buffer.get(), buffer.get() + kBlockFirst, [](std::uint8_t b) { return b == 0xA5; }),
          "a byte before the block was written");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Lines lines = SplitDefaultsLines(text);
  CheckSplit(text, lines);
  CheckApply(lines);
  return 0;
}
