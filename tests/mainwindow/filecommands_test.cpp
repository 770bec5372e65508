// SPDX-License-Identifier: GPL-3.0-or-later
// The four file commands through the real window, with scripted dialogs:
// Read from file, Re-read file, Write to file and Rewrite file.
#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "hexfile/imagememory.h"
#include "hexview/selection.h"
#include "hexview/statustext.h"
#include "mainwindow/window_fixture.h"
#include "support/isolated_child.h"
#include "support/scripted_filedialogs.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"
#include "widgets/statusbar.h"
#include "windowrules/errortext.h"

// Readable failures: names as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// ---- Image records alive ------------------------------------------------
// Every image record takes its block from AllocateImageMemory. This test
// program brings its own set of those functions, which the linker prefers
// to the library's: plain heap blocks, each noted, so that a test can count
// the records the window holds.
namespace {
// A block handed out while every slot is taken is not noted, so the count tops out at 64. The
// tests here expect 0 or 1.
constexpr std::size_t kTrackedSlots = 64;
// Guards gRecordBlocks. Taking a slot, clearing one and counting them hold it, so a count does not
// meet a half-made change.
std::mutex gRecordsMutex;
// Static storage, so it starts as null pointers, and null means a free slot.
void* gRecordBlocks[kTrackedSlots];
}  // namespace

// The unnamed second argument is ignored. calloc gives zeroed bytes, and a failed allocation
// throws before the table is touched, so a null result is not noted as a block. The signature has
// to match the library's, or this function would stand beside it instead of replacing it.
void* AllocateImageMemory(std::size_t size, std::size_t) {
  void* p = std::calloc(size, 1);
  if (!p) throw std::bad_alloc();
  const std::lock_guard lock(gRecordsMutex);
  // The search stops at the first free slot. Without the break the same block would be noted in
  // every free slot and one record would count as many.
  for (void*& slot : gRecordBlocks)
    if (!slot) {
      slot = p;
      break;
    }
  return p;
}

// Clears the block's slot before the memory goes back to the heap. In the other order another
// thread could get the same address from calloc and note it, and the late clearing would then wipe
// out a live record. A null pointer passes through harmlessly: it matches only free slots, and
// free ignores it.
void ReleaseImageMemory(void* p, std::size_t, std::size_t) noexcept {
  {
    // The inner braces end the lock before free runs, so the heap call is made outside it.
    const std::lock_guard lock(gRecordsMutex);
    for (void*& slot : gRecordBlocks)
      if (slot == p) slot = nullptr;
  }
  std::free(p);
}

// The heap blocks above need no paging hint, so this one does nothing.
void PreferHugePages(void*, std::size_t) noexcept {}

namespace {

// Counts the noted blocks, not the windows: a Tihr that a test itself holds counts as well. Call
// it only after such helpers' images have gone out of scope; the temporaries passed to WriteHex
// are gone at the end of their statement.
int LiveRecords() {
  const std::lock_guard lock(gRecordsMutex);
  return static_cast<int>(
      std::count_if(std::begin(gRecordBlocks), std::end(gRecordBlocks), [](void* p) { return p != nullptr; }));
}

// ---- Files ----------------------------------------------------------------

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A parameter block that reads into the controls and is written back the
// same: table 1, 40, 60, 60 km/h, -10 %, approximation on, base 10, 6,50.
constexpr std::uint8_t kSourceBlock[kBlockSize] = {0x01, 0x28, 0x00, 0x3C, 0x00, 0x82, 0x06,
                                                   0xF6, 0xFF, 0xFF, 0x10, 0x06, 0x50};

// MinAddr..MaxAddr of a pattern, with kSourceBlock at 10..22 when it fits.
std::unique_ptr<Tihr> SourceImage(std::uint32_t min, std::uint32_t max) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->MinAddr = min;
  img->MaxAddr = max;
  // Only the low 8 bits are kept: address 100 gives 3705, which is stored as 121 (0x79). As 37 is
  // odd, 256 addresses in a row hold 256 different values, so a shifted or misplaced copy shows up
  // in a comparison. max is inclusive and must be an address within Data.
  for (std::uint32_t i = min; i <= max; ++i) img->Data[i] = static_cast<std::uint8_t>(i * 37 + 5);
  // The block goes in whole or not at all. An image that covers only part of it keeps the plain
  // pattern there.
  if (min <= kBlockFirst && max >= kBlockLast)
    std::copy(std::begin(kSourceBlock), std::end(kSourceBlock), img->Data.data() + kBlockFirst);
  // The caller owns the image, which is independent of the one the window holds.
  return img;
}

// Throws instead of returning a flag, so a test ends at once when its input file could not be made
// and does not go on to judge a read of a missing file.
void WriteHex(const QString& path, const Tihr& img) {
  if (!img.SaveToFile(Local(path))) throw std::runtime_error("nothing written to " + path.toStdString());
}

// Reads through a fresh record, so what comes back owes nothing to the window's buffer. A failed
// load is not reported here: callers that depend on it look at Status.
std::unique_ptr<Tihr> ReadHex(const QString& path) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->LoadFromFile(Local(path));
  return img;
}

// ---- The window -------------------------------------------------------------

