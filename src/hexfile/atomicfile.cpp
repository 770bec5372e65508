#include "hexfile/atomicfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinkHops = 40;          // as the kernel allows in one path
constexpr std::size_t kMaxTempBase = 200;  // keeps the temporary name under NAME_MAX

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
// need not exist yet. Returns 0 or the errno that stopped it.
int FinalTarget(const std::string& name, std::string& path) {
  path = name;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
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
  return ELOOP;
}

mode_t CurrentUmask() {
  // Reading the umask through umask(2) means changing it for a moment, which
  // races with any other thread that creates files; /proc shows it unchanged.
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr) {
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    }
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& name) : name_(name) {
  if (name.empty()) Fail(ENOENT);
  if (const int error = FinalTarget(name, target_)) Fail(error);
  const std::string folder = FolderOf(target_);
  folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) Fail(errno);

  struct stat old;
  const bool replacing = ::stat(target_.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) Fail(EISDIR);
  if (replacing && !S_ISREG(old.st_mode)) Fail("not a regular file", EINVAL);
  // Renaming needs only the folder's permission; a file that could not be
  // opened for writing stays protected as it would be without the rename.
  if (replacing && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno);

  std::string temp = folder + "/." + BaseOf(target_).substr(0, kMaxTempBase) + ".XXXXXX";
  fd_ = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd_ < 0) Fail(errno);
  temp_ = temp;

  if (replacing) {
    // Owner and group are kept where the process may set them (the group
    // alone when only that is permitted); otherwise the file becomes ours.
    const bool kept = ::fchown(fd_, old.st_uid, old.st_gid) == 0 ||
                      ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid) == 0;
    static_cast<void>(kept);
    // After fchown, which clears set-user-ID and set-group-ID bits.
    if (::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
  } else if (::fchmod(fd_, 0666 & ~CurrentUmask()) != 0) {
    Fail(errno);
  }
}

AtomicFile::~AtomicFile() { Discard(); }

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

void AtomicFile::Commit() {
  if (::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  temp_.clear();
  // Makes the rename itself durable. Some file systems cannot sync a folder
  // and say so with EINVAL; the file's own data is synced by then.
  if (::fsync(folderFd_) != 0 && errno != EINVAL && errno != EOPNOTSUPP) Fail(errno);
  ::close(folderFd_);
  folderFd_ = -1;
}

void AtomicFile::Fail(int code) { Fail(std::generic_category().message(code), code); }

void AtomicFile::Fail(const std::string& reason, int code) {
  Discard();
  throw EInOutError(name_ + ": " + reason, code);
}

void AtomicFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
}
