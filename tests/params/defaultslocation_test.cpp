// SPDX-License-Identifier: GPL-3.0-or-later
// Where defaults.txt is found: beside the executable, the user's folder, the
// system-wide folders; installed programs never beside themselves. Folders
// that do not exist stand for read-only ones, so that the cases hold for
// root too.
#include "params/defaultslocation.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder. The first builds a small tree of program, user and
// system folders in it and checks which defaults.txt path is chosen, the second checks how the
// environment gives the user and system folders, and the third checks which program folders count
// as installed. The expected values sit in tables whose rows run in one loop, so what a row leaves
// on disk or in the environment must be gone before the next.
class DefaultsLocation : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a modifiable string and
    // holds the real folder name afterwards.
    std::string pattern = testing::TempDir() + "defaultslocation_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  // Runs even when SetUp fails; root_ is then still empty and nothing is removed.
  void TearDown() override { fs::remove_all(root_); }

  // The name must be relative: joining an absolute path would replace root_ and lead out of the
  // temporary folder.
  std::string At(const std::string& name) const { return (root_ / name).string(); }
  void Touch(const std::string& name) const {
    // Makes the parent folders too, so a row that lists "sys1/defaults.txt" also gets the folder
    // sys1.
    fs::create_directories((root_ / name).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // code under test looks for it.
    std::ofstream(At(name)) << "1\n";
  }

  std::vector<std::string> Tree() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root_)) names.push_back(e.path().string());
    // Directory iteration has no fixed order; without sorting, two listings of the same tree could
    // differ.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
};