std::string ControlsText(const TfrmMain& w) {
  // One line in a fixed order, for comparing the controls in a single check. With kSourceBlock it
  // is "1 40 60 60 -10 on 10 6,50": 0x28 is 40, 0x3C is 60, the packed digits of 0x10 read as 10,
  // and 06 50 reads as 6,50.
  const ParamControls c = w.ReadControls();
  return std::to_string(c.TableIndex) + " " + c["close_range"] + " " + c["open_range"] + " " + c["speed_kmh"] + " " +
         c["throttle_correction"] + " " + (c.AproxOnOff ? "on" : "off") + " " + c["measurement_base"] + " " +
         c["pulses_per_metre"];
}

// "re-read on, rewrite off": the button and the menu item of each command
// together, or "mixed" when they differ.
std::string EnableStates(const TfrmMain& w) {
  auto state = [](const QPushButton* button, const QAction* item) {
    // "mixed" matches none of the expected texts, so a button and a menu item that drift apart
    // fail the test even if one of them is in the right state.
    if (button->isEnabled() != item->isEnabled()) return "mixed";
    return button->isEnabled() ? "on" : "off";
  };
  return std::string("re-read ") + state(w.btReReadFromFile, w.N7) + ", rewrite " + state(w.btReWriteFile, w.N9);
}

// What the reading commands may or may not change, for comparing before and after.
struct Snapshot {
  explicit Snapshot(const TfrmMain& w)
      : Buffer(w.Document.Buffer(), w.Document.Buffer() + kImageSize),
        Total(w.Document.Total()),
        Controls(ControlsText(w)),
        Image(w.Document.HexImage()),
        MinAddr(Image->MinAddr),
        MaxAddr(Image->MaxAddr),
        TotalPanel(w.sb2->PanelText(0).toStdString()) {}
  // A copy of the whole buffer, not only of the bytes between MinAddr and MaxAddr, so a stray
  // write outside the image's range is noticed too.
  std::vector<std::uint8_t> Buffer;
  std::int32_t Total;
  std::string Controls;
  // Not owned, and compared by address only, because a read that replaces the record may free it.
  // It must stay declared before MinAddr and MaxAddr: members are initialised in the order of
  // declaration, and those two are read through it.
  const Tihr* Image;
  std::uint32_t MinAddr, MaxAddr;
  std::string TotalPanel;
};

// Covers the image, the controls and the total. The file name, the selection and the other panels
// are left out on purpose, as a failed or cancelled read may change them; tests check those on
// their own. EXPECT rather than ASSERT lets one run report every difference.
void ExpectSameImage(const Snapshot& before, const TfrmMain& w) {
  EXPECT_TRUE(std::equal(before.Buffer.begin(), before.Buffer.end(), w.Document.Buffer())) << "buffer changed";
  EXPECT_EQ(w.Document.Total(), before.Total);
  EXPECT_EQ(ControlsText(w), before.Controls);
  EXPECT_EQ(w.Document.HexImage(), before.Image);
  EXPECT_EQ(w.Document.HexImage()->MinAddr, before.MinAddr);
  EXPECT_EQ(w.Document.HexImage()->MaxAddr, before.MaxAddr);
  EXPECT_EQ(w.sb2->PanelText(0).toStdString(), before.TotalPanel);
}

// The bytes MinAddr..MaxAddr of a file as read back, against the buffer.
void ExpectFileHoldsBuffer(const QString& path, const TfrmMain& w, std::uint32_t min, std::uint32_t max) {
  const auto img = ReadHex(path);
  // Ends only this helper, not the calling test; it keeps the comparisons below from running on an
  // image that did not load.
  ASSERT_EQ(img->Status, 0) << path.toStdString();
  EXPECT_EQ(img->MinAddr, min);
  EXPECT_EQ(img->MaxAddr, max);
  // Both ends are inclusive, hence the + 1: 0 to 511 compares 512 bytes.
  EXPECT_EQ(std::memcmp(img->Data.data() + min, w.Document.Buffer() + min, max - min + 1), 0) << path.toStdString();
}

class FileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.isValid());
    app.FileDialogs = &dialogs;
    w = &app.Open();
    // With no box left over from opening, a box found later belongs to the command under test.
    ASSERT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
  }

  QString Path(const QString& name) const { return files.filePath(name); }

  // The answer is queued before the click, because the click runs the whole command, dialog
  // included, before it returns. Write works the same way with the save answers.
  void Read(const QString& path) {
    dialogs.OpenAnswers.push_back(path);
    w->btReadFromFile->click();
  }
  void Write(const QString& path) {
    dialogs.SaveAnswers.push_back(path);
    w->btSaveToFile->click();
  }
  // A file of SourceImage(0, 511), read into the window.
  QString ReadSource(const QString& name = QStringLiteral("source.hex")) {
    // Writes the file anew on each call, so a test can use the same name again and start from
    // unchanged bytes.
    WriteHex(Path(name), *SourceImage(0, 511));
    Read(Path(name));
    return Path(name);
  }

  // Members are destroyed in reverse order: the window goes first, then the dialogs it uses, and
  // the folder with its files last.
  QTemporaryDir files;
  ScriptedFileDialogs dialogs;  // outlives the window
  WindowUnderTest app;
  TfrmMain* w = nullptr;
};

