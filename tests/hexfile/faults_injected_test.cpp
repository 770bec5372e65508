// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and reading with calls of the C library made to fail by the fault
// library (support/faultshim.h), in the probe program (which saves and reads
// as the window does) and in cruiseconf-cli. Each case names the call, the
// path it strikes and the error; each checks that the fault was injected,
// that nothing was lost, and that the process then saves or reads a good
// file. In the paths, {dir} stands for the test's folder.
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cstring>
#include <string>
#include <vector>

#include "hexfile/faultcheck.h"
#include "hexfile/testfiles.h"
#include "support/faultshim.h"

namespace {

Fault Injected(const char* call, const char* path, const char* error, int nth = 1, const char* mode = "fail",
               int times = 1) {
  Fault f;
  f.Call = call;
  f.Path = path;
  f.Error = error;
  f.Nth = nth;
  f.Mode = mode;
  f.Times = times;
  return f;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

// ---- Saving ----------------------------------------------------------------

constexpr std::uint32_t kSmall = 0x2FF;    // one write
constexpr std::uint32_t kLarge = 0x3FFFF;  // about 740 KB of text, a dozen writes

struct InjectedSave {
  const char* name;
  Fault fault;
  int code;       // errno of the error the save raises; 0 when it succeeds
  bool replaced;  // whether the target then holds the new text
  std::uint32_t last;
  bool attribute = false;        // the target carries an extended attribute (user.origin)
  const char* reason = nullptr;  // the error's reason, where it is not the system's alone
};

constexpr const char* kNotFlushed =
    "the file was replaced but its folder could not be flushed to disk (Input/output error)";

const InjectedSave kInjectedSaves[] = {
    {"WriteFails", Injected("write", "{dir}/.image.hex.*", "EIO"), EIO, false, kSmall},
    // The disk fills up after some of the text is out.
    {"WriteFailsPartWay", Injected("write", "{dir}/.image.hex.*", "ENOSPC", 5), ENOSPC, false, kLarge},
    {"WriteInterrupted", Injected("write", "{dir}/.image.hex.*", "EINTR"), 0, true, kSmall},
    {"WritesShort", Injected("write", "{dir}/.image.hex.*", "EIO", 1, "short", 0), 0, true, kLarge},
    // The data never reached the disk: the save must fail, not rename.
    {"FsyncFails", Injected("fsync", "{dir}/.image.hex.*", "EIO"), EIO, false, kSmall},
    {"CloseFails", Injected("close", "{dir}/.image.hex.*", "EIO"), EIO, false, kSmall},
    {"RenameFails", Injected("rename", "{dir}/image.hex", "EIO"), EIO, false, kSmall},
    {"RenameAcrossDevices", Injected("rename", "{dir}/image.hex", "EXDEV"), EXDEV, false, kSmall},
    // The rename is done but may not last: reported as such, with the new
    // file whole.
    {"FolderFsyncFails", Injected("fsync", "{dir}", "EIO"), EIO, true, kSmall, false, kNotFlushed},
    // A file system that cannot sync a folder says EINVAL: not an error.
    {"FolderFsyncUnsupported", Injected("fsync", "{dir}", "EINVAL"), 0, true, kSmall},
    {"TemporaryFileNotMade", Injected("open", "{dir}/.image.hex.*", "EMFILE"), EMFILE, false, kSmall},
    {"FolderNotOpened", Injected("open", "{dir}", "EACCES"), EACCES, false, kSmall},
    // A file system without modes or owners (FAT through FUSE says ENOSYS,
    // other FAT mounts EPERM): the data is saved all the same.
    {"ModeNotStorableENOSYS", Injected("fchmod", "{dir}/.image.hex.*", "ENOSYS"), 0, true, kSmall},
    {"ModeNotStorableEPERM", Injected("fchmod", "{dir}/.image.hex.*", "EPERM"), 0, true, kSmall},
    {"ModeNotStorableEOPNOTSUPP", Injected("fchmod", "{dir}/.image.hex.*", "EOPNOTSUPP"), 0, true, kSmall},
    {"ModeNotStorableENOTSUP", Injected("fchmod", "{dir}/.image.hex.*", "ENOTSUP"), 0, true, kSmall},
    {"ModeFailsOtherwise", Injected("fchmod", "{dir}/.image.hex.*", "EIO"), EIO, false, kSmall},
    {"OwnerNotStorableENOSYS", Injected("fchown", "{dir}/.image.hex.*", "ENOSYS", 1, "fail", 0), 0, true, kSmall},
    {"OwnerNotStorableEPERM", Injected("fchown", "{dir}/.image.hex.*", "EPERM", 1, "fail", 0), 0, true, kSmall},
    {"OwnerNotStorableEOPNOTSUPP", Injected("fchown", "{dir}/.image.hex.*", "EOPNOTSUPP", 1, "fail", 0), 0, true,
     kSmall},
    {"OwnerNotStorableENOTSUP", Injected("fchown", "{dir}/.image.hex.*", "ENOTSUP", 1, "fail", 0), 0, true, kSmall},
    // An attribute the process may not set, or the file system cannot
    // store, is left behind; one that does not fit is an error.
    {"AttributeNotPermitted", Injected("fsetxattr", "{dir}/.image.hex.*", "EPERM"), 0, true, kSmall, true},
    {"AttributeNotStorable", Injected("fsetxattr", "{dir}/.image.hex.*", "ENOTSUP"), 0, true, kSmall, true},
    {"AttributeDiskFull", Injected("fsetxattr", "{dir}/.image.hex.*", "ENOSPC"), ENOSPC, false, kSmall, true},
};

class InjectedSaveFault : public testing::TestWithParam<InjectedSave> {};

TEST_P(InjectedSaveFault, LosesNothingAndTheNextSaveWorks) {
  const InjectedSave& c = GetParam();
  TempDir dir, elsewhere;
  const std::string target = dir / "image.hex";
  const std::string source = elsewhere / "source.hex";
  const std::string again = elsewhere / "again.hex";
  const std::string newText = FaultText(0, c.last, 2);
  WriteFileText(target, FaultText(0, kSmall, 1));
  WriteFileText(source, newText);
  if (c.attribute && ::setxattr(target.c_str(), "user.origin", "unit 7", 6, 0) != 0) {
    GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
  }
  Fault fault = c.fault;
  fault.Path = Fill(fault.Path, dir.path().string());

  Tree before = TreeOf(dir.path());
  const FaultRun run = RunWithFault(CRUISE_FAULTSHIM, {CRUISE_FAULTPROBE, "save", source, target, again}, fault);
  Tree after = TreeOf(dir.path());

  ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  const std::string first = c.code == 0 ? "ok"
                                        : "error " + std::to_string(c.code) + " " + target + ": " +
                                              (c.reason ? c.reason : std::strerror(c.code));
  EXPECT_EQ(run.Out, Lines({"save " + target + ": " + first, "save " + again + ": ok"}));
  EXPECT_FALSE(run.Fired.empty()) << "the fault was never injected";
  if (fault.Times == 1) {
    EXPECT_EQ(run.Fired.size(), 1u) << Lines(run.Fired);
  }
  if (c.replaced) {
    EXPECT_EQ(ReadFileText(target), newText);
    before.erase("image.hex");
    after.erase("image.hex");
  }
  EXPECT_EQ(TreeDiff(before, after), "");
  EXPECT_EQ(ReadFileText(again), newText);
}

void PrintTo(const InjectedSave& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Faults, InjectedSaveFault, testing::ValuesIn(kInjectedSaves),
                         [](const testing::TestParamInfo<InjectedSave>& info) { return info.param.name; });

// ---- Reading ---------------------------------------------------------------

constexpr std::uint32_t kReadLast = 0x1FFFF;  // about 370 KB of text, six windows

struct InjectedRead {
  const char* name;
  Fault fault;
  enum { Refused, PartlyRead, AsFileHolds, AsPrefix } expect;
  int error;         // for Refused and PartlyRead
  long cutInto = 0;  // for AsPrefix: the file is cut this many bytes after its 3,000th line
};

const InjectedRead kInjectedReads[] = {
    {"OpenFails", Injected("open", "{dir}/image.hex", "EMFILE"), InjectedRead::Refused, EMFILE},
    {"ReadFails", Injected("read", "{dir}/image.hex", "EIO"), InjectedRead::Refused, EIO},
    // Records of the windows before are in the record, not in the buffer.
    {"ReadFailsPartWay", Injected("read", "{dir}/image.hex", "EIO", 3), InjectedRead::PartlyRead, EIO},
    {"ReadInterrupted", Injected("read", "{dir}/image.hex", "EINTR"), InjectedRead::AsFileHolds, 0},
    {"ReadsShort", Injected("read", "{dir}/image.hex", "EIO", 1, "short", 0), InjectedRead::AsFileHolds, 0},
    // The file is cut to its first 3,000 lines just after its size was
    // taken: what it then holds is read, a good image.
    {"ShrinksToWholeRecords", Injected("read", "{dir}/image.hex", "EIO", 1, "truncate"), InjectedRead::AsPrefix, 0, 0},
    // Cut inside a record: that record is cut off and fails its checksum.
    {"ShrinksInsideARecord", Injected("read", "{dir}/image.hex", "EIO", 1, "truncate"), InjectedRead::AsPrefix, 0, 20},
};

class InjectedReadFault : public testing::TestWithParam<InjectedRead> {};

TEST_P(InjectedReadFault, LosesNothingAndTheNextReadWorks) {
  InjectedRead c = GetParam();
  TempDir dir, elsewhere;
  const std::string name = dir / "image.hex";
  const std::string good = elsewhere / "good.hex";
  const std::string text = FaultText(0, kReadLast, 3);
  WriteFileText(name, text);
  WriteFileText(good, FaultText(0, kSmall, 4));
  const std::string goodRead = LoadAndDescribe(good);
  std::string expected = LoadAndDescribe(name);
  if (c.expect == InjectedRead::AsPrefix) {
    std::size_t cut = 0;
    for (int line = 0; line < 3000; ++line) cut = text.find('\n', cut) + 1;
    cut += static_cast<std::size_t>(c.cutInto);
    c.fault.Size = static_cast<long>(cut);
    WriteFileText(elsewhere / "prefix.hex", text.substr(0, cut));
    expected = LoadAndDescribe(elsewhere / "prefix.hex");
    EXPECT_NE(expected.find(c.cutInto == 0 ? "status 0" : "status 2"), std::string::npos) << expected;
  }
  if (c.expect == InjectedRead::Refused) expected = RefusedRead(c.error);
  c.fault.Path = Fill(c.fault.Path, dir.path().string());

  const FaultRun run = RunWithFault(CRUISE_FAULTSHIM, {CRUISE_FAULTPROBE, "load", name, good}, c.fault);

  ASSERT_EQ(run.ExitCode, 0) << run.Out << run.Err;
  EXPECT_FALSE(run.Fired.empty()) << "the fault was never injected";
  const std::string last = "load " + good + ": " + goodRead + "\n";
  ASSERT_GE(run.Out.size(), last.size());
  EXPECT_EQ(run.Out.substr(run.Out.size() - last.size()), last);
  const std::string read = run.Out.substr(0, run.Out.size() - last.size());
  if (c.expect == InjectedRead::PartlyRead) {
    EXPECT_EQ(read.rfind("load " + name + ": status 1 error " + std::to_string(c.error) + " min 0 ", 0), 0u) << read;
    EXPECT_NE(read.find("buffer kept"), std::string::npos) << read;
  } else {
    EXPECT_EQ(read, "load " + name + ": " + expected + "\n");
  }
}

void PrintTo(const InjectedRead& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Faults, InjectedReadFault, testing::ValuesIn(kInjectedReads),
                         [](const testing::TestParamInfo<InjectedRead>& info) { return info.param.name; });

// ---- cruiseconf-cli ------------------------------------------------------------

struct InjectedCli {
  const char* name;
  std::vector<std::string> args;  // after the program
  Fault fault;
  std::string err;  // the whole of stderr
};

const InjectedCli kInjectedCli[] = {
    {"ConvertFsyncFails",
     {"convert", "{dir}/in.hex", "{dir}/out.hex"},
     Injected("fsync", "{dir}/.out.hex.*", "EIO"),
     "{dir}/out.hex: Input/output error\n"},
    {"ConvertDiskFills",
     {"convert", "{dir}/in.hex", "{dir}/out.hex"},
     Injected("write", "{dir}/.out.hex.*", "ENOSPC", 3),
     "{dir}/out.hex: No space left on device\n"},
    {"ConvertToBinaryRenameFails",
     {"convert", "{dir}/in.hex", "{dir}/out.bin"},
     Injected("rename", "{dir}/out.bin", "EIO"),
     "{dir}/out.bin: Input/output error\n"},
    {"InputReadFails",
     {"convert", "{dir}/in.hex", "{dir}/out.hex"},
     Injected("read", "{dir}/in.hex", "EIO"),
     "{dir}/in.hex: Input/output error\n"},
};

class InjectedCliFault : public testing::TestWithParam<InjectedCli> {};

TEST_P(InjectedCliFault, FailsNamingTheFileAndLosesNothing) {
  const InjectedCli& c = GetParam();
  TempDir dir;
  const std::string d = dir.path().string();
  WriteFileText(dir / "in.hex", FaultText(0, kLarge, 5));
  WriteFileText(dir / "out.hex", FaultText(0, kSmall, 6));
  WriteFileText(dir / "out.bin", "old binary");
  std::vector<std::string> argv = {CRUISE_CLI};
  for (const auto& a : c.args) argv.push_back(Fill(a, d));
  Fault fault = c.fault;
  fault.Path = Fill(fault.Path, d);

  const Tree before = TreeOf(dir.path());
  const FaultRun run = RunWithFault(CRUISE_FAULTSHIM, argv, fault);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, Fill(c.err, d));
  EXPECT_EQ(run.Fired.size(), 1u) << Lines(run.Fired);
  EXPECT_EQ(TreeDiff(before, TreeOf(dir.path())), "");
}

// The folder cannot be synced after the rename: the verb fails saying the
// file was replaced, and the file holds the new image.
TEST(InjectedCliFault, AFolderNotFlushedAfterTheRenameIsToldAsSuch) {
  TempDir dir;
  const std::string d = dir.path().string();
  const std::string unit = dir / "unit.hex";
  const std::string expected = dir / "expected.hex";
  WriteFileText(unit, UnitText(kSmall, 7));
  ASSERT_EQ(RunProcess({CRUISE_CLI, "set", unit, expected, "speed_kmh=111"}).exitCode, 0);
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string out;   // the file written
    std::string text;  // what it then holds
  } cases[] = {
      {"set", {"set", unit, unit, "speed_kmh=111"}, unit, ReadFileText(expected)},
      {"convert", {"convert", expected, d + "/copy.hex"}, d + "/copy.hex", ReadFileText(expected)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> argv = {CRUISE_CLI};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const FaultRun run = RunWithFault(CRUISE_FAULTSHIM, argv, Injected("fsync", d.c_str(), "EIO"));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, c.out + ": " + kNotFlushed + "\n");
    EXPECT_EQ(run.Fired.size(), 1u) << Lines(run.Fired);
    EXPECT_EQ(ReadFileText(c.out), c.text);
  }
}

void PrintTo(const InjectedCli& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Faults, InjectedCliFault, testing::ValuesIn(kInjectedCli),
                         [](const testing::TestParamInfo<InjectedCli>& info) { return info.param.name; });

}  // namespace
