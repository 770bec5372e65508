// SPDX-License-Identifier: GPL-3.0-or-later
// An environment variable set, or unset, for a scope.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#if defined(_WIN32)
#include "platform/widepath.h"
#endif

// Sets an environment variable for a scope and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Put(value);
  }
  ~ScopedEnv() { Put(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Put(const std::optional<std::string>& value) {
#if defined(_WIN32)
    // The wide environment, so that values outside the ANSI code page
    // arrive as they are; "" removes the variable.
    ::_wputenv_s(Widen(name_).c_str(), value ? Widen(*value).c_str() : L"");
#else
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
#endif
  }
  const char* name_;
  std::optional<std::string> old_;
};