const QString kReadError = QStringLiteral("ERROR! Invalid source file!");

// ---- The typical road -------------------------------------------------------

TEST_F(FileCommands, ReadSetSpeedSelectAndWriteGivesTheFileBackWithTheNewSpeed) {
  const QString source = Path("road.hex");
  const auto original = SourceImage(0, 511);
  WriteHex(source, *original);

  dialogs.OpenAnswers.push_back(source);
  QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(dialogs.OpenShownWith.size(), 1u);
  EXPECT_EQ(w->sb1->PanelText(0), source);
  EXPECT_EQ(w->Document.SourceName(), Local(source));
  EXPECT_EQ(w->Document.Total(), 512);
  EXPECT_EQ(ControlsText(*w), "1 40 60 60 -10 on 10 6,50");
  // The up-down control holds the pulses as a whole number of hundredths, so 6,50 is 650.
  EXPECT_EQ(w->udSS->Value(), 650);
  EXPECT_EQ(w->dg1->RowCount(), 33);
  EXPECT_EQ(w->sb2->PanelText(0), "Total 512 bytes");
  EXPECT_EQ(w->sb3->PanelText(0), "");
  EXPECT_EQ(EnableStates(*w), "re-read on, rewrite off");

  TypeOver(w->edSpeedUserDefined, "80");
  // The speed is stored low byte first: 80 km/h is 0x08AE, or 2222, which is 80 / 0.036 with the
  // fraction cut off. The 60 km/h of the source is 0x0682, or 1666, so both bytes change.
  EXPECT_EQ(w->Document.Buffer()[15], 0xAE);
  EXPECT_EQ(w->Document.Buffer()[16], 0x08);

  // Click byte 1, then Shift+Right to byte 5.
  w->dg1->setFocus();
  // In the first row, column 2 holds byte 1. Four steps to the right with Shift then take the end
  // of the selection from 1 to 5, while its start stays.
  QTest::mouseClick(w->dg1->viewport(), Qt::LeftButton, Qt::NoModifier, w->dg1->CellRect(2, 0).center());
  for (int i = 0; i < 4; ++i) QTest::keyClick(w->dg1, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(w->State.SelStart, 1);
  EXPECT_EQ(w->State.SelEnd, 5);
  EXPECT_EQ(w->sb3->PanelText(0).toStdString(), SelectionPanelText(w->Document.Buffer(), 1, 5));

  // The name is given without an extension; the window adds .hex, which the checks of SaveName and
  // of the file below rely on.
  dialogs.SaveAnswers.push_back(Path("written"));
  QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(dialogs.SaveShownWith.size(), 1u);
  EXPECT_EQ(EnableStates(*w), "re-read on, rewrite on");
  EXPECT_EQ(dialogs.SaveName, Path("written.hex"));

  const auto back = ReadHex(Path("written.hex"));
  ASSERT_EQ(back->Status, 0);
  EXPECT_EQ(back->MinAddr, 0u);
  EXPECT_EQ(back->MaxAddr, 511u);
  // Only the two speed bytes may differ from the source. ASSERT stops at the first wrong offset,
  // so a shifted file does not print hundreds of failures.
  for (std::uint32_t i = 0; i <= 511; ++i) {
    const std::uint8_t expected = i == 15 ? 0xAE : i == 16 ? 0x08 : original->Data[i];
    ASSERT_EQ(back->Data[i], expected) << "offset " << i;
  }
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

// For each way of giving a command, the two that ask for a name are told by the dialog they show,
// and the two that do not by what they do to the buffer or the file. The read and the write at the
// start are needed because Re-read and Rewrite are disabled until there is a name to use.
TEST_F(FileCommands, EachCommandAnswersItsButtonMenuItemAndShortcut) {
  const QString source = ReadSource();
  Write(Path("out.hex"));
  ASSERT_EQ(EnableStates(*w), "re-read on, rewrite on");
  const struct {
    const char* Way;
    std::function<void()> Read, ReRead, Write, Rewrite;
  } rows[] = {
      {"button", [&] { w->btReadFromFile->click(); }, [&] { w->btReReadFromFile->click(); },
       [&] { w->btSaveToFile->click(); }, [&] { w->btReWriteFile->click(); }},
      {"menu item", [&] { w->N6->trigger(); }, [&] { w->N7->trigger(); }, [&] { w->N8->trigger(); },
       [&] { w->N9->trigger(); }},
      {"shortcut", [&] { QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier); },
       [&] { QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier); },
       [&] { QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier); },
       [&] { QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier); }},
  };
  // Grows with each way, to 1, 2 and 3, so a Rewrite that did nothing would leave the previous
  // mark in out.hex and fail.
  std::uint8_t mark = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Way);
    const std::size_t opened = dialogs.OpenShownWith.size(), saved = dialogs.SaveShownWith.size();
    // A cancelled dialog still counts as shown but leaves the source name and the saved name
    // alone, which Re-read and Rewrite go on to use below.
    dialogs.OpenAnswers.push_back(std::nullopt);
    r.Read();
    dialogs.SaveAnswers.push_back(std::nullopt);
    r.Write();
    EXPECT_EQ(dialogs.OpenShownWith.size(), opened + 1);
    EXPECT_EQ(dialogs.SaveShownWith.size(), saved + 1);
    // Re-read and Rewrite show no dialog: each undoes a change made here.
    StoreByte(*w, 100, w->Document.Buffer()[100] ^ 0xFF);
    // The byte was flipped with 0xFF just before, so it surely differs from the file's: 0x79
    // became 0x86. Only a real read of the file can bring 0x79 back.
    r.ReRead();
    EXPECT_EQ(w->Document.Buffer()[100], SourceImage(0, 511)->Data[100]);
    StoreByte(*w, 101, ++mark);
    r.Rewrite();
    EXPECT_EQ(ReadHex(Path("out.hex"))->Data[101], mark);
    EXPECT_EQ(dialogs.OpenShownWith.size(), opened + 1);
    EXPECT_EQ(dialogs.SaveShownWith.size(), saved + 1);
  }
  EXPECT_EQ(w->Document.SourceName(), Local(source));
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

