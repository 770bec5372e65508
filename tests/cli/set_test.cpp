// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli set: settings changed as the controls change them, checked
// against the controls' ranges before anything is written.
#include <cerrno>

#include "cli/verb_fixture.h"
#include "platform/systemerror.h"

namespace {

// A separate fixture class, so that set's tests form their own suite, instantiated over the
// locales at the end of the file.
class SetVerb : public CliVerb {};

// The block that both spellings of the changes below must produce: 254 is FE 00, 180 km/h is 5000
// cm/s = 0x1388, stored as 88 13, -25 is 0xFFE7, stored as E7 FF, and 50 and 12.34 are the BCD
// bytes 50 and 12 34.
const Bytes kChangedBlock{0x02, 0xFE, 0x00, 0x00, 0x00, 0x88, 0x13, 0xE7, 0xFF, 0x00, 0x50, 0x12, 0x34};

// The result is checked three ways: the block set prints, the whole image as objcopy reads it, and
// the values params shows. The two cases give the same values in other spellings and another
// order: a table by name or number, 254 or 0xFE, a decimal comma or point, 0x1F=0x5A or 31=90.
TEST_P(SetVerb, RoundTripThroughParamsAndObjcopy) {
  if (!OnPath("objcopy")) GTEST_SKIP() << "objcopy is not installed";
  const Bytes original = ImageWithBlock(kDefaultBlock);
  Bytes expected = ImageWithBlock(kChangedBlock);
  // The last byte of the 32-byte image, well past the block, which ends at address 22.
  expected[0x1F] = 0x5A;
  const struct {
    bool inPlace;
    std::vector<std::string> changes;
  } cases[] = {
      {false,
       {"table=Динамика", "close_range=254", "open_range=0", "speed_kmh=180", "throttle_correction=-25",
        "phase_approximation=off", "measurement_base=50", "pulses_per_metre=12,34", "--byte", "0x1F=0x5A"}},
      {true,
       {"--byte", "31=90", "table=2", "close_range=0xFE", "open_range=0", "speed_kmh=180", "throttle_correction=-25",
        "phase_approximation=0", "measurement_base=50", "pulses_per_metre=12.34"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.changes));
    // Written anew for each case, since the in-place one overwrites its own input.
    const std::string in = HexFile("in.hex", original);
    const std::string out = c.inPlace ? in : dir_ / "out.hex";
    std::vector<std::string> args = {"set", in, out};
    args.insert(args.end(), c.changes.begin(), c.changes.end());
    const ProcessResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "02 FE 00 00 00 88 13 E7 FF 00 50 12 34\n");
    EXPECT_EQ(r.err, "");

    // Compares the whole image, so a stray change outside the block and the one --byte would show.
    EXPECT_EQ(Objcopy(out), Chars(expected));
    const ProcessResult back = Run({"params", out});
    EXPECT_EQ(back.out,
              "table: 2\nclose_range: 254\nopen_range: 0\nspeed_kmh: 180\nthrottle_correction: -25\n"
              "phase_approximation: off\nmeasurement_base: 50\npulses_per_metre: 12.34\n"
              "block: 02 FE 00 00 00 88 13 E7 FF 00 50 12 34\n");
    // In place, the input is the output and has rightly changed; otherwise it must still hold the
    // original bytes.
    if (!c.inPlace) {
      EXPECT_EQ(Objcopy(in), Chars(original));
    }
  }
}

