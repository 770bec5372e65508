// A file replaced all at once. The text goes to a temporary file in the
// target's folder, which Commit() syncs and renames over the target, and then
// syncs the folder. Until then the target keeps its old contents; a failure,
// or destruction without Commit(), removes the temporary file.
//
//   AtomicFile file(name);      // EInOutError when the folder cannot take it
//   file.Write(text, size);     // as often as needed
//   file.Commit();
//
// A symbolic link is written through: the link stays and its final target
// is replaced. A replaced file keeps its permission bits, and its owner and
// group as far as the process may set them; a new file gets 0666 less the
// umask. A file the process may not write is refused, as a plain open for
// writing would refuse it. Every error is an EInOutError naming the file and
// the system's reason.
#pragma once

#include <cstddef>
#include <string>

#include "hexfile/inouterror.h"

class AtomicFile {
 public:
  explicit AtomicFile(const std::string& name);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(const void* data, std::size_t size);
  void Commit();

 private:
  [[noreturn]] void Fail(int code);
  [[noreturn]] void Fail(const std::string& reason, int code);
  void Discard();

  std::string name_;    // as the caller gave it, for messages
  std::string target_;  // the file replaced, after following symbolic links
  std::string temp_;    // the temporary file while it exists
  int fd_ = -1;
  int folderFd_ = -1;
};
