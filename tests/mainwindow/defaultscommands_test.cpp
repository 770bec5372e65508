// SPDX-License-Identifier: GPL-3.0-or-later
// The Defaults and Empty commands through the window: the lines of
// defaults.txt, its creation and its errors, and the empty image.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "mainwindow/window_fixture.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"
#include "widgets/statusbar.h"

namespace {

class DefaultsFile : public ::testing::TestWithParam<char> {
 protected:
  QByteArray Sep() const { return QByteArray(1, GetParam()); }
  WindowUnderTest app{GetParam()};
};

// Each file is in place before the window starts: the start runs Defaults.
TEST_P(DefaultsFile, LinesGoIntoTheControlsAndTheBlock) {
  struct Case {
    const char* Name;
    QByteArray File;
    const char* Block;
    const char* Shown;  // box texts, "" for none
  } cases[] = {
      {"LF only", "1\n50\n75\n60\n0\n1\n10\n6" + Sep() + "00\n", kDefaultBlockText, ""},
      {"no final line end", "1\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6" + Sep() + "00", kDefaultBlockText, ""},
      {"a ninth line", "1\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6" + Sep() + "00\r\nnine\r\n", kDefaultBlockText, ""},
      {"CR only", "1\r50\r75\r60\r0\r1\r10\r6" + Sep() + "00\r", kDefaultBlockText, ""},
      {"flag \" 1\"", "1\n50\n75\n60\n0\n 1\n10\n6" + Sep() + "00\n", "01 32 00 4B 00 82 06 00 00 00 10 06 00", ""},
      {"flag \"01\"", "1\n50\n75\n60\n0\n01\n10\n6" + Sep() + "00\n", "01 32 00 4B 00 82 06 00 00 00 10 06 00", ""},
      {"base 0", "1\n50\n75\n60\n0\n1\n0\n6" + Sep() + "00\n", "01 32 00 4B 00 82 06 00 00 FF 01 06 00", ""},
      {"base 99", "1\n50\n75\n60\n0\n1\n99\n6" + Sep() + "00\n", "01 32 00 4B 00 82 06 00 00 FF 50 06 00", ""},
      {"table 3", "3\n50\n75\n60\n0\n1\n10\n6" + Sep() + "00\n", "FF 32 00 4B 00 82 06 00 00 FF 10 06 00", ""},
      {"table $2", "$2\n50\n75\n60\n0\n1\n10\n6" + Sep() + "00\n", "02 32 00 4B 00 82 06 00 00 FF 10 06 00", ""},
      {"range 300", "1\n300\n75\n60\n0\n1\n10\n6" + Sep() + "00\n", "01 2C 01 4B 00 82 06 00 00 FF 10 06 00", ""},
      // Line 8 as written under the other locale is read all the same.
      {"the other separator", "1\n50\n75\n60\n0\n1\n10\n6" + QByteArray(1, GetParam() == ',' ? '.' : ',') + "00\n",
       kDefaultBlockText, ""},
      {"seven lines", "1\n50\n75\n60\n0\n1\n10\n", kEmptyBlockText, "List index out of bounds (7)"},
      {"an empty file", "", kEmptyBlockText, "List index out of bounds (0)"},
      {"line 1 not an integer", "x\n50\n75\n60\n0\n1\n10\n6" + Sep() + "00\n", kEmptyBlockText,
       "'x' is not a valid integer value."},
      {"line 7 not an integer", "1\n51\n75\n60\n0\n1\nten\n6" + Sep() + "00\n", kEmptyBlockText,
       "'ten' is not a valid integer value."},
  };
  for (const Case& c : cases) {
    WindowUnderTest run{GetParam()};
    run.WriteDefaults(c.File);
    TfrmMain& w = run.Open();
    EXPECT_EQ(BlockText(w), c.Block) << c.Name;
    EXPECT_EQ(run.ShownTexts(), c.Shown) << c.Name;
    EXPECT_EQ(ReadAll(run.DefaultsFile()), c.File) << c.Name << ": the file was rewritten";
    EXPECT_FALSE(w.State.Updating) << c.Name;
    EXPECT_TRUE(w.edSS->isEnabled()) << c.Name;
    EXPECT_EQ(w.Document.Total(), 512) << c.Name;
  }
}

TEST_P(DefaultsFile, TheControlsShowTheLinesAsWritten) {
  app.WriteDefaults("3\n300\n 75\n60\n-5\n1\n99\n6.5\n");
  TfrmMain& w = app.Open();
  EXPECT_EQ(w.cbCurrentTableSet->ItemIndex(), -1);
  EXPECT_EQ(w.cbCurrentTableSet->lineEdit()->text(), "");
  EXPECT_EQ(w.edSubThrottleDiap->text(), "300");
  EXPECT_EQ(w.edAddThrottleDiap->text(), " 75");
  EXPECT_EQ(w.edThrottleShft_Corr->text(), "-5");
  EXPECT_EQ(w.edICPBaseSet->text(), "50");
  // Line 8 written under the other locale is shown in this one's form.
  EXPECT_EQ(w.edSS->text(), QString::fromLatin1("6" + Sep() + "5"));
  EXPECT_EQ(BlockText(w).substr(33), "06 50");
}

// At the start there is no image yet: the fresh one is made, and no line of
// a file that fails is applied, not even the ones before the failing line.
TEST_P(DefaultsFile, AFailedLineAtTheStartAppliesNoLineAndWritesNoBlock) {
  app.WriteDefaults("2\n51\n76\n61\n5\n0\nten\n7" + Sep() + "00\n");
  TfrmMain& w = app.Open();
  EXPECT_EQ(app.ShownTexts(), "'ten' is not a valid integer value.");
  EXPECT_EQ(w.edSubThrottleDiap->text(), "0");
  EXPECT_EQ(w.edThrottleShft_Corr->text(), "0");
  EXPECT_EQ(w.edICPBaseSet->text(), "10");
  EXPECT_EQ(w.edSS->text(), "6,00");
  EXPECT_EQ(BlockText(w), kEmptyBlockText);
  EXPECT_EQ(w.Document.Total(), 512);
  EXPECT_EQ(w.dg1->RowCount(), 1);  // the grid is not refreshed
  EXPECT_EQ(w.isVisible(), true);
}

// Over an image read from a file, a Defaults that fails on a line changes
// nothing: the bytes, Total, the fields, the marks and what a write puts in
// the file stay those of the image read; the box says why.
TEST_P(DefaultsFile, AFailedLineChangesNothingOfTheImageShown) {
  const std::uint8_t block[kBlockSize] = {0x02, 0x10, 0x00, 0x20, 0x00, 0xE8, 0x03, 0x05, 0x00, 0x00, 0x20, 0x07, 0x50};
  struct Case {
    const char* Name;
    QByteArray File;
    const char* Shown;
  } cases[] = {
      {"seven lines", "1\n50\n75\n60\n0\n1\nxx\n", "'xx' is not a valid integer value."},
      {"seven good lines", "1\n50\n75\n60\n0\n1\n10\n", "List index out of bounds (7)"},
      {"line 1 not an integer", "x\n50\n75\n60\n0\n1\n10\n6" + Sep() + "00\n", "'x' is not a valid integer value."},
      {"an empty file", "", "List index out of bounds (0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WindowUnderTest run{GetParam()};
    TfrmMain& w = run.Open();
    SetBlock(w, block);
    StoreByte(w, 700, 0x5A);
    TakeImage(w, 0, 1023);
    w.DataToControls();
    const std::vector<std::uint8_t> bytes(w.Document.Buffer(), w.Document.Buffer() + 1024);
    const ParamControls fields = w.ReadControls();
    const int rows = w.dg1->RowCount();
    run.WriteDefaults(c.File);

    QTest::keyClick(w.btReadFromFile, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(run.ShownTexts(), c.Shown);
    EXPECT_EQ(std::vector<std::uint8_t>(w.Document.Buffer(), w.Document.Buffer() + 1024), bytes);
    EXPECT_EQ(w.Document.Total(), 1024);
    EXPECT_EQ(w.Document.HexImage()->MinAddr, 0u);
    EXPECT_EQ(w.Document.HexImage()->MaxAddr, 1023u);
    EXPECT_EQ(w.Document.Origin(), ImageOrigin::Read);
    EXPECT_EQ(w.dg1->RowCount(), rows);
    const ParamControls now = w.ReadControls();
    EXPECT_EQ(now.TableIndex, fields.TableIndex);
    for (const SettingRow& row : kSettings) {
      if (row.Initial) {
        EXPECT_EQ(now[row], fields[row]) << row.Key;
      }
    }
    EXPECT_EQ(now.AproxOnOff, fields.AproxOnOff);
    EXPECT_EQ(w.edSpeedUserDefined->text(), "36");
    EXPECT_FALSE(w.HasUnsavedChanges());
    EXPECT_FALSE(w.State.Updating);
  }
}

TEST_P(DefaultsFile, IsCreatedBesideTheExecutableOrInTheUsersFolder) {
  const QByteArray builtIn = "1\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6" + Sep() + "00\r\n";
  // The executable's folder does not exist, so it is not writable.
  app.UseExeDir(app.ExeDir.filePath("missing"));
  TfrmMain& w = app.Open();
  EXPECT_EQ(ReadAll(app.ConfigDir.filePath("defaults.txt")), builtIn);
  EXPECT_FALSE(QFile::exists(app.DefaultsFile()));
  EXPECT_EQ(BlockText(w), kDefaultBlockText);
  EXPECT_EQ(app.ShownTexts(), "");
}

// Installed, the window never writes beside itself, however writable its
// folder is (root writes into a read-only one too): it creates the user's
// file, or reads a system-wide one and creates nothing.
TEST_P(DefaultsFile, AnInstalledWindowCreatesOnlyTheUsersFile) {
  const QByteArray builtIn = "1\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6" + Sep() + "00\r\n";
  QTemporaryDir system;
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "writable folder" : "read-only folder");
    WindowUnderTest run{GetParam()};
    run.Installed = true;
    run.SystemConfigDirs = {QFile::encodeName(system.path()).toStdString()};
    if (!writable) QFile::setPermissions(run.ExeDir.path(), QFile::ReadOwner | QFile::ExeOwner);
    TfrmMain& w = run.Open();
    QFile::setPermissions(run.ExeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(run.ShownTexts(), "");
    EXPECT_EQ(QDir(run.ExeDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    EXPECT_EQ(ReadAll(run.ConfigDir.filePath("defaults.txt")), builtIn);
    EXPECT_EQ(BlockText(w), kDefaultBlockText);
  }

  WindowUnderTest run{GetParam()};
  run.Installed = true;
  run.SystemConfigDirs = {QFile::encodeName(system.path()).toStdString()};
  WriteFile(system.filePath("defaults.txt"), "2\n50\n75\n60\n0\n1\n10\n6" + Sep() + "00\n");
  TfrmMain& w = run.Open();
  EXPECT_EQ(w.cbCurrentTableSet->ItemIndex(), 2);
  EXPECT_FALSE(QFile::exists(run.ConfigDir.filePath("defaults.txt"))) << "the system-wide file is not copied";
}

// With HOME unset and no XDG_CONFIG_HOME the user's file has no place: the
// error says so once, and the window opens as after any Defaults error.
TEST_P(DefaultsFile, NoUserFolderIsAClearErrorNotAFolderUnderTheRoot) {
  app.Installed = true;
  app.NoUserConfigDir = true;
  TfrmMain& w = app.Open();
  EXPECT_EQ(app.ShownTexts(), "No configuration folder for defaults.txt: neither XDG_CONFIG_HOME nor HOME is set.");
  EXPECT_EQ(BlockText(w), kEmptyBlockText);
  EXPECT_TRUE(w.isVisible());
}

TEST_P(DefaultsFile, AFileThatCannotBeCreatedOrOpenedStopsTheCommand) {
  struct Case {
    const char* Name;
    std::function<void(WindowUnderTest&)> Prepare;
    const char* Error;
  } cases[] = {
      {"cannot be created",
       [](WindowUnderTest& run) {
         WriteFile(run.ExeDir.filePath("file"), "x");
         run.UseExeDir(run.ExeDir.filePath("file/bin"));
         run.UseConfigDir(run.ExeDir.filePath("file/config"));
       },
       "Cannot create file \""},
      {"cannot be opened", [](WindowUnderTest& run) { QDir(run.ExeDir.path()).mkdir("defaults.txt"); },
       "Cannot open file \""},
  };
  for (const Case& c : cases) {
    WindowUnderTest run{GetParam()};
    c.Prepare(run);
    TfrmMain& w = run.Open();
    ASSERT_EQ(run.Boxes.Shown.size(), 1u) << c.Name;
    const std::string text = run.ShownTexts();
    EXPECT_EQ(text.rfind(c.Error, 0), 0u) << text;
    EXPECT_NE(text.find("defaults.txt\". "), std::string::npos) << text;
    EXPECT_EQ(text.find("defaults.txt", text.find("defaults.txt") + 1), std::string::npos) << "the path once";
    EXPECT_EQ(text.back(), '.') << text;
    EXPECT_EQ(BlockText(w), kEmptyBlockText) << c.Name;
    EXPECT_EQ(w.Document.Total(), 512) << c.Name;
    EXPECT_TRUE(w.edSS->isEnabled()) << c.Name;
    EXPECT_EQ(w.edSubThrottleDiap->text(), "0") << c.Name << ": no line was applied";

    // Each Defaults tries again.
    QTest::keyClick(w.btReadFromFile, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(run.Boxes.Shown.size(), 2u) << c.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, DefaultsFile, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "Comma" : "Point"; });

class DefaultsAndEmpty : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_THROW(w = &app.Open()); }

  WindowUnderTest app;
  TfrmMain* w = nullptr;
};

TEST_F(DefaultsAndEmpty, EmptyLeavesA512ByteImageOfFFAndSwitchesTheControlsOff) {
  // As after reading a larger file.
  StoreByte(*w, 600, 0x12);
  TakeImage(*w, 0x100, 1999);
  w->State.SelStart = 3;
  w->State.SelEnd = 7;
  w->State.MouseHeld = true;
  w->State.ShiftHeld = true;
  w->edSubThrottleDiap->setFocus();

  QTest::keyClick(w->edSubThrottleDiap, Qt::Key_E, Qt::ControlModifier);
  const EditorState& s = w->State;
  const ImageDocument& doc = w->Document;
  EXPECT_EQ(BlockText(*w), kEmptyBlockText);
  EXPECT_EQ(doc.Buffer()[0], 0xFF);
  EXPECT_EQ(doc.Buffer()[511], 0xFF);
  EXPECT_EQ(doc.Buffer()[600], 0x12);
  EXPECT_EQ(doc.Total(), 512);
  EXPECT_EQ(doc.HexImage()->MinAddr, 0u);
  EXPECT_EQ(doc.HexImage()->MaxAddr, 511u);
  EXPECT_EQ(s.SelStart, 0);
  EXPECT_EQ(s.SelEnd, 0);
  EXPECT_FALSE(s.MouseHeld);
  EXPECT_FALSE(s.ShiftHeld);
  EXPECT_EQ(w->dg1->RowCount(), 33);
  EXPECT_EQ(w->sb2->PanelText(0), "Total 512 bytes");
  for (QWidget* control : std::initializer_list<QWidget*>{w->cbCurrentTableSet, w->cbAproxOnOff, w->edSubThrottleDiap,
                                                          w->edAddThrottleDiap, w->edSpeedUserDefined,
                                                          w->edThrottleShft_Corr, w->edICPBaseSet, w->edSS, w->udSS})
    EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
  EXPECT_EQ(w->edSubThrottleDiap->text(), "50");  // the contents stay
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

TEST_F(DefaultsAndEmpty, DefaultsAfterEmptyReadsTheFileAsItIsNow) {
  QTest::keyClick(w->btReadFromFile, Qt::Key_E, Qt::ControlModifier);
  app.WriteDefaults("0\n10\n20\n30\n-10\n0\n5\n1,25\n");
  TakeImage(*w, 0, 99);
  QTest::keyClick(w->btReadFromFile, Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(w->edSS->isEnabled());
  EXPECT_TRUE(w->udSS->isEnabled());
  EXPECT_EQ(BlockText(*w), "00 0A 00 14 00 41 03 F6 FF 00 05 01 25");
  EXPECT_EQ(w->udSS->Value(), 125);
  EXPECT_EQ(w->Document.Total(), 512);
  EXPECT_EQ(w->dg1->RowCount(), 33);
  EXPECT_EQ(w->sb2->PanelText(0), "Total 512 bytes");
}

}  // namespace
