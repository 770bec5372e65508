// SPDX-License-Identifier: GPL-3.0-or-later
// The one open image, as the window and the CLI edit it: the image record
// and the edit buffer, the file last read and the name last written, the
// baseline that tells what changed, the undo history, and what was seen of
// the files read and written. Each operation is one of the user's steps and
// says what happened; the questions are the ones a command asks first.
//
//   ImageDocument doc;
//   doc.SetSourceName(path);
//   if (!doc.Read().Good) shown = doc.ReadFailure();  // the image stays as it was
//   doc.BeginEdit(source, first, last);               // before a gesture writes
//   doc.StoreByte(i, value);
//   doc.WriteBlock(controls, separator);
//   doc.CommitEdit();
//   const bool askFirst = doc.HasUnsavedChanges();
//   const SaveOutcome saved = doc.Save(name);        // EInOutError when it cannot
//   const DocumentChange change = doc.TakeChange();  // what the steps since the last take changed
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/documentchange.h"
#include "hexfile/editbuffer.h"
#include "hexfile/fileidentity.h"
#include "hexfile/image.h"
#include "hexview/changebaseline.h"
#include "hexview/edithistory.h"
#include "params/paramblock.h"

// Where the image shown came from.
enum class ImageOrigin {
  None,      // nothing yet
  Read,      // a good read of OriginName()
  Written,   // a good write to OriginName()
  Defaults,  // the Defaults command
  Empty,     // the Empty command
};

struct ReadOutcome {
  bool Good = false;
  std::string Reason;  // why it failed ("line N: " before a format error); empty when good
};

// The reason a good read that brought no byte of data (an empty file, text
// without records, only an end record) is a failed read all the same.
inline constexpr const char* kNoDataReason = "holds no data";

// Why a read's record is not taken: ReadFailureText (hexfile/readfailure.h)
// when its Status is not good, kNoDataReason when it holds no data, empty
// when it is taken. The one rule of the window's reads and the CLI's.
std::string ReadFailureOf(const Tihr& image);

enum class SaveOutcome {
  Written,         // the file holds the image
  NothingToWrite,  // the image holds no data; no file was touched
  Busy,            // another program went on writing the file all the wait: nothing written
  Declined,        // ConfirmChanged said no: nothing written
};

// What a save does besides writing.
struct SaveRequest {
  // How long to wait for another program's write of the file: the write
  // lock (hexfile/writelock.h) is held from before the file is looked at
  // until the new one is in place.
  double LockWaitSeconds = 0;
  // The caller holds the lock on the file already (a command that read it
  // under the lock): none is taken.
  bool CallerHoldsLock = false;
  // Asked, with the lock held, when the file changed on disk since this
  // document last read or wrote it; asked again while the file goes on
  // changing during the question. False: nothing is written. Null: the
  // file is not looked at.
  std::function<bool()> ConfirmChanged;
};

class ImageDocument {
 public:
  // ---- What it holds
  const std::uint8_t* Buffer() const { return image_.Buffer.get(); }
  std::int32_t Total() const { return image_.Total; }
  // The image record, or null before the first read, Defaults or Empty.
  const Tihr* HexImage() const { return image_.HexImage.get(); }
  // The full path of the file last chosen to read.
  const std::string& SourceName() const { return sourceName_; }
  void SetSourceName(const std::string& name) { sourceName_ = name; }
  ImageOrigin Origin() const { return origin_; }
  const std::string& OriginName() const { return originName_; }
  const ChangeBaseline& Baseline() const { return baseline_; }
  const EditHistory& History() const { return history_; }

  // ---- The user's steps
  // Each step adds what it changed to the change TakeChange hands over
  // (document/documentchange.h): a view that takes it after each gesture
  // redraws what changed and nothing else.
  DocumentChange TakeChange() { return std::exchange(change_, {}); }

  // Reads SourceName. A good read replaces the image, starts a new history
  // and remembers the file as read; a failed one (ReadFailureOf: a file that
  // holds no data too) leaves the image as it was and becomes the current
  // read failure.
  ReadOutcome Read();
  // The same for a record read by other means (standard input): takes it
  // when ReadFailureOf finds nothing against it, reporting `name` otherwise.
  // Nothing of the file is remembered.
  ReadOutcome Take(std::unique_ptr<Tihr> image, const std::string& name);
  // The fresh 512 bytes of 0xFF (params/defaultimage.h) in the one record,
  // made when there is none yet; a new history. `origin` is Defaults or Empty.
  void MakeFresh(ImageOrigin origin);
  // The image as it is now becomes the baseline and the history starts
  // afresh (Defaults, once its block is written).
  void StartNewHistory();

