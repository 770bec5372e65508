// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/atomicfile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "hexfile/savesignals.h"
#include "platform/systemerror.h"

namespace {

constexpr int kMaxLinkHops = 40;           // as the kernel follows in one path
constexpr std::size_t kMaxTempBase = 200;  // keeps the temporary name under NAME_MAX
constexpr const char* kAclName = "system.posix_acl_access";

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from name to the path they finally lead to, which
// need not exist yet: up to kMaxLinkHops links, as the kernel would. Returns
// 0 or the errno that stopped it.
int FinalTarget(const std::string& name, std::string& path) {
  path = name;
  for (int hop = 0;; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    if (hop == kMaxLinkHops) return ELOOP;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 64) + 1, '\0');
    for (;;) {
      const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
      if (n < 0) return errno;
      if (static_cast<std::size_t>(n) < link.size()) {
        link.resize(static_cast<std::size_t>(n));
        break;
      }
      link.resize(link.size() * 2);
    }
    if (link.empty()) return ENOENT;
    path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
  }
}

// What a file system says when it cannot store a mode, an owner or an
// attribute, or when the process may not set it: the save goes on without.
bool CannotKeep(int error) {
  return error == ENOSYS || error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EACCES;
}

// Fills `bytes` from a query of the xattr calls' shape: query(nullptr, 0)
// tells the size, query(buffer, size) fills it, and ERANGE means the value
// grew meanwhile, so it is asked again. Returns 0 or the errno.
template <typename Query>
int ReadSized(std::vector<char>& bytes, Query query) {
  for (;;) {
    const ssize_t size = query(nullptr, 0);
    if (size < 0) return errno;
    bytes.resize(static_cast<std::size_t>(size));
    if (size == 0) return 0;
    const ssize_t got = query(bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

// The names of the extended attributes of fd, or of path where fd is -1.
// Empty where the file system has none.
int AttributeNames(int fd, const std::string& path, std::vector<std::string>& names) {
  std::vector<char> list;
  const int error = ReadSized(list, [&](char* buffer, std::size_t size) {
    return fd >= 0 ? ::flistxattr(fd, buffer, size) : ::llistxattr(path.c_str(), buffer, size);
  });
  if (error != 0) return CannotKeep(error) ? 0 : error;
  for (std::size_t at = 0; at < list.size();) {
    const std::string name(list.data() + at);
    at += name.size() + 1;
    if (!name.empty()) names.push_back(name);
  }
  return 0;
}

int AttributeValue(int fd, const std::string& path, const std::string& name, std::vector<char>& value) {
  return ReadSized(value, [&](char* buffer, std::size_t size) {
    return fd >= 0 ? ::fgetxattr(fd, name.c_str(), buffer, size)
                   : ::lgetxattr(path.c_str(), name.c_str(), buffer, size);
  });
}

}  // namespace

AtomicFile::AtomicFile(const std::string& name) : name_(name) {
  if (name.empty()) Fail(ENOENT);
  std::string target;
  if (const int error = FinalTarget(name, target)) Fail(error);
  base_ = BaseOf(target);
  if (base_.empty()) Fail(EISDIR);  // "folder/"
  folder_ = FolderOf(target);
  folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) Fail(errno);
  // An append-only folder (chattr +a) takes a new file but lets no name go:
  // the rename would fail and the temporary file could not be removed.
  int flags = 0;
  if (::ioctl(folderFd_, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0) Fail(EPERM);

  struct stat old;
  const bool replacing = ::fstatat(folderFd_, base_.c_str(), &old, 0) == 0;
  if (!replacing && errno != ENOENT) Fail(errno);
  if (replacing && S_ISDIR(old.st_mode)) Fail(EISDIR);
  if (replacing && !S_ISREG(old.st_mode)) Fail("not a regular file", EINVAL);
  // Renaming needs only the folder's permission; a file that could not be
  // opened for writing stays protected as it would be without the rename.
  if (replacing && ::faccessat(folderFd_, base_.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno);

  // A new file is made as a plain open would make it; a replacement is
  // private until it carries the old file's owner and mode. Whatever throws
  // here (also an allocation) takes the temporary file and the descriptors
  // with it: the destructor of a half-made object does not run.
  try {
    CreateTemporary(replacing ? 0600 : 0666);
    if (replacing) KeepWhatTheFileCarries(old);
  } catch (...) {
    Discard();
    throw;
  }
}

AtomicFile::~AtomicFile() { Discard(); }

// Seed of the temporary names: from the kernel, which costs one system call
// where std::random_device first probes the processor (CPUID, a trap to the
// hypervisor in a virtual machine). O_EXCL keeps a repeated name harmless.
namespace {

std::uint_fast32_t TemporarySeed() {
  std::uint32_t seed = 0;
  if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) {
    seed = static_cast<std::uint32_t>(::getpid()) ^ static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&seed));
  }
  return seed;
}

}  // namespace

