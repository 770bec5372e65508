// SPDX-License-Identifier: GPL-3.0-or-later
// What the core does with files through the platform layer: names outside
// ASCII, bytes read and written as they are, a save that replaces the file
// whole and leaves nothing behind, a file's identity across a save, and
// where defaults.txt lives. The same cases run on every system.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "hexfile/fileidentity.h"
#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"
#include "hexfile/testfiles.h"
#include "params/defaultsfile.h"
#include "params/defaultslocation.h"
#include "platform/folders.h"
#include "platform/fspath.h"
#include "platform/systemerror.h"
#include "support/scoped_env.h"

namespace {

// Cyrillic, a space and a character outside the Basic Multilingual Plane.
const std::string kFolderName = "Прошивки блока 𝄞";
const std::string kFileName = "Блок управления.hex";

std::unique_ptr<Tihr> ImageOf(const std::vector<std::uint8_t>& bytes) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  std::copy(bytes.begin(), bytes.end(), img->Data.data());
  img->MinAddr = 0;
  img->MaxAddr = static_cast<std::uint32_t>(bytes.size() - 1);
  return img;
}

class PlatformFiles : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = dir_ / kFolderName;
    ASSERT_TRUE(std::filesystem::create_directory(FsPath(folder_)));
    path_ = PathText(FsPath(folder_) / FsPath(kFileName));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(FsPath(folder_)))
      names.push_back(PathText(e.path().filename()));
    return names;
  }
  void MakeReadOnly(const std::string& path) {
#if defined(_WIN32)
    ASSERT_TRUE(::SetFileAttributesW(FsPath(path).c_str(), FILE_ATTRIBUTE_READONLY));
#else
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
#endif
  }

  TempDir dir_;
  std::string folder_, path_;
};

TEST_F(PlatformFiles, NamesOutsideAsciiAreWrittenAndRead) {
  ASSERT_TRUE(ImageOf({0x01, 0x02, 0xFE})->SaveToFile(path_));
  EXPECT_EQ(Names(), std::vector<std::string>{kFileName});
  auto back = std::make_unique<Tihr>();
  back->Clear();
  back->LoadFromFile(path_);
  ASSERT_EQ(back->Status, kStatusGood) << back->OpenError;
  EXPECT_EQ(back->MaxAddr, 2u);
  EXPECT_EQ(back->Data[2], 0xFE);
}

TEST_F(PlatformFiles, BytesGoAndComeAsTheyAre) {
  // Written: CR LF line ends, never CR CR LF (a text-mode stream's).
  ASSERT_TRUE(ImageOf({0x1A, 0x0D, 0x0A})->SaveToFile(path_));
  EXPECT_EQ(ReadFileText(path_), ":030000001A0D0ACC\r\n:00000001FF\r\n");
  // Read: Ctrl+Z is a byte like any other, and a lone LF or CR ends a line.
  const std::string defaults = dir_ / "defaults.txt";
  WriteFileText(defaults, "1\n50\r75\x1A\r\n60\r\n0\r\n1\r\n10\r\n6,00\r\n");
  const std::vector<std::string> lines = ReadDefaultsFile(defaults);
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "50", "75\x1A", "60", "0", "1", "10", "6,00"}));
}

TEST_F(PlatformFiles, APathOfMoreThan260CharactersIsWrittenReplacedAndRead) {
  std::string folder = folder_;
  for (const char c : {'a', 'b', 'c'}) {
    folder = PathText(FsPath(folder) / FsPath(std::string(80, c) + "папка"));
    ASSERT_TRUE(MakeFolder(folder));
  }
  const std::string name = std::string(40, 'f') + ".hex";
  const std::string path = PathText(FsPath(folder) / FsPath(name));
  ASSERT_GT(path.size(), 300u);
  EXPECT_TRUE(ImageOf({0x01, 0x02})->SaveToFile(path));
  EXPECT_TRUE(ImageOf({0x03, 0x04, 0x05})->SaveToFile(path));  // replaces the first
  auto back = std::make_unique<Tihr>();
  back->Clear();
  back->LoadFromFile(path);
  EXPECT_EQ(back->Status, kStatusGood) << back->OpenError;
  EXPECT_EQ(back->MaxAddr, 2u);
  EXPECT_EQ(back->Data[2], 0x05);
  EXPECT_TRUE(IdentifyFile(path).Exists);
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{name});
  RemoveTree(folder_);  // TempDir's std::filesystem could not
}