  // Buffer[index] = value, in the next save (index < kImageSize).
  void StoreByte(std::uint32_t index, std::uint8_t value);
  // Offsets 10..22 from the controls, in the next save (params/paramblock.h).
  void WriteBlock(const ParamControls& controls, char separator);
  // One setting's bytes from its control, in the next save.
  void WriteSetting(const SettingRow& row, const ParamControls& controls, char separator);

  // Edit steps (hexview/edithistory.h): bytes first..last are about to be
  // written by the gesture of `source`; Commit ends the open step, if any,
  // and returns whether it joined the history.
  void BeginEdit(const EditSource& source, std::int32_t first, std::int32_t last);
  bool CommitEdit();
  // Commits the open step, then puts the newest step back (Undo) or again
  // (Redo), with the lowest saved address that goes with it. Null when
  // there is no step to take; otherwise valid until the history changes.
  const EditStep* Undo();
  const EditStep* Redo();

  // Writes the image (the saved range of the record) to `name` under the
  // write lock, after the check `request` asks for: the open step is
  // committed, and a good write becomes the baseline, the name Rewrite
  // writes and a file this document knows, as what was written. Raises
  // EInOutError when the file cannot be written; the document is then as
  // before. An EFolderNotFlushed (hexfile/inouterror.h) comes after the file
  // holds the image: the document has taken it as written, as for a good
  // write.
  SaveOutcome Save(const std::string& name, const SaveRequest& request = {});

  // ---- The window's questions
  bool HasUnsavedChanges() const { return baseline_.AnyDiffers(Buffer()); }
  // One line for each setting outside its control's range (params/settingscheck.h)
  // among the bytes a save writes.
  std::vector<std::string> OutOfRangeSettings(char separator) const;
  // Whether the file at `name` changed on disk since this document last read
  // or wrote it; false for a file it never read nor wrote.
  bool ChangedOnDisk(const std::string& name) const;
  // The file at `name` now, looked at as far as this document read or wrote
  // it (hexfile/fileidentity.h), for comparing two looks.
  FileIdentity OnDisk(const std::string& name) const;
  // The name Rewrite writes: the one of the last good write; empty before it.
  const std::string& RewriteName() const { return rewriteName_; }
  // Whether the settings mean anything: not while the Empty image is shown
  // and no read has been started since.
  bool SettingsMeaningful() const { return settingsMeaningful_; }
  // A reading command has started: the settings count again, whatever the
  // read then brings.
  void StartReading() { settingsMeaningful_ = true; }
  // "name: reason" of the last failed read while it is current: until a
  // good read or DismissReadFailure (the window clears the panel that said so).
  const std::string& ReadFailure() const { return readFailure_; }
  void DismissReadFailure() { readFailure_.clear(); }
  // The run ends: the image record goes.
  void Close() { image_.HexImage.reset(); }

  // ---- The marks of changed bytes (only bytes below the baseline's size)
  bool Differs(std::int32_t i) const { return baseline_.Differs(Buffer(), i); }
  std::uint8_t Was(std::int32_t i) const { return baseline_.Was(i); }
  bool RangeDiffers(std::int32_t first, std::int32_t last) const {
    return baseline_.RangeDiffers(Buffer(), first, last);
  }

 private:
  std::uint32_t MinAddr() const;
  const EditStep* Move(bool redo);  // Undo (false) or Redo (true)
  void Accept(std::unique_ptr<Tihr> image, ImageOrigin origin, const std::string& name);
  ReadOutcome Fail(const Tihr& image, const std::string& name);
  void Written(const std::string& name, const WrittenContent& written);  // `name` now holds the image
  // Whether to write `name`, as ConfirmChanged answers about it.
  bool ConfirmedOverwrite(const std::string& name, const SaveRequest& request) const;

  EditBuffer image_;
  std::string sourceName_;
  std::string rewriteName_;
  ImageOrigin origin_ = ImageOrigin::None;
  std::string originName_;
  ChangeBaseline baseline_;
  EditHistory history_;
  std::map<std::string, FileIdentity> knownFiles_;  // by the name read or written
  std::string readFailure_;
  bool settingsMeaningful_ = true;
  DocumentChange change_;
  // Adds the bytes of first..last that differ from `before` (their values
  // before the step) to change_.
  void AddChangedBytes(const std::uint8_t* before, std::uint32_t first, std::uint32_t last);
};
