// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/imagedocument.h"

#include <algorithm>
#include <array>

#include "hexfile/bufferexchange.h"
#include "hexfile/inouterror.h"
#include "hexfile/readfailure.h"
#include "hexfile/writelock.h"
#include "params/defaultimage.h"
#include "params/settingscheck.h"

std::string ReadFailureOf(const Tihr& image) {
  if (image.Status != kStatusGood) return ReadFailureText(image);
  if (image.MinAddr > image.MaxAddr) return kNoDataReason;
  return {};
}

// Keeps one image's bytes, record, history and baseline in step through reading, editing and
// saving. Read and Take fill the buffer and end in Accept, while MakeFresh fills it itself; all
// three then restart the history. Edits go straight into the shared buffer between BeginEdit and
// CommitEdit, and Undo, Redo and Save first close a step still open. A save moves the baseline but
// leaves the history, so earlier steps can still be undone.
std::uint32_t ImageDocument::MinAddr() const { return image_.HexImage ? image_.HexImage->MinAddr : 0xFFFFFFFFu; }

ReadOutcome ImageDocument::Read() {
  // What the read took in, so that a program writing the file meanwhile or
  // later is seen at the next write (hexfile/fileidentity.h).
  FileIdentity seen;
  std::unique_ptr<Tihr> image = LoadIntoBuffer(sourceName_, image_.Buffer.get(), image_.Total, &seen);
  if (!ReadFailureOf(*image).empty()) return Fail(*image, sourceName_);
  knownFiles_[sourceName_] = seen;
  Accept(std::move(image), ImageOrigin::Read, sourceName_);
  return {true, {}};
}

ReadOutcome ImageDocument::Take(std::unique_ptr<Tihr> image, const std::string& name) {
  if (!ReadFailureOf(*image).empty()) return Fail(*image, name);
  TakeIntoBuffer(*image, image_.Buffer.get(), image_.Total);
  Accept(std::move(image), ImageOrigin::Read, name);
  return {true, {}};
}

// The fresh record goes; HexImage still describes the buffer, which a later
// save writes.
ReadOutcome ImageDocument::Fail(const Tihr& image, const std::string& name) {
  ReadOutcome outcome{false, ReadFailureOf(image)};
  readFailure_ = name + ": " + outcome.Reason;
  return outcome;
}

void ImageDocument::Accept(std::unique_ptr<Tihr> image, ImageOrigin origin, const std::string& name) {
  change_.Image = change_.Origin = true;
  readFailure_.clear();
  image_.HexImage = std::move(image);
  origin_ = origin;
  originName_ = name;
  StartNewHistory();
}

void ImageDocument::MakeFresh(ImageOrigin origin) {
  if (!image_.HexImage) image_.HexImage = ClearedImage();
  FreshImage(image_.Buffer.get(), image_.Total, *image_.HexImage);
  change_.Image = change_.Origin = true;
  origin_ = origin;
  originName_.clear();
  settingsMeaningful_ = origin != ImageOrigin::Empty;
  StartNewHistory();
}

void ImageDocument::StartNewHistory() {
  change_.Baseline = change_.History = true;
  history_.Clear();
  baseline_.Take(Buffer(), Total());
}

void ImageDocument::AddChangedBytes(const std::uint8_t* before, std::uint32_t first, std::uint32_t last) {
  for (std::uint32_t i = first; i <= last; ++i)
    if (before[i - first] != Buffer()[i]) change_.AddBytes(static_cast<std::int32_t>(i), static_cast<std::int32_t>(i));
}

void ImageDocument::StoreByte(std::uint32_t index, std::uint8_t value) {
  if (index < kImageSize && Buffer()[index] != value)
    change_.AddBytes(static_cast<std::int32_t>(index), static_cast<std::int32_t>(index));
  ::StoreByte(image_, index, value);
}

void ImageDocument::WriteSetting(const SettingRow& row, const ParamControls& controls, char separator) {
  std::array<std::uint8_t, kBlockSize> before{};
  std::copy(Buffer() + row.First, Buffer() + row.Last + 1, before.begin());
  ::WriteSetting(row, controls, separator, image_);
  AddChangedBytes(before.data(), static_cast<std::uint32_t>(row.First), static_cast<std::uint32_t>(row.Last));
}