// The window's range labels, both ends inside and the first value outside;
// what is refused leaves the output file as it was.
TEST_P(SetVerb, ValuesAreCheckedAgainstTheControlsRanges) {
  const std::string in = HexFile("in.hex", ImageWithBlock(kDefaultBlock));
  const struct {
    std::string change;
    std::string block;  // the printed block, or the range named when refused
  } accepted[] = {
      {"table=Комфорт", "00 32 00 4B 00 82 06 00 00 FF 10 06 00"},
      {"table=Норма", kDefaultBlockText},
      {"table=0", "00 32 00 4B 00 82 06 00 00 FF 10 06 00"},
      {"close_range=0", "01 00 00 4B 00 82 06 00 00 FF 10 06 00"},
      {"open_range=254", "01 32 00 FE 00 82 06 00 00 FF 10 06 00"},
      {"speed_kmh=25", "01 32 00 4B 00 B6 02 00 00 FF 10 06 00"},
      {"speed_kmh=80", "01 32 00 4B 00 AE 08 00 00 FF 10 06 00"},
      {"throttle_correction=-50", "01 32 00 4B 00 82 06 CE FF FF 10 06 00"},
      {"throttle_correction=+50", "01 32 00 4B 00 82 06 32 00 FF 10 06 00"},
      {"throttle_correction=3", "01 32 00 4B 00 82 06 03 00 FF 10 06 00"},
      {"phase_approximation=1", kDefaultBlockText},
      {"measurement_base=1", "01 32 00 4B 00 82 06 00 00 FF 01 06 00"},
      {"pulses_per_metre=1", "01 32 00 4B 00 82 06 00 00 FF 10 01 00"},
      {"pulses_per_metre=50,00", "01 32 00 4B 00 82 06 00 00 FF 10 50 00"},
      {"pulses_per_metre=6.125", "01 32 00 4B 00 82 06 00 00 FF 10 06 12"},
      {"pulses_per_metre=6.05", "01 32 00 4B 00 82 06 00 00 FF 10 06 05"},
  };
  // Each run starts from the same input, so the printed block differs from the default only in
  // what one change wrote. 25 km/h is 694.4 cm/s, stored as 694 = 0x02B6, or B6 02; -50 is 0xFFCE,
  // or CE FF; 6.125 keeps two decimals, 06 12.
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.change);
    const ProcessResult r = Run({"set", in, dir_ / "out.hex", c.change});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.block + "\n");
  }

  // Not HEX at all, so any write to it, even of an unchanged image, would show.
  const std::string out = File("kept.hex", "old");
  const struct {
    std::string change, key, range;
  } refused[] = {
      {"table=3", "table", "0, 1, 2, Комфорт, Норма or Динамика"},
      {"table=none", "table", "0, 1, 2, Комфорт, Норма or Динамика"},
      {"table=норма", "table", "0, 1, 2, Комфорт, Норма or Динамика"},
      {"close_range=255", "close_range", kThrottleRangeText},
      {"close_range=-1", "close_range", kThrottleRangeText},
      {"open_range=1,5", "open_range", kThrottleRangeText},
      {"speed_kmh=24", "speed_kmh", kSpeedRangeText},
      {"speed_kmh=181", "speed_kmh", kSpeedRangeText},
      {"speed_kmh=fast", "speed_kmh", kSpeedRangeText},
      {"speed_kmh=", "speed_kmh", kSpeedRangeText},
      {"throttle_correction=-51", "throttle_correction", kCorrectionRangeText},
      {"throttle_correction=51", "throttle_correction", kCorrectionRangeText},
      {"phase_approximation=yes", "phase_approximation", "on, off, 1 or 0"},
      {"measurement_base=0", "measurement_base", kICPBaseRangeText},
      {"measurement_base=51", "measurement_base", kICPBaseRangeText},
      {"pulses_per_metre=0.99", "pulses_per_metre", kPulsesRangeText},
      {"pulses_per_metre=50,01", "pulses_per_metre", kPulsesRangeText},
      {"pulses_per_metre=6.0.0", "pulses_per_metre", kPulsesRangeText},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.change);
    // A good change before the bad one is not written either.
    const ProcessResult r = Run({"set", in, out, "speed_kmh=80", c.change});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // A refused value is reported against the output file, as what was not written, followed by
    // the change as it was typed.
    EXPECT_EQ(r.err, out + ": not written: " + c.change + ": " + c.key + " takes " + c.range + "\n");
  }
  // One look after the loop is enough: a write by any of the refused runs would have replaced the
  // text.
  EXPECT_EQ(ReadFileText(out), "old");
}