TEST_F(PlatformFiles, ASaveReplacesTheFileWholeAndLeavesNothingBehind) {
  WriteFileText(path_, "old contents\r\n");
  const FileIdentity before = IdentifyFile(path_);
  ASSERT_TRUE(before.Exists);
  EXPECT_EQ(CompareIdentity(before, IdentifyFile(path_)), FileChange::Same);

  ASSERT_TRUE(ImageOf({0x42})->SaveToFile(path_));
  EXPECT_EQ(ReadFileText(path_), ":0100000042BD\r\n:00000001FF\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{kFileName});
  EXPECT_EQ(CompareIdentity(before, IdentifyFile(path_)), FileChange::Replaced);
  const FileIdentity written = IdentityOfWrite(path_, ReadFileText(path_));
  EXPECT_EQ(CompareIdentity(written, IdentifyFile(path_)), FileChange::Same);
}

TEST_F(PlatformFiles, AReadOnlyFileIsRefusedAndKept) {
  WriteFileText(path_, "old contents\r\n");
  MakeReadOnly(path_);
#if !defined(_WIN32)
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind root";
#endif
  try {
    ImageOf({0x42})->SaveToFile(path_);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), path_ + ": " + SystemErrorText(EACCES));
  }
  EXPECT_EQ(ReadFileText(path_), "old contents\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{kFileName});
}

TEST_F(PlatformFiles, DefaultsLiveBesideTheProgramOrInTheUsersFolder) {
  // A folder that takes files keeps the program's own; one that does not
  // (here: missing) sends it to the user's folder, which is made on use.
  DefaultsPlaces places{folder_, false, InFolder(dir_ / "Настройки", "cruiseconf"), {}};
  EXPECT_EQ(LocateDefaults(places), InFolder(folder_, "defaults.txt"));
  places.ExeDir = dir_ / "нет такой папки";
  const std::string user = LocateDefaults(places);
  EXPECT_EQ(user, InFolder(places.UserConfigDir, "defaults.txt"));
  EXPECT_EQ(LoadOrCreateDefaults(user, ','), BuiltInDefaultLines(','));
  EXPECT_EQ(ReadFileText(user), BuiltInDefaultsText(','));
}

#if defined(_WIN32)
TEST(PlatformPlaces, TheUsersFolderIsUnderAppData) {
  const ScopedEnv appData("APPDATA", "C:\\Users\\Пользователь\\AppData\\Roaming");
  EXPECT_EQ(UserConfigDir(), "C:\\Users\\Пользователь\\AppData\\Roaming\\cruiseconf");
  const ScopedEnv relative("APPDATA", "Roaming");
  EXPECT_EQ(UserConfigDir(), "");
}
#endif

TEST_F(PlatformFiles, TheCliTakesNamesOutsideAsciiFromItsCommandLine) {
  const std::string in = dir_ / "Исходный.hex";
  std::vector<std::uint8_t> bytes(32, 0x10);
  ASSERT_TRUE(ImageOf(bytes)->SaveToFile(in));
  const ProcessResult r = RunProcess({CRUISE_CLI, "set", in, path_, "table=0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Names(), std::vector<std::string>{kFileName});
  const ProcessResult again = RunProcess({CRUISE_CLI, "set", path_, path_, "table=2", "--wait", "0"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  auto back = std::make_unique<Tihr>();
  back->Clear();
  back->LoadFromFile(path_);
  EXPECT_EQ(back->Data[0], 0x10);
  EXPECT_EQ(back->Data[10], 2);
}

}  // namespace
