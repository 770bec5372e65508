// SPDX-License-Identifier: GPL-3.0-or-later
// ReadDefaultsFile on any file content: it gives the first eight lines of
// SplitDefaultsLines, or, where one of them is longer than kMaxDefaultsLine,
// refuses the file naming the first such line.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "params/defaultsfile.h"

namespace {

using Lines = std::vector<std::string>;

// Aborting the process is how a mismatch becomes a failing input for the fuzzer, so a Check inside
// the try block below cannot be swallowed by its catch.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

const std::string& TempPath() {
  const char* dir = std::getenv("TMPDIR");
  // Built once per process; the process id keeps parallel runs apart, and an unset or empty TMPDIR
  // falls back to /tmp.
  static const std::string path =
      std::string(dir && *dir ? dir : "/tmp") + "/fuzz_defaults_file." + std::to_string(::getpid());
  // Registered after path is built, so at exit the handler runs before path is destroyed.
  static const bool cleanup = std::atexit([] { ::unlink(path.c_str()); }) == 0;
  (void)cleanup;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string& path = TempPath();
  // Each input reuses the path, so without O_TRUNC a short text would keep the tail of a longer
  // earlier one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Check(fd >= 0, "cannot create the temporary file");
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close comes first in the condition, so the descriptor is released even after a short write.
  Check(::close(fd) == 0 && written, "cannot write the temporary file");

  Lines lines = SplitDefaultsLines(text);
  // Cut before the search: an overlong ninth line must not count as a reason for refusal.
  if (lines.size() > 8) lines.resize(8);
  const auto tooLong =
      std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.size() > kMaxDefaultsLine; });
  try {
    const Lines read = ReadDefaultsFile(path);
    Check(tooLong == lines.end(), "a line longer than the bound was read");
    Check(read == lines, "ReadDefaultsFile disagrees with SplitDefaultsLines");
  } catch (const EFOpenError& e) {
    Check(tooLong != lines.end(), "refused a file without a long line");
    const std::string expected = "Line " + std::to_string(tooLong - lines.begin() + 1) + " is longer than " +
                                 std::to_string(kMaxDefaultsLine) + " characters";
    Check(e.Reason() == expected, "the refusal names another line");
  }
  return 0;
}