TEST_P(SetVerb, BytesAreStoredAfterTheBlockWithinTheImage) {
  const std::string in = HexFile("in.hex", ImageWithBlock(kDefaultBlock));
  const std::string out = dir_ / "out.hex";

  // A byte inside the block overrides what the controls wrote.
  const ProcessResult inBlock = Run({"set", in, out, "speed_kmh=80", "--byte", "15=0x01", "--byte", "0x1F=255"});
  EXPECT_EQ(inBlock.exitCode, 0) << inBlock.err;
  // The block starts at address 10, so address 15 is its sixth byte, the low half of the speed: 80
  // km/h gives AE 08, and the --byte turns that into 01 08. Address 0x1F is the image's last and
  // is accepted, but lies outside the printed block.
  EXPECT_EQ(inBlock.out, "01 32 00 4B 00 01 08 00 00 FF 10 06 00\n");

  // Addresses run from 0 to 31 here, so 32 is the first one outside. These are well-formed
  // requests that this image or a byte cannot hold, and exit with 1; malformed ones exit with 2,
  // as UsageErrorsWriteNothing checks.
  const struct {
    std::string byte, err;
  } refused[] = {
      {"32=0", out + ": not written: --byte 32=0 lies beyond the image's 32 bytes\n"},
      {"0x100000=0", out + ": not written: --byte 0x100000=0 lies beyond the image's 32 bytes\n"},
      {"0=256", out + ": not written: --byte 0=256: a byte takes 0..255\n"},
  };
  // The accepted run above left this file; it must go, or the check at the end would find it.
  std::filesystem::remove(out);
  for (const auto& c : refused) {
    SCOPED_TRACE(c.byte);
    const ProcessResult r = Run({"set", in, out, "--byte", c.byte});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

// A byte written below the file's lowest address is saved too: the block the
// controls rewrite, and a --byte, as the grid's byte edit lowers MinAddr.
TEST_P(SetVerb, WrittenBytesBelowTheFilesDataAreSaved) {
  if (!OnPath("objcopy")) GTEST_SKIP() << "objcopy is not installed";
  // The data starts at address 20, so the file holds just the last three bytes of the block, base
  // and pulses, and one byte after it at 23. Addresses 10 to 19 are absent.
  const std::string in = HexFile("in.hex", {0x10, 0x06, 0x00, 0x77}, 20);
  const std::string out = dir_ / "out.hex";
  // The unfilled bytes stay 0xFF: only the table is written.
  const Bytes block{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x06, 0x00};
  // Addresses 10 to 23: the block, then the byte that followed it in the file.
  Bytes fromBlock = block;
  fromBlock.push_back(0x77);
  // Addresses 4 to 9: the --byte and five unfilled ones up to the block, which starts at 10.
  Bytes fromByte{0x44, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  fromByte.insert(fromByte.end(), fromBlock.begin(), fromBlock.end());
  const struct {
    std::vector<std::string> args;
    Bytes saved;  // from the lowest address written
  } cases[] = {
      {{"set", in, out, "table=0"}, fromBlock},
      {{"set", in, out, "table=0", "--byte", "4=0x44"}, fromByte},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The same for both cases, as address 4 lies before the block.
    EXPECT_EQ(r.out, "00 FF FF FF FF FF FF FF FF FF 10 06 00\n");
    // Saving starts at the lowest address written, 10 or 4, and fills the gaps up to the old data
    // with 0xFF.
    EXPECT_EQ(Objcopy(out), Chars(c.saved));
  }
}

// A key writes its own setting's bytes: the others stay as the file holds
// them, also where their controls would show them otherwise (a speed of
// 1125 cm/s shown as 40 km/h, a flag byte 01, a base of 00) or cannot show
// them (bytes that are not packed BCD), which fail only a set of their own.
TEST_P(SetVerb, EachKeyWritesItsOwnSettingsBytesAndNoOther) {
  // Besides the bytes named above, the close range is 2C 01 = 300, beyond the 254 that set
  // accepts. It must survive each change of another key.
  const Bytes odd{0x01, 0x2C, 0x01, 0x4B, 0x00, 0x65, 0x04, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00};
  // One copy has a base and the other a pulse count that is not BCD. Each still accepts changes to
  // other keys.
  Bytes base = kDefaultBlock, pulses = kDefaultBlock;
  base[10] = 0xFF;
  pulses[11] = 0x1F;
  const std::string oddIn = HexFile("odd.hex", ImageWithBlock(odd));
  const std::string baseIn = HexFile("base.hex", ImageWithBlock(base));
  const std::string pulsesIn = HexFile("pulses.hex", ImageWithBlock(pulses));
  const std::string out = dir_ / "out.hex";
  const struct {
    std::string in;
    std::vector<std::string> changes;
    std::string block;  // the block printed and written, or the error
  } cases[] = {
      {oddIn, {"table=2"}, "02 2C 01 4B 00 65 04 00 00 01 00 06 00"},
      {oddIn, {"speed_kmh=40"}, "01 2C 01 4B 00 57 04 00 00 01 00 06 00"},
      {oddIn, {"phase_approximation=on", "pulses_per_metre=7"}, "01 2C 01 4B 00 65 04 00 00 FF 00 07 00"},
      {oddIn, {"measurement_base=5", "--byte", "16=0x05"}, "01 2C 01 4B 00 65 05 00 00 01 05 06 00"},
      {baseIn, {"table=0", "speed_kmh=80"}, "00 32 00 4B 00 AE 08 00 00 FF FF 06 00"},
      {baseIn, {"pulses_per_metre=6.5"}, "01 32 00 4B 00 82 06 00 00 FF FF 06 50"},
      {baseIn, {"table=0", "measurement_base=10"}, "measurement_base: 'FF' is not a valid integer value"},
      {pulsesIn, {"measurement_base=20"}, "01 32 00 4B 00 82 06 00 00 FF 20 1F 00"},
      {pulsesIn, {"pulses_per_metre=6"}, "pulses_per_metre: '1F' is not a valid integer value"},
      // Its bytes are still the image's to store.
      {pulsesIn, {"--byte", "21=0x06"}, "01 32 00 4B 00 82 06 00 00 FF 10 06 00"},
  };
  // Setting a key rewrites its bytes even when the shown value stays the same: 65 04 already shows
  // as 40 km/h, yet speed_kmh=40 stores 1111 = 57 04. In the case with --byte 16, the address is
  // the high byte of the speed, so 65 04 becomes 65 05.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.changes));
    // Without this, a file left by an earlier case could hide a missing write or look like a
    // forbidden one.
    std::filesystem::remove(out);
    std::vector<std::string> args = {"set", c.in, out};
    args.insert(args.end(), c.changes.begin(), c.changes.end());
    const ProcessResult r = Run(args);
    // A printed block is hex digits and spaces, so a colon marks the expected text as an error.
    if (c.block.find(':') != std::string::npos) {
      EXPECT_EQ(r.exitCode, 1);
      // Here the input is named, since its bytes are at fault; a value out of range names the
      // output instead.
      EXPECT_EQ(r.err, c.in + ": " + c.block + "\n");
      // Nothing is written when one key fails, even if another, such as table=0, could have been
      // set.
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.block + "\n");
    // Addresses 10 to 22 are the whole block. Reading it back shows that the file holds what set
    // printed.
    const ProcessResult back = Run({"dump", out, "--from", "10", "--to", "22", "--json"});
    EXPECT_NE(back.out.find(c.block), std::string::npos) << back.out;
  }
}

// Commands that cannot be understood whatever the file holds: no change given, no output, an
// unknown key, a missing "=", a bad address or a negative byte. "block" appears in the output of
// params but is no key of set. They exit with 2, unlike the 1 of a refused value.
TEST_P(SetVerb, UsageErrorsWriteNothing) {
  const std::string in = HexFile("in.hex", ImageWithBlock(kDefaultBlock));
  const std::string out = dir_ / "out.hex";
  const std::vector<std::vector<std::string>> cases = {
      {"set", in, out},
      {"set", in},
      {"set", in, out, "speed=80"},
      {"set", in, out, "block=00"},
      {"set", in, out, "speed_kmh"},
      {"set", in, out, "--byte", "5"},
      {"set", in, out, "--byte", "x=1"},
      {"set", in, out, "--byte", "5=-1"},
      {"set", in, out, "--byte"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const ProcessResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // Only that something is said is checked here, not the wording.
    EXPECT_NE(r.err, "");
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_P(SetVerb, AFailedWriteIsReported) {
  const std::string in = HexFile("in.hex", ImageWithBlock(kDefaultBlock));
  const std::string out = dir_ / "no/such/folder/out.hex";
  const ProcessResult r = Run({"set", in, out, "speed_kmh=80"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, out + ": " + SystemErrorText(ENOENT) + "\n");
  // The folder still lists the input alone: the missing folders were not created and no partial
  // file stays behind.
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"in.hex"});
}

// One instantiation covers the whole suite, so a TEST_P added to SetVerb runs under each locale
// without further setup.
INSTANTIATE_TEST_SUITE_P(Locales, SetVerb, kLocales);

}  // namespace
