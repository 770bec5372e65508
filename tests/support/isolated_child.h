// SPDX-License-Identifier: GPL-3.0-or-later
// Fault cases that need a process of their own: a full disk (a small tmpfs
// in a private mount namespace) or a process without the privileges that
// ignore permission bits. The test forks; the child sets up the fault, runs
// the body on its copy of everything and reports back as text.
//
//   SkipOrExpectNone(InChild([&]() -> std::string {
//     if (auto why = PrivateMounts(); !why.empty()) return "skip: " + why;
//     ...
//     return Expect(ok, "what went wrong");
//   }));
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

// "" when ok, otherwise what failed, ready to be joined with others.
inline std::string Expect(bool ok, const std::string& what) { return ok ? "" : what + "; "; }

// Runs body in a forked child. body returns "" when all is well, "skip: why"
// when the machine does not allow the setup, or what failed. The child ends
// with _exit, so nothing of the parent's is torn down twice.
inline std::string InChild(const std::function<std::string()>& body) {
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

inline void SkipOrExpectNone(const std::string& result) {
  if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result, "");
}

namespace isolated_child_detail {
inline bool WriteProcFile(const char* name, const std::string& text) {
  std::ofstream out(name);
  out << text;
  return static_cast<bool>(out.flush());
}
}  // namespace isolated_child_detail

// Mounts of the calling (single-threaded, forked) process's own, as root or,
// where the kernel allows it, in a user namespace. Returns "" or why not.
inline std::string PrivateMounts() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWNS) != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
    using isolated_child_detail::WriteProcFile;
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "cannot map the user namespace";
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("cannot make mounts private: ") + std::strerror(errno);
  return "";
}

inline std::string MountTmpfs(const std::string& at, const char* options) {
  if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0)
    return std::string("cannot mount tmpfs: ") + std::strerror(errno);
  return "";
}

// As root, becomes nobody (65534), for whom permission bits count. Returns ""
// or why not.
inline std::string DropRoot() {
  if (::geteuid() != 0) return "";
  const gid_t nogroup = 65534;
  if (::setgroups(0, nullptr) != 0 || ::setresgid(nogroup, nogroup, nogroup) != 0 ||
      ::setresuid(65534, 65534, 65534) != 0)
    return std::string("cannot drop root: ") + std::strerror(errno);
  return "";
}
