// SPDX-License-Identifier: GPL-3.0-or-later
// A regular file opened for reading. Opening never blocks: a FIFO or device
// is opened without waiting and then refused as not a regular file.
// StandardInput() reads descriptor 0 instead, whatever it is (a pipe, a
// terminal, a device), to its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& name);
  ~ReadOnlyFile();
  // Descriptor 0, left open when done with. A closed one is not open, with
  // Error() EBADF. Its size is not known: Size() is kUnknownSize.
  static ReadOnlyFile StandardInput();
  static constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};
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
  ReadOnlyFile(int fd, int error, std::uint64_t size, bool owned)
      : fd_(fd), error_(error), size_(size), owned_(owned) {}

  int fd_ = -1;
  int error_ = 0;
  std::uint64_t size_ = 0;
  bool owned_ = true;
};
