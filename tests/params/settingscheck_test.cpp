// SPDX-License-Identifier: GPL-3.0-or-later
// Each setting outside its control's range is listed before a write.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "params/settingscheck.h"
#include "support/goldens.h"

namespace {

using Block = std::array<std::uint8_t, 13>;
// Table "Норма", 50, 75, 60 km/h, 0 %, flag ticked, base 10, 6,00.
constexpr const Block& kDefault = kDefaultBlockBytes;

// Lays the 13 bytes at offsets 10..22 of a zeroed 23-byte buffer, since OutOfRangeSettings works
// with offsets counted from the buffer's start. The range 0..22 covers the whole block, so no
// setting is left out because of where it lies.
std::vector<std::string> Check(const Block& block, char separator = ',') {
  std::array<std::uint8_t, 23> buffer{};
  std::copy(block.begin(), block.end(), buffer.begin() + 10);
  return OutOfRangeSettings(buffer.data(), separator, 0, 22);
}

// Offsets are those of the whole buffer, 10..22, not indexes into the block: {21, 0x50} sets
// b[11]. The array access is unchecked, so an offset outside that span would write past the block.
Block With(std::initializer_list<std::pair<int, int>> bytes) {
  Block b = kDefault;
  for (auto [offset, value] : bytes) b[static_cast<std::size_t>(offset - 10)] = static_cast<std::uint8_t>(value);
  return b;
}

struct RangeCase {
  const char* Name;
  Block Bytes;
  const char* Line;  // "" when all in range
};

// Two-byte numbers at offsets 11 to 18 hold the low byte first: 2C 01 is 0x012C, 300. The speed is
// that number times 0.036, rounded: 0x1388 is 5000, giving 180, and 0x13A6 is 5030, giving 181.
// The correction is signed, FFCE being -50, yet 0x8000 is expected to print as 32768. The base and
// the pulses hold decimal digits, so 0x51 reads as 51 and 50 01 as 50,01; a byte with a hex letter
// has no such reading and is listed raw.
const RangeCase kCases[] = {
    {"defaults", kDefault, ""},
    {"table 2", With({{10, 2}}), ""},
    {"table 3", With({{10, 3}}), "Текущая таблица управления: 3 (допустимо 0..2)"},
    {"no table", With({{10, 0xFF}}), "Текущая таблица управления: 255 (допустимо 0..2)"},
    {"closing 254", With({{11, 0xFE}}), ""},
    {"closing 300", With({{11, 0x2C}, {12, 0x01}}), "Диапазон хода дросселя на закрытие: 300 (допустимо 0..254)"},
    {"opening 255", With({{13, 0xFF}}), "Диапазон хода дросселя на открытие: 255 (допустимо 0..254)"},
    {"speed 25", With({{15, 0xB6}, {16, 0x02}}), ""},
    {"speed 180", With({{15, 0x88}, {16, 0x13}}), ""},
    {"speed 0", With({{15, 0}, {16, 0}}), "Скорость пользователя, км/ч: 0 (допустимо 25..180)"},
    {"speed 181", With({{15, 0xA6}, {16, 0x13}}), "Скорость пользователя, км/ч: 181 (допустимо 25..180)"},
    {"correction -50", With({{17, 0xCE}, {18, 0xFF}}), ""},
    {"correction -51", With({{17, 0xCD}, {18, 0xFF}}),
     "Пользовательская коррекция хода дросселя, %: -51 (допустимо -50..+50)"},
    {"correction 32768", With({{17, 0x00}, {18, 0x80}}),
     "Пользовательская коррекция хода дросселя, %: 32768 (допустимо -50..+50)"},
    {"flag 01", With({{19, 0x01}}), ""},
    {"base 00", With({{20, 0x00}}), "Множитель базы замера в 10 мс интервалах: 0 (допустимо 1..50)"},
    {"base 51", With({{20, 0x51}}), "Множитель базы замера в 10 мс интервалах: 51 (допустимо 1..50)"},
    {"base 0A", With({{20, 0x0A}}), "Множитель базы замера в 10 мс интервалах: байты 0A"},
    {"pulses 1,00", With({{21, 0x01}, {22, 0x00}}), ""},
    {"pulses 50,00", With({{21, 0x50}, {22, 0x00}}), ""},
    {"pulses 00 00", With({{21, 0}, {22, 0}}),
     "Количество импульсов на метр датчика скорости: 0,00 (допустимо 1,00..50,00)"},
    {"pulses 50,01", With({{21, 0x50}, {22, 0x01}}),
     "Количество импульсов на метр датчика скорости: 50,01 (допустимо 1,00..50,00)"},
    {"pulses 06 A0", With({{21, 0x06}, {22, 0xA0}}), "Количество импульсов на метр датчика скорости: байты 06 A0"},
};

TEST(SettingsCheck, EachSettingOnItsOwn) {
  for (const RangeCase& c : kCases) {
    const std::vector<std::string> lines = Check(c.Bytes);
    if (*c.Line == '\0') {
      EXPECT_TRUE(lines.empty()) << c.Name << ": " << (lines.empty() ? "" : lines[0]);
    } else {
      // Comparing with a one-element list also fails the case when a second setting is reported
      // along with the expected one.
      EXPECT_EQ(lines, std::vector<std::string>{c.Line}) << c.Name;
    }
  }
}

TEST(SettingsCheck, TheEmptyImageListsEveryBadSettingInOffsetOrder) {
  Block ff;
  ff.fill(0xFF);
  // Only six settings appear: FF FF in the correction is -1, which lies within -50..+50, and the
  // flag is not listed for FF either. The speed comes from 65535 * 0.036 = 2359.26.
  EXPECT_EQ(Check(ff), (std::vector<std::string>{
                           "Текущая таблица управления: 255 (допустимо 0..2)",
                           "Диапазон хода дросселя на закрытие: 65535 (допустимо 0..254)",
                           "Диапазон хода дросселя на открытие: 65535 (допустимо 0..254)",
                           "Скорость пользователя, км/ч: 2359 (допустимо 25..180)",
                           "Множитель базы замера в 10 мс интервалах: байты FF",
                           "Количество импульсов на метр датчика скорости: байты FF FF",
                       }));
}

TEST(SettingsCheck, DecimalsUseTheLocaleSeparator) {
  // The separator changes only the value, 0.50; the permitted range keeps its commas.
  EXPECT_EQ(Check(With({{21, 0x00}, {22, 0x50}}), '.'),
            std::vector<std::string>{"Количество импульсов на метр датчика скорости: 0.50 (допустимо 1,00..50,00)"});
}

}  // namespace

namespace {

// A write that puts only some bytes into the file is asked about only the
// settings with a byte among them.
TEST(SettingsCheck, OnlySettingsWithAByteInTheWrittenRangeCount) {
  Block ff;
  ff.fill(0xFF);
  std::array<std::uint8_t, 23> buffer{};
  std::copy(ff.begin(), ff.end(), buffer.begin() + 10);
  struct Case {
    std::uint32_t First, Last;
    // First and Last are both inclusive. {22, 100} touches only the second pulses byte, which is
    // enough to list that setting. {14, 15} takes the last byte of the opening range and the first
    // of the speed, hence two lines.
    std::size_t Lines;
  } const cases[] = {{0, 9, 0}, {23, 0x100000, 0}, {22, 100, 1}, {14, 15, 2}, {0, 22, 6}};
  for (const Case& c : cases)
    EXPECT_EQ(OutOfRangeSettings(buffer.data(), ',', c.First, c.Last).size(), c.Lines) << c.First << ".." << c.Last;
}

}  // namespace