TEST_F(DefaultsLocation, ChoosesBesideUserOrSystemFile) {
  struct Case {
    const char* name;
    bool installed;
    bool exeDirExists;  // a writable folder, or none (not writable, even for root)
    bool userDirKnown;
    std::vector<const char*> files;
    const char* expected;  // relative to the root; nullptr: ENoConfigDir
  } cases[] = {
      {"build tree, writable", false, true, true, {}, "bin/defaults.txt"},
      {"build tree, writable, user file there", false, true, true, {"user/defaults.txt"}, "bin/defaults.txt"},
      {"build tree, folder not writable", false, false, true, {}, "user/defaults.txt"},
      {"build tree, not writable, system file", false, false, true, {"sys1/defaults.txt"}, "sys1/defaults.txt"},
      {"build tree, writable, no user folder", false, true, false, {}, "bin/defaults.txt"},
      {"build tree, not writable, no user folder", false, false, false, {}, nullptr},
      {"installed, writable folder", true, true, true, {}, "user/defaults.txt"},
      {"installed, a file beside wins",
       true,
       true,
       true,
       {"bin/defaults.txt", "user/defaults.txt"},
       "bin/defaults.txt"},
      {"installed, user file", true, true, true, {"user/defaults.txt", "sys1/defaults.txt"}, "user/defaults.txt"},
      {"installed, second system folder", true, true, true, {"sys2/defaults.txt"}, "sys2/defaults.txt"},
      {"installed, first system folder first",
       true,
       true,
       true,
       {"sys1/defaults.txt", "sys2/defaults.txt"},
       "sys1/defaults.txt"},
      {"installed, no user folder, system file", true, true, false, {"sys2/defaults.txt"}, "sys2/defaults.txt"},
      {"installed, no user folder, no file", true, true, false, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once per test, not per row, so files of the row before would otherwise decide
    // this one.
    fs::remove_all(root_);
    fs::create_directories(root_);
    if (c.exeDirExists) fs::create_directory(At("bin"));
    for (const char* file : c.files) Touch(file);
    // An unknown user folder is passed as an empty string. The system folders go in order of
    // preference: with a file in both, sys1 is expected.
    const DefaultsPlaces places{At("bin"), c.installed, c.userDirKnown ? At("user") : "", {At("sys1"), At("sys2")}};
    const std::vector<std::string> before = Tree();
    if (c.expected == nullptr) {
      try {
        // Only ENoConfigDir is caught; another exception type escapes and fails the test.
        LocateDefaults(places);
        ADD_FAILURE() << "no error";
      } catch (const ENoConfigDir& e) {
        EXPECT_EQ(std::string(e.what()),
                  "No configuration folder for defaults.txt: neither XDG_CONFIG_HOME nor HOME is set");
      }
    } else {
      // The path may name a file that does not exist yet: an installed program with no files gets
      // user/defaults.txt, though user is missing too.
      EXPECT_EQ(LocateDefaults(places), At(c.expected));
    }
    // Compares path names only, not file contents.
    EXPECT_EQ(Tree(), before) << "creates nothing";
  }
}

TEST_F(DefaultsLocation, ReadsTheEnvironmentAsTheXdgRulesSay) {
  struct Case {
    const char* name;
    // Unset and empty are separate inputs with the same expected result: XDG_CONFIG_DIRS gives
    // /etc/xdg either way. In a list, relative and empty entries drop out, so "/a:rel:/b/" leaves
    // /a and /b.
    std::optional<std::string> xdgConfigHome, home, xdgConfigDirs;
    std::string user;
    std::vector<std::string> system;
  } cases[] = {
      {"XDG_CONFIG_HOME", "/x/conf/", "/h", std::nullopt, "/x/conf/cruiseconf", {"/etc/xdg/cruiseconf"}},
      {"HOME", std::nullopt, "/h/", "", "/h/.config/cruiseconf", {"/etc/xdg/cruiseconf"}},
      {"a relative XDG_CONFIG_HOME is ignored",
       "rel",
       "/h",
       std::nullopt,
       "/h/.config/cruiseconf",
       {"/etc/xdg/cruiseconf"}},
      {"HOME is /", "", "/", std::nullopt, "/.config/cruiseconf", {"/etc/xdg/cruiseconf"}},
      {"neither is set", std::nullopt, std::nullopt, "/a:rel:/b/", "", {"/a/cruiseconf", "/b/cruiseconf"}},
      {"both empty", "", "", "::/a", "", {"/a/cruiseconf"}},
      {"a relative HOME", std::nullopt, "h", std::nullopt, "", {"/etc/xdg/cruiseconf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three variables are set for every row, so the environment of whoever runs the tests
    // cannot leak in. The objects need names to last until the checks below.
    const ScopedEnv configHome("XDG_CONFIG_HOME", c.xdgConfigHome);
    const ScopedEnv home("HOME", c.home);
    const ScopedEnv configDirs("XDG_CONFIG_DIRS", c.xdgConfigDirs);
    EXPECT_EQ(UserConfigDir(), c.user);
    EXPECT_EQ(SystemConfigDirs(), c.system);
  }
}

TEST_F(DefaultsLocation, TellsAnInstalledProgramFromABuildTree) {
  fs::create_directories(At("prefix/bin"));
  // Only prefix has share next to bin; bare/bin differs just in that and is expected not to count
  // as installed.
  fs::create_directories(At("prefix/share"));
  fs::create_directories(At("bare/bin"));
  fs::create_directories(At("build/src/mainwindow"));
  fs::create_directories(At("opt/cruise/programs"));
  const struct {
    // The program's folder and the configured install folder. A folder not called bin counts when
    // the two are equal, as the two opt/cruise/programs rows show.
    std::string exeDir, binDir;
    bool installed;
  } cases[] = {
      {At("prefix/bin"), "/usr/bin", true},
      {At("prefix/bin/"), "/usr/bin", true},
      {At("bare/bin"), "/usr/bin", false},
      {At("build/src/mainwindow"), "/usr/bin", false},
      {At("opt/cruise/programs"), At("opt/cruise/programs"), true},
      {At("opt/cruise/programs"), At("prefix/bin"), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsInstalledLocation(c.exeDir, c.binDir), c.installed) << c.exeDir << " for " << c.binDir;
}

}  // namespace
