// SPDX-License-Identifier: GPL-3.0-or-later
// A save that the process's limits or signals interrupt. Under a file size
// limit (ulimit -f) the write that meets it fails with "File too large";
// SIGINT, SIGTERM or SIGHUP while the save waits in its fsync end the
// process as they would, after its temporary file is removed. Either way the
// old file stays as it was and nothing is left beside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hexfile/faultcheck.h"
#include "hexfile/savesignals.h"
#include "hexfile/testfiles.h"
#include "support/faultshim.h"

// The slots that a save claims and names around its temporary file.
struct SaveTemporariesProbe {
  static int Claim() { return SaveTemporaries::Claim(); }
  static void Name(int slot, int folderFd, const char* name) { SaveTemporaries::Name(slot, folderFd, name); }
};

namespace {

constexpr std::uint32_t kSmall = 0x2FF;    // about 2 KB of text
constexpr std::uint32_t kLarge = 0x3FFFF;  // about 740 KB of text

struct LimitedSave {
  const char* name;
  std::vector<std::string> args;  // of cruiseconf-cli; {dir}/image.hex is the target
  long limit;                     // bytes
};

const LimitedSave kLimitedSaves[] = {
    {"ConvertLargeImage", {"convert", "{dir}/in.hex", "{dir}/image.hex"}, 64 << 10},
    {"SetInPlace", {"set", "{dir}/image.hex", "{dir}/image.hex", "speed_kmh=80"}, 1 << 10},
    {"DefaultsOverAFile", {"defaults", "{dir}/image.hex", "--defaults-file", "{dir}/defaults.txt"}, 1 << 10},
};

class FileSizeLimit : public testing::TestWithParam<LimitedSave> {};

TEST_P(FileSizeLimit, FailsWithFileTooLargeAndLosesNothing) {
  const LimitedSave& c = GetParam();
  TempDir dir;
  const std::string d = dir.path().string();
  WriteFileText(dir / "image.hex", UnitText(kSmall, 1));
  WriteFileText(dir / "in.hex", UnitText(kLarge, 2));
  WriteFileText(dir / "defaults.txt", "1\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6.00\r\n");
  std::vector<std::string> argv = {CRUISE_CLI};
  for (const auto& a : c.args) argv.push_back(Fill(a, d));
  Fault limited;
  limited.FileSizeLimit = c.limit;

  const Tree before = TreeOf(dir.path());
  const FaultRun run = RunWithFault(CRUISE_FAULTSHIM, argv, limited);
  EXPECT_EQ(run.Signal, 0) << "ended by signal " << run.Signal;
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, dir / "image.hex" + ": " + std::strerror(EFBIG) + "\n");
  EXPECT_EQ(TreeDiff(before, TreeOf(dir.path())), "");
}

void PrintTo(const LimitedSave& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Saves, FileSizeLimit, testing::ValuesIn(kLimitedSaves),
                         [](const testing::TestParamInfo<LimitedSave>& info) { return info.param.name; });

struct SignalledSave {
  const char* name;
  int signal;
  bool cli;  // cruiseconf-cli set, or the window's save in the probe
};

const SignalledSave kSignalledSaves[] = {
    {"CliSigint", SIGINT, true},     {"CliSigterm", SIGTERM, true},     {"CliSighup", SIGHUP, true},
    {"WindowSigint", SIGINT, false}, {"WindowSigterm", SIGTERM, false}, {"WindowSighup", SIGHUP, false},
};

class SignalDuringSave : public testing::TestWithParam<SignalledSave> {};

TEST_P(SignalDuringSave, RemovesTheTemporaryFileAndEndsAsTheSignalAsks) {
  const SignalledSave& c = GetParam();
  TempDir dir, elsewhere;
  const std::string target = dir / "image.hex";
  WriteFileText(target, UnitText(kSmall, 1));
  const std::string source = elsewhere / "source.hex";
  WriteFileText(source, UnitText(kSmall, 2));
  const std::vector<std::string> argv =
      c.cli ? std::vector<std::string>{CRUISE_CLI, "set", target, target, "speed_kmh=80"}
            : std::vector<std::string>{CRUISE_FAULTPROBE, "save", source, target, elsewhere / "again.hex"};
  // The temporary file is complete and its fsync takes long.
  const Fault slow = SlowFsync(dir.path().string() + "/.image.hex.*", 20000);

  const Tree before = TreeOf(dir.path());
  FaultProcess process = StartWithFault(CRUISE_FAULTSHIM, argv, slow);
  ASSERT_GT(process.Pid, 0);
  const bool inFsync = AwaitFired(process);
  const Tree during = TreeOf(dir.path());
  ::kill(process.Pid, c.signal);
  const FaultRun run = FinishFault(process);

  ASSERT_TRUE(inFsync) << "the save never reached its fsync: " << run.Err;
  EXPECT_EQ(during.size(), before.size() + 1) << "no temporary file while the save was under way";
  EXPECT_EQ(run.Signal, c.signal) << "exit " << run.ExitCode << ": " << run.Err;
  EXPECT_EQ(TreeDiff(before, TreeOf(dir.path())), "");
}

void PrintTo(const SignalledSave& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringSave, testing::ValuesIn(kSignalledSaves),
                         [](const testing::TestParamInfo<SignalledSave>& info) { return info.param.name; });

// A save's thread blocks the signals while it makes its temporary file; a
// signal for the process then goes to another thread, which must still find
// and remove the file made just then.
TEST(SignalInAnotherThread, WaitsForTheFileBeingMadeAndRemovesIt) {
  TempDir dir;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int made[2];
    if (folder < 0 || ::pipe(made) != 0) ::_exit(10);
    std::thread saver([&] {
      const SaveSignalsBlocked blocked;
      const int slot = SaveTemporariesProbe::Claim();
      const int fd = ::openat(folder, ".image.hex.made", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0 || ::write(made[1], "x", 1) != 1) ::_exit(11);
      // The signal reaches the main thread in this pause.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      SaveTemporariesProbe::Name(slot, folder, ".image.hex.made");
      std::this_thread::sleep_for(std::chrono::seconds(5));
      ::_exit(12);
    });
    char c;
    if (::read(made[0], &c, 1) != 1) ::_exit(13);
    ::kill(::getpid(), SIGTERM);
    saver.join();
    ::_exit(14);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(dir.Names().empty()) << dir.Names().front();
}

}  // namespace
