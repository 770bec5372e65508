// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli defaults: the image of the window's Defaults command, from
// a given file or from the defaults.txt the window would read.
#include <unistd.h>

#include "cli/verb_fixture.h"

namespace {

namespace fs = std::filesystem;

class DefaultsVerb : public CliVerb {
 protected:
  // Lines joined with `end`; the pulses line gets the locale's separator.
  std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") const {
    std::string text;
    for (std::string line : lines) {
      if (line.find('#') != std::string::npos) line.replace(line.find('#'), 1, 1, Separator());
      text += line + end;
    }
    return text;
  }
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / folder)) names.push_back(e.path().filename());
    return names;
  }
  // A copy of the tool in bin/, to control what lies beside it, and a
  // per-user defaults.txt that selects table 2.
  std::string ToolWithUserFile() {
    fs::create_directories(dir_ / "bin");
    fs::copy_file(CRUISE_CLI, dir_ / "bin/cruiseconf-cli");
    fs::create_directories(dir_ / "config/cruiseconf");
    File("config/cruiseconf/defaults.txt", Lines({"2", "50", "75", "60", "0", "1", "10", "6#00"}));
    return dir_ / "bin/cruiseconf-cli";
  }

  ScopedEnv config_{"XDG_CONFIG_HOME", dir_ / "config"};
};

TEST_P(DefaultsVerb, BuildsTheBlockFromTheLines) {
  const std::string builtIn = Lines({"1", "50", "75", "60", "0", "1", "10", "6#00"});
  const std::string sep(1, Separator());
  // Without --force a file with values that set would refuse writes nothing
  // and lists them; with it, the block is what the window would make.
  const struct {
    std::string text, block;
    std::string refused;  // the list; "" when every value is inside
  } cases[] = {
      {builtIn, kDefaultBlockText, ""},
      {Lines({"1", "50", "75", "60", "0", "1", "10", "6#00", "ninth"}, "\n"), kDefaultBlockText, ""},
      {"1\r50\r75\r60\r0\r1\r10\r6" + sep + "00", kDefaultBlockText, ""},
      {Lines({"2", "254", "0", "180", "-25", "0", "50", "12#34"}), "02 FE 00 00 00 88 13 E7 FF 00 50 12 34", ""},
      {Lines({"3", "300", "75", "60", "0", " 1", "0", "6#00"}), "FF 2C 01 4B 00 82 06 00 00 00 01 06 00",
       "table: 3 (0..2); close_range: 300 (0..254); phase_approximation:  1 (0 or 1); measurement_base: 0 (1..50)"},
      {Lines({"$0", "50", "75", "60", "0", "01", "99", "6#00"}), "00 32 00 4B 00 82 06 00 00 00 50 06 00",
       "phase_approximation: 01 (0 or 1); measurement_base: 99 (1..50)"},
      {Lines({"1", "999", "75", "9999", "0", "1", "10", "6#00"}), "01 E7 03 4B 00 F6 3C 00 00 FF 10 06 00",
       "close_range: 999 (0..254); speed_kmh: 9999 (25..180)"},
      {Lines({"1", "50", "75", "60", "-55", "1", "10", "50#01"}), "01 32 00 4B 00 82 06 C9 FF FF 10 50 01",
       "throttle_correction: -55 (-50..+50); pulses_per_metre: 50" + sep + "01 (1,00..50,00)"},
      // Lines 2..5 go in unconverted: what does not convert writes 00 00.
      // Line 8 may use either separator, whatever the locale.
      {Lines({"1", "x", "75", "60", "0", "1", "10", "6,00"}), "01 00 00 4B 00 82 06 00 00 FF 10 06 00",
       "close_range: x (0..254)"},
      {Lines({"1", "50", "75", "60", "0", "1", "10", "6.00"}), "01 32 00 4B 00 82 06 00 00 FF 10 06 00", ""},
      {Lines({"1", "50", "75", "60", "0", "1", "10", "6..0"}), "01 32 00 4B 00 82 06 00 00 FF 10 00 00",
       "pulses_per_metre: 6..0 (1,00..50,00)"},
      {Lines({"1", "50", "75", "60", "0", "1", "10", "0#99"}), "01 32 00 4B 00 82 06 00 00 FF 10 00 99",
       "pulses_per_metre: 0" + sep + "99 (1,00..50,00)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string out = dir_ / "out.hex";
    const std::string file = File("d.txt", c.text);
    const ProcessResult forced = Run({"defaults", out, "--defaults-file", file, "--force"});
    EXPECT_EQ(forced.exitCode, 0);
    EXPECT_EQ(forced.out, c.block + "\n");
    EXPECT_EQ(forced.err, "");
    fs::remove(out);
    const ProcessResult r = Run({"defaults", out, "--defaults-file", file});
    if (c.refused.empty()) {
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.out, c.block + "\n");
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, file +
                           ": outside the controls' ranges, nothing written (--force writes them as the window "
                           "would): " +
                           c.refused + "\n");
      EXPECT_FALSE(fs::exists(out));
    }
  }

  if (!OnPath("objcopy")) GTEST_SKIP() << "objcopy is not installed";
  const std::string out = dir_ / "default.hex";
  ASSERT_EQ(Run({"defaults", out, "--defaults-file", File("d.txt", builtIn)}).exitCode, 0);
  Bytes image(512, 0xFF);
  std::copy(kDefaultBlock.begin(), kDefaultBlock.end(), image.begin() + 10);
  EXPECT_EQ(Objcopy(out), Chars(image));
}

