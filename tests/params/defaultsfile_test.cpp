// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/defaultsfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "params/conversions.h"
#include "support/goldens.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// Exercises the reading, creation and application of defaults.txt without a window. Most tests
// write a file into a temporary folder or build the lines by hand, pass them through
// ReadDefaultsFile or LoadOrCreateDefaults and ApplyDefaultLines, and compare the resulting lines,
// controls or encoded block. The bytes here are spelled out independently of the library, so
// BuiltInDefaultsText is held to a fixed text that the other tests can then build on.
const std::string kBuiltInComma(
    "\x31\x0D\x0A\x35\x30\x0D\x0A\x37\x35\x0D\x0A\x36\x30\x0D\x0A\x30\x0D\x0A\x31\x0D\x0A\x31\x30\x0D\x0A"
    "\x36\x2C\x30\x30\x0D\x0A");
const Bytes kDefaultBlock(kDefaultBlockBytes.begin(), kDefaultBlockBytes.end());

class DefaultsFile : public testing::Test {
 protected:
  void SetUp() override {
    // The string must be writable, because mkdtemp replaces the X characters in place with the
    // name it created.
    std::string pattern = testing::TempDir() + "defaultsfile_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // Permissions are added back first, since a folder without write permission could not be
    // emptied. The error codes keep a clean-up problem from throwing out of the fixture.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& content, const std::string& name = "defaults.txt") const {
    // The temporary stream closes at the end of this statement, so the content is in the file
    // before the path is returned. Binary mode keeps CR and LF exactly as given.
    std::ofstream(PathOf(name), std::ios::binary) << content;
    return PathOf(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // An empty folder argument means the fixture's own folder. Directory order is unspecified and
  // the names are not sorted, so compare the result only with lists of one name, as the tests here
  // do.
  std::vector<std::string> Entries(const fs::path& folder = {}) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.empty() ? dir_ : folder))
      names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_;
};

Bytes BlockOf(const ParamControls& controls, char separator) {
  // EncodeBlock writes at offsets counted from the start of the image, so the buffer has to reach
  // up to kBlockLast even though only the part from kBlockFirst is returned.
  std::array<std::uint8_t, kBlockLast + 1> buffer{};
  EncodeBlock(controls, separator, buffer.data());
  return Bytes(buffer.begin() + kBlockFirst, buffer.end());
}

TEST_F(DefaultsFile, BuiltInBytes) {
  EXPECT_EQ(kBuiltInComma.size(), 31u);
  EXPECT_EQ(BuiltInDefaultsText(','), kBuiltInComma);
  std::string point = kBuiltInComma;
  point[26] = '.';
  EXPECT_EQ(BuiltInDefaultsText('.'), point);
}

TEST_F(DefaultsFile, MissingFileIsCreatedWithTheBuiltInBytes) {
  for (const char separator : {',', '.'}) {
    // Two folder levels are missing, so creating the file has to create them too. The separator in
    // the name gives each round a path of its own.
    const std::string path = PathOf(std::string("sep") + separator + "/new/defaults.txt");
    const Lines lines = LoadOrCreateDefaults(path, separator);
    EXPECT_EQ(lines, BuiltInDefaultLines(separator));
    EXPECT_EQ(Read(path), BuiltInDefaultsText(separator));
    EXPECT_EQ(Entries(fs::path(path).parent_path()), std::vector<std::string>{"defaults.txt"})
        << "no temporary file is left";
    ParamControls controls;
    ApplyDefaultLines(lines, controls, separator);
    // Applying the lines just created must give the default block under either separator, so a
    // file written by the program also reads back correctly.
    EXPECT_EQ(BlockOf(controls, separator), kDefaultBlock);
  }
}

TEST_F(DefaultsFile, ExistingFileIsReadAndKept) {
  // Each setting differs from the built-in one. In the block 180 km/h is 5000 = 0x1388, stored as
  // 88 13, and -25 is FFE7, stored as E7 FF.
  const std::string edited = "2\n254\n0\n180\n-25\n0\n50\n12,34\n";
  const std::string path = Write(edited);
  ParamControls controls;
  ApplyDefaultLines(LoadOrCreateDefaults(path, ','), controls, ',');
  EXPECT_EQ(BlockOf(controls, ','),
            (Bytes{0x02, 0xFE, 0x00, 0x00, 0x00, 0x88, 0x13, 0xE7, 0xFF, 0x00, 0x50, 0x12, 0x34}));
  // The LF line ends survive as well: an existing file is not brought into the built-in CR LF
  // form.
  EXPECT_EQ(Read(path), edited);
}