// ---- Read from file ---------------------------------------------------------

TEST_F(FileCommands, CancellingTheOpenDialogEnablesTheControlsEmptiesThePanelsAndReadsNothing) {
  // Empty disables the controls first; otherwise the check that a cancelled dialog enables them
  // would pass without anything having happened.
  w->btEmpty->click();
  ASSERT_FALSE(w->cbCurrentTableSet->isEnabled());
  // Marker texts, so that emptied panels can be told from panels that were empty already. The
  // snapshot below keeps only panel 0 of sb2, which is expected to stay.
  w->sb2->SetPanelText(1, "byte");
  w->sb2->SetPanelText(2, "address");
  w->sb3->SetPanelText(0, "selection");
  const Snapshot before(*w);

  dialogs.OpenAnswers.push_back(std::nullopt);
  w->btReadFromFile->click();

  for (QWidget* control : std::initializer_list<QWidget*>{w->cbCurrentTableSet, w->cbAproxOnOff, w->edSubThrottleDiap,
                                                          w->edAddThrottleDiap, w->edSpeedUserDefined,
                                                          w->edThrottleShft_Corr, w->edICPBaseSet, w->edSS, w->udSS})
    EXPECT_TRUE(control->isEnabled()) << control->metaObject()->className();
  EXPECT_EQ(w->sb2->PanelText(1), "");
  EXPECT_EQ(w->sb2->PanelText(2), "");
  EXPECT_EQ(w->sb3->PanelText(0), "");
  EXPECT_EQ(w->sb1->PanelText(0), "FileName");
  EXPECT_EQ(w->Document.SourceName(), "");
  ExpectSameImage(before, *w);
  EXPECT_EQ(EnableStates(*w), "re-read off, rewrite off");
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

// The edit made before the failures tells the window's image from the file it came from: byte 15
// is 0xAE in the buffer and 0x82 in the file. After each failure the snapshot must still match,
// and the save at the end must write the edit.
TEST_F(FileCommands, AFailedReadShowsTheErrorAndKeepsTheImageThatASaveThenWrites) {
  const QString source = ReadSource();
  TypeOver(w->edSpeedUserDefined, "80");
  // The record's bytes 01 00 00 00 41 add up to 0x42, so its checksum would have to be 0xBE; with
  // FF the record is refused.
  WriteFile(Path("bad checksum.hex"), ":0100000041FF\r\n:00000001FF\r\n");
  WriteFile(Path("bad digit.hex"), ":10000000ZZ\r\n");
  const struct {
    const char* Why;
    QString Name;
  } rows[] = {
      {"missing file", Path("missing.hex")},
      {"checksum", Path("bad checksum.hex")},
      {"hex digit", Path("bad digit.hex")},
      {"a folder", files.path()},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Why);
    const Snapshot before(*w);
    Read(r.Name);
    EXPECT_EQ(w->sb3->PanelText(0), kReadError);
    EXPECT_EQ(w->sb1->PanelText(0), r.Name);
    // The name changes even though the read failed, so a Re-read goes to the file that was asked
    // for last, not to the one the image came from.
    EXPECT_EQ(w->Document.SourceName(), Local(r.Name));
    ExpectSameImage(before, *w);
    // Compares just the first 11 characters, "re-read on,", and so says nothing here about
    // Rewrite.
    EXPECT_EQ(EnableStates(*w).substr(0, 11), "re-read on,");
    // The record made for the failed read has been released and the old one kept.
    EXPECT_EQ(LiveRecords(), 1);
  }
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();

  // The record still describes the buffer: the save writes the edited source.
  Write(Path("after failure.hex"));
  ExpectFileHoldsBuffer(Path("after failure.hex"), *w, 0, 511);
  EXPECT_EQ(ReadHex(Path("after failure.hex"))->Data[15], 0xAE);
  // A write leaves the source name alone: it is still that of the last failed read, the folder.
  EXPECT_EQ(w->Document.SourceName(), Local(files.path()));
  EXPECT_NE(source, files.path());
}