TEST_P(DefaultsVerb, FailsWithTheWindowsErrorTexts) {
  const std::string folder = dir_ / "folder";
  fs::create_directory(folder);
  const std::string missing = dir_ / "missing.txt";
  const std::string out = dir_ / "out.hex";
  // A line that is no number is listed, or with --force fails as the
  // window's conversion fails; a file too short or not there fails alike.
  const struct {
    std::string file, err, forcedErr;
  } cases[] = {
      {File("a.txt", Lines({"one", "50", "75", "60", "0", "1", "10", "6#00"})),
       "outside the controls' ranges, nothing written (--force writes them as the window would): table: one (0..2)",
       "'one' is not a valid integer value"},
      {File("b.txt", Lines({"1", "50", "75", "60", "0", "1", "1#5", "6#00"})),
       "outside the controls' ranges, nothing written (--force writes them as the window would): measurement_base: "
       "1" +
           std::string(1, Separator()) + "5 (1..50)",
       "'1" + std::string(1, Separator()) + "5' is not a valid integer value"},
      {File("c.txt", Lines({"1", "50", "75", "60", "0"})), "List index out of bounds (5)", ""},
      {File("d.txt", ""), "List index out of bounds (0)", ""},
      // The path once, as for every other file the tool cannot read.
      {missing, "No such file or directory", ""},
      {folder, "Is a directory", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    for (const bool force : {false, true}) {
      std::vector<std::string> args = {"defaults", out, "--defaults-file", c.file};
      if (force) args.push_back("--force");
      const ProcessResult r = Run(args);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, c.file + ": " + (force && !c.forcedErr.empty() ? c.forcedErr : c.err) + "\n");
    }
  }
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(Run({"defaults"}).exitCode, 2);
  EXPECT_EQ(Run({"defaults", out, "--defaults-file"}).exitCode, 2);
}

