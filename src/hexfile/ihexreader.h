// The image record: one memory image of 1 MiB + 1 byte, the range of it that
// holds data, and the outcome of the last read.
//
//   auto img = std::make_unique<Tihr>();   // value-initialised: all zero
//   img->Clear();
//   img->LoadFromFile(path);               // then look at Status
//   if (img->SaveToFile(path)) ...         // true when a file was written
//
// The record is a plain class with public fields and no constructor of its
// own; every creator calls Clear() right after making one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

inline constexpr std::uint32_t kImageLast = 0x100000;     // last index of Data
inline constexpr std::size_t kImageSize = kImageLast + 1;  // 1,048,577 bytes

// Why the first format error of a read was found (for the CLI; the window
// shows its own fixed text).
enum class IhexError : std::uint8_t {
  None,
  BadHexDigit,       // "bad hex digit"
  ChecksumMismatch,  // "checksum mismatch"
  EmptyDataRecord,   // "data record with count 0"
  AddressTooHigh,    // "address above 0x100000"
  BadEofRecord,      // "bad end-of-file record"
  BadExtendedRecord, // "bad extended or start record"
  UnknownType,       // "unknown record type"
};
const char* IhexErrorText(IhexError e);

// A file that cannot be created, written, flushed, synced or renamed into
// place. what() names the file and carries the system's reason.
class EInOutError : public std::runtime_error {
 public:
  EInOutError(const std::string& message, int code) : std::runtime_error(message), Code(code) {}
  int Code;  // errno of the failing call
};

class Tihr {
 public:
  std::string FileName;          // the name last passed to LoadFromFile
  std::uint8_t Status;           // 0 good, 1 not opened, 2 format error
  std::uint8_t Data[kImageSize]; // the image; the index is the address
  std::uint32_t MaxAddr;         // highest index stored; 0 when none
  std::uint32_t MinAddr;         // lowest index stored; 0xFFFFFFFF when none
  std::uint16_t StartSeg;        // CS of the last Start Segment Address record
  std::uint16_t StartOfs;        // IP of the last Start Segment Address record
  std::uint32_t StartLinear;     // EIP of the last Start Linear Address record
  std::uint32_t ErrorLine;       // 1-based line of the first format error; 0 when none
  IhexError ErrorReason;         // why it was an error
  int OpenError;                 // with Status 1: errno of the failed open or read,
                                 // 0 when the name is not a regular file

  // Every record lives in a block of its own, one transparent huge page
  // where the system has them (hexfile/imagememory.h): clearing the image
  // then costs one page fault instead of one per 4 KiB.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  // Empties the image: Data all 0xFF, MinAddr 0xFFFFFFFF, MaxAddr 0, Status 0,
  // FileName empty, no error. The start values are kept.
  void Clear();

  // Reads an Intel HEX file on top of what the record holds. Status 1 when the
  // file is not a regular file or cannot be opened (image untouched), 2 on a
  // format error (records before it stay applied). Raises only std::bad_alloc.
  // A FIFO or device is refused without waiting on it. There are no share
  // modes here: a file that another process holds open is read like any other.
  // The file is read a window at a time: a read that fails part way (an I/O
  // error) gives Status 1 with the records before it applied; a file that
  // shrinks meanwhile is scanned over the bytes it delivered.
  void LoadFromFile(const std::string& name);

  // The scan of LoadFromFile over text already in memory. While Status is not
  // 0 it applies nothing; otherwise it first resets ErrorLine and ErrorReason.
  void LoadFromText(const char* text, std::size_t size);

  // Writes MinAddr..MaxAddr of Data as Intel HEX, atomically: a temporary file
  // in the target's folder is written, synced and renamed over the target.
  // Returns false, creating nothing, when Status is not 0 or the image holds
  // no data. Raises EInOutError when the file cannot be written; the target
  // then keeps its old contents and no temporary file is left. A MaxAddr
  // above 0x100000 is a caller's bug: std::out_of_range, nothing created.
  bool SaveToFile(const std::string& name) const;
};
