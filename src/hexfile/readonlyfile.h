// SPDX-License-Identifier: GPL-3.0-or-later
// A regular file opened for reading. Opening never blocks: a FIFO or device
// is opened without waiting and then refused as not a regular file.
// StandardInput() reads descriptor 0 instead, whatever it is (a pipe, a
// terminal, a device), to its end.
//
//   ReadOnlyFile file(name);                    // EInOutError when it cannot be read
//   std::size_t got = file.Read(into, size);    // EInOutError when a read fails
//   const FileIdentity seen = file.Identity();  // what the reads took in
//
// The errors' Code is the errno of the failed open, fstat or read, and 0
// for a name that opened but is not a regular file; their reason is
// OpenFailureReason's (hexfile/readfailure.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "hexfile/contentdigest.h"
#include "hexfile/fileidentity.h"

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::string& name);
  ~ReadOnlyFile();
  // Descriptor 0, left open when done with. A closed one is an EInOutError
  // with Code EBADF, named kStandardInputName. Its size is not known: Size()
  // is kUnknownSize.
  static ReadOnlyFile StandardInput();
  static constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};
  static constexpr const char* kStandardInputName = "standard input";
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  std::uint64_t Size() const { return size_; }  // as fstat gave it

  // Reads until size bytes are delivered or the file ends (it may have
  // shrunk); returns how many were delivered.
  std::size_t Read(char* into, std::size_t size);

  // The file's identity (hexfile/fileidentity.h) as it was opened, with the
  // digest of the bytes delivered so far, which Read takes as they pass: the
  // bytes are gone over once. Exists false for standard input.
  FileIdentity Identity() const;

 private:
  ReadOnlyFile(int fd, std::string name, std::uint64_t size, bool owned)
      : fd_(fd), name_(std::move(name)), size_(size), owned_(owned) {}
  [[noreturn]] void Fail(int error) const;

  int fd_ = -1;
  std::string name_;  // for messages
  std::uint64_t size_ = 0;
  bool owned_ = true;
  FileIdentity opened_;  // without a digest; Exists false for standard input
  ContentDigest digest_;
  std::uint64_t delivered_ = 0;
};
