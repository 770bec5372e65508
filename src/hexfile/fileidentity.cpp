// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexfile/fileidentity.h"

#include "hexfile/contentdigest.h"

FileChange CompareIdentity(const FileIdentity& then, const FileIdentity& now) {
  if (!now.Exists) return then.Exists ? FileChange::Removed : FileChange::Same;
  if (!then.Exists || now.Device != then.Device || now.Inode != then.Inode) return FileChange::Replaced;
  if (now.Size != then.Size || now.Digest != then.Digest) return FileChange::Changed;
  return FileChange::Same;
}

FileIdentity IdentityOfRead(const FileIdentity& before, const FileIdentity& after) {
  return CompareIdentity(before, after) == FileChange::Same ? after : before;
}

FileIdentity IdentityOfWrite(const std::string& path, std::string_view written) {
  FileIdentity id = IdentifyFile(path);
  if (!id.Exists) return id;
  const std::uint64_t digest =
      ContentDigest(kContentDigestStart, reinterpret_cast<const unsigned char*>(written.data()), written.size());
  if (id.Size != written.size() || id.Digest != digest) {
    id.Size = written.size();
    id.Digest = digest;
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
