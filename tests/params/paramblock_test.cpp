// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/paramblock.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "params/conversions.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// The table-driven tests loop over both, so a ',' wired into the conversion code would fail under
// '.'.
constexpr char kSeparators[] = {',', '.'};

// Texts in the tables are written with ','.
std::string Sep(std::string text, char separator) {
  // The text came in by value, so the table row keeps its ',' form for the next separator.
  for (char& c : text)
    if (c == ',') c = separator;
  return text;
}

// A buffer a little larger than the block, so that a write outside 10..22
// shows up as a changed sentinel.
struct Buffer {
  std::array<std::uint8_t, 32> bytes;
  // Any fixed byte would do as the sentinel. Inside the block it also exposes a byte that
  // EncodeBlock failed to write.
  Buffer() { bytes.fill(0xA5); }
  // The sentinels go in first, then the block is laid over them from kBlockFirst. The copy takes
  // its length from the block, which must therefore fit in the rest of the array.
  explicit Buffer(const Bytes& block) : Buffer() { std::copy(block.begin(), block.end(), &bytes[kBlockFirst]); }
  // The end pointer is one past kBlockLast, so the result includes byte 22. Index 0 of the result
  // is offset 10 of the image, which is why the tests below use block[5] for offset 15.
  Bytes Block() const { return Bytes(&bytes[kBlockFirst], &bytes[kBlockLast + 1]); }
  bool OutsideUntouched() const {
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if ((i < kBlockFirst || i > kBlockLast) && bytes[i] != 0xA5) return false;
    return true;
  }
};

// Encodes into a fresh sentinel buffer and checks the surroundings on each call, so every test
// that encodes through here also tests for stray writes.
Bytes Encode(const ParamControls& controls, char separator) {
  Buffer buffer;
  EncodeBlock(controls, separator, buffer.bytes.data());
  EXPECT_TRUE(buffer.OutsideUntouched());
  return buffer.Block();
}

// Fills a copy of the controls and returns it. If DecodeBlock throws, that half-filled copy is
// lost, so the failure tests call DecodeBlock directly on their own controls.
ParamControls Decode(const Bytes& block, char separator, ParamControls controls = {}) {
  const Buffer buffer(block);
  DecodeBlock(buffer.bytes.data(), separator, controls);
  return controls;
}

void ExpectSame(const ParamControls& a, const ParamControls& b, const std::string& where) {
  EXPECT_EQ(a.TableIndex, b.TableIndex) << where;
  EXPECT_EQ(a["close_range"], b["close_range"]) << where;
  EXPECT_EQ(a["open_range"], b["open_range"]) << where;
  EXPECT_EQ(a["speed_kmh"], b["speed_kmh"]) << where;
  EXPECT_EQ(a["throttle_correction"], b["throttle_correction"]) << where;
  EXPECT_EQ(a.AproxOnOff, b.AproxOnOff) << where;
  EXPECT_EQ(a["measurement_base"], b["measurement_base"]) << where;
  EXPECT_EQ(a["pulses_per_metre"], b["pulses_per_metre"]) << where;
}

// Blocks that read back into exactly the controls that wrote them.
const struct {
  const char* name;
  ParamControls controls;
  // Image offsets 10..22 in order: table, three 16-bit fields and the signed correction, low byte
  // first, then the flag, one BCD byte for the base and two for SS. Speed 60 is stored as 60 *
  // 1000 / 36 = 1666 = 0x0682, hence 82 06; correction -25 is 0xFFE7, hence E7 FF.
  Bytes block;
} kRows[] = {
    {"defaults",
     {1, true, {"", "50", "75", "60", "0", "", "10", "6,00"}},
     {0x01, 0x32, 0x00, 0x4B, 0x00, 0x82, 0x06, 0x00, 0x00, 0xFF, 0x10, 0x06, 0x00}},
    {"Dynamic",
     {2, false, {"", "254", "0", "180", "-25", "", "50", "12,34"}},
     {0x02, 0xFE, 0x00, 0x00, 0x00, 0x88, 0x13, 0xE7, 0xFF, 0x00, 0x50, 0x12, 0x34}},
    {"Comfort",
     {0, true, {"", "0", "254", "25", "-50", "", "1", "1,00"}},
     {0x00, 0x00, 0x00, 0xFE, 0x00, 0xB6, 0x02, 0xCE, 0xFF, 0xFF, 0x01, 0x01, 0x00}},
};

TEST(ParamBlock, RowsEncodeAndDecodeBothWays) {
  for (const char separator : kSeparators) {
    for (const auto& row : kRows) {
      ParamControls controls = row.controls;
      controls["pulses_per_metre"] = Sep(controls["pulses_per_metre"], separator);
      EXPECT_EQ(Encode(controls, separator), row.block) << row.name << " under " << separator;
      ExpectSame(Decode(row.block, separator), controls, std::string(row.name) + " under " + separator);
    }
  }
}

