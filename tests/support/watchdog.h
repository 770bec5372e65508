// SPDX-License-Identifier: GPL-3.0-or-later
// Ends the test program with a message when a call does not come back in
// time, so that a call that spins for ever fails the test in place of
// holding the run until CTest's timeout:
//
//   Watchdog dog(std::chrono::seconds(10));
//   dog.Arm("textAtOffset(4, Word) on \"6,00\"");   // before each call
//   ...the call...
//   dog.Disarm();
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog {
 public:
  explicit Watchdog(std::chrono::milliseconds limit) : limit_(limit), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Arm(std::string what) {
    std::lock_guard<std::mutex> lock(mutex_);
    what_ = std::move(what);
    armed_ = true;
    ++generation_;
    changed_.notify_all();
  }
  void Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
    ++generation_;
    changed_.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      if (!armed_) {
        changed_.wait(lock, [this] { return stop_ || armed_; });
        continue;
      }
      const unsigned long long generation = generation_;
      if (!changed_.wait_for(lock, limit_, [&] { return stop_ || generation_ != generation; })) {
        std::fprintf(stderr, "HANG: no answer within %lld ms from %s\n", static_cast<long long>(limit_.count()),
                     what_.c_str());
        std::fflush(stderr);
        std::_Exit(3);
      }
    }
  }

  const std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string what_;
  bool armed_ = false, stop_ = false;
  unsigned long long generation_ = 0;
  std::thread thread_;
};
