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

#include "hexfile/atomicfile.h"
#include "hexfile/quotedtext.h"
#include "params/conversions.h"
#include "params/defaultslocation.h"
#include "params/settingcoding.h"
#include "platform/fspath.h"
#include "platform/openfile.h"
#include "platform/systemerror.h"

namespace {

constexpr std::size_t kLineCount = kSettingCount;
// A line that does not convert is quoted whole in its error.
static_assert(kMaxDefaultsLine <= kQuotedTextMax);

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

 private:
  int fd_;
};

// Counts line ends (CR, LF or CR LF as one) across chunk boundaries, and
// the length of the line under way.
class LineEndCounter {
 public:
  // Returns how many bytes of the chunk are needed to reach `wanted` line
  // ends, or to make the line under way longer than kMaxDefaultsLine, or
  // the chunk's size when neither is reached.
  std::size_t Feed(const char* chunk, std::size_t size, std::size_t wanted) {
    for (std::size_t i = 0; i < size; ++i) {
      const char c = chunk[i];
      if (c == '\n' && afterCR_) {
        afterCR_ = false;
        continue;
      }
      afterCR_ = c == '\r';
      if (c == '\r' || c == '\n') {
        length_ = 0;
        if (++ends_ == wanted) return i + 1;
      } else if (++length_ > kMaxDefaultsLine) {
        return i + 1;
      }
    }
    return size;
  }
  std::size_t Ends() const { return ends_; }
  bool TooLong() const { return length_ > kMaxDefaultsLine; }

 private:
  std::size_t ends_ = 0;
  std::size_t length_ = 0;
  bool afterCR_ = false;
};

// Writes the built-in file as a save is written (hexfile/atomicfile.h): no
// half-written defaults.txt is ever seen, and no temporary file is left,
// also when a signal ends the program meanwhile.
void CreateBuiltInFile(const std::string& path, char separator) {
  const std::filesystem::path dir = FsPath(path).parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) ThrowCreate(path, ec.message());
  }
  try {
    AtomicFile file(path);
    const std::string text = BuiltInDefaultsText(separator);
    file.Write(text.data(), text.size());
    file.Commit();
  } catch (const EInOutError& e) {
    ThrowCreate(path, SystemErrorText(e.Code));
  }
}

}  // namespace

std::vector<std::string> BuiltInDefaultLines(char separator) {
  std::vector<std::string> lines;
  for (const SettingRow& row : kSettings) {
    lines.push_back(DefaultText(row, separator));
  }
  return lines;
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
  FileHandle file(OpenForReading(path));
  if (file.get() < 0) ThrowOpen(path, SystemErrorText(errno));
  struct stat st;
  if (::fstat(file.get(), &st) != 0) ThrowOpen(path, SystemErrorText(errno));
  if (S_ISDIR(st.st_mode)) ThrowOpen(path, SystemErrorText(EISDIR));
  if (!S_ISREG(st.st_mode)) ThrowOpen(path, "Not a regular file");

  // Read only up to the end of the eighth line; the rest is never used.
  // A line too long for any setting ends the read: no more of it is taken
  // in, and the message names it without quoting it.
  std::string text;
  LineEndCounter counter;
  char chunk[16384];
  while (counter.Ends() < kLineCount) {
    const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowOpen(path, SystemErrorText(errno));
    }
    if (n == 0) break;
    text.append(chunk, counter.Feed(chunk, static_cast<std::size_t>(n), kLineCount));
    if (counter.TooLong()) {
      ThrowOpen(path, "Line " + std::to_string(counter.Ends() + 1) + " is longer than " +
                          std::to_string(kMaxDefaultsLine) + " characters");
    }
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
  // Into a copy, so that a line that fails leaves the controls as they were.
  ParamControls applied = controls;
  auto line = [&](std::size_t index) -> const std::string& {
    if (index >= lines.size()) throw EListError("List index out of bounds (" + std::to_string(lines.size()) + ")");
    return lines[index];
  };
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    ApplyDefaultLine(kSettings[k], line(k), separator, applied);
  }
  controls = applied;
}
