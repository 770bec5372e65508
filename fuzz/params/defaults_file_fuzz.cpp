// SPDX-License-Identifier: GPL-3.0-or-later
// ReadDefaultsFile on any file content: it gives the first eight lines of
// SplitDefaultsLines, however the line ends fall across its reads.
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

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

const std::string& TempPath() {
  const char* dir = std::getenv("TMPDIR");
  static const std::string path =
      std::string(dir && *dir ? dir : "/tmp") + "/fuzz_defaults_file." + std::to_string(::getpid());
  static const bool cleanup = std::atexit([] { ::unlink(path.c_str()); }) == 0;
  (void)cleanup;
  return path;
}

}  // namespace

// The reader reads 16 KiB at a time. A run of 16376 to 16383 bytes without a
// line end ahead of the text (its length from the text's first byte) puts the
// text's first bytes across the first chunk boundary, where a CR LF may be
// split between two reads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string pad(16376 + (size ? data[0] % 8 : 0), 'p');
  const std::string content = pad + text;
  const std::string& path = TempPath();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Check(fd >= 0, "cannot create the temporary file");
  const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  Check(::close(fd) == 0 && written, "cannot write the temporary file");

  // The run holds no line end, so the lines of the whole are those of the
  // text with the run ahead of the first.
  Lines lines = SplitDefaultsLines(text);
  if (lines.size() > 8) lines.resize(8);
  if (lines.empty()) lines.emplace_back();
  lines[0].insert(0, pad);
  Check(ReadDefaultsFile(path) == lines, "ReadDefaultsFile disagrees with SplitDefaultsLines");
  return 0;
}