// Without --defaults-file the tool reads the file the window would read and,
// unlike the window, creates none when it is missing.
TEST_P(DefaultsVerb, ReadsTheWindowsDefaultsFileAndCreatesNone) {
  const std::string out = dir_ / "out.hex";
  const std::string tool = ToolWithUserFile();

  // A writable folder of the executable is where the window keeps its file.
  ProcessResult r = Run({"defaults", out}, tool);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, std::string(kDefaultBlockText) + "\n");
  EXPECT_EQ(Names("bin"), std::vector<std::string>{"cruiseconf-cli"});
  EXPECT_EQ(Names("config/cruiseconf"), std::vector<std::string>{"defaults.txt"});

  File("bin/defaults.txt", Lines({"0", "50", "75", "60", "0", "1", "10", "6#00"}));
  r = Run({"defaults", out}, tool);
  EXPECT_EQ(r.out, "00 32 00 4B 00 82 06 00 00 FF 10 06 00\n");

  fs::remove(dir_ / "bin/defaults.txt");
  fs::create_directory(dir_ / "bin/defaults.txt");
  r = Run({"defaults", out}, tool);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, dir_ / "bin/defaults.txt" + ": Is a directory\n");
}

// Installed (in the bin folder of a prefix), the tool never takes the folder
// beside it for the window's, writable or not, root or not: the user's
// file, else the system-wide one. With no configuration folder at all it
// says so, and nothing under "/" is looked at or made.
TEST_P(DefaultsVerb, InstalledReadsTheUsersOrTheSystemFile) {
  const std::string out = dir_ / "out.hex";
  fs::create_directories(dir_ / "prefix/bin");
  fs::create_directories(dir_ / "prefix/share");
  const std::string tool = dir_ / "prefix/bin/cruiseconf-cli";
  fs::copy_file(CRUISE_CLI, tool);
  const ScopedEnv systemDirs("XDG_CONFIG_DIRS", dir_ / "xdg");
  fs::create_directories(dir_ / "config/cruiseconf");
  fs::create_directories(dir_ / "xdg/cruiseconf");
  File("config/cruiseconf/defaults.txt", Lines({"2", "50", "75", "60", "0", "1", "10", "6#00"}));
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "writable folder" : "read-only folder");
    fs::permissions(dir_ / "prefix/bin", fs::perms::owner_write,
                    writable ? fs::perm_options::add : fs::perm_options::remove);
    const ProcessResult r = Run({"defaults", out}, tool);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "02 32 00 4B 00 82 06 00 00 FF 10 06 00\n");
    EXPECT_EQ(Names("prefix/bin"), std::vector<std::string>{"cruiseconf-cli"});
  }
  fs::permissions(dir_ / "prefix/bin", fs::perms::owner_write, fs::perm_options::add);

  fs::remove(dir_ / "config/cruiseconf/defaults.txt");
  File("xdg/cruiseconf/defaults.txt", Lines({"0", "50", "75", "60", "0", "1", "10", "6#00"}));
  ProcessResult r = Run({"defaults", out}, tool);
  EXPECT_EQ(r.out, "00 32 00 4B 00 82 06 00 00 FF 10 06 00\n") << r.err;

  fs::remove(dir_ / "xdg/cruiseconf/defaults.txt");
  const bool rootConfigThere = fs::exists("/.config");
  const ScopedEnv noConfigHome("XDG_CONFIG_HOME", std::nullopt);
  const ScopedEnv noHome("HOME", std::nullopt);
  r = Run({"defaults", out}, tool);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "cruiseconf-cli: No configuration folder for defaults.txt: neither XDG_CONFIG_HOME nor HOME is set\n");
  EXPECT_EQ(fs::exists("/.config"), rootConfigThere);
}

TEST_P(DefaultsVerb, ReadsThePerUserFileBesideAReadOnlyExecutable) {
  // Root may write anywhere, so its executable's folder is always used.
  if (::geteuid() == 0) GTEST_SKIP() << "the per-user folder is used only when the tool's folder is read-only";
  const std::string out = dir_ / "out.hex";
  const std::string tool = ToolWithUserFile();
  fs::permissions(dir_ / "bin", fs::perms::owner_write, fs::perm_options::remove);
  const ProcessResult r = Run({"defaults", out}, tool);
  fs::permissions(dir_ / "bin", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "02 32 00 4B 00 82 06 00 00 FF 10 06 00\n");
}

INSTANTIATE_TEST_SUITE_P(Locales, DefaultsVerb, kLocales);

}  // namespace
