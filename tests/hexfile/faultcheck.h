// SPDX-License-Identifier: GPL-3.0-or-later
// What the fault tests compare: images made for them, a folder tree's
// contents before and after a fault, and the outcome of a read in one line
// (which the probe program prints, so that a read in another process can be
// compared with one made here).
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "hexfile/bufferexchange.h"
#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"
#include "params/paramblock.h"
#include "support/goldens.h"

// MinAddr..MaxAddr filled with bytes that differ from seed to seed.
inline std::unique_ptr<Tihr> FaultImage(std::uint32_t min, std::uint32_t max, unsigned seed) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->MinAddr = min;
  img->MaxAddr = max;
  for (std::uint32_t i = min; i <= max; ++i) img->Data[i] = static_cast<std::uint8_t>(i * 131 + seed * 17 + (i >> 8));
  return img;
}

inline std::string FaultText(std::uint32_t min, std::uint32_t max, unsigned seed) {
  return IhexText(*FaultImage(min, max, seed));
}

// FaultText from 0 to last with the default parameter block, which the CLI's
// set and defaults read before they write.
inline std::string UnitText(std::uint32_t last, unsigned seed) {
  auto img = FaultImage(0, last, seed);
  std::copy(kDefaultBlockBytes.begin(), kDefaultBlockBytes.end(), img->Data.data() + kBlockFirst);
  return IhexText(*img);
}

// text with every "{dir}" replaced by dir.
inline std::string Fill(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

inline std::uint64_t Digest(const void* data, std::size_t size) {
  std::uint64_t h = 14695981039346656037ull;
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The EInOutError that saving img to name raises; Code -1 when none.
inline EInOutError SaveError(const Tihr& img, const std::string& name) {
  try {
    img.SaveToFile(name);
  } catch (const EInOutError& e) {
    return e;
  }
  return EInOutError("", "no error", -1);
}

// Reads name the way the window does (hexfile/bufferexchange.h), into an
// edit buffer that held other bytes, and tells in one line the record's
// Status, OpenError, range and a digest of its Data, and what became of the
// buffer: "kept" (a failed read), "replaced" (a good one: Data as far as
// TakenBytes and Total copied) or "damaged".
inline std::string LoadAndDescribe(const std::string& name) {
  constexpr std::uint8_t kOther = 0x5A;
  constexpr std::int32_t kOtherTotal = 77;
  const auto buffer = std::make_unique<std::uint8_t[]>(kImageSize);
  std::memset(buffer.get(), kOther, kImageSize);
  std::int32_t total = kOtherTotal;
  const std::unique_ptr<Tihr> img = LoadIntoBuffer(name, buffer.get(), total);
  const char* outcome = "damaged";
  if (img->Status != 0) {
    bool kept = total == kOtherTotal;
    for (std::size_t i = 0; kept && i < kImageSize; ++i) kept = buffer[i] == kOther;
    if (kept) outcome = "kept";
  } else if (std::memcmp(buffer.get(), img->Data.data(), TakenBytes(total)) == 0 &&
             total == static_cast<std::int32_t>(img->MaxAddr) + 1) {
    outcome = "replaced";
  }
  char line[160];
  std::snprintf(line, sizeof line, "status %u error %d min %X max %X digest %016llX buffer %s", unsigned{img->Status},
                img->Status == 1 ? img->OpenError : 0, img->MinAddr, img->MaxAddr,
                static_cast<unsigned long long>(Digest(img->Data.data(), kImageSize)), outcome);
  return line;
}

// What LoadAndDescribe tells of a file that could not be opened or read:
// Status 1, the errno, nothing applied, the buffer kept.
inline std::string RefusedRead(int error) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  char line[160];
  std::snprintf(line, sizeof line, "status 1 error %d min FFFFFFFF max 0 digest %016llX buffer kept", error,
                static_cast<unsigned long long>(Digest(img->Data.data(), kImageSize)));
  return line;
}

// Every entry under a folder, by relative path: its kind, permission bits,
// and a regular file's size and digest or a link's text.
using Tree = std::map<std::string, std::string>;

inline Tree TreeOf(const std::filesystem::path& root) {
  Tree tree;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = it->path().string();
    struct stat st;
    std::string what = "unreadable";
    if (::lstat(path.c_str(), &st) == 0) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
      if (S_ISLNK(st.st_mode)) {
        what = "link -> " + std::filesystem::read_symlink(path, error).string();
      } else if (S_ISDIR(st.st_mode)) {
        what = std::string("folder ") + mode;
      } else if (S_ISREG(st.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        what = std::string("file ") + mode + " " + std::to_string(st.st_size) + " bytes, digest " +
               std::to_string(Digest(text.data(), text.size())) + (in ? "" : " (not readable)");
      } else {
        what = std::string("other ") + mode;
      }
    }
    tree[it->path().lexically_relative(root).string()] = what;
  }
  return tree;
}

// "" when the trees are equal, else every entry that changed, went or came.
inline std::string TreeDiff(const Tree& before, const Tree& after) {
  std::string diff;
  for (const auto& [path, what] : before) {
    const auto now = after.find(path);
    if (now == after.end())
      diff += "gone: " + path + "; ";
    else if (now->second != what)
      diff += "changed: " + path + " (" + what + " -> " + now->second + "); ";
  }
  for (const auto& [path, what] : after)
    if (before.count(path) == 0) diff += "new: " + path + " (" + what + "); ";
  return diff;
}
