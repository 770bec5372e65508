// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/checkedstdout.h"

#include <cerrno>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

class CheckedStdout::Buffer : public std::streambuf {
 public:
  // Left uninitialised: a verb that prints little touches one page of it,
  // one that prints nothing none.
  Buffer() : data_(new char[kSize]) { setp(data_.get(), data_.get() + kSize); }

  int Error() const { return error_; }

  bool Drain() {
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && error_ == 0) {
      const ssize_t n = ::write(STDOUT_FILENO, p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
        break;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    setp(data_.get(), data_.get() + kSize);
    return error_ == 0;
  }

 protected:
  int_type overflow(int_type ch) override {
    Drain();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    // Reported as success so that a verb goes on to its end; the error is
    // told once, by Finish().
    return traits_type::not_eof(ch);
  }
  int sync() override {
    Drain();
    return 0;
  }

 private:
  static constexpr std::size_t kSize = std::size_t{64} << 10;
  std::unique_ptr<char[]> data_;
  int error_ = 0;
};

CheckedStdout::CheckedStdout() : buffer_(std::make_unique<Buffer>()) {
  std::cout.flush();
  previous_ = std::cout.rdbuf(buffer_.get());
}

CheckedStdout::~CheckedStdout() { std::cout.rdbuf(previous_); }

int CheckedStdout::Finish() {
  buffer_->Drain();
  if (buffer_->Error() != 0) return buffer_->Error();
  // A file system may report a failed write-back only at close (NFS).
  if (::close(STDOUT_FILENO) != 0 && errno != EINTR) return errno;
  return 0;
}
