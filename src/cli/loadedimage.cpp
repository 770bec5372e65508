// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/loadedimage.h"

#include <iostream>

#include "cli/outputlock.h"
#include "cli/report.h"
#include "cli/stdiofiles.h"
#include "params/paramblock.h"

bool ReadImage(const std::string& file, ImageDocument& doc, bool dashIsStdin) {
  // Read here rather than by the document, so that the report has the whole
  // record and no identity of the file is taken: the write lock guards it.
  std::unique_ptr<Tihr> image = ClearedImage();
  const bool fromStdin = dashIsStdin && IsStdio(file);
  if (fromStdin)
    LoadIhex(*image, file);
  else
    image->LoadFromFile(file);
  const std::string name = fromStdin ? InputName(file) : file;
  if (image->Status != kStatusGood) {
    ReportReadFailure(name, *image);
    return false;
  }
  // A good read may still be refused: a file that holds no data.
  const ReadOutcome taken = doc.Take(std::move(image), file);
  if (!taken.Good) ReportError(name, taken.Reason);
  return taken.Good;
}

std::string BeyondImage(const std::string& what, const std::string& text, std::int64_t index, std::int32_t total) {
  if (index >= 0 && index < total) return {};
  return what + " " + text + " lies beyond the image's " + std::to_string(total) + " bytes";
}

int SaveAndShowBlock(ImageDocument& doc, const std::string& out, const WriteLock& lock, bool json,
                     const std::string& emptyReason) {
  try {
    SaveRequest request;
    request.CallerHoldsLock = true;  // since before the verb's read
    if (doc.Save(out, request) == SaveOutcome::NothingToWrite) {
      ReportError(out, "not written: " + emptyReason);
      return kExitFailed;
    }
  } catch (const EInOutError& e) {
    ReportWriteError(out, e);
    return kExitFailed;
  }
  NoteWritten(out);
  NoteSplitLinks(lock, out);
  const std::string block = BlockText(doc.Buffer());
  if (json) {
    std::cout << JsonLine({{"block", block}}) << '\n';
  } else {
    std::cout << block << '\n';
  }
  return kExitOk;
}
