// SPDX-License-Identifier: GPL-3.0-or-later
// The write lock between holders: a second one waits while the first holds
// it, gives up when its wait ends, and after a save that replaced the file
// while it waited holds the file that stands at the name. Each holder runs
// on a thread of its own, as the Windows mutex belongs to a thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "hexfile/testfiles.h"
#include "hexfile/writelock.h"
#include "platform/fspath.h"
#include "support/pausedthread.h"

namespace {

// Acquire(name, seconds) on a thread of its own, which keeps the lock until
// the holder goes.
class Holder {
 public:
  Holder(const std::string& name, double seconds)
      : thread_([this, name, seconds](const std::function<void()>& pause) {
          WriteLock lock;
          acquired_ = lock.Acquire(name, seconds);
          pause();
        }) {}
  bool Acquired() {
    thread_.WaitUntilPaused();
    return acquired_;
  }

 private:
  bool acquired_ = false;
  PausedThread thread_;
};

TEST(WriteLock, ASecondHolderWaitsAndGivesUpWhenItsWaitEnds) {
  TempDir dir;
  const std::string file = dir / "unit.hex";
  WriteFileText(file, ":00000001FF\r\n");
  auto first = std::make_unique<Holder>(file, 0);
  ASSERT_TRUE(first->Acquired());
  EXPECT_FALSE(Holder(file, 0).Acquired());
  EXPECT_FALSE(Holder(file, 0.05).Acquired());
  // One that would wait for long has it as soon as the first lets go.
  Holder waiting(file, 1e300);
  first.reset();
  EXPECT_TRUE(waiting.Acquired());
  EXPECT_FALSE(Holder(file, 0).Acquired());
  // A name with no file stands for nothing to lock.
  EXPECT_TRUE(Holder(dir / "missing.hex", 0).Acquired());
}

// The Windows lock waits in slices of a 32-bit count of milliseconds up to
// the deadline the POSIX lock waits for: longer waits take several slices,
// and one without end is INFINITE.
TEST(WriteLock, AWaitIsSlicedUpToTheDeadline) {
  const auto now = LockClock::now();
  const struct {
    const char* name;
    double seconds;
    std::uint32_t slice;
  } cases[] = {
      {"none", 0, 0},
      {"NaN", std::nan(""), 0},
      {"negative", -1, 0},
      {"a fraction of a millisecond, rounded up", 0.0001, 1},
      {"ten seconds", 10, 10'000},
      {"a day and an hour", 25 * 3600, 90'000'000},
      {"longer than a slice counts", 60 * 86400.0, kLongestWaitSlice},
      {"without end", 1e300, kEndlessWaitSlice},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WaitSliceMs(now, WaitDeadline(now, c.seconds)), c.slice) << c.name;
  }
  EXPECT_EQ(WaitSliceMs(now + std::chrono::seconds(1), now), 0u) << "past the deadline";
}

// POSIX only: there the lock is the file's own, and a waiter must move on
// to the file a save put at the name. The Windows mutex is keyed by the
// path, which a save does not change; under wine this case, a rename over
// a file while another thread waits on it, hangs now and then.
#if !defined(_WIN32)
TEST(WriteLock, AfterTheFirstHoldersSaveTheWaiterHoldsTheNewFile) {
  TempDir dir;
  const std::string file = dir / "unit.hex";
  const std::string saved = dir / "saved.tmp";
  WriteFileText(file, ":00000001FF\r\n");
  auto first = std::make_unique<Holder>(file, 0);
  ASSERT_TRUE(first->Acquired());
  Holder waiting(file, 1e300);
  WriteFileText(saved, ":0100000012ED\r\n:00000001FF\r\n");
  std::filesystem::rename(FsPath(saved), FsPath(file));
  first.reset();
  EXPECT_TRUE(waiting.Acquired());
  EXPECT_FALSE(Holder(file, 0).Acquired()) << "the lock held is the new file's";
}
#endif

}  // namespace
