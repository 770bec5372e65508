// SPDX-License-Identifier: GPL-3.0-or-later
// Files opened without the open dialog: a FILE given to the program, a drop
// on the window, "Последние файлы"; and the folder the dialogs start in.
// Each reads as Read from file reads the name its dialog returns.
#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <functional>

#include "hexfile/testfiles.h"
#include "mainwindow/window_fixture.h"
#include "support/scripted_filedialogs.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"
#include "widgets/statusbar.h"
#include "windowrules/errortext.h"
#include "windowrules/recentfiles.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// 32 bytes with a block that reads into the controls: table 2, speed 80 km/h.
constexpr const char* kGoodHex =
    ":10000000A0A1A2A3A4A5A6A7A8A90232004B00AE56\n:10001000080000FF100625B7B8B9BABBBCBDBEBF0B\n:00000001FF\n";

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// What a read leaves behind that a user or a later command sees.
struct ReadResult {
  explicit ReadResult(const WindowUnderTest& run)
      : SourceName(run.Window->Document.SourceName()),
        FileBar(run.Window->sb1->PanelText(0)),
        ErrorBar(run.Window->sb3->PanelText(0)),
        ReRead(run.Window->btReReadFromFile->isEnabled() && run.Window->N7->isEnabled()),
        Block(BlockText(*run.Window)),
        Total(run.Window->Document.Total()),
        Boxes(run.ShownTexts()) {}
  bool operator==(const ReadResult&) const = default;
  std::string SourceName;
  QString FileBar, ErrorBar;
  bool ReRead;
  std::string Block;
  std::int32_t Total;
  std::string Boxes;
};

void PrintTo(const ReadResult& r, std::ostream* out) {
  *out << r.SourceName << " | " << r.FileBar.toStdString() << " | " << r.ErrorBar.toStdString() << " | re-read "
       << r.ReRead << " | " << r.Block << " | " << r.Total << " | " << r.Boxes;
}

class OpenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.isValid());
    app.FileDialogs = &dialogs;
    app.Open();
  }
  // As the window shows a path: with the system's separators.
  QString Path(const QString& name) const { return QDir::toNativeSeparators(files.filePath(name)); }
  // As Qt's dialogs take a folder: with "/".
  QString DialogPath(const QString& name) const { return files.filePath(name); }
  QString Write(const QString& name, const QByteArray& text) const {
    WriteFile(Path(name), text);
    return Path(name);
  }
  TfrmMain& W() { return *app.Window; }

  // The files of the recent list as its menu shows them, "-" before a disabled one.
  QStringList RecentMenu() {
    emit W().N1->aboutToShow();
    QStringList shown;
    for (QAction* item : W().N12->actions())
      shown.push_back((item->isEnabled() ? "" : "-") + QFileInfo(item->data().toString()).fileName());
    return shown;
  }

  // A drop of `urls` on `target`; whether the drag was taken.
  bool Drop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
  }

  QTemporaryDir files;
  ScriptedFileDialogs dialogs;  // outlives the window
  WindowUnderTest app;
};

// The same file read through the dialog and by name gives the same window:
// a good file, one that is not Intel HEX, a missing one, one whose block
// does not read into the controls (an error box).
TEST_F(OpenFiles, AFileByNameReadsAsTheOpenDialogsChoice) {
  const struct {
    const char* name;
    QByteArray text;  // empty: no file
  } cases[] = {
      {"good.hex", kGoodHex},
      {"bad.hex", ":10000000XYZ\n"},
      {"missing.hex", ""},
      {"short.hex", ":0100000011EE\n:00000001FF\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(c.name);
    if (!c.text.isEmpty()) WriteFile(path, c.text);

    ScriptedFileDialogs viaDialog;
    WindowUnderTest byDialog;
    byDialog.FileDialogs = &viaDialog;
    byDialog.Open();
    viaDialog.OpenAnswers.push_back(path);
    byDialog.Window->btReadFromFile->click();

    WindowUnderTest byName;
    byName.Open();
    byName.Window->OpenFile(path);
    EXPECT_EQ(ReadResult(byName), ReadResult(byDialog));
  }
  EXPECT_EQ(ReadResult(app).Block, "01 32 00 4B 00 82 06 00 00 FF 10 06 00") << "untouched";
}

TEST_F(OpenFiles, ARelativeNameIsReadAsAFullOne) {
  Write("good.hex", kGoodHex);
  const QString working = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(files.path()));
  W().OpenFile("good.hex");
  QDir::setCurrent(working);
  EXPECT_EQ(W().Document.SourceName(), Local(Path("good.hex")));
  EXPECT_EQ(W().sb1->PanelText(0), Path("good.hex"));
  EXPECT_EQ(BlockText(W()), "02 32 00 4B 00 AE 08 00 00 FF 10 06 25");
}