TEST_F(DefaultsFile, LineEnds) {
  const Lines builtIn = BuiltInDefaultLines(',');
  // The result is not padded to eight lines; a short file gives a short list. "\n\r\n\r\r\n" is
  // four empty lines: LF, CR LF, a lone CR, then CR LF.
  const struct {
    const char* name;
    std::string content;
    Lines lines;
  } cases[] = {
      {"CR LF", kBuiltInComma, builtIn},
      {"LF only", "1\n50\n75\n60\n0\n1\n10\n6,00\n", builtIn},
      {"CR only", "1\r50\r75\r60\r0\r1\r10\r6,00\r", builtIn},
      {"mixed", "1\r\n50\n75\r60\r\n0\n1\r10\n6,00", builtIn},
      {"no final end", "1\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6,00", builtIn},
      {"ninth line", kBuiltInComma + "junk\r\nmore\r\n", builtIn},
      {"eighth ends in CR before LF", "1\n50\n75\n60\n0\n1\n10\n6,00\r\nninth", builtIn},
      {"empty lines", "\n\r\n\r\r\n", {"", "", "", ""}},
      {"blanks kept", " 1 \n\t50\n", {" 1 ", "\t50"}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadDefaultsFile(Write(c.content)), c.lines) << c.name;
}

TEST_F(DefaultsFile, CRLFAtTheLongestLine) {
  // The line end is no part of the line: a line 1 as long as allowed, ended
  // by CR LF, is one line; one character more is refused.
  for (std::size_t length = kMaxDefaultsLine - 2; length <= kMaxDefaultsLine + 1; ++length) {
    const std::string first(length, '1');
    const std::string path = Write(first + "\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6,00\r\nninth\r\n");
    // With a limit of 64 the loop tries 62, 63, 64 and 65 characters, and only the last is
    // refused.
    if (length > kMaxDefaultsLine) {
      EXPECT_THROW(ReadDefaultsFile(path), EFOpenError) << length;
      continue;
    }
    const Lines lines = ReadDefaultsFile(path);
    // Fatal, because the checks below index up to lines[7].
    ASSERT_EQ(lines.size(), 8u) << length;
    EXPECT_EQ(lines[0], first);
    // If the LF after a CR at the limit were taken for a line end of its own, an empty line would
    // turn up here and push "50" to index 2.
    EXPECT_EQ(lines[1], "50") << length;
    EXPECT_EQ(lines[7], "6,00") << length;
  }
}

TEST_F(DefaultsFile, ReadsOnlyWhatTheEightLinesNeed) {
  const std::string longLine(kMaxDefaultsLine, '7');
  const std::string path = Write("1\n" + longLine + "\n75\n60\n0\n1\n10\n6,00\n");
  // A 100 MB tail without any line end, sparse so it costs no disk.
  ASSERT_EQ(::truncate(path.c_str(), 100 << 20), 0);
  const Lines lines = ReadDefaultsFile(path);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], longLine);
  EXPECT_EQ(lines[7], "6,00");
}

// One line of the built-in file changed at a time.
TEST_F(DefaultsFile, LinesApplyAsTheirRulesSay) {
  const struct {
    std::size_t line;  // from 1
    const char* text;
    std::size_t offset;
    Bytes bytes;
  } cases[] = {
      {1, "0", 10, {0x00}},
      {1, "2", 10, {0x02}},
      {1, "3", 10, {0xFF}},
      {1, "-1", 10, {0xFF}},
      {1, " $2", 10, {0x02}},
      {2, "300", 11, {0x2C, 0x01}},
      {2, " 50", 11, {0x32, 0x00}},
      {2, "abc", 11, {0x00, 0x00}},
      {6, "1", 19, {0xFF}},
      {6, " 1", 19, {0x00}},
      {6, "01", 19, {0x00}},
      {6, "1 ", 19, {0x00}},
      {6, "0", 19, {0x00}},
      {7, "0", 20, {0x01}},
      {7, "99", 20, {0x50}},
      {7, "-5", 20, {0x01}},
      {7, "$10", 20, {0x16}},
      // Either separator on line 8: a file written under another locale.
      {8, "6.00", 21, {0x06, 0x00}},
      {8, "12.5", 21, {0x12, 0x50}},
      {8, "6.0.0", 21, {0x00, 0x00}},
      {8, "12,5", 21, {0x12, 0x50}},
  };
  for (const auto& c : cases) {
    Lines lines = BuiltInDefaultLines(',');
    lines[c.line - 1] = c.text;
    ParamControls controls;
    ApplyDefaultLines(lines, controls, ',');
    Bytes expected = kDefaultBlock;
    std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + static_cast<long>(c.offset - kBlockFirst));
    EXPECT_EQ(BlockOf(controls, ','), expected) << "line " << c.line << " \"" << c.text << '"';
  }
}

