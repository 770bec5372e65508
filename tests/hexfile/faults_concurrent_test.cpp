// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of cruiseconf-cli on one file at the same time. Each run of a round
// sets a byte of its own to the round's number in the same file; after the
// round every one of those bytes must hold it: a run that read the file
// before another's rename and wrote after it would put that byte back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "hexfile/faultcheck.h"
#include "hexfile/testfiles.h"

namespace {

constexpr std::uint32_t kFirstByte = 32;  // past the parameter block

pid_t Start(const std::vector<std::string>& args, const std::string& errFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  std::vector<std::string> argv = {CRUISE_CLI};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (auto& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, CRUISE_CLI, &actions, nullptr, raw.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::unique_ptr<Tihr> Read(const std::string& name) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->LoadFromFile(name);
  return img;
}

class ConcurrentSets : public testing::TestWithParam<int> {};

TEST_P(ConcurrentSets, NoUpdateIsLost) {
  const int runs = GetParam();
  constexpr int kRounds = 100;
  TempDir dir;
  const std::string file = dir / "unit.hex";
  const std::string err = dir / "stderr";
  WriteFileText(file, UnitText(kFirstByte + 15, 1));
  int lost = 0, failed = 0;
  for (int round = 1; round <= kRounds && lost + failed == 0; ++round) {
    std::vector<pid_t> pids;
    for (int k = 0; k < runs; ++k) {
      const std::string byte = std::to_string(kFirstByte + k) + "=" + std::to_string(round);
      pids.push_back(Start({"set", file, file, "--byte", byte}, err));
    }
    for (const pid_t pid : pids) failed += Wait(pid) != 0;
    const auto img = Read(file);
    ASSERT_EQ(img->Status, 0) << "round " << round;
    for (int k = 0; k < runs; ++k) lost += img->Data[kFirstByte + k] != round;
    EXPECT_EQ(lost, 0) << "round " << round;
  }
  EXPECT_EQ(failed, 0) << ReadFileText(err);
  EXPECT_EQ(ReadFileText(err), "");
  EXPECT_EQ(dir.Names().size(), 2u);  // the file and stderr: no temporary file left
}

INSTANTIATE_TEST_SUITE_P(Runs, ConcurrentSets, testing::Values(2, 8));

// A run that cannot have the lock in time gives up with a clear message
// and changes nothing; once the lock is free it goes ahead.
TEST(WriteLockWait, GivesUpAfterWaitSecondsAndGoesAheadOnceFree) {
  TempDir dir;
  const std::string file = dir / "unit.hex";
  WriteFileText(file, UnitText(kFirstByte + 15, 1));
  const std::string before = ReadFileText(file);
  const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const auto start = std::chrono::steady_clock::now();
  const ProcessResult refused = RunProcess({CRUISE_CLI, "set", file, file, "--byte", "40=1", "--wait", "0.3"});
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err,
            file + ": in use: another process holds its lock; gave up after 0.3 s (--wait SECONDS waits longer)\n");
  EXPECT_EQ(ReadFileText(file), before);

  const std::string err = dir / "stderr";
  const pid_t waiting = Start({"set", file, file, "--byte", "40=1"}, err);
  ::usleep(200 * 1000);
  ::close(held);
  EXPECT_EQ(Wait(waiting), 0) << ReadFileText(err);
  EXPECT_EQ(Read(file)->Data[40], 1);
}

// A wait longer than the clock can count waits without end: the run is
// still waiting after a while, and goes ahead once the lock is free.
TEST(WriteLockWait, AWaitTooLongForTheClockWaitsWithoutEnd) {
  TempDir dir;
  const std::string file = dir / "unit.hex";
  WriteFileText(file, UnitText(kFirstByte + 15, 1));
  const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const std::string err = dir / "stderr";
  const pid_t waiting = Start({"set", file, file, "--byte", "40=1", "--wait", "1e300"}, err);
  ASSERT_GT(waiting, 0);
  ::usleep(300 * 1000);
  int status = 0;
  EXPECT_EQ(::waitpid(waiting, &status, WNOHANG), 0) << "gave up: " << ReadFileText(err);
  ::close(held);
  EXPECT_EQ(Wait(waiting), 0) << ReadFileText(err);
  EXPECT_EQ(Read(file)->Data[40], 1);
}

}  // namespace