// The program itself: --help and --version, also where no display can be
// reached (no platform chosen, no X or Wayland display), a start where none
// can, and one FILE at most.
TEST(ProgramArguments, HelpVersionAndTooManyFiles) {
#if defined(_WIN32)
  const std::string newline = "\r\n";  // Qt prints in the console's text mode
#else
  const std::string newline = "\n";
#endif
  for (const bool display : {true, false}) {
#if defined(_WIN32)
    if (!display) continue;  // no env(1) to take the display away
#endif
    SCOPED_TRACE(display ? "offscreen" : "no display");
    std::vector<std::string> run;
    if (!display) run = {"env", "-u", "QT_QPA_PLATFORM", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
    run.push_back(CRUISE_WINDOW);
    for (const char* option : {"--version", "-v"}) {
      run.push_back(option);
      const ProcessResult version = RunProcess(run);
      run.pop_back();
      EXPECT_EQ(version.exitCode, 0) << option << ": " << version.err;
      EXPECT_EQ(version.out, "cruiseconf " CRUISE_VERSION + newline) << option;
    }
    for (const char* option : {"--help", "-h", "--help-all"}) {
      run.push_back(option);
      const ProcessResult help = RunProcess(run);
      run.pop_back();
      EXPECT_EQ(help.exitCode, 0) << option << ": " << help.err;
      EXPECT_NE(help.out.find("[FILE]"), std::string::npos) << option << ": " << help.out;
      EXPECT_NE(help.out.find("--version"), std::string::npos) << option << ": " << help.out;
    }
  }
#if !defined(_WIN32)
  // Where no platform starts, the window ends with a line saying what it
  // lacks and status 1, not with Qt's abort and its hint to reinstall.
  const struct {
    std::vector<std::string> Run;
    std::string Lacks;
  } starts[] = {
      {{"env", "-u", "QT_QPA_PLATFORM", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", CRUISE_WINDOW},
       "(DISPLAY is not set, WAYLAND_DISPLAY is not set, QT_QPA_PLATFORM is not set)"},
      {{"env", "-u", "QT_QPA_PLATFORM", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", CRUISE_WINDOW, "unit.hex"},
       "(DISPLAY is not set, WAYLAND_DISPLAY is not set, QT_QPA_PLATFORM is not set)"},
      {{"env", "-u", "DISPLAY", "WAYLAND_DISPLAY=wayland-9", "QT_QPA_PLATFORM=nosuchplatform", CRUISE_WINDOW},
       "(DISPLAY is not set, WAYLAND_DISPLAY=wayland-9, QT_QPA_PLATFORM=nosuchplatform)"},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.Lacks);
    const ProcessResult none = RunProcess(start.Run);
    EXPECT_EQ(none.exitCode, 1) << none.err;
    EXPECT_NE(none.err.find("cruiseconf: no display to show the window on " + start.Lacks + ".\n"), std::string::npos)
        << none.err;
    EXPECT_EQ(none.err.find("Reinstalling"), std::string::npos) << none.err;
  }
#endif
  const ProcessResult two = RunProcess({CRUISE_WINDOW, "a.hex", "b.hex"});
  EXPECT_EQ(two.exitCode, 2);
  EXPECT_NE(two.err.find("one FILE at most"), std::string::npos) << two.err;
  const ProcessResult unknown = RunProcess({CRUISE_WINDOW, "--colour"});
  EXPECT_NE(unknown.exitCode, 0);
  EXPECT_NE(unknown.err.find("colour"), std::string::npos) << unknown.err;
}

// One file dropped anywhere, an edit box included, is read; of several the
// first, after a message naming it. Other drags are not taken.
TEST_F(OpenFiles, DroppedFilesAreRead) {
  const QString good = Write("good.hex", kGoodHex);
  const QString other = Write("other.hex", ":00000001FF\n");
  for (QWidget* target : {static_cast<QWidget*>(&W()), static_cast<QWidget*>(W().edSS)}) {
    SCOPED_TRACE(target->objectName().toStdString());
    W().btEmpty->click();
    ASSERT_TRUE(Drop(target, {QUrl::fromLocalFile(good)}));
    EXPECT_EQ(W().Document.SourceName(), Local(good));
    EXPECT_EQ(BlockText(W()), "02 32 00 4B 00 AE 08 00 00 FF 10 06 25");
    EXPECT_TRUE(W().N7->isEnabled());
    EXPECT_EQ(app.ShownTexts(), "");
  }
  EXPECT_EQ(W().edSS->text(), "6,25") << "the read, not the dropped text, fills the box";

  ASSERT_TRUE(Drop(&W(), {QUrl::fromLocalFile(other), QUrl::fromLocalFile(good)}));
  ASSERT_EQ(app.Boxes.Shown.size(), 1u) << app.ShownTexts();
  EXPECT_EQ(app.Boxes.Shown[0].Text,
            "Перетащено файлов: 2. Читается только первый:\n" + QDir::toNativeSeparators(other));
  EXPECT_EQ(app.Boxes.Shown[0].Icon, MsgIcon::Information);
  EXPECT_EQ(app.Boxes.Shown[0].Title, QString::fromUtf8(kApplicationTitle));
  EXPECT_EQ(W().Document.SourceName(), Local(other));
  // A file of only an end record holds no data: a failed read, said in the
  // bar; so does a raw binary image dropped by mistake.
  const QString binary = Write("unit.bin", QByteArray("\x02\x32\x00\x4B\x00\xAE\x08", 7));
  for (const QString& file : {other, binary}) {
    SCOPED_TRACE(file.toStdString());
    if (file == binary) {
      ASSERT_TRUE(Drop(&W(), {QUrl::fromLocalFile(binary)}));
    }
    EXPECT_EQ(app.Boxes.Shown.size(), 1u) << app.ShownTexts();
    EXPECT_EQ(W().sb3->PanelText(0), "ERROR! Invalid source file!");
    EXPECT_EQ(W().sb3Hint().toStdString(), Local(file) + ": holds no data");
    EXPECT_EQ(BlockText(W()), "02 32 00 4B 00 AE 08 00 00 FF 10 06 25") << "the image shown stays";
    EXPECT_EQ(W().Document.Total(), 32);
  }

  EXPECT_FALSE(Drop(&W(), {QUrl("https://example.org/unit.hex")}));
  EXPECT_FALSE(Drop(&W(), {}));
  EXPECT_EQ(W().Document.SourceName(), Local(binary));
}

// Good reads go to the front of the list, each file once, eight at most;
// a failed read does not; a file that is gone shows disabled; an item
// reads its file; the list outlives the window.
TEST_F(OpenFiles, RecentFilesAreAddedOrderedCappedAndKept) {
  EXPECT_EQ(RecentMenu(), QStringList());
  EXPECT_FALSE(W().N12->menuAction()->isEnabled()) << "nothing to list yet";
  for (int i = 0; i < 10; ++i) W().OpenFile(Write(QString("f%1.hex").arg(i), kGoodHex));
  EXPECT_EQ(RecentMenu(),
            (QStringList{"f9.hex", "f8.hex", "f7.hex", "f6.hex", "f5.hex", "f4.hex", "f3.hex", "f2.hex"}));
  EXPECT_EQ(W().N12->actions().front()->text(), "&1 " + Path("f9.hex"));

  dialogs.OpenAnswers.push_back(Path("f5.hex"));
  W().btReadFromFile->click();
  W().OpenFile(Write("bad.hex", ":10000000XYZ\n"));
  W().OpenFile(Path("never.hex"));
  QFile::remove(Path("f3.hex"));
  EXPECT_EQ(RecentMenu(),
            (QStringList{"f5.hex", "f9.hex", "f8.hex", "f7.hex", "f6.hex", "f4.hex", "-f3.hex", "f2.hex"}));

  W().N12->actions()[3]->trigger();
  EXPECT_EQ(W().Document.SourceName(), Local(Path("f7.hex")));
  EXPECT_EQ(RecentMenu().front(), "f7.hex");
  W().N12->actions()[6]->trigger();  // gone, so disabled
  EXPECT_EQ(W().Document.SourceName(), Local(Path("f7.hex")));

  app.Window.reset();
  app.Open();
  EXPECT_EQ(RecentMenu(),
            (QStringList{"f7.hex", "f5.hex", "f9.hex", "f8.hex", "f6.hex", "f4.hex", "-f3.hex", "f2.hex"}));
  EXPECT_TRUE(QFile::exists(app.ConfigDir.filePath("cruiseconf.conf"))) << "kept in the scratch folder";
}

// Unsaved edits are asked about before a file by name, a drop or a recent
// item replaces them, as before Read from file's dialog.
TEST_F(OpenFiles, UnsavedEditsAreAskedAboutWhicheverWayAFileComes) {
  const QString good = Write("good.hex", kGoodHex);
  W().OpenFile(good);
  W().btDefaults->click();
  TypeOver(W().edSpeedUserDefined, "90");
  W().btReadFromFile->setFocus();
  const std::string edited = BlockText(W());
  const struct {
    const char* way;
    std::function<void()> open;
  } ways[] = {
      {"by name", [&] { W().OpenFile(good); }},
      {"dropped", [&] { Drop(&W(), {QUrl::fromLocalFile(good)}); }},
      {"recent", [&] { W().N12->actions().front()->trigger(); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    app.Boxes.Asked.clear();
    app.Boxes.Answers = {MsgAnswer::Cancel};
    w.open();
    EXPECT_EQ(app.Boxes.Asked.size(), 1u);
    EXPECT_EQ(BlockText(W()), edited) << "cancelled: the edits stay";
  }
  app.Boxes.Answers = {MsgAnswer::No};
  W().N12->actions().front()->trigger();
  EXPECT_EQ(BlockText(W()), "02 32 00 4B 00 AE 08 00 00 FF 10 06 25") << "discarded: the file is read";
}

TEST(RecentFileList, MovesToTheFrontKeepsEachOnceAndCaps) {
  const struct {
    std::vector<std::string> list;
    std::string name;
    std::vector<std::string> expected;
  } cases[] = {
      {{}, "a", {"a"}},
      {{"a", "b"}, "c", {"c", "a", "b"}},
      {{"a", "b", "c"}, "b", {"b", "a", "c"}},
      {{"a", "b"}, "", {"a", "b"}},
      {{"1", "2", "3", "4", "5", "6", "7", "8"}, "9", {"9", "1", "2", "3", "4", "5", "6", "7"}},
      {{"1", "2", "3", "4", "5", "6", "7", "8"}, "8", {"8", "1", "2", "3", "4", "5", "6", "7"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WithRecentFile(c.list, c.name), c.expected) << c.name;
}

// The dialogs start where a file was last read or written, also after a
// restart; until then where they always did.
TEST_F(OpenFiles, TheDialogsStartInTheFolderLastUsed) {
  EXPECT_EQ(dialogs.StartFolder, "");
  QDir(files.path()).mkdir("in");
  QDir(files.path()).mkdir("out");
  W().OpenFile(Write("in/good.hex", kGoodHex));
  EXPECT_EQ(dialogs.StartFolder, DialogPath("in"));
  dialogs.OpenAnswers.push_back(Path("missing/x.hex"));
  W().btReadFromFile->click();
  EXPECT_EQ(dialogs.StartFolder, DialogPath("missing")) << "the folder the user went to";
  dialogs.SaveAnswers.push_back(Path("out/new.hex"));
  W().btSaveToFile->click();
  EXPECT_EQ(dialogs.StartFolder, DialogPath("out"));

  dialogs.StartFolder.clear();
  app.Window.reset();
  app.Open();
  EXPECT_EQ(dialogs.StartFolder, DialogPath("out"));
}

}  // namespace
