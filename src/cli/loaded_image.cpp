// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/loaded_image.h"

#include <iostream>

#include "cli/report.h"
#include "cli/stdio_files.h"
#include "cli/write_lock.h"
#include "hexfile/bufferexchange.h"
#include "params/paramblock.h"

// Loads an image into the edit buffer, checks indexes against its size, and saves the buffer and
// prints its block. ReadImage fills the state that SaveAndShowBlock later writes out, so a verb
// must have read successfully before it saves.
bool ReadImage(const std::string& file, EditBuffer& state, bool dashIsStdin) {
  std::unique_ptr<Tihr> image;
  const bool fromStdin = dashIsStdin && IsStdio(file);
  if (fromStdin) {
    image = ClearedImage();
    LoadIhex(*image, file);
    TakeIntoBuffer(*image, state.Buffer.get(), state.Total);
  } else {
    image = LoadIntoBuffer(file, state.Buffer.get(), state.Total);
  }
  if (image->Status != kStatusGood) {
    ReportReadFailure(fromStdin ? InputName(file) : file, *image);
    return false;
  }
  // Replaced only after a good read, so a failed one leaves the earlier HexImage in place.
  state.HexImage = std::move(image);
  return true;
}

std::string BeyondImage(const std::string& what, const std::string& text, std::int64_t index,
                        std::int32_t total) {
  // With a total of 16, index 15 passes and 16 is refused, as is any negative index.
  if (index >= 0 && index < total) return {};
  return what + " " + text + " lies beyond the image's " + std::to_string(total) + " bytes";
}

int SaveAndShowBlock(const EditBuffer& state, const std::string& out, const WriteLock& lock, bool json,
                     const std::string& emptyReason) {
  try {
    if (!SaveFromBuffer(state.Buffer.get(), *state.HexImage, out)) {
      ReportError(out, "not written: " + emptyReason);
      return kExitFailed;
    }
  } catch (const EInOutError& e) {
    ReportWriteError(out, e);
    return kExitFailed;
  }
  // Reached only when the save succeeded, so no block is printed for a failed one.
  NoteWritten(out);
  NoteSplitLinks(lock, out);
  const std::string block = BlockText(state.Buffer.get());
  if (json) {
    std::cout << JsonLine({{"block", block}}) << '\n';
  } else {
    std::cout << block << '\n';
  }
  return kExitOk;
}
