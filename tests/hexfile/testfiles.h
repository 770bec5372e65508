// SPDX-License-Identifier: GPL-3.0-or-later
// Files and processes for the tests of the image record and the CLI.
#pragma once

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fspath.h"

#if defined(_WIN32)
#include "platform/widepath.h"
#else
extern char** environ;
#endif

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
#if defined(_WIN32)
    for (unsigned attempt = 0;; ++attempt) {
      const auto path =
          std::filesystem::temp_directory_path() / ("cruise-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                                    std::to_string(::GetTickCount64()) + "-" + std::to_string(attempt));
      if (::CreateDirectoryW(path.c_str(), nullptr)) {
        path_ = path;
        return;
      }
      if (::GetLastError() != ERROR_ALREADY_EXISTS || attempt == 1000) throw std::runtime_error("no temporary folder");
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "cruise-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
#endif
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return PathText(path_ / FsPath(name)); }

  // Names in the folder, for spotting a temporary file left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(PathText(e.path().filename()));
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFileText(const std::string& name) {
  std::ifstream in(FsPath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileText(const std::string& name, const std::string& text) {
  std::ofstream out(FsPath(name), std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + name);
}

// A path as a JSON string's contents: Windows paths hold backslashes.
inline std::string JsonEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Why a folder given as an image cannot be read: on Windows the C runtime's
// fstat calls a folder a regular file, so the open refuses it itself.
#if defined(_WIN32)
inline constexpr const char* kFolderReadReason = "Is a directory";
#else
inline constexpr const char* kFolderReadReason = "not a regular file";
#endif

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not start or did not exit normally
  std::string out;
  std::string err;
};

#if defined(_WIN32)
// One argument of a Windows command line, quoted as CommandLineToArgvW and
// the C runtime split it again.
inline std::wstring QuotedArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// Runs argv[0] (a path, or a program on PATH) with stdout and stderr caught
// in files and standard input on NUL, or on the file `input`.
inline ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {}) {
  TempDir dir;
  const std::string outName = dir / "stdout";
  const std::string errName = dir / "stderr";
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  auto open = [&](const std::string& name, DWORD access, DWORD disposition) {
    return ::CreateFileW(Widen(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = open(input.empty() ? "NUL" : input, GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = open(outName, GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = open(errName, GENERIC_WRITE, CREATE_ALWAYS);
  std::wstring line;
  for (const auto& a : argv) line += (line.empty() ? L"" : L" ") + QuotedArgument(Widen(a));
  PROCESS_INFORMATION process{};
  const bool started =
      ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  const DWORD error = started ? 0 : ::GetLastError();
  for (const HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) ::CloseHandle(h);
  ProcessResult result;
  if (!started) {
    // A failing test then says why the program did not start, with what the
    // system wrote to its standard error before giving up on it.
    result.err = "CreateProcessW failed: Windows error " + std::to_string(error) + "\n" + ReadFileText(errName);
    return result;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  if (::GetExitCodeProcess(process.hProcess, &code)) result.exitCode = static_cast<int>(code);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  result.out = ReadFileText(outName);
  result.err = ReadFileText(errName);
  return result;
}

// Linux's peer tools (objcopy, srec_cat) are not at hand under Windows.
inline bool OnPath(const std::string&) { return false; }
#else
// Runs argv[0] (searched on PATH) with stdout and stderr caught in files,
// standard input on /dev/null or on the file `input`.
inline ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {}) {
  TempDir dir;
  const std::string outName = dir / "stdout";
  const std::string errName = dir / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ProcessResult result;
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = ReadFileText(outName);
  result.err = ReadFileText(errName);
  return result;
}

// Whether a program of that name is on PATH.
inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The bytes this process has read so far, from the page cache or a device
// alike (rchar of /proc/self/io); -1 where the kernel does not tell.
inline long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  for (std::string key; io >> key;) {
    long long value = -1;
    io >> value;
    if (key == "rchar:") return value;
  }
  return -1;
}
#endif
