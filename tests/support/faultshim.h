// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program with the fault library (support/faultshim.cpp) preloaded,
// which makes a chosen call of the C library fail, or deliver less, on a
// chosen path:
//
//   Fault fault;
//   fault.Call = "fsync";
//   fault.Path = "*/.image.hex.*";   // the temporary file of a save
//   const FaultRun run = RunWithFault(CRUISE_FAULTSHIM, {program, "save", ...}, fault);
//   EXPECT_EQ(run.Fired.size(), 1u);  // the fault was injected, once
//
// The library reads these variables, and nothing else does:
//   CRUISE_FAULT_CALL   open (also openat, mkostemp), read, write, fsync (also
//                       fdatasync), close, rename (also renameat), fchmod,
//                       fchown or fsetxattr; unset, the library does nothing
//   CRUISE_FAULT_PATH   glob (fnmatch, "*" spans "/") of the paths whose calls
//                       count; default "*"
//   CRUISE_FAULT_NTH    the first matching call that is faulted, from 1; default 1
//   CRUISE_FAULT_TIMES  how many matching calls from there; 0 all; default 1
//   CRUISE_FAULT_ERRNO  the error, by name (EIO, ENOSPC, EINTR, ...) or number
//   CRUISE_FAULT_MODE   fail (default): the call fails with the error, doing
//                       nothing (close still releases the descriptor);
//                       short: a read or write is asked for half the bytes;
//                       truncate: the file is cut to CRUISE_FAULT_SIZE bytes
//                       just before the read; delay: an fsync waits
//                       CRUISE_FAULT_SIZE milliseconds, then goes on
//   CRUISE_FAULT_LOG    file to which each faulted call appends "call n path"
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace faultshim {
inline constexpr const char* kCall = "CRUISE_FAULT_CALL";
inline constexpr const char* kPath = "CRUISE_FAULT_PATH";
inline constexpr const char* kNth = "CRUISE_FAULT_NTH";
inline constexpr const char* kTimes = "CRUISE_FAULT_TIMES";
inline constexpr const char* kErrno = "CRUISE_FAULT_ERRNO";
inline constexpr const char* kMode = "CRUISE_FAULT_MODE";
inline constexpr const char* kSize = "CRUISE_FAULT_SIZE";
inline constexpr const char* kLog = "CRUISE_FAULT_LOG";
}  // namespace faultshim

struct Fault {
  std::string Call;        // open, read, write, fsync, close, rename, fchmod, fchown, fsetxattr
  std::string Path = "*";  // glob of the paths whose calls count
  int Nth = 1;
  int Times = 1;
  std::string Error = "EIO";
  std::string Mode = "fail";  // fail, short, truncate or delay
  long Size = 0;              // for truncate (bytes) and delay (milliseconds)
  long FileSizeLimit = 0;     // RLIMIT_FSIZE of the program (ulimit -f), bytes; 0 none
};

struct FaultRun {
  int ExitCode = -1;  // -1 when it did not start or did not exit normally
  int Signal = 0;     // the signal that ended it, if one did
  std::string Out, Err;
  std::vector<std::string> Fired;  // one "call n path" line per faulted call
};

namespace faultshim_detail {
inline std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace faultshim_detail

extern char** environ;

// A program started under a fault and not yet waited for.
struct FaultProcess {
  pid_t Pid = -1;
  std::filesystem::path Dir;  // its stdout, stderr and the fault log

  // Whether a faulted call has been made (a delayed one is under way).
  bool Fired() const { return !faultshim_detail::ReadAll((Dir / "log").string()).empty(); }
};

// Starts argv (argv[0] a path) with the library preloaded and the fault set,
// stdin from /dev/null, SIGINT, SIGTERM and SIGHUP at their defaults.
inline FaultProcess StartWithFault(const std::string& shim, const std::vector<std::string>& argv, const Fault& fault) {
  std::string dirName = (std::filesystem::temp_directory_path() / "cruise-fault-XXXXXX").string();
  if (::mkdtemp(dirName.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::filesystem::path dir = dirName;
  const std::string outName = (dir / "stdout").string(), errName = (dir / "stderr").string();
  const std::string logName = (dir / "log").string();

  std::vector<std::string> env;
  std::string preload = shim;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string var = *e;
    if (var.rfind("CRUISE_FAULT_", 0) == 0) continue;
    if (var.rfind("LD_PRELOAD=", 0) == 0) {
      preload += ":" + var.substr(11);
      continue;
    }
    env.push_back(var);
  }
  env.push_back("LD_PRELOAD=" + preload);
  env.push_back(std::string(faultshim::kCall) + "=" + fault.Call);
  env.push_back(std::string(faultshim::kPath) + "=" + fault.Path);
  env.push_back(std::string(faultshim::kNth) + "=" + std::to_string(fault.Nth));
  env.push_back(std::string(faultshim::kTimes) + "=" + std::to_string(fault.Times));
  env.push_back(std::string(faultshim::kErrno) + "=" + fault.Error);
  env.push_back(std::string(faultshim::kMode) + "=" + fault.Mode);
  env.push_back(std::string(faultshim::kSize) + "=" + std::to_string(fault.Size));
  env.push_back(std::string(faultshim::kLog) + "=" + logName);

  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // A test run in the background may have inherited them ignored.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  struct rlimit previous;
  ::getrlimit(RLIMIT_FSIZE, &previous);
  if (fault.FileSizeLimit > 0) {
    struct rlimit limited = previous;
    limited.rlim_cur = static_cast<rlim_t>(fault.FileSizeLimit);
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  FaultProcess process;
  process.Dir = dir;
  const int spawned = ::posix_spawn(&process.Pid, args[0], &actions, &attributes, args.data(), envp.data());
  if (fault.FileSizeLimit > 0) ::setrlimit(RLIMIT_FSIZE, &previous);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) process.Pid = -1;
  return process;
}

// A fault that holds up each fsync of the files at `path` (a glob) for
// `milliseconds`, so that a test can act while a save waits in it.
inline Fault SlowFsync(const std::string& path, long milliseconds) {
  Fault slow;
  slow.Call = "fsync";
  slow.Path = path;
  slow.Mode = "delay";
  slow.Size = milliseconds;
  return slow;
}

// Waits up to 10 s for the program to make its faulted call; whether it did.
inline bool AwaitFired(const FaultProcess& process) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!process.Fired() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return process.Fired();
}

// Waits for the program and collects what it printed and what was faulted.
inline FaultRun FinishFault(FaultProcess& process) {
  using faultshim_detail::ReadAll;
  FaultRun run;
  if (process.Pid > 0) {
    int status = 0;
    while (::waitpid(process.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.Signal = WTERMSIG(status);
    process.Pid = -1;
  }
  run.Out = ReadAll((process.Dir / "stdout").string());
  run.Err = ReadAll((process.Dir / "stderr").string());
  std::istringstream log(ReadAll((process.Dir / "log").string()));
  for (std::string line; std::getline(log, line);) run.Fired.push_back(line);
  std::error_code ignored;
  std::filesystem::remove_all(process.Dir, ignored);
  return run;
}

// StartWithFault, then FinishFault.
inline FaultRun RunWithFault(const std::string& shim, const std::vector<std::string>& argv, const Fault& fault) {
  FaultProcess process = StartWithFault(shim, argv, fault);
  return FinishFault(process);
}
