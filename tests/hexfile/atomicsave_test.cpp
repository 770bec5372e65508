// Saving never damages an existing file: the mended SaveToFile.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"
#include "hexfile/testfiles.h"

namespace {

constexpr const char* kOld = "old contents\r\n";

std::unique_ptr<Tihr> Image(std::uint32_t min, std::uint32_t max) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->MinAddr = min;
  img->MaxAddr = max;
  for (std::uint32_t i = min; i <= max; ++i) img->Data[i] = static_cast<std::uint8_t>(i);
  return img;
}

// The EInOutError that saving img to name raises; Code -1 when none.
EInOutError SaveError(const Tihr& img, const std::string& name) {
  try {
    img.SaveToFile(name);
  } catch (const EInOutError& e) {
    return e;
  }
  return EInOutError("no error", -1);
}

std::string Expect(bool ok, const std::string& what) { return ok ? "" : what + "; "; }

// Runs body in a child process, for work that must not touch this one (a
// mount namespace, dropped privileges). body returns "" when all is well,
// "skip: why" when the machine does not allow the setup, or what failed.
std::string InChild(const std::function<std::string()>& body) {
  int out[2];
  if (::pipe(out) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    ::close(out[0]);
    std::string result;
    try {
      result = body();
    } catch (const std::exception& e) {
      result = std::string("unexpected exception: ") + e.what();
    }
    const ssize_t written = ::write(out[1], result.data(), result.size());
    ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  ::close(out[1]);
  std::string result;
  char buf[512];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += "child process failed";
  return result;
}

// Gives the calling process mounts of its own, as root or, where the kernel
// allows it, in a user namespace. Returns "" or why not.
std::string PrivateMounts() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWNS) != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return std::string("no mount namespace: ") + std::strerror(errno);
    }
    WriteFileText("/proc/self/setgroups", "deny");
    WriteFileText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    WriteFileText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("cannot make mounts private: ") + std::strerror(errno);
  }
  return "";
}

std::string MountTmpfs(const std::string& at, const char* options) {
  if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0) {
    return std::string("cannot mount tmpfs: ") + std::strerror(errno);
  }
  return "";
}

void SkipOrExpectNone(const std::string& result) {
  if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result, "");
}

TEST(AtomicSave, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  const std::string name = dir / "image.hex";
  SkipOrExpectNone(InChild([&]() -> std::string {
    if (auto why = PrivateMounts(); !why.empty()) return "skip: " + why;
    if (auto why = MountTmpfs(dir.path().string(), "size=64k"); !why.empty()) return "skip: " + why;
    WriteFileText(name, kOld);
    // About 2.9 MB of text for 64 KiB of room.
    const EInOutError e = SaveError(*Image(0, kImageLast), name);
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
    if (::geteuid() == 0) {
      const gid_t nogroup = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setresgid(nogroup, nogroup, nogroup) != 0 ||
          ::setresuid(65534, 65534, 65534) != 0) {
        return std::string("skip: cannot drop root: ") + std::strerror(errno);
      }
    }
    const auto img = Image(0, 511);
    const EInOutError inLocked = SaveError(*img, locked + "/image.hex");
    const EInOutError newInLocked = SaveError(*img, locked + "/new.hex");
    const EInOutError readOnly = SaveError(*img, open + "/image.hex");
    return Expect(inLocked.Code == EACCES, std::string("locked folder: ") + inLocked.what()) +
           Expect(newInLocked.Code == EACCES, std::string("new file: ") + newInLocked.what()) +
           Expect(readOnly.Code == EACCES, std::string("read-only file: ") + readOnly.what());
  }));
  ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(ReadFileText(locked + "/image.hex"), kOld);
  EXPECT_EQ(ReadFileText(open + "/image.hex"), kOld);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(open), {}), 1);
}

TEST(AtomicSave, NewFileGetsTheUmaskMode) {
  TempDir dir;
  const auto img = Image(0, 15);
  const struct {
    mode_t umask, mode;
  } cases[] = {{022, 0644}, {027, 0640}, {0, 0666}};
  for (const auto& c : cases) {
    const std::string name = dir / ("mask" + std::to_string(c.umask) + ".hex");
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
  const bool chowned = ::chown(name.c_str(), 1234, 5678) == 0;
  struct stat before;
  ASSERT_EQ(::stat(name.c_str(), &before), 0);

  const auto img = Image(0, 15);
  ASSERT_TRUE(img->SaveToFile(name));
  struct stat after;
  ASSERT_EQ(::stat(name.c_str(), &after), 0);
  EXPECT_EQ(ReadFileText(name), IhexText(*img));
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not rewritten in place";
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"image.hex"});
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
  std::filesystem::create_symlink("real/target.hex", dir / "relative.hex");
  std::filesystem::create_symlink(dir / "relative.hex", dir / "chain.hex");
  std::filesystem::create_symlink("real/fresh.hex", dir / "dangling.hex");
  const auto img = Image(0, 15);
  const std::string text = IhexText(*img);

  for (const char* link : {"relative.hex", "chain.hex"}) {
    SCOPED_TRACE(link);
    WriteFileText(target, kOld);
    ASSERT_TRUE(img->SaveToFile(dir / link));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / link));
    EXPECT_EQ(ReadFileText(target), text);
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_write);
  }
  ASSERT_TRUE(img->SaveToFile(dir / "dangling.hex"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.hex"));
  EXPECT_EQ(ReadFileText(dir / "real/fresh.hex"), text);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), {}), 2);
}

TEST(AtomicSave, FailuresNameTheFileAndCreateNothing) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder.hex");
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
  EXPECT_EQ(dir.Names().size(), 2u);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.hex"));
}

}  // namespace
