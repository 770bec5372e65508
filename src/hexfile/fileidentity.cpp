// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/fileidentity.h"

#include "hexfile/contentdigest.h"

FileChange CompareIdentity(const FileIdentity& then, const FileIdentity& now) {
  if (!now.Exists) return then.Exists ? FileChange::Removed : FileChange::Same;
  if (!then.Exists || now.Device != then.Device || now.Inode != then.Inode) return FileChange::Replaced;
  // Digests are comparable only over the same number of bytes, so a look that could read fewer
  // than then.Extent counts as a change whatever its digest.
  if (now.Size != then.Size || now.Extent != then.Extent || now.Digest != then.Digest) return FileChange::Changed;
  // Bytes beyond the digest may have changed: the times tell.
  const bool partly = then.Extent < then.Size;
  // With Extent 100 of Size 5000, 4900 bytes went undigested, so either time moving is enough;
  // with Extent equal to Size the times are ignored.
  if (partly && (now.ModifiedNs != then.ModifiedNs || now.ChangedNs != then.ChangedNs)) return FileChange::Changed;
  return FileChange::Same;
}

FileIdentity IdentityOfRead(const FileIdentity& before, const FileIdentity& after) {
  return CompareIdentity(before, after) == FileChange::Same ? after : before;
}

FileIdentity IdentityOfWrite(const std::string& path, std::string_view written) {
  return IdentityOfWrite(path, WrittenContent{written.size(), ContentDigest::Of(written.data(), written.size())});
}

FileIdentity IdentityOfWrite(const std::string& path, const WrittenContent& written) {
  FileIdentity id = IdentifyFile(path, written.Size);
  if (!id.Exists) return id;
  // If 40 bytes were written and 10 more appended since, id has Size 50 and Extent 40. Keeping
  // Size 40 makes the next look, which finds 50, report Changed; device and inode stay those just
  // found, so it is not Replaced.
  if (id.Size != written.Size || id.Extent != written.Size || id.Digest != written.Digest) {
    id.Size = written.Size;
    id.Extent = written.Size;
    id.Digest = written.Digest;
  }
  return id;
}

const char* FileChangeText(FileChange change) {
  switch (change) {
    case FileChange::Same:
      return "same";
    case FileChange::Changed:
      return "changed";
    case FileChange::Replaced:
      return "replaced";
    case FileChange::Removed:
      return "removed";
  }
  return "?";
}