// A name is read only from 8 characters on. The second row shows that characters count and not
// bytes: "/яя.hex" has 7 characters but takes 9 bytes in UTF-8, and it is still not read. In
// either case the selection and the rows of the grid are refreshed.
TEST_F(FileCommands, AShortNameIsShownButNotReadAndTheRefreshStillRuns) {
  const struct {
    const char* Name;
    bool Read;
  } rows[] = {
      {"/ab.hex", false},
      {"/\xD1\x8F\xD1\x8F.hex", false},  // "/яя.hex", 7 characters
      {"/abc.hex", true},                // 8: read, and missing
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Name);
    const QString name = QString::fromUtf8(r.Name);
    // Names this short have to lie in the root folder, outside the test's own, so the test first
    // makes sure that it does not meet a real file.
    ASSERT_FALSE(QFileInfo::exists(name));
    // Bytes the controls do not show yet, a selection and a stale row count.
    StoreByte(*w, 10, 2);
    w->State.SelStart = 3;
    w->State.SelEnd = 7;
    w->dg1->SetRowCount(2);
    // Taken after the byte was stored, while the controls still show the older value. This makes a
    // refill of the controls visible.
    const std::string controls = ControlsText(*w);
    const std::string enables = EnableStates(*w);

    Read(name);
    EXPECT_EQ(w->sb1->PanelText(0), name);
    EXPECT_EQ(w->sb3->PanelText(0), r.Read ? kReadError : QString());
    EXPECT_EQ(EnableStates(*w), r.Read ? "re-read on, rewrite off" : enables);
    // An attempted read refills the controls from the buffer even when it fails, so the 2 stored
    // in byte 10 appears as the table. A name that is too short leaves the controls as they were.
    if (r.Read) {
      EXPECT_EQ(w->cbCurrentTableSet->ItemIndex(), 2);
    } else {
      EXPECT_EQ(ControlsText(*w), controls);
    }
    EXPECT_EQ(w->State.SelStart, 0);
    EXPECT_EQ(w->State.SelEnd, 0);
    // Back from the 2 rows set above to those of the 512 byte image.
    EXPECT_EQ(w->dg1->RowCount(), 33);
  }
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