TEST(ParamBlock, EverySpeedRoundTrips) {
  for (int kmh = kSpeedRange.Min; kmh <= kSpeedRange.Max; ++kmh) {
    ParamControls controls;
    controls["speed_kmh"] = std::to_string(kmh);
    const Bytes block = Encode(controls, ',');
    const unsigned stored = block[5] + 256u * block[6];
    EXPECT_EQ(stored, static_cast<unsigned>(kmh * 1000 / 36)) << kmh;
    EXPECT_EQ(Decode(block, ',')["speed_kmh"], std::to_string(kmh)) << kmh;
  }
}

// Table and Flag have no text, so they must not be passed to TextOf, whose default branch answers
// with SS.
enum class Field { Table, Sub, Add, Speed, Corr, Flag, Base, SS };

std::string& TextOf(ParamControls& c, Field f) {
  switch (f) {
    case Field::Sub:
      return c["close_range"];
    case Field::Add:
      return c["open_range"];
    case Field::Speed:
      return c["speed_kmh"];
    case Field::Corr:
      return c["throttle_correction"];
    case Field::Base:
      return c["measurement_base"];
    default:
      return c["pulses_per_metre"];
  }
}

// One control changed from the defaults at a time: the bytes of its field.
TEST(EncodeBlock, OneFieldAtATime) {
  const struct {
    Field field;
    const char* text;
    std::size_t offset;
    Bytes bytes;
  } cases[] = {
      {Field::Sub, "-", 11, {0x00, 0x00}},
      {Field::Sub, "1,5", 11, {0x00, 0x00}},
      {Field::Sub, "", 11, {0x00, 0x00}},
      {Field::Sub, "$FE", 11, {0xFE, 0x00}},
      {Field::Sub, "300", 11, {0x2C, 0x01}},
      {Field::Sub, "65535", 11, {0xFF, 0xFF}},
      // Beyond 16 bits while typing: the low 16 bits of the two's complement.
      {Field::Sub, "65536", 11, {0x00, 0x00}},
      {Field::Sub, "70000", 11, {0x70, 0x11}},
      {Field::Sub, "-1", 11, {0xFF, 0xFF}},
      {Field::Add, "abc", 13, {0x00, 0x00}},
      {Field::Add, "254", 13, {0xFE, 0x00}},
      {Field::Speed, "80", 15, {0xAE, 0x08}},
      {Field::Speed, "x", 15, {0x00, 0x00}},
      {Field::Speed, "-36", 15, {0x18, 0xFC}},
      {Field::Speed, "2147483647", 15, {0xC7, 0x38}},
      {Field::Corr, "-50", 17, {0xCE, 0xFF}},
      {Field::Corr, "50", 17, {0x32, 0x00}},
      {Field::Corr, "-", 17, {0x00, 0x00}},
      {Field::Corr, "-65536", 17, {0x00, 0x00}},
      {Field::Base, "7", 20, {0x07}},
      {Field::Base, "abc", 20, {0x01}},
      {Field::Base, "0", 20, {0x00}},
      {Field::Base, "99", 20, {0x99}},
      {Field::Base, "123", 20, {0x23}},
      {Field::Base, "-5", 20, {0x05}},
      {Field::Base, "-2147483648", 20, {0x48}},
      {Field::SS, "6,05", 21, {0x06, 0x05}},
      {Field::SS, "6,125", 21, {0x06, 0x12}},
      {Field::SS, "6,375", 21, {0x06, 0x38}},
      {Field::SS, "6,", 21, {0x06, 0x00}},
      {Field::SS, ",", 21, {0x00, 0x00}},
      {Field::SS, "", 21, {0x00, 0x00}},
      {Field::SS, "abc", 21, {0x00, 0x00}},
      {Field::SS, "6,,", 21, {0x00, 0x00}},
      {Field::SS, "6,5", 21, {0x06, 0x50}},
      {Field::SS, "50", 21, {0x50, 0x00}},
      {Field::SS, "6,999", 21, {0x07, 0x00}},
      {Field::SS, "99,999", 21, {0x00, 0x00}},
      {Field::SS, "123,45", 21, {0x23, 0x45}},
      {Field::SS, "-6,5", 21, {0x06, 0x50}},
      {Field::SS, "6,5e-1", 21, {0x00, 0x65}},
      {Field::SS, "1e20", 21, {0x00, 0x00}},
  };
  for (const char separator : kSeparators) {
    for (const auto& c : cases) {
      ParamControls controls = kRows[0].controls;
      controls["pulses_per_metre"] = Sep(controls["pulses_per_metre"], separator);
      TextOf(controls, c.field) = Sep(c.text, separator);
      Bytes expected = kRows[0].block;
      std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + static_cast<long>(c.offset - kBlockFirst));
      EXPECT_EQ(Encode(controls, separator), expected) << '"' << c.text << "\" under " << separator;
    }
  }
}