void ImageDocument::WriteBlock(const ParamControls& controls, char separator) {
  std::array<std::uint8_t, kBlockSize> before{};
  std::copy(Buffer() + kBlockFirst, Buffer() + kBlockLast + 1, before.begin());
  ::WriteBlock(controls, separator, image_);
  AddChangedBytes(before.data(), kBlockFirst, kBlockLast);
}

void ImageDocument::BeginEdit(const EditSource& source, std::int32_t first, std::int32_t last) {
  change_.History = true;
  history_.Begin(source, Buffer(), MinAddr());
  history_.TouchRange(Buffer(), static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last));
}

bool ImageDocument::CommitEdit() {
  if (history_.IsOpen()) change_.History = true;
  return history_.Commit(Buffer(), MinAddr());
}

const EditStep* ImageDocument::Undo() { return Move(false); }

const EditStep* ImageDocument::Redo() { return Move(true); }

const EditStep* ImageDocument::Move(bool redo) {
  CommitEdit();
  if (!(redo ? history_.CanRedo() : history_.CanUndo())) return nullptr;
  const EditStep& step = redo ? history_.Redo(image_.Buffer.get()) : history_.Undo(image_.Buffer.get());
  change_.History = true;
  if (!step.Bytes.empty())
    change_.AddBytes(static_cast<std::int32_t>(step.Bytes.front().Index),
                     static_cast<std::int32_t>(step.Bytes.back().Index));
  if (image_.HexImage) image_.HexImage->MinAddr = redo ? step.MinAddrAfter : step.MinAddrBefore;
  return &step;
}

SaveOutcome ImageDocument::Save(const std::string& name, const SaveRequest& request) {
  CommitEdit();
  // Taken before the file is looked at, so that a change another program
  // makes before our rename is asked about, not overwritten.
  WriteLock lock;
  if (!request.CallerHoldsLock && !lock.Acquire(name, request.LockWaitSeconds)) return SaveOutcome::Busy;
  if (!ConfirmedOverwrite(name, request)) return SaveOutcome::Declined;
  if (!image_.HexImage) image_.HexImage = ClearedImage();
  WrittenContent written;
  try {
    if (!SaveFromBuffer(image_.Buffer.get(), *image_.HexImage, name, written)) return SaveOutcome::NothingToWrite;
  } catch (const EFolderNotFlushed&) {
    // The file holds the image: it is taken as written, and the error told.
    Written(name, written);
    throw;
  }
  Written(name, written);
  return SaveOutcome::Written;
}

bool ImageDocument::ConfirmedOverwrite(const std::string& name, const SaveRequest& request) const {
  if (!request.ConfirmChanged || !ChangedOnDisk(name)) return true;
  // The file is looked at again after a yes: the write lock keeps out our
  // own programs, but one that takes no lock may have changed it while the
  // question was open, and that change is asked about too.
  FileIdentity seen = OnDisk(name);
  for (;;) {
    if (!request.ConfirmChanged()) return false;
    const FileIdentity now = OnDisk(name);
    if (CompareIdentity(seen, now) == FileChange::Same) return true;
    seen = now;
  }
}

void ImageDocument::Written(const std::string& name, const WrittenContent& written) {
  change_.Baseline = change_.Origin = true;
  baseline_.Take(Buffer(), Total());
  // Held against what was just written, so that a program writing the file
  // right after us is seen at the next write.
  knownFiles_[name] = IdentityOfWrite(name, written);
  rewriteName_ = name;
  origin_ = ImageOrigin::Written;
  originName_ = name;
}

std::vector<std::string> ImageDocument::OutOfRangeSettings(char separator) const {
  // Only settings the write puts into the file: none for an image without data.
  const Tihr* image = HexImage();
  // A lowest address above the highest marks a record without data.
  if (!image || image->MinAddr > image->MaxAddr) return {};
  return ::OutOfRangeSettings(Buffer(), separator, image->MinAddr, image->MaxAddr);
}

bool ImageDocument::ChangedOnDisk(const std::string& name) const {
  const auto known = knownFiles_.find(name);
  return known != knownFiles_.end() && CompareIdentity(known->second, OnDisk(name)) != FileChange::Same;
}

FileIdentity ImageDocument::OnDisk(const std::string& name) const {
  const auto known = knownFiles_.find(name);
  return IdentifyFile(name, known != knownFiles_.end() ? known->second.Extent : 0);
}