void AtomicFile::CreateTemporary(mode_t mode) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::minstd_rand random(TemporarySeed());
  const std::string prefix = "." + base_.substr(0, kMaxTempBase) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = prefix;
    for (int i = 0; i < 6; ++i) temp += kLetters[random() % (sizeof kLetters - 1)];
    // No signal in this thread between the file's creation and its
    // registration; one taken by another thread waits for the name.
    SaveSignalsBlocked blocked;
    const int slot = SaveTemporaries::Claim();
    const int fd = ::openat(folderFd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      const int error = errno;
      SaveTemporaries::Forget(slot);
      if (error == EEXIST) continue;
      Fail(error);
    }
    SaveTemporaries::Name(slot, folderFd_, temp.c_str());
    slot_ = slot;
    fd_ = fd;
    temp_ = std::move(temp);
    return;
  }
  Fail(EEXIST);
}

void AtomicFile::KeepWhatTheFileCarries(const struct stat& old) {
  // Owner and group where the process may set them (the group alone when
  // only that is permitted); otherwise the file becomes ours.
  [[maybe_unused]] const bool owned =
      ::fchown(fd_, old.st_uid, old.st_gid) == 0 || ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) == 0;

  // The old file's attributes, read through a descriptor where it can be
  // opened, else through the folder's entry in /proc.
  const int oldFd = ::openat(folderFd_, base_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  const std::string oldPath = "/proc/self/fd/" + std::to_string(folderFd_) + "/" + base_;
  std::vector<std::string> names;
  int error = AttributeNames(oldFd, oldPath, names);
  bool hadAcl = false;
  std::vector<char> value;
  for (const std::string& attribute : names) {
    if (error != 0) break;
    hadAcl = hadAcl || attribute == kAclName;
    if (const int e = AttributeValue(oldFd, oldPath, attribute, value)) {
      if (e != ENODATA && !CannotKeep(e)) error = e;
      continue;
    }
    if (::fsetxattr(fd_, attribute.c_str(), value.data(), value.size(), 0) != 0 && !CannotKeep(errno) &&
        errno != EINVAL)
      error = errno;
  }
  if (oldFd >= 0) ::close(oldFd);
  if (error != 0) Fail(error);
  // An ACL the folder's default gave the new file, which the old did not have.
  if (!hadAcl) static_cast<void>(::fremovexattr(fd_, kAclName));

  // Last: fchown clears set-user-ID and set-group-ID bits, and the mode's
  // group bits are the ACL's mask.
  if (::fchmod(fd_, old.st_mode & 07777) != 0 && !CannotKeep(errno)) Fail(errno);
}

void AtomicFile::Write(const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

void AtomicFile::Commit(FolderSync folder) {
  if (::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  {
    SaveSignalsBlocked blocked;
    if (::renameat(folderFd_, temp_.c_str(), folderFd_, base_.c_str()) != 0) Fail(errno);
    ForgetTemporary();
  }
  // Makes the rename itself durable. Some file systems cannot sync a folder
  // and say so with EINVAL; the file's own data is synced by then. A failure
  // here comes after the new file is in place, and says so.
  const int synced = folder == FolderSync::Skipped || ::fsync(folderFd_) == 0 ? 0 : errno;
  ::close(folderFd_);
  folderFd_ = -1;
  if (synced != 0 && synced != EINVAL && synced != EOPNOTSUPP)
    throw EFolderNotFlushed(name_, std::generic_category().message(synced), synced);
}

std::string AtomicFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::string left;
  {
    SaveSignalsBlocked blocked;
    if (!temp_.empty() && ::unlinkat(folderFd_, temp_.c_str(), 0) != 0 && errno != ENOENT) {
      left = "; the temporary file " + (folder_ == "." ? temp_ : folder_ + "/" + temp_) + " could not be removed (" +
             SystemErrorText(errno) + ")";
    }
    ForgetTemporary();
  }
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
  return left;
}