TEST(EncodeBlock, OnlyTheGivenSeparatorCounts) {
  ParamControls controls = kRows[0].controls;
  controls["pulses_per_metre"] = "6.00";
  EXPECT_EQ(Encode(controls, ',')[11], 0x00);
  controls["pulses_per_metre"] = "6,00";
  EXPECT_EQ(Encode(controls, '.')[11], 0x00);
}

TEST(EncodeBlock, TableAndFlag) {
  ParamControls controls = kRows[0].controls;
  // No selection is index -1, stored as its low byte FF.
  controls.TableIndex = -1;
  controls.AproxOnOff = false;
  const Bytes block = Encode(controls, ',');
  EXPECT_EQ(block[0], 0xFF);
  EXPECT_EQ(block[9], 0x00);
}

// One field of the defaults block changed at a time: what its control shows.
TEST(DecodeBlock, OneFieldAtATime) {
  const struct {
    std::size_t offset;
    Bytes bytes;
    Field field;
    const char* shown;
  } cases[] = {
      {11, {0xFF, 0xFF}, Field::Sub, "65535"},  {13, {0x2C, 0x01}, Field::Add, "300"},
      {15, {0xB6, 0x02}, Field::Speed, "25"},   {15, {0x88, 0x13}, Field::Speed, "180"},
      {15, {0x65, 0x04}, Field::Speed, "40"},  // 40.5 -> 40
      {15, {0x6B, 0x03}, Field::Speed, "32"},  // 31.5 -> 32
      {15, {0xAE, 0x08}, Field::Speed, "80"},   {15, {0xFF, 0xFF}, Field::Speed, "2359"},
      {17, {0xCE, 0xFF}, Field::Corr, "-50"},   {17, {0x00, 0xF0}, Field::Corr, "-4096"},
      {17, {0xFF, 0xEF}, Field::Corr, "61439"}, {17, {0x00, 0x80}, Field::Corr, "32768"},
      {20, {0x00}, Field::Base, "1"},           {20, {0x99}, Field::Base, "50"},
      {20, {0x49}, Field::Base, "49"},          {21, {0x06, 0x05}, Field::SS, "6,05"},
      {21, {0x12, 0x50}, Field::SS, "12,50"},   {21, {0x00, 0x00}, Field::SS, "0,00"},
      {21, {0x99, 0x99}, Field::SS, "99,99"},
  };
  for (const char separator : kSeparators) {
    for (const auto& c : cases) {
      Bytes block = kRows[0].block;
      std::copy(c.bytes.begin(), c.bytes.end(), block.begin() + static_cast<long>(c.offset - kBlockFirst));
      ParamControls expected = kRows[0].controls;
      expected["pulses_per_metre"] = Sep(expected["pulses_per_metre"], separator);
      TextOf(expected, c.field) = Sep(c.shown, separator);
      ExpectSame(Decode(block, separator), expected, std::string("shown ") + c.shown);
    }
  }
}

// Table bytes above 2 select nothing, and any nonzero flag byte counts as ticked.
TEST(DecodeBlock, TableIndexAndFlag) {
  const struct {
    std::uint8_t table, flag;
    int index;
    bool ticked;
  } cases[] = {{0x00, 0x00, 0, false},
               {0x02, 0x01, 2, true},
               {0x03, 0x80, -1, true},
               {0x05, 0xFF, -1, true},
               {0xFF, 0x00, -1, false}};
  for (const auto& c : cases) {
    Bytes block = kRows[0].block;
    block[0] = c.table;
    block[9] = c.flag;
    const ParamControls controls = Decode(block, ',');
    // The braces widen the byte to int; streamed as it is, it would print as a character.
    EXPECT_EQ(controls.TableIndex, c.index) << int{c.table};
    EXPECT_EQ(controls.AproxOnOff, c.ticked) << int{c.flag};
    // The next change writes the canonical bytes.
    const Bytes rewritten = Encode(controls, ',');
    // A table byte such as 05 does not survive the round trip: it decodes to -1 and is written as
    // FF. Likewise flag 01 comes back as FF.
    EXPECT_EQ(rewritten[0], c.index < 0 ? 0xFF : c.table);
    EXPECT_EQ(rewritten[9], c.ticked ? 0xFF : 0x00);
  }
}