TEST_F(DefaultsFile, ShownTexts) {
  Lines lines = BuiltInDefaultLines(',');
  lines[1] = "300";
  lines[6] = "99";
  lines[7] = "6.00";
  ParamControls controls;
  ApplyDefaultLines(lines, controls, ',');
  EXPECT_EQ(controls["close_range"], "300");
  EXPECT_EQ(controls["measurement_base"], "50");
  EXPECT_EQ(controls["pulses_per_metre"], "6,00");
  lines[6] = "0";
  ApplyDefaultLines(lines, controls, ',');
  EXPECT_EQ(controls["measurement_base"], "1");
}

// A failing line fails the whole fill: no line takes effect, not even the
// ones before it, and the first failure in line order is the message.
TEST_F(DefaultsFile, FailingLines) {
  const struct {
    const char* name;
    Lines lines;
    const char* message;
  } cases[] = {
      {"no lines", {}, "List index out of bounds (0)"},
      {"three lines", {"2", "254", "0"}, "List index out of bounds (3)"},
      {"seven lines", {"2", "254", "0", "180", "-25", "0", "50"}, "List index out of bounds (7)"},
      {"line 1 letters", {"abc", "254", "0", "180", "-25", "0", "50", "12,34"}, "'abc' is not a valid integer value"},
      {"line 1 blank after", {"1 ", "254"}, "'1 ' is not a valid integer value"},
      {"line 7 decimal", {"2", "254", "0", "180", "-25", "0", "1,5", "12,34"}, "'1,5' is not a valid integer value"},
      {"line 7 empty", {"2", "254", "0", "180", "-25", "0", ""}, "'' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    ParamControls controls{0, true, {"", "a", "b", "c", "d", "", "e", "f"}};
    const ParamControls before = controls;
    try {
      ApplyDefaultLines(c.lines, controls, ',');
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EListError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
    EXPECT_EQ(controls.TableIndex, before.TableIndex) << c.name;
    for (const SettingRow& row : kSettings) {
      if (row.Initial) {
        EXPECT_EQ(controls[row], before[row]) << c.name << ", " << row.Key;
      }
    }
    EXPECT_EQ(controls.AproxOnOff, before.AproxOnOff) << c.name;
  }
}

TEST_F(DefaultsFile, CannotBeCreated) {
  // A plain file standing where a folder is needed makes creation impossible even for root.
  Write("not a folder", "plain");
  const struct {
    const char* name;
    std::string path;
    std::string reason;
  } cases[] = {
      {"parent is a file", PathOf("plain/defaults.txt"), "Not a directory"},
      {"grandparent is a file", PathOf("plain/sub/defaults.txt"), "Not a directory"},
      {"a name longer than the file system takes", PathOf(std::string(256, 'd')), "File name too long"},
  };
  for (const auto& c : cases) {
    try {
      LoadOrCreateDefaults(c.path, ',');
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + c.path + "\". " + c.reason) << c.name;
    }
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"plain"}) << "nothing half-written is left";
}

TEST_F(DefaultsFile, CannotBeCreatedInAReadOnlyFolder) {
  const std::string folder = PathOf("ro");
  fs::create_directory(folder);
  // The folder can still be searched, so the file is found to be missing and the refusal comes
  // from the attempt to create it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(folder.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user (root)";
  const std::string path = folder + "/defaults.txt";
  try {
    LoadOrCreateDefaults(path, ',');
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path + "\". Permission denied");
  }
  // Also shows that no temporary file was left behind.
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(DefaultsFile, SomethingElseInItsPlace) {
  const std::string path = PathOf("defaults.txt");
  const struct {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the path is passed in as an
    // argument.
    void (*make)(const std::string&);
    const char* reason;
  } cases[] = {
      {"a directory", [](const std::string& p) { fs::create_directory(p); }, "Is a directory"},
      {"a dangling link", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
       "No such file or directory"},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "Not a regular file"},
  };
  for (const auto& c : cases) {
    c.make(path);
    try {
      // Each of these must end in an open error, not a creation error: the name is taken, even by
      // a link whose target is missing. Opening the FIFO in blocking mode would hang here, as it
      // has no writer.
      LoadOrCreateDefaults(path, ',');
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\". " + c.reason) << c.name;
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"defaults.txt"}) << c.name << " is left as it was";
    // Frees the name for the next case; for the link this removes the link itself.
    fs::remove(path);
  }
}

TEST_F(DefaultsFile, UnreadableFile) {
  const std::string path = Write(kBuiltInComma);
  fs::permissions(path, fs::perms::none);
  if (::access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "permissions do not bind this user (root)";
  try {
    LoadOrCreateDefaults(path, ',');
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\". Permission denied");
  }
  // Asking for the size needs no read permission on the file, so the check works while the file is
  // still locked.
  EXPECT_EQ(fs::file_size(path), kBuiltInComma.size()) << "the file is not replaced";
}

}  // namespace
