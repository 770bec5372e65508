// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/imagedocument.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "hexfile/inouterror.h"
#include "hexfile/testfiles.h"
#include "hexfile/writelock.h"

namespace {

// Bytes 0..31 holding 0x00..0x1F.
constexpr const char* kGoodFile =
    ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
    ":10001000101112131415161718191A1B1C1D1E1F68\r\n"
    ":00000001FF\r\n";

// These tests drive ImageDocument directly: reading, editing with undo and redo, saving, starting
// fresh images and taking over a record read elsewhere. A document keeps its current image apart
// from the last read failure, so a failed read leaves the image usable. Unsaved changes are judged
// against a baseline that a good read, a good save or a new history sets. The fixture supplies a
// temporary directory with one good file and an empty document for each test.
class Document : public testing::Test {
 protected:
  void SetUp() override { WriteFileText(dir_ / "good.hex", kGoodFile); }
  // The source name is set before the read and stays set when the read fails, so it can differ
  // from OriginName, which tells where the current image came from.
  ReadOutcome Read(const std::string& name) {
    doc_.SetSourceName(dir_ / name);
    return doc_.Read();
  }

  TempDir dir_;
  ImageDocument doc_;
};

TEST_F(Document, AGoodReadReplacesTheImageAFailedOneKeepsItAndIsTheCurrentFailure) {
  ASSERT_TRUE(Read("good.hex").Good);
  EXPECT_EQ(doc_.Total(), 32);
  EXPECT_EQ(doc_.Buffer()[0x1F], 0x1F);
  EXPECT_EQ(doc_.Origin(), ImageOrigin::Read);
  EXPECT_EQ(doc_.OriginName(), dir_ / "good.hex");
  EXPECT_TRUE(doc_.ReadFailure().empty());
  // The pointer is kept to show later that a failed read leaves this very record in place, not an
  // equal copy.
  const Tihr* record = doc_.HexImage();

  // The bytes before the checksum add up to 9, so the right checksum is 0xF7 and 0xF8 must be
  // refused.
  WriteFileText(dir_ / "bad.hex", ":03000000010203F8\r\n");
  const ReadOutcome bad = Read("bad.hex");
  EXPECT_FALSE(bad.Good);
  EXPECT_EQ(bad.Reason, "line 1: checksum mismatch");
  EXPECT_EQ(doc_.ReadFailure(), dir_ / "bad.hex" + ": " + bad.Reason);
  EXPECT_EQ(doc_.HexImage(), record) << "a failed read keeps the record";
  EXPECT_EQ(doc_.Total(), 32);
  EXPECT_EQ(doc_.Origin(), ImageOrigin::Read);
  EXPECT_EQ(doc_.OriginName(), dir_ / "good.hex");
  EXPECT_EQ(doc_.SourceName(), dir_ / "bad.hex");
  doc_.DismissReadFailure();
  EXPECT_TRUE(doc_.ReadFailure().empty());

  // Dismissing clears only the failure at hand; the next failed read sets a new one.
  EXPECT_FALSE(Read("missing.hex").Good);
  EXPECT_FALSE(doc_.ReadFailure().empty());
  ASSERT_TRUE(Read("good.hex").Good);
  EXPECT_TRUE(doc_.ReadFailure().empty()) << "a good read ends the failure";
}

TEST_F(Document, EditsAreUnsavedUntilTheyComeBackAndUndoRedoTakeTheSavedRangeAlong) {
  ASSERT_TRUE(Read("good.hex").Good);
  ASSERT_EQ(doc_.HexImage()->MinAddr, 0u);
  // A record that starts above the edit: read a file whose data starts at 16.
  WriteFileText(dir_ / "high.hex", ":10001000101112131415161718191A1B1C1D1E1F68\r\n:00000001FF\r\n");
  ASSERT_TRUE(Read("high.hex").Good);
  EXPECT_FALSE(doc_.HasUnsavedChanges());

  // The edit is at address 3, below the file's first address 16, so it has to widen the saved
  // range.
  const EditSource source{this, 3};
  doc_.BeginEdit(source, 3, 3);
  doc_.StoreByte(3, 0xAA);
  EXPECT_TRUE(doc_.History().IsOpen());
  EXPECT_TRUE(doc_.CommitEdit());
  EXPECT_TRUE(doc_.HasUnsavedChanges());
  EXPECT_TRUE(doc_.Differs(3));
  // The earlier read had 0x03 here. 0xFF shows that the second read replaced the whole image
  // instead of laying its bytes over the old one.
  EXPECT_EQ(doc_.Was(3), 0xFF);
  EXPECT_TRUE(doc_.RangeDiffers(0, 10));
  // The range starts just past the edited byte, so nothing in it differs.
  EXPECT_FALSE(doc_.RangeDiffers(4, 31));
  EXPECT_EQ(doc_.HexImage()->MinAddr, 3u) << "the edit joins the saved range";

  const EditStep* undone = doc_.Undo();
  ASSERT_NE(undone, nullptr);
  ASSERT_EQ(undone->Bytes.size(), 1u);
  EXPECT_EQ(undone->Bytes[0].Index, 3u);
  EXPECT_EQ(doc_.Buffer()[3], 0xFF);
  // Undo must restore the lowest address as well as the byte; otherwise a save would write the
  // unfilled bytes from 3 to 15.
  EXPECT_EQ(doc_.HexImage()->MinAddr, 16u);
  EXPECT_FALSE(doc_.HasUnsavedChanges());
  EXPECT_EQ(doc_.Undo(), nullptr);

  ASSERT_NE(doc_.Redo(), nullptr);
  EXPECT_EQ(doc_.Buffer()[3], 0xAA);
  EXPECT_EQ(doc_.HexImage()->MinAddr, 3u);
  EXPECT_EQ(doc_.Redo(), nullptr);

  // A byte stored back to its old value is no change, with or without a step.
  doc_.StoreByte(3, 0xFF);
  EXPECT_FALSE(doc_.HasUnsavedChanges());
  // Address 20 held 0x14 from the file, so storing 0 is a real change, though no step was opened
  // for it.
  doc_.StoreByte(20, 0);
  EXPECT_TRUE(doc_.HasUnsavedChanges()) << "every stored byte counts, announced or not";
}

// The save's own checks: the write lock, and the question about a file
// another program changed since this document wrote it.
TEST_F(Document, ASaveTakesTheLockAndAsksAboutAFileChangedOnDisk) {
  struct Case {
    const char* name;
    bool changeOnDisk;          // another program writes the file after our save
    bool holdLock;              // this process holds the file's lock meanwhile
    bool callerHoldsLock;       // ... and says so
    std::vector<bool> answers;  // the questions' answers, in turn
    bool changeWhileAsked;      // the file changes again during the first question
    SaveOutcome outcome;
    int asked;
  };
  const std::vector<Case> cases = {
    {"unchanged: not asked", false, false, false, {}, false, SaveOutcome::Written, 0},
    {"changed, yes", true, false, false, {true}, false, SaveOutcome::Written, 1},
    {"changed, no", true, false, false, {false}, false, SaveOutcome::Declined, 1},
    {"changed again during the question: asked again", true, false, false, {true, true}, true, SaveOutcome::Written, 2},
#if !defined(_WIN32)
    // A named mutex lets its own holder in; flock does not.
    {"locked by another: nothing looked at", true, true, false, {true}, false, SaveOutcome::Busy, 0},
#endif
    {"locked by the caller", false, true, true, {}, false, SaveOutcome::Written, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageDocument doc;
    doc.SetSourceName(dir_ / "good.hex");
    ASSERT_TRUE(doc.Read().Good);
    const std::string out = dir_ / "checked.hex";
    ASSERT_EQ(doc.Save(out), SaveOutcome::Written);
    const std::string theirs = ":0100000055AA\r\n:00000001FF\r\n";
    if (c.changeOnDisk) WriteFileText(out, theirs);
    doc.StoreByte(0, 0x42);
    WriteLock lock;
    if (c.holdLock) {
      ASSERT_TRUE(lock.Acquire(out, 0));
    }
    SaveRequest request;
    request.CallerHoldsLock = c.callerHoldsLock;
    int asked = 0;
    request.ConfirmChanged = [&] {
      if (c.changeWhileAsked && asked == 0) WriteFileText(out, ":010000006699\r\n:00000001FF\r\n");
      return c.answers.at(static_cast<std::size_t>(asked++));
    };
    EXPECT_EQ(doc.Save(out, request), c.outcome);
    EXPECT_EQ(asked, c.asked);
    const bool written = c.outcome == SaveOutcome::Written;
    EXPECT_EQ(ReadFileText(out).substr(0, 11) == ":1000000042", written);
    EXPECT_EQ(doc.HasUnsavedChanges(), !written);
    if (written) {
      EXPECT_FALSE(doc.ChangedOnDisk(out)) << "known as what was written";
    }
  }
}

TEST_F(Document, AGoodSaveIsTheBaselineAndTheNameRewriteWrites) {
  ASSERT_TRUE(Read("good.hex").Good);
  // A read does not give a name to rewrite; only a good save does.
  EXPECT_TRUE(doc_.RewriteName().empty());
  // The step is left open on purpose, so that Save has to commit it.
  doc_.BeginEdit(EditSource{this, 1}, 1, 1);
  doc_.StoreByte(1, 0x42);
  const std::string out = dir_ / "out.hex";
  ASSERT_EQ(doc_.Save(out), SaveOutcome::Written);
  EXPECT_FALSE(doc_.History().IsOpen()) << "the open step is committed first";
  EXPECT_EQ(doc_.History().UndoCount(), 1u);
  EXPECT_FALSE(doc_.HasUnsavedChanges());
  EXPECT_EQ(doc_.RewriteName(), out);
  EXPECT_EQ(doc_.Origin(), ImageOrigin::Written);
  EXPECT_EQ(doc_.OriginName(), out);
  // After the nine characters of the record header come 00 for address 0 and the first digit of
  // the new 42 at address 1.
  EXPECT_EQ(ReadFileText(out).substr(0, 12), ":10000000004");
  EXPECT_FALSE(doc_.ChangedOnDisk(out));
  EXPECT_FALSE(doc_.ChangedOnDisk(dir_ / "good.hex"));
  EXPECT_FALSE(doc_.ChangedOnDisk(dir_ / "never.hex")) << "a file never read nor written";

  // The file is changed behind the document's back, which ChangedOnDisk must notice for written
  // names and, below, for read ones.
  WriteFileText(out, ":00000001FF\r\n");
  EXPECT_TRUE(doc_.ChangedOnDisk(out));
  WriteFileText(dir_ / "good.hex", ":00000001FF\r\n");
  EXPECT_TRUE(doc_.ChangedOnDisk(dir_ / "good.hex"));

  // A write that cannot be made raises and changes nothing the window asks.
  doc_.StoreByte(2, 0x43);
  // A directory under the target name makes the write fail.
  std::filesystem::create_directory(FsPath(dir_ / "folder.hex"));
  EXPECT_THROW(doc_.Save(dir_ / "folder.hex"), EInOutError);
  EXPECT_EQ(doc_.RewriteName(), out);
  EXPECT_TRUE(doc_.HasUnsavedChanges());
}

// A file read without error but without a byte of data gives no image to
// show: a failed read, as a file that breaks the format is, read from a
// file or taken from another source.
TEST_F(Document, AFileThatHoldsNoDataIsAFailedReadThatKeepsTheImage) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"only an end record", ":00000001FF\r\n"},
      {"an empty file", ""},
      {"text without records", "hello\r\nworld\r\n"},
      {"raw binary bytes", std::string("\x02\x32\x00\x4B\xFF\x00\x10", 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Read("good.hex").Good);
    const Tihr* record = doc_.HexImage();
    WriteFileText(dir_ / "none.hex", c.text);
    const ReadOutcome none = Read("none.hex");
    EXPECT_FALSE(none.Good);
    EXPECT_EQ(none.Reason, "holds no data");
    EXPECT_EQ(doc_.ReadFailure(), dir_ / "none.hex" + ": holds no data");
    EXPECT_EQ(doc_.HexImage(), record);
    EXPECT_EQ(doc_.Total(), 32);
    EXPECT_EQ(doc_.Buffer()[0x1F], 0x1F);
    EXPECT_EQ(doc_.OriginName(), dir_ / "good.hex");

    auto image = ClearedImage();
    image->LoadFromText(c.text.data(), c.text.size());
    ASSERT_EQ(image->Status, kStatusGood) << "the reader finds no fault in it";
    EXPECT_EQ(doc_.Take(std::move(image), "stdin").Reason, "holds no data");
    EXPECT_EQ(doc_.HexImage(), record);
    EXPECT_EQ(doc_.Total(), 32);
  }
}