// The fill stops at the first non-BCD byte of 20..22: fields before it hold
// their new contents, later ones keep the old.
TEST(DecodeBlock, FailsAtTheFirstNonBCDByte) {
  ParamControls old;
  old["measurement_base"] = "old base";
  old["pulses_per_metre"] = "old ss";
  const struct {
    std::uint8_t b20, b21, b22;
    const char* message;
    const char* base;
    const char* ss;
  } cases[] = {
      {0x0A, 0x06, 0x00, "'0A' is not a valid integer value", "old base", "old ss"},
      {0xA0, 0xFF, 0xFF, "'A0' is not a valid integer value", "old base", "old ss"},
      {0x10, 0xFF, 0x00, "'FF' is not a valid integer value", "10", "old ss"},
      {0x10, 0x06, 0x1A, "'1A' is not a valid integer value", "10", "old ss"},
  };
  for (const auto& c : cases) {
    Bytes block = kRows[0].block;
    block[10] = c.b20;
    block[11] = c.b21;
    block[12] = c.b22;
    ParamControls controls = old;
    const Buffer buffer(block);
    try {
      DecodeBlock(buffer.bytes.data(), ',', controls);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(controls["speed_kmh"], "60") << c.message;
    EXPECT_EQ(controls["measurement_base"], c.base) << c.message;
    EXPECT_EQ(controls["pulses_per_metre"], c.ss) << c.message;
  }
}

TEST(DecodeBlock, AllFFBlockFillsUpToTheBase) {
  ParamControls old = kRows[0].controls;
  old.TableIndex = 0;
  old.AproxOnOff = false;
  ParamControls controls = old;
  const Buffer buffer(Bytes(kBlockSize, 0xFF));
  try {
    DecodeBlock(buffer.bytes.data(), ',', controls);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'FF' is not a valid integer value");
  }
  ParamControls expected = old;
  expected.TableIndex = -1;
  expected["close_range"] = "65535";
  expected["open_range"] = "65535";
  expected["speed_kmh"] = "2359";
  expected["throttle_correction"] = "-1";
  expected.AproxOnOff = true;
  ExpectSame(controls, expected, "all FF");
}

// A '$' starts a hexadecimal number, so " $10" is 16. Text that is no integer gives the range's
// minimum, 25 for speed, whereas EncodeBlock stores zero for such a speed.
TEST(SpinValue, ReadsTheTextOrTheMinimumUnclamped) {
  EXPECT_EQ(SpinValue("300", kSubThrottleRange), 300);
  EXPECT_EQ(SpinValue("-70", kCorrectionRange), -70);
  EXPECT_EQ(SpinValue(" $10", kICPBaseRange), 16);
  EXPECT_EQ(SpinValue("1,5", kSpeedRange), 25);
  EXPECT_EQ(SpinValue("", kCorrectionRange), -50);
}

// Working on the digits avoids the errors of binary fractions. Unlike the SS bytes of the block,
// extra digits are cut, not rounded: 1,057 gives 105. Results too large for an int stop at
// 2147483647 or its negative, and a huge exponent on a zero still gives 0.
TEST(HundredthsFromText, ExactFromTheDigitsTruncatedTowardZero) {
  const struct {
    const char* text;
    long long hundredths;
  } cases[] = {
      {"1,05", 105},
      {"1,057", 105},
      {"6", 600},
      {"6,", 600},
      {",", 0},
      {"0,29", 29},   // 0.29 * 100 is 28.999... in double
      {"4,35", 435},  // 434.999... in double
      {"50,00", 5000},
      {"0,009", 0},
      {"-1,057", -105},
      {" +1,5e1 ", 1500},
      {"105e-2", 105},
      {"1057e-3", 105},
      {",05e2", 500},
      {"1e-5", 0},
      {"0e999999999999999999", 0},
      {"1e9", 2147483647},
      {"99999999999999999999999999", 2147483647},
      {"1e999999999999999999", 2147483647},
      {"-1e100", -2147483647},
  };
  for (const char separator : kSeparators) {
    for (const auto& c : cases) {
      const std::string text = Sep(c.text, separator);
      EXPECT_EQ(HundredthsFromText(text, separator), c.hundredths) << '"' << text << '"';
    }
  }
  // Here the wrong separator is an error for the caller to handle, not a zero as in EncodeBlock.
  EXPECT_THROW(HundredthsFromText("1.05", ','), EConvertError);
  EXPECT_THROW(HundredthsFromText("abc", '.'), EConvertError);
}

// The sign needs care of its own: -5 / 100 is 0 in integers, which would lose the minus of
// "-0,05". Hundredths below ten need a leading zero, as in 1,05.
TEST(HundredthsToText, TwoDecimalsWithTheSeparator) {
  const struct {
    int hundredths;
    const char* text;
  } cases[] = {{600, "6,00"}, {5000, "50,00"}, {100, "1,00"}, {105, "1,05"}, {601, "6,01"}, {0, "0,00"}, {-5, "-0,05"}};
  for (const char separator : kSeparators)
    for (const auto& c : cases) EXPECT_EQ(HundredthsToText(c.hundredths, separator), Sep(c.text, separator));
}

}  // namespace
