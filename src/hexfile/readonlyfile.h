// SPDX-License-Identifier: GPL-3.0-or-later
// A regular file opened for reading. Opening never blocks: a FIFO or device
// is opened without waiting and then refused as not a regular file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& name);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // errno of the failed open, fstat or read; 0 for a name that opened but is
  // not a regular file.
  int Error() const { return error_; }
  std::uint64_t Size() const { return size_; }  // as fstat gave it

  // Reads until size bytes are delivered or the file ends (it may have
  // shrunk). Returns false, with Error() set, when a read fails.
  bool Read(char* into, std::size_t size, std::size_t& delivered);

 private:
  int fd_ = -1;
  int error_ = 0;
  std::uint64_t size_ = 0;
};
