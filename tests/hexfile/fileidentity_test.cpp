// SPDX-License-Identifier: GPL-3.0-or-later
// A file's identity tells a later write whether another program has touched
// the file since it was read or written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>

#include "hexfile/fileidentity.h"
#include "hexfile/testfiles.h"

namespace {

constexpr const char* kText = ":0100000041BE\r\n:00000001FF\r\n";

// What another program does to the file between the two looks.
struct ChangeCase {
  const char* Name;
  std::function<void(const std::string& path, TempDir& dir)> Act;
  FileChange Expected;
};

void SetModified(const std::string& path, long sec) {
  const timespec times[2] = {{sec, 0}, {sec, 123}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw std::runtime_error("utimensat");
}

// Rewrites the file in place (same inode), with its old modification time
// put back, so that only the contents can tell.
void RewriteInPlace(const std::string& path, const std::string& text) {
  struct stat before;
  ::stat(path.c_str(), &before);
  WriteFileText(path, text);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void RenameOver(const std::string& path, TempDir& dir, const std::string& text) {
  const std::string other = dir / "other.hex";
  WriteFileText(other, text);
  if (std::rename(other.c_str(), path.c_str()) != 0) throw std::runtime_error("rename");
}

const ChangeCase kChangeCases[] = {
    {"untouched", [](const std::string&, TempDir&) {}, FileChange::Same},
    {"touched", [](const std::string& p, TempDir&) { SetModified(p, 1'000'000); }, FileChange::Same},
    {"same bytes rewritten", [](const std::string& p, TempDir&) { RewriteInPlace(p, kText); }, FileChange::Same},
    {"one byte other, same size, same time",
     [](const std::string& p, TempDir&) {
       std::string text = kText;
       text[8] = '2';
       RewriteInPlace(p, text);
     },
     FileChange::Changed},
    {"appended", [](const std::string& p, TempDir&) { RewriteInPlace(p, std::string(kText) + "\r\n"); },
     FileChange::Changed},
    {"emptied", [](const std::string& p, TempDir&) { RewriteInPlace(p, ""); }, FileChange::Changed},
    {"replaced by other bytes", [](const std::string& p, TempDir& d) { RenameOver(p, d, "x"); }, FileChange::Replaced},
    {"replaced by the same bytes", [](const std::string& p, TempDir& d) { RenameOver(p, d, kText); },
     FileChange::Replaced},
    {"removed", [](const std::string& p, TempDir&) { std::remove(p.c_str()); }, FileChange::Removed},
    {"a folder in its place",
     [](const std::string& p, TempDir&) {
       std::remove(p.c_str());
       ::mkdir(p.c_str(), 0700);
     },
     FileChange::Removed},
    {"a FIFO in its place",
     [](const std::string& p, TempDir&) {
       std::remove(p.c_str());
       ::mkfifo(p.c_str(), 0600);
     },
     FileChange::Removed},
};

class FileIdentityChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FileIdentityChange, IsTold) {
  TempDir dir;
  const std::string path = dir / "unit.hex";
  WriteFileText(path, kText);
  const FileIdentity then = IdentifyFile(path);
  ASSERT_TRUE(then.Exists);
  GetParam().Act(path, dir);
  EXPECT_EQ(FileChangeText(CompareIdentity(then, IdentifyFile(path))),
            std::string(FileChangeText(GetParam().Expected)));
}

// The same change made while the file is read: the identity kept for the
// read tells it at the next look, as if it had come after the read.
TEST_P(FileIdentityChange, DuringAReadIsToldAfterIt) {
  TempDir dir;
  const std::string path = dir / "unit.hex";
  WriteFileText(path, kText);
  const FileIdentity before = IdentifyFile(path);
  GetParam().Act(path, dir);
  const FileIdentity kept = IdentityOfRead(before, IdentifyFile(path));
  EXPECT_EQ(CompareIdentity(kept, IdentifyFile(path)) == FileChange::Same, GetParam().Expected == FileChange::Same);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileIdentityChange, ::testing::ValuesIn(kChangeCases), [](const auto& info) {
  std::string name = info.param.Name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// Another program's write right after ours is told at the next look; a
// file that still holds what we wrote is the same.
TEST(FileIdentity, AfterAWriteHoldsWhatWasWritten) {
  TempDir dir;
  const std::string path = dir / "unit.hex";
  const std::string other = std::string(kText).replace(8, 1, "2");
  const struct {
    const char* name;
    std::function<void()> act;
    bool same;
  } cases[] = {
      {"untouched", [] {}, true},
      {"touched", [&] { SetModified(path, 1'000'000); }, true},
      {"other bytes in place", [&] { RewriteInPlace(path, other); }, false},
      {"replaced by other bytes", [&] { RenameOver(path, dir, other); }, false},
  };
  for (const auto& c : cases) {
    WriteFileText(path, kText);
    c.act();
    const FileIdentity kept = IdentityOfWrite(path, kText);
    EXPECT_EQ(CompareIdentity(kept, IdentifyFile(path)) == FileChange::Same, c.same) << c.name;
  }
}

TEST(FileIdentity, HoldsWhatStatAndTheContentsSay) {
  TempDir dir;
  const std::string path = dir / "unit.hex";
  WriteFileText(path, kText);
  SetModified(path, 1'700'000'000);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  const FileIdentity id = IdentifyFile(path);
  EXPECT_EQ(id.Device, static_cast<std::uint64_t>(st.st_dev));
  EXPECT_EQ(id.Inode, static_cast<std::uint64_t>(st.st_ino));
  EXPECT_EQ(id.Size, std::string(kText).size());
  EXPECT_EQ(id.ModifiedNs, 1'700'000'000'000'000'123LL);
  EXPECT_EQ(id.Extent, id.Size);
  // XXH3's 64-bit hash of no bytes and of "a" are its published check values.
  WriteFileText(path, "");
  EXPECT_EQ(IdentifyFile(path).Digest, 0x2D06800538D394C2ull);
  WriteFileText(path, "a");
  EXPECT_EQ(IdentifyFile(path).Digest, 0xE6C632B61E964E1Full);
}

// The contents are read as the reader reads them, up to the size fstat
// gives: files of /proc give size 0 and deliver more, /proc/self/pagemap
// gigabytes.
TEST(FileIdentity, ReadsNoFurtherThanTheFileSize) {
  for (const char* path : {"/proc/self/status", "/proc/self/maps", "/proc/self/pagemap"}) {
    SCOPED_TRACE(path);
    struct stat st;
    if (::stat(path, &st) != 0 || st.st_size != 0) GTEST_SKIP() << path << " is not an empty-sized file here";
    const FileIdentity id = IdentifyFile(path);
    EXPECT_TRUE(id.Exists);
    ASSERT_EQ(id.Size, 0u);
    EXPECT_EQ(id.Digest, IdentifyFile(path).Digest);
  }
}

TEST(FileIdentity, MissingNamesAreTheSameNothing) {
  TempDir dir;
  const FileIdentity none = IdentifyFile(dir / "missing.hex");
  EXPECT_FALSE(none.Exists);
  EXPECT_EQ(CompareIdentity(none, IdentifyFile(dir / "missing.hex")), FileChange::Same);
  WriteFileText(dir / "missing.hex", kText);
  EXPECT_EQ(CompareIdentity(none, IdentifyFile(dir / "missing.hex")), FileChange::Replaced);
}

TEST(FileIdentity, AnOpenFileKeepsItsOffset) {
  TempDir dir;
  const std::string path = dir / "unit.hex";
  WriteFileText(path, kText);
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 5, SEEK_SET), 5);
  const FileIdentity id = IdentifyOpenFile(fd);
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 5);
  ::close(fd);
  EXPECT_EQ(id.Digest, IdentifyFile(path).Digest);
  EXPECT_FALSE(IdentifyOpenFile(-1).Exists);
}

}  // namespace
