// SPDX-License-Identifier: GPL-3.0-or-later
// A file replaced all at once. The text goes to a temporary file in the
// target's folder, which Commit() syncs and renames over the target, and then
// syncs the folder. Until then the target keeps its old contents; a failure,
// or destruction without Commit(), removes the temporary file, and so does
// SIGINT, SIGTERM or SIGHUP meanwhile (hexfile/savesignals.h).
//
//   AtomicFile file(name);   // EInOutError when the folder cannot take it
//   file.Write(text, size);  // as often as needed
//   file.Commit();
//
// The temporary file is made, renamed and synced relative to the folder's
// descriptor, so any name that can be opened can be written, however long
// its path. A symbolic link is written through, up to the kernel's 40 links
// in a chain: the link stays and its final target is replaced.
//
// A replaced file keeps its permission bits, its owner and group, and its
// extended attributes with its POSIX ACL, as far as the process may set them
// and the file system can store them: a FAT volume has no owner and no mode
// (fchmod and fchown fail with ENOSYS, EPERM or EOPNOTSUPP there), and the
// data is still written, synced and renamed with every other result checked.
// A new file gets 0666 less the umask (and the folder's default ACL). A
// target with other hard links is replaced like any other: the other names
// keep the old contents. A file the process may not write is refused, as a
// plain open for writing would refuse it, and so is any save into an
// append-only folder (chattr +a), before anything is made there. Every
// error is an EInOutError naming the file as the caller gave it and the
// system's reason; should the temporary file then fail to go, the message
// also names it and why. A failure after the rename, when the folder
// cannot be synced, is an EFolderNotFlushed (hexfile/inouterror.h): the new
// file is in place.
//
// Commit(FolderSync::Skipped) syncs the file and renames it, but leaves the
// folder to the system: a crash then leaves the old file or the whole new
// one, never a part of either, and the rename may be lost. For a file whose
// last change may go (what the window remembers), never for a user's file.
#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

#include "hexfile/inouterror.h"

class AtomicFile {
 public:
  enum class FolderSync { Synced, Skipped };

  explicit AtomicFile(const std::string& name);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(const void* data, std::size_t size);
  void Commit(FolderSync folder = FolderSync::Synced);

 private:
  [[noreturn]] void Fail(int code);
  [[noreturn]] void Fail(const std::string& reason, int code);
  void CreateTemporary(mode_t mode);
  void KeepWhatTheFileCarries(const struct stat& old);
  // Closes and removes what the save made; the text for the message of a
  // temporary file that could not be removed, or an empty one.
  std::string Discard();
  // The temporary file is renamed or removed: its slot and name go.
  void ForgetTemporary();

  std::string name_;    // as the caller gave it, for messages
  std::string folder_;  // the final target's folder
  std::string base_;    // the final target's name in its folder
  std::string temp_;    // the temporary file's name in the folder, while it exists
  int fd_ = -1;
  int folderFd_ = -1;
  int slot_ = -1;  // of the temporary file, for the signal handlers
};
