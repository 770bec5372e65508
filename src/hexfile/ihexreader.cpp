// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/ihexreader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "hexfile/ihexscan.h"
#include "hexfile/inouterror.h"
#include "hexfile/readonlyfile.h"

const char* IhexErrorText(IhexError e) {
  switch (e) {
    case IhexError::None:
      return "";
    case IhexError::BadHexDigit:
      return "bad hex digit";
    case IhexError::ChecksumMismatch:
      return "checksum mismatch";
    case IhexError::EmptyDataRecord:
      return "data record with count 0";
    case IhexError::AddressTooHigh:
      return "address above 0x100000";
    case IhexError::BadEofRecord:
      return "bad end-of-file record";
    case IhexError::BadExtendedRecord:
      return "bad extended or start record";
    case IhexError::UnknownType:
      return "unknown record type";
  }
  return "";
}

namespace {

// The window of text for LoadFromFile. A file is read a window at a time
// into the same block, with the record that a window cuts off moved to the
// front for the next. Each load has a block of its own, so loads in several
// threads at once need nothing shared.
constexpr std::size_t kWindowSize = std::size_t{64} << 10;

// A text of n characters holds at most about n / 2.8 bytes, from address 0
// on in the usual file. Reserving them before the scan lets a big image take
// one huge page at once, where filling it as the records come would take a
// fault per page; a small image stays on one ordinary page.
void ReserveForText(Tihr& img, std::uint64_t size) {
  if (size >= 3) img.Data.Reserve(static_cast<std::uint32_t>(std::min<std::uint64_t>(size / 3 - 1, kImageLast)));
}

}  // namespace

void Tihr::LoadFromText(const char* text, std::size_t size) {
  // Every pair read while Status is not 0 stops the scan, so nothing applies.
  if (Status != kStatusGood) return;
  ErrorLine = 0;
  ErrorReason = IhexError::None;
  ReserveForText(*this, size);
  IhexScan(*this).Feed(reinterpret_cast<const unsigned char*>(text), size, false);
}

namespace {

// The scan of LoadFromFile over a file or standard input, a window at a
// time, never holding more than one window of text.
void ScanWindows(Tihr& img, ReadOnlyFile& file) {
  if (img.Status != kStatusGood) return;
  const std::unique_ptr<unsigned char[]> text(new unsigned char[IhexScan::kMaxCutOff + kWindowSize]);
  unsigned char* const block = text.get();
  img.ErrorLine = 0;
  img.ErrorReason = IhexError::None;
  if (file.Size() != ReadOnlyFile::kUnknownSize) ReserveForText(img, file.Size());
  IhexScan scan(img);
  std::uint64_t left = file.Size();
  std::size_t kept = 0;
  while (!scan.Ended()) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kWindowSize));
    const std::size_t got = file.Read(reinterpret_cast<char*>(block + kept), want);
    left -= got;
    // A file that shrank while it was read ends where its bytes end.
    const bool more = got == want && left > 0;
    const std::size_t size = kept + got;
    const std::size_t from = scan.Feed(block, size, more);
    kept = size - from;
    std::memmove(block, block + from, kept);
  }
}

// A file that cannot be opened or read is no error of the read but its
// outcome: Status 1 with the errno of the call that failed.
// Returns the identity of what was read; none when the read failed.
template <typename OpenFile>
FileIdentity ReadOrRefuse(Tihr& img, OpenFile open) {
  try {
    ReadOnlyFile file = open();
    ScanWindows(img, file);
    return file.Identity();
  } catch (const EInOutError& e) {
    img.Status = kStatusNotOpened;
    img.OpenError = e.Code;
  }
  return {};
}

}  // namespace

FileIdentity LoadIhexFile(Tihr& img, const std::string& name) {
  img.FileName = name;
  return ReadOrRefuse(img, [&] { return ReadOnlyFile(name); });
}

void Tihr::LoadFromFile(const std::string& name) { LoadIhexFile(*this, name); }

void LoadIhexStdin(Tihr& img) {
  ReadOrRefuse(img, [] { return ReadOnlyFile::StandardInput(); });
}
