// SPDX-License-Identifier: GPL-3.0-or-later
// What a file at a name was when it was last read or written, so that a
// later write can tell whether another program has touched it since:
//
//   const FileIdentity before = IdentifyFile(name);  // just before the read
//   img->LoadFromFile(name);
//   FileIdentity seen = IdentityOfRead(before, IdentifyFile(name));
//   // ...
//   const bool touched = CompareIdentity(seen, IdentifyFile(name)) != FileChange::Same;  // since, by another program
//   if (!touched && img->SaveToFile(name)) seen = IdentityOfWrite(name, IhexText(*img));
//
// The digest is taken over the whole contents, so a file rewritten in place
// with other bytes of the same size within the same clock tick still shows
// as changed, and a file merely touched (new time, same bytes) as the same.
// The contents are what the reader (hexfile/ihexreader.h) reads: the bytes
// up to the size fstat gives, never more, whatever a read would go on to
// deliver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct FileIdentity {
  bool Exists = false;          // a regular file could be opened and read whole
  std::uint64_t Device = 0;     // st_dev
  std::uint64_t Inode = 0;      // st_ino
  std::uint64_t Size = 0;       // bytes read, at most st_size
  std::int64_t ModifiedNs = 0;  // st_mtim in nanoseconds since the epoch
  std::uint64_t Digest = 0;     // 64-bit FNV-1a of the contents
};

// The identity of the regular file at `path` (symbolic links followed). A
// name that holds nothing, or no regular file, or cannot be opened or read,
// gives Exists false. Never throws.
FileIdentity IdentifyFile(const std::string& path);

// The same for a file already open for reading; reads it from its start
// with pread, so the descriptor's offset is left alone.
FileIdentity IdentifyOpenFile(int fd);

// The identity to keep for a read that `before` and `after` were taken
// around: `after` when the file stayed the same between them. Otherwise
// nobody can say which bytes the read saw, and `before` is kept, so that the
// next look at the file reports a change.
FileIdentity IdentityOfRead(const FileIdentity& before, const FileIdentity& after);

// The identity to keep after writing `written` to `path`: the file's as it
// is now, when it holds those bytes. Otherwise another program wrote it
// after us, and the identity kept has the size and digest of what we wrote,
// so that the next look at the file reports a change.
FileIdentity IdentityOfWrite(const std::string& path, std::string_view written);

enum class FileChange {
  Same,      // the same file (device and inode) with the same contents
  Changed,   // the same file with other contents
  Replaced,  // another file now stands at the name (a rename over it)
  Removed,   // nothing readable stands at the name any more
};

// How `now` differs from `then`. Two identities that both do not exist are
// the Same; a file that appears where none was is Replaced.
FileChange CompareIdentity(const FileIdentity& then, const FileIdentity& now);

// For messages and tests: "same", "changed", "replaced", "removed".
const char* FileChangeText(FileChange change);
