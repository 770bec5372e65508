// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter codec on any thirteen bytes: DecodeBlock either fills the
// controls or raises EConvertError for the first of offsets 20..22 that is
// not packed BCD; EncodeBlock then writes a block that reads back to the
// same controls, and a block whose fields are inside the controls' ranges
// comes back byte for byte.
//
// Input: the block (short inputs are padded with zeros), then a byte whose
// low bit picks the separator (set: ',', clear: '.').
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "params/conversions.h"
#include "params/paramblock.h"

namespace {

using Block = std::array<std::uint8_t, kBlockSize>;

void Check(bool ok, const char* what, const Block& block) {
  if (ok) return;
  std::fprintf(stderr, "%s for the block", what);
  for (const std::uint8_t b : block) std::fprintf(stderr, " %02X", b);
  std::fprintf(stderr, "\n");
  std::abort();
}

bool IsBCD(std::uint8_t b) { return (b >> 4) <= 9 && (b & 0xF) <= 9; }
int BCD(std::uint8_t b) { return (b >> 4) * 10 + (b & 0xF); }
unsigned U16(const Block& b, std::size_t offset) {
  return b[offset - kBlockFirst] + 256u * b[offset - kBlockFirst + 1];
}
std::uint8_t At(const Block& b, std::size_t offset) { return b[offset - kBlockFirst]; }

// Every field holds the encoding of a value its control accepts.
bool InRange(const Block& b) {
  const int table = At(b, 10);
  if (table > 2 && table != 0xFF) return false;
  if (U16(b, 11) > 254 || U16(b, 13) > 254) return false;
  const unsigned speed = U16(b, 15);
  bool speedOk = false;
  for (unsigned kmh = 25; kmh <= 180; ++kmh) speedOk = speedOk || speed == kmh * 1000 / 36;
  if (!speedOk) return false;
  const unsigned correction = U16(b, 17);
  if (correction > 50 && correction < 65536 - 50) return false;
  if (At(b, 19) != 0x00 && At(b, 19) != 0xFF) return false;
  if (!IsBCD(At(b, 20)) || BCD(At(b, 20)) < 1 || BCD(At(b, 20)) > 50) return false;
  if (!IsBCD(At(b, 21)) || !IsBCD(At(b, 22))) return false;
  const int hundredths = BCD(At(b, 21)) * 100 + BCD(At(b, 22));
  return hundredths >= 100 && hundredths <= 5000;
}

// The block written into a buffer just large enough to hold it, so that a
// stray write beyond offset 22 is caught; offsets 0..9 must keep their bytes.
Block Encode(const ParamControls& controls, char separator, const Block& input) {
  const auto buffer = std::make_unique<std::uint8_t[]>(kBlockLast + 1);
  std::fill_n(buffer.get(), kBlockLast + 1, 0x5A);
  EncodeBlock(controls, separator, buffer.get());
  Check(std::all_of(buffer.get(), buffer.get() + kBlockFirst, [](std::uint8_t v) { return v == 0x5A; }),
        "EncodeBlock wrote before the block", input);
  Block out;
  std::copy_n(buffer.get() + kBlockFirst, kBlockSize, out.begin());
  return out;
}

// What the controls show for a block whose offsets 20..22 are packed BCD.
ParamControls Shown(const Block& b, char separator) {
  ParamControls c;
  c.TableIndex = At(b, 10) <= 2 ? At(b, 10) : -1;
  c["close_range"] = std::to_string(U16(b, 11));
  c["open_range"] = std::to_string(U16(b, 13));
  // r x 36 / 1000 is never within rounding error of a half it is not, so
  // the default rounding (halves to even) of the double gives the speed.
  c["speed_kmh"] = std::to_string(static_cast<long>(std::nearbyint(U16(b, 15) * 36 / 1000.0)));
  const long correction = U16(b, 17);
  c["throttle_correction"] = std::to_string(At(b, 18) >= 0xF0 ? correction - 65536 : correction);
  c.AproxOnOff = At(b, 19) != 0;
  c["measurement_base"] = std::to_string(std::clamp(BCD(At(b, 20)), 1, 50));
  const std::uint8_t h = At(b, 22);
  c["pulses_per_metre"] = std::to_string(BCD(At(b, 21))) + separator + static_cast<char>('0' + (h >> 4)) +
                          static_cast<char>('0' + (h & 0xF));
  return c;
}

bool SameControls(const ParamControls& a, const ParamControls& b) {
  return a.TableIndex == b.TableIndex && a["close_range"] == b["close_range"] && a["open_range"] == b["open_range"] &&
         a["speed_kmh"] == b["speed_kmh"] && a["throttle_correction"] == b["throttle_correction"] &&
         a.AproxOnOff == b.AproxOnOff && a["measurement_base"] == b["measurement_base"] &&
         a["pulses_per_metre"] == b["pulses_per_metre"];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Block block{};
  std::copy_n(data, std::min(size, kBlockSize), block.begin());
  const char separator = size > kBlockSize && (data[kBlockSize] & 1) == 0 ? '.' : ',';

  const auto buffer = std::make_unique<std::uint8_t[]>(kBlockLast + 1);
  std::fill_n(buffer.get(), kBlockFirst, 0x5A);
  std::copy(block.begin(), block.end(), buffer.get() + kBlockFirst);

  const ParamControls before{1, false, {"", "a", "b", "c", "d", "", "e", "f"}};
  ParamControls controls = before;
  try {
    DecodeBlock(buffer.get(), separator, controls);
  } catch (const EConvertError& e) {
    std::size_t bad = 20;
    while (bad <= 22 && IsBCD(At(block, bad))) ++bad;
    Check(bad <= 22, "EConvertError for a block that is packed BCD", block);
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::uint8_t b = At(block, bad);
    Check(e.what() == std::string("'") + kHex[b >> 4] + kHex[b & 0xF] + "' is not a valid integer value",
          "wrong EConvertError text", block);
    // The fields before the failing byte are filled, the later ones kept.
    Block valid = block;
    for (std::size_t offset = bad; offset <= 22; ++offset) valid[offset - kBlockFirst] = 0x01;
    ParamControls expected = Shown(valid, separator);
    if (bad == 20) expected["measurement_base"] = before["measurement_base"];
    expected["pulses_per_metre"] = before["pulses_per_metre"];
    Check(SameControls(controls, expected), "a failed fill changed the wrong fields", block);
    return 0;
  }
  Check(IsBCD(At(block, 20)) && IsBCD(At(block, 21)) && IsBCD(At(block, 22)),
        "DecodeBlock accepted a byte that is not packed BCD", block);
  Check(std::equal(block.begin(), block.end(), buffer.get() + kBlockFirst), "DecodeBlock changed the block", block);
  Check(SameControls(controls, Shown(block, separator)), "the controls show another value", block);

  const Block written = Encode(controls, separator, block);
  if (InRange(block)) Check(written == block, "an in-range block did not come back", block);

  // What was written reads back to the same controls and writes again the
  // same bytes.
  std::copy(written.begin(), written.end(), buffer.get() + kBlockFirst);
  ParamControls again;
  DecodeBlock(buffer.get(), separator, again);
  Check(Encode(again, separator, block) == written, "a written block does not come back", block);
  Check(SameControls(again, controls), "a written block reads back differently", block);
  return 0;
}
