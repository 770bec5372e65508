// SPDX-License-Identifier: GPL-3.0-or-later
// A thread that stops halfway until the test lets it go, so that the test
// acts while the thread holds what it took before (a file's write lock):
//
//   PausedThread other([&](const std::function<void()>& pause) {
//     WriteLock lock;
//     locked = lock.Acquire(name, 0);
//     pause();                 // the test runs on from WaitUntilPaused()
//     ... write the file ...
//   });
//   other.WaitUntilPaused();   // `locked` may be read from here on
//   ...
//   other.Resume();            // the rest of the body has run when it returns
//
// The body calls pause exactly once. Destruction resumes and joins.
#pragma once

#include <functional>
#include <future>
#include <thread>
#include <utility>

class PausedThread {
 public:
  using Body = std::function<void(const std::function<void()>& pause)>;

  explicit PausedThread(Body body) {
    thread_ = std::thread([this, body = std::move(body)] {
      body([this] {
        paused_.set_value();
        go_.get_future().wait();
      });
    });
  }
  ~PausedThread() { Resume(); }
  PausedThread(const PausedThread&) = delete;
  PausedThread& operator=(const PausedThread&) = delete;

  void WaitUntilPaused() { reached_.wait(); }
  void Resume() {
    if (!thread_.joinable()) return;
    go_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> paused_, go_;
  std::shared_future<void> reached_ = paused_.get_future().share();
  std::thread thread_;
};