TEST_F(Document, AnImageWithoutDataIsNotWrittenAndAFailedReadDoesNotStopASave) {
  ImageDocument blank;
  EXPECT_EQ(blank.Save(dir_ / "none.hex"), SaveOutcome::NothingToWrite) << "no image at all";

  ASSERT_TRUE(Read("good.hex").Good);
  EXPECT_FALSE(Read("missing.hex").Good);
  ASSERT_EQ(doc_.Save(dir_ / "kept.hex"), SaveOutcome::Written);
  EXPECT_EQ(ReadFileText(dir_ / "kept.hex"), kGoodFile);
}

#if !defined(_WIN32)
// A file whose end record is followed by a long tail of holes, as
// `truncate -s 4G` leaves one: the read and the look before a write take in
// the records, not the tail, and the look still tells a change of the bytes
// read, of the size, and of the tail by the file's times.
TEST_F(Document, AFileIsLookedAtAsFarAsItsReadWentNotToItsEnd) {
  constexpr off_t kSize = off_t{256} << 20;
  const std::string name = dir_ / "tail.hex";
  const auto inPlace = [&](off_t at, char byte) {
    const int fd = ::open(name.c_str(), O_WRONLY);
    ASSERT_EQ(::pwrite(fd, &byte, 1, at), 1);
    ::close(fd);
  };
  // Times long past, so that any later change gives the file others.
  const auto setOld = [&] {
    const timespec old[2] = {{1'000'000, 0}, {1'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), old, 0), 0);
  };
  const struct {
    const char* name;
    std::function<void()> act;
    bool changed;
  } cases[] = {
      {"untouched", [] {}, false},
      {"a digit of a record, times put back",
       [&] {
         inPlace(9, '1');
         setOld();
       },
       true},
      {"a byte longer", [&] { ASSERT_EQ(::truncate(name.c_str(), kSize + 1), 0); }, true},
      {"cut after its end record", [&] { ASSERT_EQ(::truncate(name.c_str(), std::strlen(kGoodFile)), 0); }, true},
      {"a byte of the tail", [&] { inPlace(kSize - 1, 'x'); }, true},
      // Only the times can speak for the tail, which was not read.
      {"touched", [&] { ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), nullptr, 0), 0); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileText(name, kGoodFile);
    ASSERT_EQ(::truncate(name.c_str(), kSize), 0);
    setOld();
    const long long before = BytesReadSoFar();
    if (before < 0) GTEST_SKIP() << "the kernel does not tell the bytes read";
    ASSERT_TRUE(Read("tail.hex").Good);
    ASSERT_EQ(doc_.Total(), 32);
    EXPECT_FALSE(doc_.ChangedOnDisk(name));
    EXPECT_LT(BytesReadSoFar() - before, 1 << 20) << "the tail was read";
    c.act();
    EXPECT_EQ(doc_.ChangedOnDisk(name), c.changed);
  }
}
#endif

// What each step hands the view: the span of bytes whose values changed and
// the flags, nothing for a step that changed nothing.
TEST_F(Document, EachStepReportsWhatItChangedAndNothingMore) {
  struct Expected {
    std::int32_t First = 0, Last = -1;
    bool Image = false, Baseline = false, History = false, Origin = false;
  };
  const auto check = [&](const char* step, const Expected& e) {
    const DocumentChange c = doc_.TakeChange();
    EXPECT_EQ(c.Bytes(), e.First <= e.Last) << step;
    if (c.Bytes() && e.First <= e.Last) {
      EXPECT_EQ(c.First, e.First) << step;
      EXPECT_EQ(c.Last, e.Last) << step;
    }
    EXPECT_EQ(c.Image, e.Image) << step;
    EXPECT_EQ(c.Baseline, e.Baseline) << step;
    EXPECT_EQ(c.History, e.History) << step;
    EXPECT_EQ(c.Origin, e.Origin) << step;
  };
  ASSERT_TRUE(Read("good.hex").Good);
  check("a good read", {.Image = true, .Baseline = true, .History = true, .Origin = true});
  EXPECT_FALSE(Read("missing.hex").Good);
  check("a failed read", {});

  doc_.StoreByte(7, 7);
  check("a byte stored as it is", {});
  doc_.BeginEdit(EditSource{nullptr, 7}, 7, 30);
  doc_.StoreByte(30, 0xAA);
  doc_.StoreByte(7, 0x70);
  check("two bytes in an open step", {.First = 7, .Last = 30, .History = true});

  // A setting's step reports just its bytes that changed value.
  ParamControls controls;
  controls.TableIndex = 0;
  for (const SettingRow& row : kSettings)
    if (row.Initial) controls[row] = row.Initial;
  doc_.WriteBlock(controls, ',');
  doc_.TakeChange();
  controls["speed_kmh"] = "99";
  doc_.WriteSetting(SettingOf("speed_kmh"), controls, ',');
  check("one setting, the step still open", {.First = 15, .Last = 16});
  controls["close_range"] = "3";
  doc_.WriteBlock(controls, ',');
  check("the block, one byte of it changed", {.First = 11, .Last = 11});
  doc_.CommitEdit();
  check("the step joins the history", {.History = true});
  doc_.CommitEdit();
  check("nothing open to commit", {});
  ASSERT_NE(doc_.Undo(), nullptr);
  check("undo", {.First = 7, .Last = 30, .History = true});  // the block's bytes lie within
  ASSERT_NE(doc_.Redo(), nullptr);
  doc_.TakeChange();

  EXPECT_EQ(doc_.Save(dir_ / "out.hex"), SaveOutcome::Written);
  check("a save", {.Baseline = true, .Origin = true});
  doc_.MakeFresh(ImageOrigin::Empty);
  check("Empty", {.Image = true, .Baseline = true, .History = true, .Origin = true});
}

TEST(DocumentFresh, DefaultsAndEmptyStartAFresh512ByteImage) {
  const struct {
    ImageOrigin Origin;
    bool Meaningful;
  } cases[] = {{ImageOrigin::Defaults, true}, {ImageOrigin::Empty, false}};
  for (const auto& c : cases) {
    ImageDocument doc;
    doc.MakeFresh(c.Origin);
    EXPECT_EQ(doc.Total(), 512);
    EXPECT_EQ(doc.Buffer()[511], 0xFF);
    EXPECT_EQ(doc.HexImage()->MinAddr, 0u);
    EXPECT_EQ(doc.HexImage()->MaxAddr, 511u);
    EXPECT_EQ(doc.Origin(), c.Origin);
    EXPECT_EQ(doc.SettingsMeaningful(), c.Meaningful);
    EXPECT_FALSE(doc.HasUnsavedChanges());
    // Starting a read makes the settings meaningful even for the empty image, where they were not
    // before.
    doc.StartReading();
    EXPECT_TRUE(doc.SettingsMeaningful());
  }
}

TEST(DocumentFresh, TheBlockIsWrittenIntoTheNextSaveAndCheckedAgainstTheRanges) {
  ImageDocument doc;
  doc.MakeFresh(ImageOrigin::Defaults);
  ParamControls controls;
  controls.TableIndex = 1;
  controls["speed_kmh"] = "200";  // beyond 25..180
  doc.WriteBlock(controls, ',');
  EXPECT_TRUE(doc.HasUnsavedChanges());
  const std::vector<std::string> lines = doc.OutOfRangeSettings(',');
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Скорость пользователя, км/ч: 200", 0), 0u) << lines[0];
  doc.StartNewHistory();
  EXPECT_FALSE(doc.HasUnsavedChanges());
}

TEST(DocumentTake, TakesAGoodRecordReadElsewhereAndReportsABadOne) {
  ImageDocument doc;
  auto bad = ClearedImage();
  // The text is 15 characters long with its line end. Its checksum should be 0xFF for a sum of 1,
  // so 0xFE makes the record bad.
  bad->LoadFromText(":0100000000FE\r\n", 15);
  ASSERT_NE(bad->Status, kStatusGood);
  EXPECT_FALSE(doc.Take(std::move(bad), "-").Good);
  EXPECT_EQ(doc.ReadFailure().rfind("-: line 1", 0), 0u) << doc.ReadFailure();
  // With no earlier image to keep, a refused record leaves the document without one.
  EXPECT_EQ(doc.HexImage(), nullptr);

  auto good = ClearedImage();
  const std::string text = kGoodFile;
  good->LoadFromText(text.data(), text.size());
  ASSERT_TRUE(doc.Take(std::move(good), "-").Good);
  EXPECT_EQ(doc.Total(), 32);
  EXPECT_EQ(doc.Buffer()[5], 5);
  EXPECT_TRUE(doc.ReadFailure().empty());
}

}  // namespace
