// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli crc and dump: the window's selection panel and grid rows.
#include "cli/verb_fixture.h"

namespace {

// Adds nothing to CliVerb; a suite name of its own lets these tests be instantiated separately
// from the other verbs' tests.
class CrcDumpVerbs : public CliVerb {};

TEST_P(CrcDumpVerbs, CrcPrintsTheSelectionPanel) {
  // The ASCII digits 1 to 9 are the customary check input for CRCs, so the sums expected below can
  // be compared with published check values.
  const std::string digits = HexFile("digits.hex", {'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  const std::string ff = HexFile("ff.hex", {0xFF});
  // A single zero byte must leave both sums at 0000, which holds only when they start from zero
  // and end without a final XOR; the FF byte shows that a one-byte selection is really summed.
  const std::string zero = HexFile("zero.hex", {0x00});
  const std::string check = "Selection length (dec): 9     CRC16[0x8408] (hex): 2189     CRC16[0x8005] (hex): FEE8\n";
  // Both bounds are inclusive and may come in either order: 0 and 8 select 8 - 0 + 1 = 9 bytes, as
  // do 8 and 0, while 8 and 8 select one.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{digits, "0", "8"}, check},
      {{digits, "8", "0"}, check},
      {{digits, "0x0", "0X8"}, check},
      {{digits, "0", "8", "--json"},
       R"({"length":9,"kermit":"2189","umts":"FEE8"})"
       "\n"},
      {{digits, "8", "8", "--json"},
       R"({"length":1,"kermit":"AC42","umts":"0096"})"
       "\n"},
      {{ff, "0", "0"}, "Selection length (dec): 1     CRC16[0x8408] (hex): 0F78     CRC16[0x8005] (hex): 0202\n"},
      {{zero, "0", "0"}, "Selection length (dec): 1     CRC16[0x8408] (hex): 0000     CRC16[0x8005] (hex): 0000\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = {"crc"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

TEST_P(CrcDumpVerbs, DumpPrintsTheGridRows) {
  Bytes bytes(20);
  // The cast keeps the low byte: index 15 gives FF, 16 gives 0x110 and so 10, and 19 gives 0x143
  // and so 43.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 0x11);
  const std::string file = HexFile("unit.hex", bytes);
  const std::string rows =
      "000000  00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF\n"
      "000010  10 21 32 43\n";
  // Bytes before the start leave three blanks each, so AA stays in column 10 of its row; after the
  // last byte the row ends without padding.
  const std::string part =
      "000000                                AA BB CC DD EE FF\n"
      "000010  10 21 32\n";
  // An omitted bound falls back to that end of the image: --from 19 prints just the last byte,
  // --to 0 just the first.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{file}, rows},
      {{file, "--from", "0", "--to", "19"}, rows},
      {{file, "--from", "0x0A", "--to", "0x12"}, part},
      {{file, "--from", "18", "--to", "10"}, part},
      {{file, "--from", "19"}, "000010           43\n"},
      {{file, "--to", "0"}, "000000  00\n"},
      {{HexFile("ff.hex", {0xFF})}, "000000  FF\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = {"dump"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

TEST_P(CrcDumpVerbs, IndexesLieBelowTotal) {
  // With 20 bytes the last valid index is 19, so 20 (0x14) is the smallest one refused.
  const std::string file = HexFile("unit.hex", Bytes(20, 0x5A));
  // 4294967295 still fits 32 bits, so it parses and fails against the image with 1; 4294967296
  // does not and is a usage error with 2. Messages repeat the argument as typed, hex included.
  const struct {
    std::vector<std::string> args;
    int exit;
    std::string err;  // exact for a bad value; a usage error only says something
  } cases[] = {
      {{"crc", file, "0", "20"}, 1, file + ": TO 20 lies beyond the image's 20 bytes\n"},
      {{"crc", file, "0x14", "0"}, 1, file + ": FROM 0x14 lies beyond the image's 20 bytes\n"},
      {{"crc", file, "0", "4294967295"}, 1, file + ": TO 4294967295 lies beyond the image's 20 bytes\n"},
      {{"dump", file, "--to", "20"}, 1, file + ": --to 20 lies beyond the image's 20 bytes\n"},
      {{"dump", file, "--from", "0x100000"}, 1, file + ": --from 0x100000 lies beyond the image's 20 bytes\n"},
      {{"crc", file, "0"}, 2, ""},
      {{"crc", file, "-1", "3"}, 2, ""},
      {{"crc", file, "1.0", "3"}, 2, ""},
      {{"crc", file, "0x", "3"}, 2, ""},
      {{"crc", file, "0", "4294967296"}, 2, ""},
      {{"crc", file, "$10", "3"}, 2, ""},
      {{"dump", file, "--from", "ten"}, 2, ""},
      {{"dump", file, "--wide"}, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProcessResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.exit);
    EXPECT_EQ(r.out, "");
    if (c.exit == 1) {
      EXPECT_EQ(r.err, c.err);
    } else {
      EXPECT_NE(r.err, "");
    }
  }
}

// Without an instantiation the TEST_P bodies would not run; the expected texts are the same for
// every entry of kLocales.
INSTANTIATE_TEST_SUITE_P(Locales, CrcDumpVerbs, kLocales);

}  // namespace
