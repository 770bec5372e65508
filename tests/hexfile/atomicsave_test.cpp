// SPDX-License-Identifier: GPL-3.0-or-later
// Saving never damages an existing file: the mended SaveToFile.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "hexfile/faultcheck.h"
#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"
#include "hexfile/testfiles.h"
#include "support/isolated_child.h"

namespace {

// The tests save Tihr images with SaveToFile, or with SaveError where a failure is expected, and
// then look at what is on disk: contents, mode, owner, links and directory entries. Those that
// need their own mounts or fewer privileges work in a child, which hands back a string for
// SkipOrExpectNone to judge, so a machine without the means skips them. kOld marks a file that a
// save has not touched; it is not a valid hex file and is only compared as text.
constexpr const char* kOld = "old contents\r\n";

// Each byte in the range holds the low eight bits of its own address: Data[0xFF] is 0xFF and
// Data[0x100] is 0 again. Both ends are included and must lie within Data.
std::unique_ptr<Tihr> Image(std::uint32_t min, std::uint32_t max) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->MinAddr = min;
  img->MaxAddr = max;
  for (std::uint32_t i = min; i <= max; ++i) img->Data[i] = static_cast<std::uint8_t>(i);
  return img;
}

TEST(AtomicSave, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string name = dir / "image.hex";
  SkipOrExpectNone(InChild([&]() -> std::string {
    if (auto why = PrivateMounts(); !why.empty()) return "skip: " + why;
    if (auto why = MountTmpfs(dir.path().string(), "size=64k"); !why.empty()) return "skip: " + why;
    // This has to follow the mount, because the tmpfs hides whatever the directory held before.
    // The path in name is unchanged but now leads into the small file system.
    WriteFileText(name, kOld);
    // About 2.9 MB of text for 64 KiB of room.
    const EInOutError e = SaveError(*Image(0, kImageLast), name);
    // SaveError gives Code -1 when nothing was thrown, so a save that succeeds here fails the
    // check as well. The results are joined, so one run can report several mismatches.
    return Expect(e.Code == ENOSPC, std::string("error: ") + e.what()) +
           Expect(std::string(e.what()) == name + ": No space left on device", e.what()) +
           Expect(ReadFileText(name) == kOld, "old file changed") +
           Expect(dir.Names() == std::vector<std::string>{"image.hex"}, "temporary file left");
  }));
}

TEST(AtomicSave, ReadOnlyFileSystemKeepsTheOldFile) {
  TempDir dir;
  const std::string name = dir / "image.hex";
  SkipOrExpectNone(InChild([&]() -> std::string {
    if (auto why = PrivateMounts(); !why.empty()) return "skip: " + why;
    if (auto why = MountTmpfs(dir.path().string(), "size=1m"); !why.empty()) return "skip: " + why;
    WriteFileText(name, kOld);
    // The remount changes only the flags of the tmpfs that is already there, so the old file stays
    // in place. It had to be written while the file system still took writes.
    if (::mount(nullptr, dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return std::string("skip: cannot remount read-only: ") + std::strerror(errno);
    }
    const EInOutError e = SaveError(*Image(0, 511), name);
    const EInOutError fresh = SaveError(*Image(0, 511), dir / "new.hex");
    return Expect(e.Code == EROFS, std::string("error: ") + e.what()) +
           Expect(fresh.Code == EROFS, std::string("new file: ") + fresh.what()) +
           Expect(ReadFileText(name) == kOld, "old file changed") +
           Expect(dir.Names() == std::vector<std::string>{"image.hex"}, "file left");
  }));
}

// Without the privileges that ignore permission bits: a folder that may not
// be written, and a read-only file in a folder that may.
TEST(AtomicSave, PermissionBitsAreObeyed) {
  TempDir dir;
  // The child gives up root further down and must still be able to pass through this directory to
  // reach the two inside it.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string locked = dir / "locked";
  const std::string open = dir / "open";
  std::filesystem::create_directory(locked);
  std::filesystem::create_directory(open);
  WriteFileText(locked + "/image.hex", kOld);
  WriteFileText(open + "/image.hex", kOld);
  ASSERT_EQ(::chmod((open + "/image.hex").c_str(), 0444), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);

  SkipOrExpectNone(InChild([&]() -> std::string {
    if (auto why = DropRoot(); !why.empty()) return "skip: " + why;
    const auto img = Image(0, 511);
    const EInOutError inLocked = SaveError(*img, locked + "/image.hex");
    const EInOutError newInLocked = SaveError(*img, locked + "/new.hex");
    // The folder is open to everyone, so the kernel would allow a rename over this file whatever
    // its own mode. EACCES therefore has to come from respecting the 0444 of the file itself.
    const EInOutError readOnly = SaveError(*img, open + "/image.hex");
    return Expect(inLocked.Code == EACCES, std::string("locked folder: ") + inLocked.what()) +
           Expect(newInLocked.Code == EACCES, std::string("new file: ") + newInLocked.what()) +
           Expect(readOnly.Code == EACCES, std::string("read-only file: ") + readOnly.what());
  }));
  ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(ReadFileText(locked + "/image.hex"), kOld);
  EXPECT_EQ(ReadFileText(open + "/image.hex"), kOld);
  // One entry in each folder means that neither new.hex nor a temporary file stayed behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(open), {}), 1);
}

TEST(AtomicSave, NewFileGetsTheUmaskMode) {
  TempDir dir;
  const auto img = Image(0, 15);
  // The expected mode is 0666 without the umask bits, for example 0666 & ~027 = 0640.
  const struct { mode_t umask, mode; } cases[] = {{022, 0644}, {027, 0640}, {0, 0666}};
  for (const auto& c : cases) {
    const std::string name = dir / ("mask" + std::to_string(c.umask) + ".hex");
    // The umask belongs to the whole process, so it is put back before ASSERT_TRUE can leave the
    // test early.
    const mode_t saved = ::umask(c.umask);
    const bool written = img->SaveToFile(name);
    ::umask(saved);
    ASSERT_TRUE(written);
    struct stat st;
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.umask;
  }
}

TEST(AtomicSave, ReplacedFileKeepsModeAndOwner) {
  TempDir dir;
  const std::string name = dir / "image.hex";
  WriteFileText(name, kOld);
  ASSERT_EQ(::chmod(name.c_str(), 0604), 0);
  // Giving a file to another owner usually needs privileges, so the result is kept and decides
  // whether the owner is checked at the end.
  const bool chowned = ::chown(name.c_str(), 1234, 5678) == 0;
  struct stat before;
  ASSERT_EQ(::stat(name.c_str(), &before), 0);

  const auto img = Image(0, 15);
  ASSERT_TRUE(img->SaveToFile(name));
  struct stat after;
  ASSERT_EQ(::stat(name.c_str(), &after), 0);
  EXPECT_EQ(ReadFileText(name), IhexText(*img));
  // The old file still holds its inode while a replacement is being written beside it, so the two
  // numbers cannot match through reuse.
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not rewritten in place";
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"image.hex"});
  // GTEST_SKIP returns from the test, so it stands after the checks that need no privileges.
  if (!chowned) GTEST_SKIP() << "chown not permitted here, owner not checked";
  EXPECT_EQ(after.st_uid, 1234u);
  EXPECT_EQ(after.st_gid, 5678u);
}

