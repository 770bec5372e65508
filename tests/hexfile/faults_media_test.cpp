// SPDX-License-Identifier: GPL-3.0-or-later
// Saving where the file system is not the usual one, or the path is not: a
// FAT volume (through fusefat), a path near the kernel's length limit, a
// chain of symbolic links as long as the kernel follows, and a file that
// carries extended attributes, an ACL or other hard links. What can be read
// can be written, and the file keeps what it carries.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "hexfile/faultcheck.h"
#include "hexfile/testfiles.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kLast = 0x2FF;
constexpr long kFuseMagic = 0x65735546;

std::string Program(const std::string& name) {
  for (const char* dir : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
    if (::access((std::string(dir) + name).c_str(), X_OK) == 0) return std::string(dir) + name;
  }
  return "";
}

// A FAT image mounted through fusefat, as a USB stick is on a desktop;
// Why() says what the machine lacks for it.
class FatVolume {
 public:
  explicit FatVolume(const TempDir& dir) : mount_(dir / "stick") {
    const std::string fusefat = Program("fusefat"), mkfs = Program("mkfs.vfat");
    if (fusefat.empty() || mkfs.empty()) {
      why_ = "fusefat or mkfs.vfat is not installed (scripts/deps.sh installs them)";
      return;
    }
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) {
      why_ = std::string("/dev/fuse is not usable: ") + std::strerror(errno);
      return;
    }
    ::close(fuse);
    const std::string image = dir / "stick.img";
    if (::truncate((WriteFileText(image, ""), image.c_str()), 8 << 20) != 0) {
      why_ = "cannot size the image";
      return;
    }
    const ProcessResult made = RunProcess({mkfs, image});
    if (made.exitCode != 0) {
      why_ = "mkfs.vfat failed: " + made.err;
      return;
    }
    fs::create_directory(mount_);
    const ProcessResult mounted = RunProcess({fusefat, "-o", "rw+", image, mount_});
    struct statfs st;
    if (mounted.exitCode != 0 || ::statfs(mount_.c_str(), &st) != 0 || st.f_type != kFuseMagic) {
      why_ = "fusefat could not mount the image: " + mounted.err;
      return;
    }
    mounted_ = true;
  }
  ~FatVolume() {
    // The daemon may still be busy with the last close for a moment.
    std::string unmount = Program("fusermount");
    if (unmount.empty()) unmount = Program("fusermount3");
    if (unmount.empty()) unmount = Program("umount");
    for (int attempt = 0; mounted_ && attempt < 50; ++attempt) {
      const ProcessResult r = unmount.find("umount") != std::string::npos && unmount.find("fuser") == std::string::npos
                                  ? RunProcess({unmount, mount_})
                                  : RunProcess({unmount, "-u", mount_});
      if (r.exitCode == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  FatVolume(const FatVolume&) = delete;
  FatVolume& operator=(const FatVolume&) = delete;

  const std::string& Why() const { return why_; }
  std::string operator/(const std::string& name) const { return mount_ + "/" + name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(mount_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string mount_;
  std::string why_;
  bool mounted_ = false;
};

TEST(SaveOnMedia, FatVolumeThroughFusefat) {
  TempDir dir;
  FatVolume stick(dir);
  if (!stick.Why().empty()) GTEST_SKIP() << stick.Why();
  const std::string source = dir / "source.hex";
  WriteFileText(source, UnitText(kLast, 2));
  WriteFileText(stick / "unit.hex", UnitText(kLast, 1));

  // The window's save, over the old file and as a new one.
  const ProcessResult window = RunProcess({CRUISE_FAULTPROBE, "save", source, stick / "unit.hex", stick / "new.hex"});
  EXPECT_EQ(window.out, "save " + stick / "unit.hex" + ": ok\nsave " + stick / "new.hex" + ": ok\n") << window.err;
  EXPECT_EQ(ReadFileText(stick / "unit.hex"), UnitText(kLast, 2));
  EXPECT_EQ(ReadFileText(stick / "new.hex"), UnitText(kLast, 2));

  // The CLI, in place and into a new file.
  const ProcessResult set = RunProcess({CRUISE_CLI, "set", stick / "unit.hex", stick / "unit.hex", "speed_kmh=80"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(set.out, "01 32 00 4B 00 AE 08 00 00 FF 10 06 00\n");
  const ProcessResult convert = RunProcess({CRUISE_CLI, "convert", stick / "unit.hex", stick / "unit.bin"});
  EXPECT_EQ(convert.exitCode, 0) << convert.err;
  EXPECT_EQ(RunProcess({CRUISE_CLI, "params", stick / "unit.hex"}).out.find("speed_kmh: 80\n") != std::string::npos,
            true);
  EXPECT_EQ(ReadFileText(stick / "unit.bin").size(), std::size_t{kLast} + 1);

  EXPECT_EQ(stick.Names(), (std::vector<std::string>{"new.hex", "unit.bin", "unit.hex"}));
}

// Folders under root, with names of at most 200 bytes, that make the path
// of image.hex in the last of them exactly `length` bytes long. A short
// file name at the end of a long folder path is what a temporary name
// formed as a full path cannot follow.
std::string DeepPath(const std::string& root, std::size_t length) {
  const std::string file = "image.hex";
  const std::size_t folderLength = length - 1 - file.size();
  std::string path = root;
  while (path.size() < folderLength) {
    const std::size_t name = std::min<std::size_t>(200, folderLength - path.size() - 1);
    path += "/" + std::string(name, 'd');
    if (::mkdir(path.c_str(), 0755) != 0) throw std::runtime_error("mkdir: " + std::string(std::strerror(errno)));
  }
  return path + "/" + file;
}

// A path of 4,090 bytes (the kernel takes up to 4,095): read and written,
// by the window's save and by the CLI, the temporary file beside it.
TEST(SaveOnMedia, PathNearTheKernelsLimit) {
  TempDir dir;
  const std::string name = DeepPath(dir.path().string(), 4090);
  ASSERT_EQ(name.size(), 4090u);
  WriteFileText(name, UnitText(kLast, 1));
  ASSERT_EQ(ReadFileText(name), UnitText(kLast, 1));
  const EInOutError e = SaveError(*FaultImage(0, kLast, 2), name);
  EXPECT_EQ(e.Code, -1) << e.what();
  EXPECT_EQ(ReadFileText(name), FaultText(0, kLast, 2));

  WriteFileText(name, UnitText(kLast, 1));
  const ProcessResult set = RunProcess({CRUISE_CLI, "set", name, name, "speed_kmh=80"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(name).parent_path()))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{fs::path(name).filename().string()});
}

// link0 -> link1 -> ... -> real.hex: the save follows as many links as the
// kernel follows when it opens the name, and fails where the kernel fails.
TEST(SaveOnMedia, ChainsOfLinksAsLongAsTheKernelFollows) {
  for (const int links : {39, 40, 41}) {
    SCOPED_TRACE(std::to_string(links) + " links");
    TempDir dir;
    WriteFileText(dir / "real.hex", UnitText(kLast, 1));
    for (int i = 0; i < links; ++i) {
      const std::string next = i + 1 == links ? "real.hex" : "link" + std::to_string(i + 1);
      fs::create_symlink(next, dir / ("link" + std::to_string(i)));
    }
    const std::string first = dir / "link0";
    const int opened = ::open(first.c_str(), O_RDONLY | O_CLOEXEC);
    const int kernelError = opened >= 0 ? 0 : errno;
    if (opened >= 0) ::close(opened);

    const EInOutError e = SaveError(*FaultImage(0, kLast, 2), first);
    if (kernelError == 0) {
      EXPECT_EQ(e.Code, -1) << e.what();
      EXPECT_EQ(ReadFileText(dir / "real.hex"), FaultText(0, kLast, 2));
      EXPECT_TRUE(fs::is_symlink(first));
    } else {
      EXPECT_EQ(e.Code, kernelError);
      EXPECT_EQ(std::string(e.what()), first + ": " + std::strerror(kernelError));
      EXPECT_EQ(ReadFileText(dir / "real.hex"), UnitText(kLast, 1));
    }
    EXPECT_EQ(dir.Names().size(), static_cast<std::size_t>(links) + 1);  // nothing left beside them
  }
}

std::string Attribute(const std::string& name, const char* attribute) {
  char value[256];
  const ssize_t n = ::getxattr(name.c_str(), attribute, value, sizeof value);
  return n < 0 ? std::string("(none: ") + std::strerror(errno) + ")" : std::string(value, static_cast<std::size_t>(n));
}

// getfacl's text of the file's ACL, without the header.
std::string Acl(const std::string& name) { return RunProcess({"getfacl", "-cp", name}).out; }

TEST(SaveKeeps, ExtendedAttributesAndTheAcl) {
  if (!OnPath("setfacl") || !OnPath("getfacl")) GTEST_SKIP() << "setfacl and getfacl are not installed";
  TempDir dir;
  const std::string name = dir / "unit.hex";
  WriteFileText(name, UnitText(kLast, 1));
  ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
  if (::setxattr(name.c_str(), "user.origin", "unit 7", 6, 0) != 0 ||
      ::setxattr(name.c_str(), "user.empty", "", 0, 0) != 0)
    GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
  const ProcessResult acl = RunProcess({"setfacl", "-m", "u:nobody:rw,g:nogroup:r", name});
  if (acl.exitCode != 0) GTEST_SKIP() << "no ACLs here: " << acl.err;
  const std::string aclBefore = Acl(name);
  ASSERT_NE(aclBefore.find("user:nobody:rw-"), std::string::npos) << aclBefore;
  struct stat before;
  ASSERT_EQ(::stat(name.c_str(), &before), 0);
  // Held open, the original keeps its inode: a save's new file cannot be
  // given the freed number and pass for the old one.
  const int original = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(original, 0) << std::strerror(errno);

  // The window's save and the CLI's, one after the other.
  ASSERT_EQ(SaveError(*FaultImage(0, kLast, 2), name).Code, -1);
  WriteFileText(dir / "in.hex", UnitText(kLast, 3));
  EXPECT_EQ(RunProcess({CRUISE_CLI, "convert", dir / "in.hex", name}).exitCode, 0);

  EXPECT_EQ(ReadFileText(name), UnitText(kLast, 3));
  EXPECT_EQ(Attribute(name, "user.origin"), "unit 7");
  EXPECT_EQ(Attribute(name, "user.empty"), "");
  EXPECT_EQ(Acl(name), aclBefore);
  struct stat after;
  ASSERT_EQ(::stat(name.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file, that is
  EXPECT_EQ(after.st_mode, before.st_mode);
  ::close(original);

  // A file without an ACL in a folder whose default ACL a new file would
  // inherit: it stays without.
  const std::string plain = dir / "plain/unit.hex";
  fs::create_directory(dir / "plain");
  WriteFileText(plain, UnitText(kLast, 1));
  ASSERT_EQ(RunProcess({"setfacl", "-d", "-m", "u:nobody:rw", dir / "plain"}).exitCode, 0);
  const std::string plainAcl = Acl(plain);
  ASSERT_EQ(SaveError(*FaultImage(0, kLast, 2), plain).Code, -1);
  EXPECT_EQ(Acl(plain), plainAcl);
}

// The other names of a hard-linked file keep the old contents, as a save
// by rename must leave them; the CLI says so.
TEST(SaveKeeps, OtherHardLinksAndSaysSo) {
  TempDir dir;
  const std::string name = dir / "unit.hex";
  const struct {
    int others;
    const char* told;
  } cases[] = {{0, ""},
               {1, ": replaced by a new file; its 1 other hard link keeps the old contents\n"},
               {2, ": replaced by a new file; its 2 other hard links keep the old contents\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.others);
    WriteFileText(name, UnitText(kLast, 1));
    for (int i = 0; i < c.others; ++i) fs::create_hard_link(name, dir / ("copy" + std::to_string(i) + ".hex"));
    const ProcessResult r = RunProcess({CRUISE_CLI, "set", name, name, "speed_kmh=80"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, *c.told == '\0' ? "" : name + c.told);
    EXPECT_NE(ReadFileText(name), UnitText(kLast, 1));
    for (int i = 0; i < c.others; ++i) {
      const std::string copy = dir / ("copy" + std::to_string(i) + ".hex");
      EXPECT_EQ(ReadFileText(copy), UnitText(kLast, 1));
      fs::remove(copy);
    }
  }
}

}  // namespace
