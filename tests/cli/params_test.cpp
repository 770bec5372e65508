// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli params: the settings as the controls show them.
#include <cerrno>

#include "cli/verb_fixture.h"
#include "platform/systemerror.h"

namespace {

// A fixture class of its own lets the suite at the end of the file be instantiated under this
// name.
class ParamsVerb : public CliVerb {};

TEST_P(ParamsVerb, ShowsTheBlockAsTheControlsWould) {
  const struct {
    Bytes block;
    std::string text, json;
  } cases[] = {
      {kDefaultBlock,
       "table: 1\nclose_range: 50\nopen_range: 75\nspeed_kmh: 60\nthrottle_correction: 0\n"
       "phase_approximation: on\nmeasurement_base: 10\npulses_per_metre: 6.00\n"
       "block: 01 32 00 4B 00 82 06 00 00 FF 10 06 00\n",
       R"({"table":1,"close_range":50,"open_range":75,"speed_kmh":60,"throttle_correction":0,)"
       R"("phase_approximation":true,"measurement_base":10,"pulses_per_metre":"6.00",)"
       R"("block":"01 32 00 4B 00 82 06 00 00 FF 10 06 00"})"},
      {{0x02, 0xFE, 0x00, 0x00, 0x00, 0x88, 0x13, 0xE7, 0xFF, 0x00, 0x50, 0x12, 0x34},
       "table: 2\nclose_range: 254\nopen_range: 0\nspeed_kmh: 180\nthrottle_correction: -25\n"
       "phase_approximation: off\nmeasurement_base: 50\npulses_per_metre: 12.34\n"
       "block: 02 FE 00 00 00 88 13 E7 FF 00 50 12 34\n",
       R"({"table":2,"close_range":254,"open_range":0,"speed_kmh":180,"throttle_correction":-25,)"
       R"("phase_approximation":false,"measurement_base":50,"pulses_per_metre":"12.34",)"
       R"("block":"02 FE 00 00 00 88 13 E7 FF 00 50 12 34"})"},
      // No entry selected, values beyond the ranges shown unclamped, the speed
      // rounded half to even, the correction negative only for a top digit F,
      // any flag byte but 0 ticked, and a base of 00 shown as the minimum 1.
      {{0x05, 0xFF, 0xFF, 0x00, 0x01, 0x65, 0x04, 0x00, 0xF0, 0x01, 0x00, 0x06, 0x05},
       "table: none\nclose_range: 65535\nopen_range: 256\nspeed_kmh: 40\nthrottle_correction: -4096\n"
       "phase_approximation: on\nmeasurement_base: 1\npulses_per_metre: 6.05\n"
       "block: 05 FF FF 00 01 65 04 00 F0 01 00 06 05\n",
       R"({"table":null,"close_range":65535,"open_range":256,"speed_kmh":40,"throttle_correction":-4096,)"
       R"("phase_approximation":true,"measurement_base":1,"pulses_per_metre":"6.05",)"
       R"("block":"05 FF FF 00 01 65 04 00 F0 01 00 06 05"})"},
      {{0xFF, 0x00, 0x00, 0x00, 0x00, 0x6B, 0x03, 0x00, 0x80, 0x00, 0x99, 0x00, 0x00},
       "table: none\nclose_range: 0\nopen_range: 0\nspeed_kmh: 32\nthrottle_correction: 32768\n"
       "phase_approximation: off\nmeasurement_base: 50\npulses_per_metre: 0.00\n"
       "block: FF 00 00 00 00 6B 03 00 80 00 99 00 00\n",
       R"({"table":null,"close_range":0,"open_range":0,"speed_kmh":32,"throttle_correction":32768,)"
       R"("phase_approximation":false,"measurement_base":50,"pulses_per_metre":"0.00",)"
       R"("block":"FF 00 00 00 00 6B 03 00 80 00 99 00 00"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // The same file is read by both runs, so the text and the JSON must agree on one set of bytes.
    const std::string file = HexFile("unit.hex", ImageWithBlock(c.block));
    const ProcessResult text = Run({"params", file});
    EXPECT_EQ(text.exitCode, 0);
    // The expected text does not depend on the locale parameter: pulses_per_metre keeps its point
    // under each of them.
    EXPECT_EQ(text.out, c.text);
    EXPECT_EQ(text.err, "");
    const ProcessResult json = Run({"params", file, "--json"});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(json.out, c.json + "\n");
    EXPECT_EQ(json.err, "");
  }
}

// A file the window cannot fill its controls from is an error of params and
// of a set of the setting it cannot show; a file it cannot read, or one that
// holds no data, of every verb that reads one.
TEST_P(ParamsVerb, BadFilesFailEveryVerbThatReadsThem) {
  const std::string missing = dir_ / "missing.hex";
  // The bytes before the checksum add up to 3 + 1 + 2 + 3 = 9, which calls for F7; F8 makes the
  // record fail.
  const std::string badFormat = File("bad.hex", ":03000000010203F8\r\n");
  const std::string folder = dir_ / "folder";
  std::filesystem::create_directory(folder);
  // A valid end record on its own: the format is right, yet there is no data.
  const std::string eofOnly = File("eof.hex", ":00000001FF\r\n");
  const std::string empty = File("empty.hex", "");
  const std::string text = File("text.hex", "no records here\nnor here\n");
  // The length is given because the bytes include NULs; built from the literal alone, the string
  // would end after two bytes.
  const std::string binary = File("raw.hex", std::string("\x02\x32\x00\x4B\x00\xAE\xFF\n", 8));
  // Each copy gets one byte with a hex letter for a digit, which packed BCD cannot hold: index 10
  // is the base, 11 the whole pulses, 12 their hundredths.
  Bytes base0A = kDefaultBlock, pulses1F = kDefaultBlock, hundredthsFF = kDefaultBlock;
  base0A[10] = 0x0A;
  pulses1F[11] = 0x1F;
  hundredthsFF[12] = 0xFF;
  const struct {
    std::string file;
    int line;  // of a format error; 0 for none
    std::string reason;
    const char* unshown;  // the setting whose bytes the controls cannot show, or null: the file is unreadable
  } files[] = {
      {missing, 0, SystemErrorText(ENOENT), nullptr},
      {badFormat, 1, "checksum mismatch", nullptr},
      {folder, 0, kFolderReadReason, nullptr},
      {eofOnly, 0, "holds no data", nullptr},
      {empty, 0, "holds no data", nullptr},
      {text, 0, "holds no data", nullptr},
      {binary, 0, "holds no data", nullptr},
      {HexFile("base.hex", ImageWithBlock(base0A)), 0, "'0A' is not a valid integer value", "measurement_base"},
      {HexFile("units.hex", ImageWithBlock(pulses1F)), 0, "'1F' is not a valid integer value", "pulses_per_metre"},
      {HexFile("hundredths.hex", ImageWithBlock(hundredthsFF)), 0, "'FF' is not a valid integer value",
       "pulses_per_metre"},
  };
  // No command below may create this file; that is checked once, after all of them have run.
  const std::string out = dir_ / "out.hex";
  for (const auto& f : files) {
    // The same line number is put two ways: standard error leaves it out when there is none, while
    // JSON then carries null.
    const std::string where = f.line != 0 ? "line " + std::to_string(f.line) + ": " : "";
    const std::string line = f.line != 0 ? std::to_string(f.line) : "null";
    // A set names the setting it cannot set.
    const std::string setting = f.unshown ? std::string(f.unshown) + ": " : "";
    std::vector<std::vector<std::string>> commands = {{"params", f.file}};
    if (f.unshown) {
      // 10 lies within the range of both settings used here, so the failure can come only from the
      // bytes in the file, not from the new value.
      commands.push_back({"set", f.file, out, std::string(f.unshown) + "=10"});
    } else {
      // These run just for files that cannot be read as an image. With a single byte that is not
      // BCD, a set of another key still succeeds, as the tests of set show.
      commands.insert(commands.end(), {{"set", f.file, out, "speed_kmh=80"},
                                       {"set", f.file, out, "--byte", "0=0"},
                                       {"crc", f.file, "0", "0"},
                                       {"dump", f.file}});
    }
    for (const auto& plain : commands) {
      // For the same file, params says "'0A' is not a valid integer value", while set puts
      // "measurement_base: " before it.
      const std::string reason = (plain[0] == "set" ? setting : "") + f.reason;
      const std::string json =
          R"({"error":{"file":")" + JsonEscaped(f.file) + R"(","line":)" + line + R"(,"reason":")" + reason + "\"}}\n";
      for (const bool asJson : {false, true}) {
        // A fresh copy for each pass, so --json does not stay in the command that later runs start
        // from.
        std::vector<std::string> command = plain;
        if (asJson) command.push_back("--json");
        SCOPED_TRACE(testing::PrintToString(command));
        const ProcessResult r = Run(command);
        EXPECT_EQ(r.exitCode, 1);
        // The message goes to standard error in both modes; --json adds the error object on
        // standard output, which is otherwise empty.
        EXPECT_EQ(r.out, asJson ? json : "");
        EXPECT_EQ(r.err, f.file + ": " + where + reason + "\n");
      }
    }
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

// Runs the TEST_P cases above once for each value of kLocales; without an instantiation they would
// not run at all.
INSTANTIATE_TEST_SUITE_P(Locales, ParamsVerb, kLocales);

}  // namespace
