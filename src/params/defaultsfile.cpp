// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/defaultsfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "params/conversions.h"

namespace {

constexpr std::size_t kLineCount = 8;

[[noreturn]] void ThrowCreate(const std::string& path, const std::string& reason) {
  throw EFCreateError("Cannot create file \"" + path + "\". " + reason, path, reason);
}
[[noreturn]] void ThrowOpen(const std::string& path, const std::string& reason) {
  throw EFOpenError("Cannot open file \"" + path + "\". " + reason, path, reason);
}

class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports close's own failure (a delayed write error).
  int Close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

// Anything at the name counts, a directory or a dangling link included, so
// that it is reported rather than replaced.
bool AnythingAt(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Counts line ends (CR, LF or CR LF as one) across chunk boundaries.
class LineEndCounter {
 public:
  // Returns how many bytes of the chunk are needed to reach `wanted` line
  // ends, or the chunk's size when they are not reached.
  std::size_t Feed(const char* chunk, std::size_t size, std::size_t wanted) {
    for (std::size_t i = 0; i < size; ++i) {
      const char c = chunk[i];
      if (c == '\n' && afterCR_) {
        afterCR_ = false;
        continue;
      }
      afterCR_ = c == '\r';
      if ((c == '\r' || c == '\n') && ++ends_ == wanted) return i + 1;
    }
    return size;
  }
  std::size_t Ends() const { return ends_; }

 private:
  std::size_t ends_ = 0;
  bool afterCR_ = false;
};

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    done += static_cast<std::size_t>(n);
  }
}

// Writes the built-in file to a temporary file beside `path` and renames it
// into place once complete, so no half-written defaults.txt is ever seen.
void CreateBuiltInFile(const std::string& path, char separator) {
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) ThrowCreate(path, ec.message());
  }

  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = path + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 99)) ThrowCreate(path, std::strerror(errno));
  }
  FileHandle file(fd);
  try {
    WriteAll(file.get(), BuiltInDefaultsText(separator));
    if (::fsync(file.get()) != 0 || file.Close() != 0 || ::rename(temp.c_str(), path.c_str()) != 0)
      throw std::system_error(errno, std::generic_category());
  } catch (const std::system_error& e) {
    ::unlink(temp.c_str());
    ThrowCreate(path, std::strerror(e.code().value()));
  }
}

}  // namespace

std::vector<std::string> BuiltInDefaultLines(char separator) {
  return {"1", "50", "75", "60", "0", "1", "10", std::string("6") + separator + "00"};
}

std::string BuiltInDefaultsText(char separator) {
  std::string text;
  for (const auto& line : BuiltInDefaultLines(separator)) text += line + "\r\n";
  return text;
}

std::vector<std::string> SplitDefaultsLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string> ReadDefaultsFile(const std::string& path) {
  // O_NONBLOCK keeps a FIFO at the name from blocking the open; only a
  // regular file is read, so a device cannot feed an endless line.
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) ThrowOpen(path, std::strerror(errno));
  struct stat st;
  if (::fstat(file.get(), &st) != 0) ThrowOpen(path, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) ThrowOpen(path, std::strerror(EISDIR));
  if (!S_ISREG(st.st_mode)) ThrowOpen(path, "Not a regular file");

  // Read only up to the end of the eighth line; the rest is never used.
  std::string text;
  LineEndCounter counter;
  char chunk[16384];
  while (counter.Ends() < kLineCount) {
    const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowOpen(path, std::strerror(errno));
    }
    if (n == 0) break;
    text.append(chunk, counter.Feed(chunk, static_cast<std::size_t>(n), kLineCount));
  }
  auto lines = SplitDefaultsLines(text);
  if (lines.size() > kLineCount) lines.resize(kLineCount);
  return lines;
}

std::vector<std::string> LoadOrCreateDefaults(const std::string& path, char separator) {
  if (AnythingAt(path)) return ReadDefaultsFile(path);
  CreateBuiltInFile(path, separator);
  return BuiltInDefaultLines(separator);
}

void ApplyDefaultLines(const std::vector<std::string>& lines, ParamControls& controls, char separator) {
  auto line = [&](std::size_t index) -> const std::string& {
    if (index >= lines.size())
      throw EListError("List index out of bounds (" + std::to_string(lines.size()) + ")");
    return lines[index];
  };
  const std::int32_t table = StrToInt(line(0));
  controls.TableIndex = table >= 0 && table <= 2 ? table : -1;
  controls.SubThrottleDiap = line(1);
  controls.AddThrottleDiap = line(2);
  controls.SpeedUserDefined = line(3);
  controls.ThrottleShftCorr = line(4);
  controls.AproxOnOff = line(5) == "1";
  controls.ICPBaseSet =
      std::to_string(std::clamp<std::int32_t>(StrToInt(line(6)), kICPBaseRange.Min, kICPBaseRange.Max));
  std::string pulses = line(7);
  std::replace_if(pulses.begin(), pulses.end(), [](char c) { return c == '.' || c == ','; }, separator);
  controls.SS = pulses;
}
