// SPDX-License-Identifier: GPL-3.0-or-later
// An LD_PRELOAD library that makes chosen calls of the C library fail, for
// the fault tests. It does nothing unless CRUISE_FAULT_CALL is set; the
// variables (read here only) are described in support/faultshim.h.
//
// Only calls on a matching path are counted: for calls on a descriptor, the
// path the descriptor is open on (from /proc/self/fd); for rename, either
// name; for an open, the name opened (for mkostemp, its template). A name
// relative to a folder's descriptor (openat, renameat) counts as the
// folder's path, "/", and the name.
#undef _FORTIFY_SOURCE

#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "support/faultshim.h"

namespace {

// Short and Truncate act on reads, Short also on writes, and Delay on fsync and fdatasync. The
// other wrappers refuse a hit without looking at the mode.
enum class Mode { Fail, Short, Truncate, Delay };

// Filled once by Load and only read afterwards, so the wrappers use it without a lock. The path is
// an fnmatch pattern, and size depends on the mode: a file length in bytes for Truncate,
// milliseconds for Delay.
struct Config {
  bool active = false;
  char call[16] = {};
  char path[PATH_MAX] = "*";
  long nth = 1;
  long times = 1;  // 0: every call from the nth on
  int error = EIO;
  Mode mode = Mode::Fail;
  long size = 0;
  char log[PATH_MAX] = {};
};

Config config;
std::once_flag configOnce;
// One counter is enough because only one call name is configured; it is atomic because threads may
// make that call at the same time.
std::atomic<long> matched{0};

// Names are compared first; other text is read as a decimal number, so "5" gives 5.
int ErrnoOf(const char* text) {
  static const struct {
    const char* name;
    int value;
  } kNames[] = {{"EIO", EIO},       {"ENOSPC", ENOSPC},   {"EINTR", EINTR},    {"EINVAL", EINVAL},
                {"EXDEV", EXDEV},   {"EBUSY", EBUSY},     {"EPERM", EPERM},    {"EACCES", EACCES},
                {"EMFILE", EMFILE}, {"EDQUOT", EDQUOT},   {"EROFS", EROFS},    {"ENOENT", ENOENT},
                {"EAGAIN", EAGAIN}, {"EFBIG", EFBIG},     {"ENOMEM", ENOMEM},  {"EOPNOTSUPP", EOPNOTSUPP},
                {"ENOSYS", ENOSYS}, {"ENOTSUP", ENOTSUP}, {"ENODATA", ENODATA}};
  for (const auto& n : kNames)
    if (std::strcmp(n.name, text) == 0) return n.value;
  return std::atoi(text);
}

// The size includes the terminator; a longer text is cut and still ends in a null character.
void Copy(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

void Load() {
  const char* call = std::getenv(faultshim::kCall);
  // With no call chosen, active stays false and the wrappers pass straight through to the C
  // library.
  if (call == nullptr || *call == '\0') return;
  Copy(config.call, sizeof config.call, call);
  if (const char* v = std::getenv(faultshim::kPath)) Copy(config.path, sizeof config.path, v);
  if (const char* v = std::getenv(faultshim::kNth)) config.nth = std::atol(v);
  if (const char* v = std::getenv(faultshim::kTimes)) config.times = std::atol(v);
  if (const char* v = std::getenv(faultshim::kErrno)) config.error = ErrnoOf(v);
  // Text other than these three leaves the mode at Fail.
  if (const char* v = std::getenv(faultshim::kMode)) {
    if (std::strcmp(v, "short") == 0) config.mode = Mode::Short;
    if (std::strcmp(v, "truncate") == 0) config.mode = Mode::Truncate;
    if (std::strcmp(v, "delay") == 0) config.mode = Mode::Delay;
  }
  if (const char* v = std::getenv(faultshim::kSize)) config.size = std::atol(v);
  if (const char* v = std::getenv(faultshim::kLog)) Copy(config.log, sizeof config.log, v);
  config.active = true;
}

template <class F>
F Next(const char* name) {
  // RTLD_NEXT searches the libraries after this one, so a wrapper finds the C library's function
  // and not itself.
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool PathOfFd(int fd, char* path, std::size_t size) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  // readlink adds no terminator, so one byte is kept back for it.
  const ssize_t n = ::readlink(link, path, size - 1);
  if (n < 0) return false;
  path[n] = '\0';
  return true;
}

void Note(const char* call, long nth, const char* path) {
  if (config.log[0] == '\0') return;
  using OpenFn = int (*)(const char*, int, ...);
  using WriteFn = ssize_t (*)(int, const void*, size_t);
  using CloseFn = int (*)(int);
  // The real functions are used because the wrappers would pass the log's own open, write and
  // close through Hit, counting them and perhaps faulting them.
  static const auto realOpen = Next<OpenFn>("open");
  static const auto realWrite = Next<WriteFn>("write");
  static const auto realClose = Next<CloseFn>("close");
  char line[PATH_MAX + 64];
  const int n = std::snprintf(line, sizeof line, "%s %ld %s\n", call, nth, path);
  if (n <= 0) return;
  // snprintf returns the length the whole line needed, which can exceed the buffer; the write must
  // stop at what was stored.
  const std::size_t size = static_cast<std::size_t>(n) < sizeof line ? static_cast<std::size_t>(n) : sizeof line - 1;
  // O_APPEND puts each line at the current end, so processes that share the log do not overwrite
  // one another's lines.
  const int fd = realOpen(config.log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  static_cast<void>(realWrite(fd, line, size));
  realClose(fd);
}

// A null path never matches, which lets Hit take calls that have no second path.
bool Matches(const char* path) { return path != nullptr && ::fnmatch(config.path, path, 0) == 0; }

// Whether this call, on one path or (a rename) on either of two, is one to
// be faulted; counts the calls that match.
bool Hit(const char* call, const char* path, const char* other = nullptr) {
  // Settings are read at the first intercepted call; call_once makes threads arriving together
  // wait until they are complete.
  std::call_once(configOnce, Load);
  if (!config.active || std::strcmp(config.call, call) != 0) return false;
  if (!Matches(path) && !Matches(other)) return false;
  // The log should show the name that matched; when both names of a rename match, the first is
  // kept.
  if (!Matches(path)) path = other;
  // The count starts at 1 and also grows for calls outside the window. With nth 2 and times 3,
  // calls 2, 3 and 4 are faulted; with times 0, every call from the second on.
  const long n = matched.fetch_add(1) + 1;
  if (n < config.nth || (config.times > 0 && n >= config.nth + config.times)) return false;
  Note(call, n, path);
  return true;
}

// The call name is compared before the path is looked up, sparing other calls a readlink. A
// descriptor whose path cannot be read is neither counted nor faulted.
bool HitFd(const char* call, int fd) {
  std::call_once(configOnce, Load);
  if (!config.active || std::strcmp(config.call, call) != 0) return false;
  char path[PATH_MAX];
  return PathOfFd(fd, path, sizeof path) && Hit(call, path);
}

// A faulted call fails with the error, or in delay mode waits
// CRUISE_FAULT_SIZE milliseconds (a signal ends the wait) and then goes on.
bool Delayed() {
  if (config.mode != Mode::Delay) return false;
  // 1500 ms becomes 1 s and 500000000 ns, since tv_nsec must stay below one second.
  struct timespec wait = {config.size / 1000, (config.size % 1000) * 1000000};
  ::nanosleep(&wait, nullptr);
  return true;
}

// The -1 serves the wrappers returning int and those returning ssize_t. It should be the last step
// before returning, so that no later call overwrites errno.
int Refuse() {
  errno = config.error;
  return -1;
}

// dirfd's path and "/" before a relative name, as the call would resolve it.
const char* AtPath(int dirfd, const char* path, char* full, std::size_t size) {
  // These names are matched as given, so a name relative to the working directory is compared
  // without its folder.
  if (path == nullptr || path[0] == '/' || dirfd == AT_FDCWD) return path;
  char folder[PATH_MAX];
  if (!PathOfFd(dirfd, folder, sizeof folder)) return path;
  // With the folder /tmp and the name a.hex, the pattern is tested against /tmp/a.hex.
  std::snprintf(full, size, "%s/%s", folder, path);
  return full;
}

mode_t ModeArg(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);

// Both open and open64 count as "open". The lookup is not kept in a static, which would hold
// whichever symbol came first and serve it to the other.
int OpenVia(const char* symbol, const char* path, int flags, mode_t mode) {
  if (Hit("open", path)) return Refuse();
  return Next<OpenFn>(symbol)(path, flags, mode);
}

int OpenAtVia(const char* symbol, int dirfd, const char* path, int flags, mode_t mode) {
  char full[2 * PATH_MAX];
  if (Hit("open", AtPath(dirfd, path, full, sizeof full))) return Refuse();
  // The joined path is for matching only; the real call gets the caller's own descriptor and name.
  return Next<OpenAtFn>(symbol)(dirfd, path, flags, mode);
}

ssize_t ReadVia(ssize_t (*real)(int, void*, size_t), int fd, void* buf, size_t count) {
  if (HitFd("read", fd)) {
    if (config.mode == Mode::Fail) return Refuse();
    // A request for 10 bytes becomes 5, but one for 1 stays 1, because a read of 0 would look like
    // the end of the file.
    if (config.mode == Mode::Short && count > 1) count /= 2;
    if (config.mode == Mode::Truncate) {
      char path[PATH_MAX];
      // The file is set to the configured length before the real read, which then finds the end
      // early if its position is at or beyond that length.
      if (PathOfFd(fd, path, sizeof path)) static_cast<void>(::truncate(path, config.size));
    }
  }
  return real(fd, buf, count);
}

}  // namespace

extern "C" {

// C cannot pass variable arguments on as they are, so each open wrapper extracts the mode itself
// and hands it over as an ordinary parameter.
int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArg(flags, args);
  va_end(args);
  return OpenVia("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArg(flags, args);
  va_end(args);
  return OpenVia("open64", path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArg(flags, args);
  va_end(args);
  return OpenAtVia("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArg(flags, args);
  va_end(args);
  return OpenAtVia("openat64", dirfd, path, flags, mode);
}

int mkostemp(char* templ, int flags) {
  // The pattern sees the template with its placeholder letters still in place, because the real
  // call fills in the name only afterwards.
  if (Hit("open", templ)) return Refuse();
  return Next<int (*)(char*, int)>("mkostemp")(templ, flags);
}

int mkstemp(char* templ) {
  if (Hit("open", templ)) return Refuse();
  return Next<int (*)(char*)>("mkstemp")(templ);
}

ssize_t read(int fd, void* buf, size_t count) {
  static const auto real = Next<ssize_t (*)(int, void*, size_t)>("read");
  return ReadVia(real, fd, buf, count);
}

ssize_t write(int fd, const void* buf, size_t count) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  if (HitFd("write", fd)) {
    if (config.mode == Mode::Fail) return Refuse();
    // The real write then returns the smaller count, so the caller must write the rest itself.
    if (config.mode == Mode::Short && count > 1) count /= 2;
  }
  return real(fd, buf, count);
}

int fsync(int fd) {
  // Delayed runs only on a hit. When it has waited it returns true, and the real sync follows; in
  // the other modes the call is refused without syncing.
  if (HitFd("fsync", fd) && !Delayed()) return Refuse();
  return Next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
  // Configured and counted as "fsync", so a test need not know which of the two calls the program
  // uses.
  if (HitFd("fsync", fd) && !Delayed()) return Refuse();
  return Next<int (*)(int)>("fdatasync")(fd);
}

// The descriptor is released either way, as the kernel does when close
// reports an error.
int close(int fd) {
  // Asked before closing, because the descriptor's path can no longer be looked up afterwards.
  const bool fail = HitFd("close", fd);
  const int result = Next<int (*)(int)>("close")(fd);
  // The error is set after the real close, which could otherwise change errno.
  return fail ? Refuse() : result;
}

int rename(const char* from, const char* to) {
  // A rename counts once even when both names match, and a refused one leaves both files
  // untouched.
  if (Hit("rename", from, to)) return Refuse();
  return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  char fullFrom[2 * PATH_MAX], fullTo[2 * PATH_MAX];
  // Each name is joined with its own folder, since the two descriptors may stand for different
  // ones.
  if (Hit("rename", AtPath(fromDir, from, fullFrom, sizeof fullFrom), AtPath(toDir, to, fullTo, sizeof fullTo)))
    return Refuse();
  return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  char fullFrom[2 * PATH_MAX], fullTo[2 * PATH_MAX];
  // Counted as "rename" like the other two forms, so one setting covers whichever the program
  // calls.
  if (Hit("rename", AtPath(fromDir, from, fullFrom, sizeof fullFrom), AtPath(toDir, to, fullTo, sizeof fullTo)))
    return Refuse();
  return Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to, flags);
}

// What a FAT volume or a process without privileges refuses: the mode, the
// owner, an extended attribute.
int fchmod(int fd, mode_t mode) {
  if (HitFd("fchmod", fd)) return Refuse();
  return Next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
  if (HitFd("fchown", fd)) return Refuse();
  return Next<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
  if (HitFd("fsetxattr", fd)) return Refuse();
  return Next<int (*)(int, const char*, const void*, size_t, int)>("fsetxattr")(fd, name, value, size, flags);
}

}  // extern "C"
