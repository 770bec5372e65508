// The editor state that every command of the main window shares. It lives
// for the whole run, owned by the main window, and is never saved.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "hexfile/ihexreader.h"

struct FreeDeleter {
  void operator()(void* p) const noexcept { std::free(p); }
};

inline std::uint8_t* ZeroedBytes(std::size_t size) {
  void* p = std::calloc(size, 1);
  if (!p) throw std::bad_alloc();
  return static_cast<std::uint8_t*>(p);
}

struct EditorState {
  std::string SourceName;           // full path of the file last chosen to read
  std::unique_ptr<Tihr> HexImage;   // the one image record, or none
  // One fixed array of the image's size, all zero at start, never resized;
  // only the first Total bytes are shown, the rest travel with every whole
  // copy. calloc leaves the pages untouched until they are used, which keeps
  // a mebibyte of page faults out of the start-up.
  const std::unique_ptr<std::uint8_t[], FreeDeleter> Buffer{ZeroedBytes(kImageSize)};
  std::int32_t Total = 0;           // bytes of Buffer shown and edited
  std::int32_t SelStart = 0;        // first byte of the selection
  std::int32_t SelEnd = 0;          // last byte of the selection
  bool ShiftHeld = false;           // Shift is down in the grid
  bool MouseHeld = false;           // a mouse button is down in the grid
  bool WheelMoved = false;          // the last cell change came from the wheel
  std::int32_t EditLen = 0;         // length of the text last typed into a cell
  bool Updating = false;            // controls are being filled: changes write nothing
};

// Sets a guard flag for a scope and clears it on every way out.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};
