// SPDX-License-Identifier: GPL-3.0-or-later
// Saving into an append-only folder (chattr +a), where a new file can be
// made but no name can go, so neither the rename nor the removal of a
// temporary file works: a save into such a folder makes nothing there, and
// a folder that turns append-only while a save is under way gets a message
// naming the temporary file it is left with. The window's save (the probe)
// and the CLI's alike.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hexfile/faultcheck.h"
#include "hexfile/testfiles.h"
#include "support/faultshim.h"

namespace {

constexpr std::uint32_t kSmall = 0x2FF;

// Sets or clears the folder's append-only flag; false where the file system
// has no such flag or the process may not set it (CAP_LINUX_IMMUTABLE).
bool SetAppendOnly(const std::filesystem::path& folder, bool on) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

// A folder that may be made append-only, and is made removable again at the
// end of the test.
class AppendOnlyFolder : public testing::Test {
 protected:
  void SetUp() override {
    if (!SetAppendOnly(dir_.path(), true) || !SetAppendOnly(dir_.path(), false))
      GTEST_SKIP() << "no append-only folders here (needs ext4, xfs or btrfs and CAP_LINUX_IMMUTABLE)";
    target_ = dir_ / "image.hex";
    WriteFileText(target_, UnitText(kSmall, 1));
    source_ = elsewhere_ / "source.hex";
    WriteFileText(source_, UnitText(kSmall, 2));
  }
  void TearDown() override { SetAppendOnly(dir_.path(), false); }

  TempDir dir_, elsewhere_;
  std::string target_, source_;
};

TEST_F(AppendOnlyFolder, ASaveMakesNothingThere) {
  const std::string again = elsewhere_ / "again.hex";
  const Tree before = TreeOf(dir_.path());
  ASSERT_TRUE(SetAppendOnly(dir_.path(), true));
  const ProcessResult window = RunProcess({CRUISE_FAULTPROBE, "save", source_, target_, again});
  const ProcessResult cli = RunProcess({CRUISE_CLI, "set", source_, target_, "speed_kmh=80"});
  ASSERT_TRUE(SetAppendOnly(dir_.path(), false));

  EXPECT_EQ(window.out,
            "save " + target_ + ": error 1 " + target_ + ": Operation not permitted\nsave " + again + ": ok\n");
  EXPECT_EQ(cli.exitCode, 1);
  EXPECT_EQ(cli.err, target_ + ": Operation not permitted\n");
  EXPECT_EQ(TreeDiff(before, TreeOf(dir_.path())), "");
}

// The folder turns append-only while the save syncs its temporary file.
TEST_F(AppendOnlyFolder, ATemporaryFileLeftIsNamed) {
  for (const bool cli : {false, true}) {
    SCOPED_TRACE(cli ? "cli" : "window");
    const std::vector<std::string> argv =
        cli ? std::vector<std::string>{CRUISE_CLI, "set", source_, target_, "speed_kmh=80"}
            : std::vector<std::string>{CRUISE_FAULTPROBE, "save", source_, target_, elsewhere_ / "again.hex"};
    const Tree before = TreeOf(dir_.path());
    FaultProcess process =
        StartWithFault(CRUISE_FAULTSHIM, argv, SlowFsync(dir_.path().string() + "/.image.hex.*", 300));
    ASSERT_GT(process.Pid, 0);
    const bool inFsync = AwaitFired(process);
    const bool appendOnly = SetAppendOnly(dir_.path(), true);
    const FaultRun run = FinishFault(process);
    ASSERT_TRUE(SetAppendOnly(dir_.path(), false));
    ASSERT_TRUE(inFsync) << "the save never reached its fsync: " << run.Err;
    ASSERT_TRUE(appendOnly);

    // The one new entry is the temporary file, and the message names it.
    std::string left;
    for (const std::string& name : dir_.Names()) {
      if (name.rfind(".image.hex.", 0) == 0) left = dir_ / name;
    }
    ASSERT_NE(left, "") << TreeDiff(before, TreeOf(dir_.path()));
    const std::string message = target_ + ": Operation not permitted; the temporary file " + left +
                                " could not be removed (Operation not permitted)";
    if (cli) {
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_EQ(run.Err, message + "\n");
    } else {
      EXPECT_EQ(run.Out, "save " + target_ + ": error 1 " + message + "\nsave " + elsewhere_ / "again.hex" + ": ok\n");
    }
    EXPECT_EQ(ReadFileText(target_), UnitText(kSmall, 1)) << "the file is as it was";
    std::filesystem::remove(left);
    EXPECT_EQ(TreeDiff(before, TreeOf(dir_.path())), "");
  }
}

}  // namespace