// A file read without error that holds no data gives no image: a failed
// read like any bad file, with the reason in the bar's tooltip; the image
// shown, its edits and what a save writes stay. Re-read fails the same way.
TEST_F(FileCommands, AFileThatHoldsNoDataIsAFailedReadThatKeepsTheImage) {
  ReadSource();
  // The edit gives the window an unsaved change, which has to outlast every failed read below.
  TypeOver(w->edSpeedUserDefined, "80");
  const struct {
    const char* Why;
    QByteArray Text;
  } rows[] = {
      {"only an end record", ":00000001FF\r\n"},
      {"an empty file", ""},
      {"text without records", "unit 7, read on Monday\r\n"},
      {"a raw binary image", QByteArray("\x02\x32\x00\x4B\x00\xAE\x08\x00\x00\xFF", 10)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Why);
    const QString name = Path("no data.hex");
    WriteFile(name, r.Text);
    const Snapshot before(*w);
    // Read comes first because it makes this file the source, which is the one Re-read then tries.
    for (const bool reRead : {false, true}) {
      // Emptied before each attempt, so the error text found afterwards comes from this attempt
      // and not from the one before.
      w->sb3->SetPanelText(0, QString());
      if (reRead)
        w->btReReadFromFile->click();
      else
        Read(name);
      EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
      EXPECT_EQ(w->sb3->PanelText(0), kReadError);
      EXPECT_EQ(w->sb3Hint().toStdString(), Local(name) + ": holds no data");
      ExpectSameImage(before, *w);
      EXPECT_EQ(w->dg1->RowCount(), 33);
      EXPECT_TRUE(w->HasUnsavedChanges());
      EXPECT_EQ(EnableStates(*w), "re-read on, rewrite off");
    }
  }
  Write(Path("after.hex"));
  ExpectFileHoldsBuffer(Path("after.hex"), *w, 0, 511);
  EXPECT_EQ(ReadHex(Path("after.hex"))->Data[15], 0xAE);
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

// The names mix good files, failures and a good file after a failure, because a record could be
// leaked or lost at each of these changes. The total is checked after each step, so a leak is
// reported with the name that caused it.
TEST_F(FileCommands, EveryReadLeavesExactlyOneImageRecord) {
  // The window already holds a record before any file has been read.
  EXPECT_EQ(LiveRecords(), 1);
  WriteHex(Path("a.hex"), *SourceImage(0, 511));
  WriteHex(Path("b.hex"), *SourceImage(0, 100));
  WriteFile(Path("bad.hex"), ":0100000041FF\r\n");
  WriteFile(Path("end.hex"), ":00000001FF\r\n");
  const QString reads[] = {Path("a.hex"),   Path("b.hex"),   Path("a.hex"), Path("missing.hex"),
                           Path("bad.hex"), Path("end.hex"), Path("a.hex")};
  for (const QString& name : reads) {
    Read(name);
    EXPECT_EQ(LiveRecords(), 1) << name.toStdString();
    w->btReReadFromFile->click();
    EXPECT_EQ(LiveRecords(), 1) << "re-read " << name.toStdString();
  }
  w->btDefaults->click();
  w->btEmpty->click();
  EXPECT_EQ(LiveRecords(), 1);
  // Closing alone must release the record; the window's owner is still alive when the count is
  // taken.
  w->close();
  EXPECT_EQ(LiveRecords(), 0);
}

// ---- Re-read file -----------------------------------------------------------

TEST_F(FileCommands, ReReadReadsTheFileAgainWithoutEmptyingThePanels) {
  const QString source = ReadSource();
  TypeOver(w->edSpeedUserDefined, "80");
  w->sb2->SetPanelText(1, "byte");
  w->sb2->SetPanelText(2, "address");
  // A wrong text in the name panel, so that the check below proves that Re-read writes the name
  // again. The two sb2 texts above it serve the opposite purpose: they must stay.
  w->sb1->SetPanelText(0, "elsewhere");
  w->State.SelStart = 4;
  w->State.SelEnd = 9;

  QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
  // The low byte of 60 km/h (0x0682) is back, so the file's value has replaced the 80 typed above.
  EXPECT_EQ(w->Document.Buffer()[15], 0x82);
  EXPECT_EQ(ControlsText(*w), "1 40 60 60 -10 on 10 6,50");
  EXPECT_EQ(w->sb1->PanelText(0), source);
  EXPECT_EQ(w->sb2->PanelText(1), "byte");
  EXPECT_EQ(w->sb2->PanelText(2), "address");
  EXPECT_EQ(w->State.SelStart, 0);
  EXPECT_EQ(w->State.SelEnd, 0);

  // A file gone bad shows the read error; the panel stays, unlike with Read.
  WriteFile(source, ":0100000041FF\r\n");
  const Snapshot before(*w);
  w->btReReadFromFile->click();
  EXPECT_EQ(w->sb3->PanelText(0), kReadError);
  ExpectSameImage(before, *w);
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

// Two separate reasons for Re-read to do nothing: the file is gone, or the window was emptied. The
// marker texts and the selection show that the command does not even refresh the window, unlike a
// read that is tried and fails.
TEST_F(FileCommands, ReReadDoesNothingAfterTheFileWentOrAfterEmpty) {
  const QString source = ReadSource();
  TypeOver(w->edSpeedUserDefined, "80");
  w->sb1->SetPanelText(0, "unchanged");
  w->sb3->SetPanelText(0, "unchanged");
  w->State.SelStart = 2;

  ASSERT_TRUE(QFile::remove(source));
  const Snapshot gone(*w);
  w->btReReadFromFile->click();
  ExpectSameImage(gone, *w);
  EXPECT_EQ(w->Document.Buffer()[15], 0xAE);
  EXPECT_EQ(w->sb1->PanelText(0), "unchanged");
  EXPECT_EQ(w->sb3->PanelText(0), "unchanged");
  EXPECT_EQ(w->State.SelStart, 2);

  // The file is put back before Empty, so that the missing file can no longer be what stops the
  // Re-read.
  WriteHex(source, *SourceImage(0, 511));
  w->btEmpty->click();
  const Snapshot empty(*w);
  w->btReReadFromFile->click();
  ExpectSameImage(empty, *w);
  EXPECT_FALSE(w->cbCurrentTableSet->isEnabled());

  // Defaults gives the window an image again, and Re-read then works with the source name it had
  // kept.
  w->btDefaults->click();
  w->btReReadFromFile->click();
  EXPECT_EQ(w->Document.Buffer()[15], 0x82);
  EXPECT_EQ(ControlsText(*w), "1 40 60 60 -10 on 10 6,50");
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

// ---- Write to file and Rewrite file -----------------------------------------

TEST_F(FileCommands, WriteAppliesTheExtensionRuleAndRewriteWritesTheSameNameWithoutADialog) {
  ReadSource();
  ASSERT_TRUE(QDir(files.path()).mkdir("v1.2"));
  // A .hex ending in either case is kept as typed. Otherwise .hex is added to the end, after
  // another extension (data.bin.hex) and after a bare dot (dot..hex) as well. The last row has a
  // dot in the folder's name, which must not be taken for an extension of the file.
  const struct {
    const char* Chosen;
    const char* Written;
  } rows[] = {
      {"plain", "plain.hex"},       {"keep.Hex", "keep.Hex"}, {"keep.hex", "keep.hex"},
      {"data.bin", "data.bin.hex"}, {"dot.", "dot..hex"},     {"v1.2/img", "v1.2/img.hex"},
  };
  // Goes up before each save, from 31 to 42 over the six rows, so a file left over from the save
  // before does not match the buffer.
  int speed = 30;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Chosen);
    const QString written = Path(r.Written);
    TypeOver(w->edSpeedUserDefined, QString::number(++speed));
    Write(Path(r.Chosen));
    EXPECT_EQ(dialogs.SaveName, written);
    ExpectFileHoldsBuffer(written, *w, 0, 511);
    if (QString(r.Chosen) != r.Written) {
      EXPECT_FALSE(QFileInfo::exists(Path(r.Chosen)));
    }

    // Counted after the Write, so the comparison below shows whether Rewrite opened a dialog of
    // its own.
    const std::size_t shown = dialogs.SaveShownWith.size();
    TypeOver(w->edSpeedUserDefined, QString::number(++speed));
    w->btReWriteFile->click();
    EXPECT_EQ(dialogs.SaveShownWith.size(), shown);
    EXPECT_EQ(dialogs.SaveName, written);
    ExpectFileHoldsBuffer(written, *w, 0, 511);
  }
  // The next dialog opens on the extended name.
  dialogs.SaveAnswers.push_back(std::nullopt);
  w->btSaveToFile->click();
  EXPECT_EQ(dialogs.SaveShownWith.back(), Path("v1.2/img.hex"));
  EXPECT_TRUE(dialogs.Questions.empty());
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

// Rewrite writes the name of the last good write, never a name the dialog
// only returned.
TEST_F(FileCommands, RewriteWritesTheNameOfTheLastGoodWriteAndNeedsOne) {
  // Enabled by hand, because the button is off until a write has succeeded. The click therefore
  // reaches the command, which must itself refuse a name that was only put into the dialog.
  w->btReWriteFile->setEnabled(true);
  dialogs.SaveName = Path("bare");
  w->btReWriteFile->click();
  EXPECT_TRUE(QDir(files.path()).isEmpty());

  Write(Path("bare"));
  ASSERT_TRUE(QDir(files.path()).mkdir("folder.hex"));
  // A folder stands under this name, so the save fails. The failed name must not take the place of
  // bare.hex as the one Rewrite uses.
  Write(Path("folder.hex"));
  ASSERT_EQ(app.Boxes.Shown.size(), 1u) << app.ShownTexts();
  app.Boxes.Shown.clear();
  const std::size_t shown = dialogs.SaveShownWith.size();
  TypeOver(w->edSpeedUserDefined, "77");
  w->btReWriteFile->click();
  ExpectFileHoldsBuffer(Path("bare.hex"), *w, 0, 511);
  EXPECT_EQ(dialogs.SaveName, Path("bare.hex"));
  EXPECT_EQ(dialogs.SaveShownWith.size(), shown);
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

// A file read under an Intel HEX extension other than .hex, written back
// under its own name (the dialog has asked about replacing it): that file
// is written, no "name.ihx.hex" beside it, and Rewrite goes on writing it.
TEST_F(FileCommands, WritingBackUnderAnIntelHexExtensionWritesThatFile) {
  // The different spellings show that the extension is matched without regard to case.
  for (const char* name : {"unit.ihx", "UNIT.IHEX", "unit.iHx"}) {
    SCOPED_TRACE(name);
    const QString path = ReadSource(name);
    ASSERT_EQ(w->sb1->PanelText(0), path);
    TypeOver(w->edSpeedUserDefined, QStringLiteral("31"));
    Write(path);
    ExpectFileHoldsBuffer(path, *w, 0, 511);
    EXPECT_FALSE(QFileInfo::exists(path + ".hex"));
    EXPECT_EQ(dialogs.SaveName, path);
    EXPECT_EQ(w->sb1->PanelText(0), path);

    TypeOver(w->edSpeedUserDefined, QStringLiteral("32"));
    w->btReWriteFile->click();
    ExpectFileHoldsBuffer(path, *w, 0, 511);
    EXPECT_FALSE(QFileInfo::exists(path + ".hex"));
  }
  // The name is not extended, so the window has no second name to ask about.
  EXPECT_TRUE(dialogs.Questions.empty());
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

// The dialog confirms the name as chosen; the extended name is asked about
// here, and a "no" writes nothing and takes the name back.
TEST_F(FileCommands, SaveDialogAnswersDecideWhatIsWritten) {
  // A lone end record, which no saved image can equal, so "differs from old" below means that the
  // file was written.
  const QByteArray old = ":00000001FF\r\n";
  const struct {
    const char* Case;
    ScriptedFileDialogs::Answer Chosen;
    std::optional<bool> Replace;  // the answer to the question, when asked
    bool TakenWritten;
    const char* Remembered;  // under files, after the command
  } rows[] = {
      {"cancelled", std::nullopt, std::nullopt, false, "first.hex"},
      {"extended name taken, no", QString("taken"), false, false, "first.hex"},
      {"extended name taken, yes", QString("taken"), true, true, "taken.hex"},
      {"chosen as is", QString("taken.hex"), std::nullopt, true, "taken.hex"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Case);
    // A new window for each row, because the remembered name would otherwise carry over from one
    // row to the next.
    ScriptedFileDialogs scripted;  // outlives the window
    WindowUnderTest fresh;
    fresh.FileDialogs = &scripted;
    TfrmMain& window = fresh.Open(WindowUnderTest::Hidden);
    QTemporaryDir dir;
    // A first good save, so that a refused or cancelled one has an earlier name, first.hex, to
    // fall back on.
    scripted.SaveAnswers = {dir.filePath("first")};
    window.btSaveToFile->click();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("first.hex")));
    WriteFile(dir.filePath("taken.hex"), old);

    scripted.SaveAnswers = {r.Chosen ? std::optional(dir.filePath(*r.Chosen)) : std::nullopt};
    // An answer is supplied only where a question is expected; the number of questions is checked
    // after the click.
    if (r.Replace) scripted.ReplaceAnswers = {*r.Replace};
    window.btSaveToFile->click();
    EXPECT_EQ(scripted.Questions.size(), r.Replace ? 1u : 0u);
    if (r.Replace) {
      EXPECT_EQ(scripted.Questions.at(0), dir.filePath("taken.hex"));
    }
    EXPECT_EQ(ReadAll(dir.filePath("taken.hex")) != old, r.TakenWritten);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("taken")));
    EXPECT_EQ(scripted.SaveName, dir.filePath(r.Remembered));

    // Rewrite follows the remembered name, never the refused one.
    WriteFile(dir.filePath("taken.hex"), old);
    // taken.hex was set back to the old text just before, so a change in it can only come from
    // this Rewrite.
    window.btReWriteFile->click();
    EXPECT_EQ(ReadAll(dir.filePath("taken.hex")) != old, QString(r.Remembered) == "taken.hex");
    EXPECT_EQ(EnableStates(window), "re-read off, rewrite on");
    EXPECT_TRUE(fresh.Boxes.Shown.empty()) << fresh.ShownTexts();
  }
}

