// SPDX-License-Identifier: GPL-3.0-or-later
// Every usage block at the top of a header under src/ stands verbatim, at
// any one indentation, in tests/usage/<header>_usage.cpp, which compiles it.
// A block is a run of lines indented "//   " that follows a "//" line in the
// header's opening comment.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Binary mode keeps any carriage return in the line, since getline takes off only the line feed. A
// last line without a line feed is still returned.
Lines ReadLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<Lines> UsageBlocks(const Lines& header) {
  constexpr std::string_view kIndent = "//   ";
  std::vector<Lines> blocks;
  // Starts at 1 because each step looks at the line before it. The first line that is not a
  // comment ends the search, so later comments in the header are not considered.
  for (std::size_t i = 1; i < header.size() && header[i].starts_with("//"); ++i) {
    if (header[i - 1] != "//" || !header[i].starts_with(kIndent)) continue;
    Lines& block = blocks.emplace_back();
    // Moves the outer index to the first line after the block. The outer loop then steps past that
    // line, but still sees it as the previous one, so a lone "//" between two indented runs ends
    // one block and opens the next. Deeper indentation stays in the stored text.
    for (; i < header.size() && header[i].starts_with(kIndent); ++i) block.push_back(header[i].substr(kIndent.size()));
  }
  return blocks;
}

// The block must not be empty, as its first line is read unchecked; UsageBlocks stores at least
// one line in each.
bool Contains(const Lines& file, const Lines& block) {
  // Adding on the left, not subtracting on the right, keeps the unsigned sum from wrapping when
  // the block is longer than the file.
  for (std::size_t at = 0; at + block.size() <= file.size(); ++at) {
    const std::string& first = file[at];
    if (!first.ends_with(block[0])) continue;
    const std::string indent = first.substr(0, first.size() - block[0].size());
    // What stands before the block's first line must be spaces or nothing. For the block line
    // "f();" a file line "x = f();" also ends the same way, but is turned down here.
    if (indent.find_first_not_of(' ') != std::string::npos) continue;
    bool same = true;
    for (std::size_t k = 1; k < block.size() && same; ++k) same = file[at + k] == indent + block[k];
    if (same) return true;
  }
  return false;
}

TEST(Usage, EveryHeaderBlockIsCompiled) {
#if defined(_WIN32)
  GTEST_SKIP() << "the blocks are checked on the build's own system";
#endif
  const fs::path source = CRUISE_SOURCE_DIR;
  std::vector<fs::path> headers;
  for (const auto& entry : fs::recursive_directory_iterator(source / "src")) {
    if (entry.path().extension() == ".h") headers.push_back(entry.path());
  }
  // Directory iteration has no set order; sorting makes failures come out in the same order on
  // each run.
  std::sort(headers.begin(), headers.end());
  ASSERT_FALSE(headers.empty());
  int checked = 0;
  for (const fs::path& header : headers) {
    const std::vector<Lines> blocks = UsageBlocks(ReadLines(header));
    if (blocks.empty()) continue;
    // Only the stem counts, so src/hexfile/ihexscan.h maps to tests/usage/ihexscan_usage.cpp. Two
    // headers with one stem in different directories would share a usage file.
    const fs::path usage = source / "tests" / "usage" / (header.stem().string() + "_usage.cpp");
    const std::string name = fs::relative(header, source).generic_string();
    if (!fs::exists(usage)) {
      ADD_FAILURE() << name << ": its usage block has no " << fs::relative(usage, source).generic_string();
      continue;
    }
    const Lines file = ReadLines(usage);
    for (const Lines& block : blocks) {
      EXPECT_TRUE(Contains(file, block)) << name << ": the block starting \"" << block[0] << "\" is not in "
                                         << fs::relative(usage, source).generic_string() << " as it stands";
      ++checked;
    }
  }
  // Without this the test would pass when no header yields a block, for example after a change in
  // how the blocks are indented.
  EXPECT_GT(checked, 0);
}

}  // namespace