TEST(AtomicSave, WritesThroughSymbolicLinks) {
  TempDir dir;
  std::filesystem::create_directory(dir / "real");
  const std::string target = dir / "real/target.hex";
  WriteFileText(target, kOld);
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  // A relative link is resolved from the folder that holds it. chain.hex reaches the target
  // through relative.hex, so two links must be followed, and dangling.hex names a file that does
  // not exist until the save makes it.
  std::filesystem::create_symlink("real/target.hex", dir / "relative.hex");
  std::filesystem::create_symlink(dir / "relative.hex", dir / "chain.hex");
  std::filesystem::create_symlink("real/fresh.hex", dir / "dangling.hex");
  const auto img = Image(0, 15);
  const std::string text = IhexText(*img);

  for (const char* link : {"relative.hex", "chain.hex"}) {
    SCOPED_TRACE(link);
    // The old contents are put back for each link, so the second pass cannot succeed on what the
    // first one wrote.
    WriteFileText(target, kOld);
    ASSERT_TRUE(img->SaveToFile(dir / link));
    // is_symlink looks at the link itself, so it catches a save that renamed its new file over the
    // link instead of the target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / link));
    EXPECT_EQ(ReadFileText(target), text);
    EXPECT_EQ(std::filesystem::status(target).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  ASSERT_TRUE(img->SaveToFile(dir / "dangling.hex"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.hex"));
  EXPECT_EQ(ReadFileText(dir / "real/fresh.hex"), text);
  // The two entries are target.hex and fresh.hex; a third would be a temporary file left beside
  // them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), {}), 2);
}

TEST(AtomicSave, FailuresNameTheFileAndCreateNothing) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder.hex");
  // The link names itself, so following it never reaches a file and ends in ELOOP.
  std::filesystem::create_symlink("loop.hex", dir / "loop.hex");
  const auto img = Image(0, 15);
  const struct {
    std::string name;
    int code;
  } cases[] = {
      {dir / "folder.hex", EISDIR},
      {dir / "missing/image.hex", ENOENT},
      {dir / "loop.hex", ELOOP},
      {"", ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EInOutError e = SaveError(*img, c.name);
    EXPECT_EQ(e.Code, c.code);
    EXPECT_EQ(std::string(e.what()), c.name + ": " + std::strerror(c.code));
  }
  // Only the folder and the link made above may be there.
  EXPECT_EQ(dir.Names().size(), 2u);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.hex"));
}

}  // namespace