// ---- Failed saves -----------------------------------------------------------

TEST_F(FileCommands, SavingOntoAFolderShowsTheSystemsReason) {
  ReadSource();
  ASSERT_TRUE(QDir(files.path()).mkdir("folder.hex"));
  Write(Path("folder.hex"));
  ASSERT_EQ(app.Boxes.Shown.size(), 1u) << app.ShownTexts();
  EXPECT_EQ(app.Boxes.Shown[0].Title, kApplicationTitle);
  EXPECT_EQ(app.Boxes.Shown[0].Icon, MsgIcon::Error);
  // Only the start is compared, as the wording after the name is the system's.
  EXPECT_TRUE(app.Boxes.Shown[0].Text.startsWith(Path("folder.hex") + ": ")) << app.ShownTexts();
  EXPECT_TRUE(QFileInfo(Path("folder.hex")).isDir());
  EXPECT_EQ(EnableStates(*w), "re-read on, rewrite off");
}

// In a child process: a folder the user may not write (root is made nobody
// first), and a disk too small for the image.
TEST_F(FileCommands, AFailedSaveShowsTheSystemsReasonAndKeepsTheOldFile) {
  // The whole image, so that 64 KiB of disk cannot take it.
  WriteHex(Path("big.hex"), *SourceImage(0, kImageLast));
  Read(Path("big.hex"));
  ASSERT_EQ(w->Document.Total(), static_cast<std::int32_t>(kImageSize));
  // QTemporaryDir makes a folder that only its owner may enter. Without this the child could not
  // reach the files once it has given up root, and would fail for the wrong reason.
  ASSERT_EQ(::chmod(QFile::encodeName(files.path()).constData(), 0755), 0);
  const QByteArray old = ":00000001FF\r\n";

  const struct {
    const char* Case;
    const char* Reason;
    std::function<std::string(const std::string& folder)> Setup;
  } rows[] = {
      {"read-only folder", "Permission denied",
       [](const std::string& folder) -> std::string {
         // The mode is changed while the child still has its privileges. They are dropped
         // afterwards because root may write to a folder whatever its mode says, and the save
         // would succeed.
         if (::chmod(folder.c_str(), 0555) != 0) return "chmod failed";
         if (auto why = DropRoot(); !why.empty()) return "skip: " + why;
         return "";
       }},
      {"full disk", "No space left on device",
       [&](const std::string& folder) -> std::string {
         // The mounts are made private first, so that the small disk is seen only in the child and
         // goes away with it.
         if (auto why = PrivateMounts(); !why.empty()) return "skip: " + why;
         if (auto why = MountTmpfs(folder, "size=64k"); !why.empty()) return "skip: " + why;
         // The new mount hides the old.hex that the test wrote into the folder, so the file is
         // written again on the small disk.
         WriteFile(QFile::decodeName(QByteArray::fromStdString(folder + "/old.hex")), old);
         return "";
       }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Case);
    const QString folder = Path(r.Case);
    ASSERT_TRUE(QDir(files.path()).mkdir(r.Case));
    WriteFile(folder + "/old.hex", old);
    // The child works on its own copy of the window, so what a row does to it is not carried into
    // the next row. Its findings come back as text: empty for success, "skip: " and a reason where
    // the fault cannot be made here, otherwise what went wrong.
    SkipOrExpectNone(InChild([&]() -> std::string {
      if (auto why = r.Setup(Local(folder)); !why.empty()) return why;
      app.Boxes.Shown.clear();
      Write(folder + "/old.hex");
      const std::string expected = StandardErrorText(Local(folder) + "/old.hex: " + r.Reason);
      const bool shown = app.Boxes.Shown.size() == 1 && app.Boxes.Shown[0].Icon == MsgIcon::Error &&
                         app.Boxes.Shown[0].Title == kApplicationTitle &&
                         app.Boxes.Shown[0].Text.toStdString() == expected;
      // Hidden entries are listed too, so a temporary file with a leading dot would be noticed.
      const QStringList left = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
      return Expect(shown, "boxes: " + app.ShownTexts() + ", expected " + expected) +
             Expect(ReadAll(folder + "/old.hex") == old, "old file changed") +
             Expect(left == QStringList{"old.hex"}, "files: " + left.join(' ').toStdString()) +
             Expect(EnableStates(*w) == "re-read on, rewrite off", EnableStates(*w));
    }));
    ::chmod(Local(folder).c_str(), 0755);
  }
}

}  // namespace
