// SPDX-License-Identifier: GPL-3.0-or-later
// What a file at a name was when it was last read or written, so that a
// later write can tell whether another program has touched it since:
//
//   std::unique_ptr<Tihr> img = ClearedImage();
//   FileIdentity seen = LoadIhexFile(*img, name);  // what the read took in (hexfile/ihexreader.h)
//   // ...
//   const bool touched = CompareIdentity(seen, IdentifyFile(name, seen.Extent)) != FileChange::Same;
//   if (!touched && img->SaveToFile(name)) seen = IdentityOfWrite(name, IhexText(*img));
//
// An identity holds the file's device and inode, its size and times, and a
// digest (hexfile/contentdigest.h) of its first Extent bytes: those a read
// took in, which may stop well before the end (the reader stops at the end
// record), or those a write put there. A later look digests the same bytes
// again and no others, so a file with gigabytes after its end record costs
// no more to look at than to read. A file rewritten in place with other
// bytes of the same size within the same clock tick still shows as changed;
// a file merely touched (new times, same bytes) as the same when the digest
// covers it whole. Where it does not, new times are a change, as they may
// stand for bytes beyond those digested. The contents are what the reader
// reads: the bytes up to the size fstat gives, never more, whatever a read
// would go on to deliver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct FileIdentity {
  bool Exists = false;          // a regular file could be opened and its Extent bytes read
  std::uint64_t Device = 0;     // st_dev
  std::uint64_t Inode = 0;      // st_ino
  std::uint64_t Size = 0;       // st_size
  std::int64_t ModifiedNs = 0;  // st_mtim in nanoseconds since the epoch
  std::int64_t ChangedNs = 0;   // st_ctim in nanoseconds since the epoch
  std::uint64_t Extent = 0;     // bytes from the start that Digest covers, at most Size
  std::uint64_t Digest = 0;     // of those bytes
};

// As far as a file goes: an extent that covers any file whole.
inline constexpr std::uint64_t kWholeFile = ~std::uint64_t{0};

// The identity of the regular file at `path` (symbolic links followed),
// with the digest of its first `extent` bytes (all of it by default). A
// name that holds nothing, or no regular file, or cannot be opened or read,
// gives Exists false. Never throws but std::bad_alloc.
FileIdentity IdentifyFile(const std::string& path, std::uint64_t extent = kWholeFile);

// The same for a file already open for reading; reads it from its start
// with pread, so the descriptor's offset is left alone. An extent of 0 reads
// nothing: the file's identity before a read that digests what it takes in.
FileIdentity IdentifyOpenFile(int fd, std::uint64_t extent = kWholeFile);

// For a read that takes no identity of its own: the identity to keep for a
// read that `before` and `after` were taken around: `after` when the file
// stayed the same between them. Otherwise nobody can say which bytes the
// read saw, and `before` is kept, so that the next look at the file reports
// a change.
FileIdentity IdentityOfRead(const FileIdentity& before, const FileIdentity& after);

// The identity to keep after writing `written` to `path`: the file's as it
// is now, when it holds those bytes (which are read back, and no more).
// Otherwise another program wrote it after us, and the identity kept has the
// size and digest of what we wrote, so that the next look at the file
// reports a change.
FileIdentity IdentityOfWrite(const std::string& path, std::string_view written);

// What a write put into a file, as it went out: its size and digest.
struct WrittenContent {
  std::uint64_t Size = 0;
  std::uint64_t Digest = 0;
};

// The same from what the write counted and digested as it wrote, so that
// the text need not be at hand (nor formatted again).
FileIdentity IdentityOfWrite(const std::string& path, const WrittenContent& written);

enum class FileChange {
  Same,      // the same file (device and inode) with the same contents
  Changed,   // the same file with other contents
  Replaced,  // another file now stands at the name (a rename over it)
  Removed,   // nothing readable stands at the name any more
};

// How `now`, taken with then.Extent, differs from `then`. Two identities
// that both do not exist are the Same; a file that appears where none was
// is Replaced.
FileChange CompareIdentity(const FileIdentity& then, const FileIdentity& now);

// For messages and tests: "same", "changed", "replaced", "removed".
const char* FileChangeText(FileChange change);
