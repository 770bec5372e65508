// SPDX-License-Identifier: GPL-3.0-or-later
// File errors on Windows in the system's own words (FormatMessageW, in the
// user's language), not the C runtime's English: a missing file, a
// read-only one, and one another program holds open without sharing it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include <windows.h>

#include "hexfile/ihexreader.h"
#include "hexfile/ihexwriter.h"
#include "hexfile/inouterror.h"
#include "hexfile/readfailure.h"
#include "hexfile/testfiles.h"
#include "platform/folders.h"
#include "platform/systemerror.h"
#include "platform/widepath.h"

namespace {

// What the system says for `code`, as a message shows it: no line end, no
// final full stop.
std::string SystemText(DWORD code) {
  wchar_t text[512];
  // No arguments are passed, so inserts such as %1 must stay unexpanded. The result is the length
  // without the final null, or 0 on failure, which ends as an empty string. "Access is
  // denied.\r\n" loses its line end, then its full stop.
  DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, 512,
                             nullptr);
  while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ' || text[n - 1] == L'.')) --n;
  return Narrow(std::wstring(text, n));
}

// A file held open by "another program": no sharing at all.
class HeldOpen {
 public:
  // Share mode 0 binds other handles of this same process too, so no second program is needed.
  // OPEN_EXISTING needs the file to be there already, and a failed open doesn't throw: check
  // Held() before relying on the lock.
  explicit HeldOpen(const std::string& path)
      : handle_(::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr)) {}
  ~HeldOpen() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// MaxAddr is inclusive, so both bounds at 0 mean an image of one byte.
std::unique_ptr<Tihr> SmallImage() {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->Data[0] = 0x42;
  img->MinAddr = img->MaxAddr = 0;
  return img;
}

// A valid one-byte file: 01 + 11 = 12 hex, and 100 - 12 = EE is the checksum. Its data byte
// differs from SmallImage's 42, so a save that went through would show.
const std::string kOld = ":0100000011EE\r\n:00000001FF\r\n";

TEST(WindowsErrors, AreTheSystemsOwnText) {
  const struct {
    int error;
    DWORD code;
  } cases[] = {
      {ENOENT, ERROR_FILE_NOT_FOUND}, {EACCES, ERROR_ACCESS_DENIED}, {EBUSY, ERROR_SHARING_VIOLATION},
      {ENOSPC, ERROR_DISK_FULL},      {EROFS, ERROR_WRITE_PROTECT},  {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemErrorText(c.error), SystemText(c.code)) << c.error;
    // Compares the characters, not pointers, so falling back to the C runtime's wording fails
    // here.
    EXPECT_NE(SystemErrorText(c.error), std::strerror(c.error)) << c.error;
    EXPECT_EQ(ErrnoOfWin32(c.code), c.error) << c.code;
  }
  // Two system codes share EBUSY, so this one is checked only towards errno; the text for EBUSY is
  // that of the sharing violation.
  EXPECT_EQ(ErrnoOfWin32(ERROR_LOCK_VIOLATION), EBUSY);
}

TEST(WindowsErrors, AMissingFileIsReadWithTheSystemsText) {
  TempDir dir;
  Tihr img;
  img.Clear();
  img.LoadFromFile(dir / "нет.hex");
  EXPECT_EQ(img.Status, kStatusNotOpened);
  EXPECT_EQ(ReadFailureReason(img), SystemText(ERROR_FILE_NOT_FOUND));
}

TEST(WindowsErrors, AReadOnlyFileIsRefusedWithTheSystemsText) {
  TempDir dir;
  const std::string path = dir / "только чтение.hex";
  WriteFileText(path, kOld);
  ASSERT_TRUE(::SetFileAttributesW(WidePath(path).c_str(), FILE_ATTRIBUTE_READONLY));
  // SaveToFile must throw: a normal return reaches ADD_FAILURE, which records the failure and lets
  // the test go on to restore the attributes.
  try {
    SmallImage()->SaveToFile(path);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), path + ": " + SystemText(ERROR_ACCESS_DENIED));
  }
  ::SetFileAttributesW(WidePath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFileText(path), kOld);
}

TEST(WindowsErrors, AFileOpenInAnotherProgramIsNamedSo) {
  TempDir dir;
  const std::string path = dir / "открыт.hex";
  WriteFileText(path, kOld);
  {
    // The inner block bounds the lock. The file has to be released before its contents are read
    // back below, as that open would be refused too.
    HeldOpen other(path);
    ASSERT_TRUE(other.Held());
    try {
      SmallImage()->SaveToFile(path);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Code, EBUSY) << e.what();
      EXPECT_EQ(std::string(e.what()), path + ": " + SystemText(ERROR_SHARING_VIOLATION));
    }
    // Loading reports the same refusal through Status and OpenError, where saving throws.
    Tihr img;
    img.Clear();
    img.LoadFromFile(path);
    EXPECT_EQ(img.Status, kStatusNotOpened);
    EXPECT_EQ(img.OpenError, EBUSY);
    EXPECT_EQ(ReadFailureReason(img), SystemText(ERROR_SHARING_VIOLATION));
  }
  EXPECT_EQ(ReadFileText(path), kOld);
  // A single name shows that the refused save left no temporary file beside the old one.
  EXPECT_EQ(NamesIn(PathText(dir.path())), std::vector<std::string>{"открыт.hex"});
}

}  // namespace
