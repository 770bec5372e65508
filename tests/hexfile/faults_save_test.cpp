// SPDX-License-Identifier: GPL-3.0-or-later
// Saving under faults of the file system. Each case makes its fault in a
// child process (mounts of its own, or without root's privileges) and
// saves a new image over an old file. Nothing may be lost: the save raises
// an error that names the file and the system's reason, every file and
// folder under the test's folder is as it was (the old file byte for byte,
// no temporary file left), and the same process then saves to a good place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "hexfile/faultcheck.h"
#include "hexfile/testfiles.h"
#include "support/immutable.h"
#include "support/isolated_child.h"

namespace {

constexpr std::uint32_t kLast = 0x2FFF;  // 12 KiB of image, about 34 KB of text

const std::string& OldText() {
  static const std::string text = FaultText(0, kLast, 1);
  return text;
}

const std::string& NewText() {
  static const std::string text = FaultText(0, kLast, 2);
  return text;
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string MakeFolder(const std::string& path, mode_t mode) {
  if (::mkdir(path.c_str(), mode) != 0 || ::chmod(path.c_str(), mode) != 0) return Errno("setup: mkdir " + path);
  return "";
}

struct SaveFaultCase {
  const char* name;
  const char* target;  // relative to the test's folder
  int code;            // EInOutError::Code
  const char* reason;  // in the message; nullptr: the system's text for code
  // Makes the fault, in the child, as root: "", "skip: why" or what failed.
  std::string (*setup)(const std::string& dir);
};

const SaveFaultCase kSaveFaults[] = {
    // A tmpfs that holds the old file but not a second copy beside it.
    {"DiskFull", "full/image.hex", ENOSPC, nullptr,
     [](const std::string& dir) -> std::string {
       if (auto why = PrivateMounts(); !why.empty()) return "skip: " + why;
       if (auto why = MakeFolder(dir + "/full", 0755); !why.empty()) return why;
       if (auto why = MountTmpfs(dir + "/full", "size=64k"); !why.empty()) return "skip: " + why;
       WriteFileText(dir + "/full/image.hex", OldText());
       struct statvfs fs;
       if (::statvfs((dir + "/full").c_str(), &fs) != 0) return Errno("setup: statvfs");
       if (fs.f_bavail * fs.f_frsize >= NewText().size()) return "setup: a second copy would fit";
       return "";
     }},
    // Mode 0444, saved by a user for whom permission bits count.
    {"ReadOnlyTargetFile", "open/image.hex", EACCES, nullptr,
     [](const std::string& dir) -> std::string {
       if (auto why = MakeFolder(dir + "/open", 0777); !why.empty()) return why;
       WriteFileText(dir + "/open/image.hex", OldText());
       if (::chmod((dir + "/open/image.hex").c_str(), 0444) != 0) return Errno("setup: chmod");
       if (auto why = DropRoot(); !why.empty()) return "skip: " + why;
       return "";
     }},
    // chattr +i on the file: refused to root as well.
    {"ImmutableTargetFile", "image.hex", EPERM, nullptr,
     [](const std::string& dir) -> std::string {
       WriteFileText(dir + "/image.hex", OldText());
       if (auto why = SetImmutable(dir + "/image.hex", true); !why.empty()) return "skip: " + why;
       return "";
     }},
    // A read-only bind mount of the folder.
    {"ReadOnlyFileSystem", "ro/image.hex", EROFS, nullptr,
     [](const std::string& dir) -> std::string {
       if (auto why = PrivateMounts(); !why.empty()) return "skip: " + why;
       const std::string ro = dir + "/ro";
       if (auto why = MakeFolder(ro, 0755); !why.empty()) return why;
       WriteFileText(ro + "/image.hex", OldText());
       if (::mount(ro.c_str(), ro.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
           ::mount(nullptr, ro.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
         return "skip: " + Errno("cannot bind-mount read-only");
       return "";
     }},
    {"TargetFolderMissing", "missing/image.hex", ENOENT, nullptr, [](const std::string&) -> std::string { return ""; }},
    {"FileInPlaceOfTheFolder", "plain/image.hex", ENOTDIR, nullptr,
     [](const std::string& dir) -> std::string {
       WriteFileText(dir + "/plain", OldText());
       return "";
     }},
    {"FolderInTargetsPlace", "image.hex", EISDIR, nullptr,
     [](const std::string& dir) -> std::string {
       if (auto why = MakeFolder(dir + "/image.hex", 0755); !why.empty()) return why;
       WriteFileText(dir + "/image.hex/inside.hex", OldText());
       return "";
     }},
    // Must neither hang on it nor write into it.
    {"FifoInTargetsPlace", "image.hex", EINVAL, "not a regular file",
     [](const std::string& dir) -> std::string {
       if (::mkfifo((dir + "/image.hex").c_str(), 0644) != 0) return Errno("setup: mkfifo");
       return "";
     }},
    // chattr +i on the folder: no temporary file can be made in it.
    {"ImmutableFolder", "locked/image.hex", EPERM, nullptr,
     [](const std::string& dir) -> std::string {
       if (auto why = MakeFolder(dir + "/locked", 0755); !why.empty()) return why;
       WriteFileText(dir + "/locked/image.hex", OldText());
       if (auto why = SetImmutable(dir + "/locked", true); !why.empty()) return "skip: " + why;
       return "";
     }},
    // Mode 0555 on the folder, for a user for whom permission bits count.
    {"FolderWithoutWritePermission", "locked/image.hex", EACCES, nullptr,
     [](const std::string& dir) -> std::string {
       if (auto why = MakeFolder(dir + "/locked", 0755); !why.empty()) return why;
       WriteFileText(dir + "/locked/image.hex", OldText());
       if (::chmod((dir + "/locked").c_str(), 0555) != 0) return Errno("setup: chmod");
       if (auto why = DropRoot(); !why.empty()) return "skip: " + why;
       return "";
     }},
};

class SaveFault : public testing::TestWithParam<SaveFaultCase> {};

TEST_P(SaveFault, LosesNothingAndTheNextSaveWorks) {
  const SaveFaultCase& c = GetParam();
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string good = dir / "good";
  ASSERT_EQ(MakeFolder(good, 0777), "");
  const std::string target = dir / c.target;

  const std::string result = InChild([&]() -> std::string {
    ::alarm(60);  // a save that waited on something ends the child, not the suite
    if (auto why = c.setup(dir.path().string()); !why.empty()) return why;
    const Tree before = TreeOf(dir.path());
    const EInOutError e = SaveError(*FaultImage(0, kLast, 2), target);
    const std::string diff = TreeDiff(before, TreeOf(dir.path()));
    const std::string reason = c.reason != nullptr ? c.reason : std::strerror(c.code);
    const EInOutError next = SaveError(*FaultImage(0, kLast, 2), good + "/again.hex");
    return Expect(e.Code == c.code, "error " + std::to_string(e.Code) + ": " + e.what()) +
           Expect(e.what() == target + ": " + reason, std::string("message: ") + e.what()) +
           Expect(diff.empty(), "files changed: " + diff) +
           Expect(next.Code == -1, std::string("the next save failed: ") + next.what()) +
           Expect(ReadFileText(good + "/again.hex") == NewText(), "the next save wrote other bytes");
  });
  Unlock(dir.path());
  if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result, "");
}

void PrintTo(const SaveFaultCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Faults, SaveFault, testing::ValuesIn(kSaveFaults),
                         [](const testing::TestParamInfo<SaveFaultCase>& info) { return info.param.name; });

// Not faults of the save but traps for it: a link is written through (the
// link stays, its final target is replaced), and nothing else changes.
TEST(SaveThrough, SymbolicLinks) {
  TempDir dir;
  ASSERT_TRUE(std::filesystem::create_directory(dir / "real"));
  WriteFileText(dir / "real/image.hex", OldText());
  std::filesystem::create_symlink("real/image.hex", dir / "link.hex");
  std::filesystem::create_symlink(dir / "link.hex", dir / "chain.hex");
  std::filesystem::create_symlink("real/fresh.hex", dir / "dangling.hex");
  const struct {
    const char* link;
    const char* final;  // what the link leads to
  } cases[] = {{"link.hex", "real/image.hex"}, {"chain.hex", "real/image.hex"}, {"dangling.hex", "real/fresh.hex"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    WriteFileText(dir / "real/image.hex", OldText());
    Tree before = TreeOf(dir.path());
    ASSERT_EQ(SaveError(*FaultImage(0, kLast, 2), dir / c.link).Code, -1);
    Tree after = TreeOf(dir.path());
    EXPECT_EQ(ReadFileText(dir / c.final), NewText());
    before.erase(c.final);
    after.erase(c.final);
    EXPECT_EQ(TreeDiff(before, after), "");
    std::filesystem::remove(dir / "real/fresh.hex");
  }
}

// The file chosen in the dialog was replaced by another program before the
// save: the save replaces whatever is there whole, and never writes into
// the other program's file.
TEST(SaveThrough, TargetReplacedAfterTheChoice) {
  const std::string theirs = FaultText(0, 2 * kLast, 3);  // longer than ours
  const struct {
    const char* how;
    bool inPlace;  // their file rewritten in place, or renamed over ours
    bool removed;  // or simply deleted
  } cases[] = {{"renamed over it", false, false}, {"rewritten in place", true, false}, {"deleted", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir dir;
    const std::string name = dir / "image.hex";
    WriteFileText(name, OldText());
    // The choice is made; then the other program acts, and keeps its file open.
    int held = -1;
    if (c.removed) {
      ASSERT_EQ(::unlink(name.c_str()), 0);
    } else if (c.inPlace) {
      WriteFileText(name, theirs);
      held = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } else {
      WriteFileText(dir / "theirs.tmp", theirs);
      held = ::open((dir / "theirs.tmp").c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::rename((dir / "theirs.tmp").c_str(), name.c_str()), 0);
    }
    ASSERT_EQ(SaveError(*FaultImage(0, kLast, 2), name).Code, -1);
    EXPECT_EQ(ReadFileText(name), NewText());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"image.hex"});
    if (held >= 0) {
      std::string seen(theirs.size() + 1, '\0');
      const ssize_t n = ::pread(held, seen.data(), seen.size(), 0);
      seen.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      EXPECT_EQ(seen, theirs) << "their file was written into";
      ::close(held);
    }
  }
}

}  // namespace
