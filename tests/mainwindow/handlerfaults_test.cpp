// SPDX-License-Identifier: GPL-3.0-or-later
// Every handler of the window that can fail, with the fault a user or the
// machine can cause at each step where it can: the handler ends with its one
// box (the standard error box, or the range or warning box where that is the
// rule; a failed read only names itself in the status line), Updating is
// clear, nothing escapes the slot, and the window then rebuilds its default
// block and saves it. The same faults run again with a message box that
// itself runs out of memory, which the boundary must swallow.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <new>

#include "mainwindow/window_fixture.h"
#include "support/scripted_filedialogs.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/statusbar.h"
#include "windowrules/errortext.h"

namespace {

constexpr const char* kSSRangeText =
    "Значение \"Количество импульсов на метр датчика скорости \" должно быть в пределах от 1,00 до 50,00. "
    "Установлено значение по умолчанию (6,00).";

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Records every box; while Failing, showing one runs out of memory.
class FallibleBoxes final : public IMessageBoxes {
 public:
  void Show(QWidget*, const QString& title, const QString& text, MsgIcon icon) override {
    Shown.push_back({title, text, icon});
    if (Failing) throw std::bad_alloc();
  }
  std::vector<ShownMessage> Shown;
  bool Failing = false;
};

// 512 bytes of zero around the given parameter block.
void WriteImage(const QString& path, const std::uint8_t (&block)[kBlockSize]) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->MinAddr = 0;
  img->MaxAddr = 511;
  std::fill(img->Data.data(), img->Data.data() + 512, 0);
  std::copy(std::begin(block), std::end(block), img->Data.data() + kBlockFirst);
  if (!img->SaveToFile(Local(path))) throw std::runtime_error("nothing written to " + path.toStdString());
}

// The default block with one byte of 20..22 replaced.
struct Block {
  std::uint8_t Bytes[kBlockSize] = {0x01, 0x32, 0x00, 0x4B, 0x00, 0x82, 0x06, 0x00, 0x00, 0xFF, 0x10, 0x06, 0x00};
  Block With(std::size_t offset, std::uint8_t value) const {
    Block b = *this;
    b.Bytes[offset - kBlockFirst] = value;
    return b;
  }
};

class Window {
 public:
  Window() {
    App.MessageBoxes = &Boxes;
    App.FileDialogs = &Dialogs;
    App.Open();
  }

  QString Path(const QString& name) const { return files_.filePath(name); }
  QString DefaultsFile() const { return App.DefaultsFile(); }
  // The window's start wrote the built-in file; what is there goes.
  std::string NoDefaultsFile() const {
    const std::string path = Local(DefaultsFile());
    std::filesystem::remove_all(path);
    return path;
  }
  // Folders in an expected text: %E the executable's, %F the files'.
  std::string Expand(std::string text) const {
    for (auto [mark, dir] : {std::pair{"%E", App.ExeDir.path()}, std::pair{"%F", files_.path()}})
      for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, 2, Local(dir));
    return text;
  }

  void Read(const QString& path) {
    Dialogs.OpenAnswers.push_back(path);
    W->btReadFromFile->click();
  }
  void Write(const QString& path) {
    Dialogs.SaveAnswers.push_back(path);
    W->btSaveToFile->click();
  }
  void ClickCell(int index) {
    W->dg1->setFocus();
    QTest::mouseClick(W->dg1->viewport(), Qt::LeftButton, {}, W->dg1->CellRect(index % 16 + 1, index / 16).center());
  }
  static void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : QApplication::activeWindow(), key, mods);
  }
  // Over the whole text of an edit, as the user pastes it.
  void PasteOver(QLineEdit* edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    Key(Qt::Key_End);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
  }

  FallibleBoxes Boxes;
  ScriptedFileDialogs Dialogs;  // outlives the window
  WindowUnderTest App;
  std::unique_ptr<TfrmMain>& W = App.Window;

 private:
  QTemporaryDir files_;
};

enum class Outcome {
  Error,      // the standard error box
  Range,      // the range box of an input rule
  Warning,    // the save that wrote nothing says so
  ReadPanel,  // no box: the read error in the selection panel
};

struct FaultCase {
  const char* Handler;
  const char* Fault;
  std::function<void(Window&)> Inject;  // before the handler; boxes shown here are forgotten
  std::function<void(Window&)> Act;     // the handler, as the user runs it
  Outcome Expected;
  const char* Text;  // of the box, with %E and %F for the folders
};

void Defaults(Window&) { Window::Key(Qt::Key_D, Qt::ControlModifier); }

std::function<void(Window&)> DefaultsHolding(const QByteArray& bytes) {
  return [bytes](Window& c) { WriteFile(c.DefaultsFile(), bytes); };
}

// Reads a good file, then puts `block` into it, for Re-read.
std::function<void(Window&)> ReadThenReplaceBy(const Block& block) {
  return [block](Window& c) {
    WriteImage(c.Path("source.hex"), Block().Bytes);
    c.Read(c.Path("source.hex"));
    WriteImage(c.Path("source.hex"), block.Bytes);
  };
}

void ReadEndOnly(Window& c) {
  WriteFile(c.Path("end only.hex"), ":00000001FF\r\n");
  c.Read(c.Path("end only.hex"));
}

// A Write that worked, so that Rewrite has a name.
void WrittenOnce(Window& c) { c.Write(c.Path("target.hex")); }

const FaultCase kCases[] = {
    {"Defaults (Ctrl+D)", "defaults.txt is a directory",
     [](Window& c) { std::filesystem::create_directory(c.NoDefaultsFile()); }, Defaults, Outcome::Error,
     "Cannot open file \"%E/defaults.txt\". Is a directory."},
    {"Defaults (Ctrl+D)", "defaults.txt is a FIFO, not readable as a file",
     [](Window& c) { ASSERT_EQ(::mkfifo(c.NoDefaultsFile().c_str(), 0644), 0); }, Defaults, Outcome::Error,
     "Cannot open file \"%E/defaults.txt\". Not a regular file."},
    {"Defaults (Ctrl+D)", "defaults.txt is a dangling link",
     [](Window& c) { std::filesystem::create_symlink(Local(c.Path("gone.txt")), c.NoDefaultsFile()); }, Defaults,
     Outcome::Error, "Cannot open file \"%E/defaults.txt\". No such file or directory."},
    {"Defaults (Ctrl+D)", "defaults.txt of three lines", DefaultsHolding("1\r\n50\r\n75\r\n"), Defaults, Outcome::Error,
     "List index out of bounds (3)"},
    {"Defaults (Ctrl+D)", "defaults.txt, empty", DefaultsHolding(""), Defaults, Outcome::Error,
     "List index out of bounds (0)"},
    {"Defaults (Ctrl+D)", "line 1 not an integer", DefaultsHolding("x\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6,00\r\n"),
     Defaults, Outcome::Error, "'x' is not a valid integer value."},
    {"Defaults (Ctrl+D)", "line 7 not an integer", DefaultsHolding("1\r\n50\r\n75\r\n60\r\n0\r\n1\r\nten\r\n6,00\r\n"),
     Defaults, Outcome::Error, "'ten' is not a valid integer value."},

    {"Read from file", "offset 20 not BCD (0A)",
     [](Window& c) { WriteImage(c.Path("bad.hex"), Block().With(20, 0x0A).Bytes); },
     [](Window& c) { c.Read(c.Path("bad.hex")); }, Outcome::Error, "'0A' is not a valid integer value."},
    {"Read from file", "offset 21 not BCD (1F)",
     [](Window& c) { WriteImage(c.Path("bad.hex"), Block().With(21, 0x1F).Bytes); },
     [](Window& c) { c.Read(c.Path("bad.hex")); }, Outcome::Error, "'1F' is not a valid integer value."},
    {"Read from file", "offset 22 not BCD (FF)",
     [](Window& c) { WriteImage(c.Path("bad.hex"), Block().With(22, 0xFF).Bytes); },
     [](Window& c) { c.Read(c.Path("bad.hex")); }, Outcome::Error, "'FF' is not a valid integer value."},
    {"Read from file", "a file of only an end record (no data)", nullptr, ReadEndOnly, Outcome::ReadPanel, ""},
    {"Read from file", "a folder chosen as the file", [](Window& c) { QDir().mkpath(c.Path("folder.hex")); },
     [](Window& c) { c.Read(c.Path("folder.hex")); }, Outcome::ReadPanel, ""},
    {"Read from file", "a file that is gone", nullptr, [](Window& c) { c.Read(c.Path("missing.hex")); },
     Outcome::ReadPanel, ""},
    {"Read from file", "a bad checksum", [](Window& c) { WriteFile(c.Path("bad.hex"), ":0100000041FF\r\n"); },
     [](Window& c) { c.Read(c.Path("bad.hex")); }, Outcome::ReadPanel, ""},

    {"Re-read file", "offset 20 not BCD since the read", ReadThenReplaceBy(Block().With(20, 0xA0)),
     [](Window& c) { c.W->btReReadFromFile->click(); }, Outcome::Error, "'A0' is not a valid integer value."},
    {"Re-read file", "malformed since the read",
     [](Window& c) {
       ReadThenReplaceBy(Block())(c);
       WriteFile(c.Path("source.hex"), ":10000000\r\n");
     },
     [](Window& c) { c.W->btReReadFromFile->click(); }, Outcome::ReadPanel, ""},

    {"Write to file", "into a missing folder", nullptr, [](Window& c) { c.Write(c.Path("missing/out.hex")); },
     Outcome::Error, "%F/missing/out.hex: No such file or directory."},
    {"Write to file", "onto a folder of that name", [](Window& c) { QDir().mkpath(c.Path("out.hex")); },
     [](Window& c) { c.Write(c.Path("out.hex")); }, Outcome::Error, "%F/out.hex: Is a directory."},
    {"Rewrite file", "its folder went since the write",
     [](Window& c) {
       QDir().mkpath(c.Path("sub"));
       c.Write(c.Path("sub/target.hex"));
       QDir(c.Path("sub")).removeRecursively();
     },
     [](Window& c) { c.W->btReWriteFile->click(); }, Outcome::Error, "%F/sub/target.hex: No such file or directory."},
    {"Rewrite file", "a folder in the target's place",
     [](Window& c) {
       WrittenOnce(c);
       QFile::remove(c.Path("target.hex"));
       QDir().mkpath(c.Path("target.hex"));
     },
     [](Window& c) { c.W->btReWriteFile->click(); }, Outcome::Error, "%F/target.hex: Is a directory."},

    {"dg1SetEditText", "a typed byte makes offset 20 non-BCD", nullptr,
     [](Window& c) {
       c.ClickCell(20);
       QTest::keyClicks(QApplication::focusWidget(), "a");
       Window::Key(Qt::Key_Return);
     },
     Outcome::Error, "'0A' is not a valid integer value."},
    {"dg1SetEditText", "a pasted non-number in a cell", nullptr,
     [](Window& c) {
       c.ClickCell(15);
       Window::Key(Qt::Key_F2);
       QApplication::clipboard()->setText(QStringLiteral("zz"));
       Window::Key(Qt::Key_V, Qt::ControlModifier);
       Window::Key(Qt::Key_Return);
     },
     Outcome::Error, "'$zz' is not a valid integer value."},

    {"edSSExit", "a pasted non-number", nullptr,
     [](Window& c) {
       c.PasteOver(c.W->edSS, QStringLiteral("abc"));
       Window::Key(Qt::Key_Tab);
     },
     Outcome::Error, "'abc' is not a valid floating point value."},
    {"edSSExit", "left empty", nullptr,
     [](Window& c) {
       QTest::mouseClick(c.W->edSS, Qt::LeftButton, {}, QPoint(4, c.W->edSS->height() / 2));
       Window::Key(Qt::Key_End);
       Window::Key(Qt::Key_Home, Qt::ShiftModifier);
       Window::Key(Qt::Key_Backspace);
       Window::Key(Qt::Key_Tab);
     },
     Outcome::Range, kSSRangeText},
};

std::string Describe(const std::vector<ShownMessage>& shown) {
  std::string all;
  for (const ShownMessage& m : shown)
    all += (all.empty() ? "" : " | ") + m.Title.toStdString() + ": " + m.Text.toStdString() + " (icon " +
           std::to_string(static_cast<int>(m.Icon)) + ")";
  return all.empty() ? "no box" : all;
}

void ExpectBox(const ShownMessage& m, Outcome outcome, const std::string& text) {
  EXPECT_EQ(m.Title.toStdString(), outcome == Outcome::Range ? kRangeErrorCaption : kApplicationTitle);
  EXPECT_EQ(m.Icon, outcome == Outcome::Error     ? MsgIcon::Error
                    : outcome == Outcome::Warning ? MsgIcon::Warning
                                                  : MsgIcon::None);
  EXPECT_EQ(m.OwnText().toStdString(), text);
}

// The window after the fault: defaults.txt taken away (Defaults then
// writes the built-in file), Ctrl+D rebuilds the default block, and a save
// to a good path writes it.
void ExpectUsable(Window& c) {
  c.NoDefaultsFile();
  c.Boxes.Shown.clear();
  c.W->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(c.W.get()));
  Defaults(c);
  EXPECT_EQ(BlockText(*c.W), kDefaultBlockText);
  EXPECT_TRUE(c.W->edSS->isEnabled());
  EXPECT_TRUE(QFileInfo(c.DefaultsFile()).isFile());

  c.Write(c.Path("after.hex"));
  EXPECT_TRUE(c.Boxes.Shown.empty()) << Describe(c.Boxes.Shown);
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->LoadFromFile(Local(c.Path("after.hex")));
  ASSERT_EQ(img->Status, 0) << "the save after the fault wrote nothing readable";
  EXPECT_EQ(img->MinAddr, 0u);
  EXPECT_EQ(img->MaxAddr, 511u);
  EXPECT_TRUE(std::equal(img->Data.data() + kBlockFirst, img->Data.data() + kBlockLast + 1,
                         c.W->Document.Buffer() + kBlockFirst));
  EXPECT_FALSE(c.W->State.Updating);
}

class HandlerFaults : public ::testing::TestWithParam<bool> {};

TEST_P(HandlerFaults, EachEndsWithOneBoxUpdatingClearAndAUsableWindow) {
  const bool boxesFail = GetParam();
  for (const FaultCase& r : kCases) {
    SCOPED_TRACE(std::string(r.Handler) + ": " + r.Fault);
    Window c;
    ASSERT_TRUE(c.Boxes.Shown.empty()) << Describe(c.Boxes.Shown);
    if (r.Inject) {
      ASSERT_NO_FATAL_FAILURE(r.Inject(c));
    }
    c.Boxes.Shown.clear();
    c.W->sb3->SetPanelText(0, QString());
    c.Boxes.Failing = boxesFail;
    EXPECT_NO_THROW(r.Act(c));
    c.Boxes.Failing = false;
    EXPECT_FALSE(c.W->State.Updating);

    const std::string text = c.Expand(r.Text);
    const std::vector<ShownMessage>& shown = c.Boxes.Shown;
    if (r.Expected == Outcome::ReadPanel) {
      EXPECT_TRUE(shown.empty()) << Describe(shown);
      EXPECT_EQ(c.W->sb3->PanelText(0).toStdString(), "ERROR! Invalid source file!");
    } else if (boxesFail && r.Expected != Outcome::Error) {
      // The box that failed inside the handler, then the boundary's own
      // attempt, which fails as well and is dropped.
      EXPECT_EQ(shown.size(), 2u) << Describe(shown);
      if (shown.size() == 2) {
        ExpectBox(shown[0], r.Expected, text);
        ExpectBox(shown[1], Outcome::Error, "Out of memory.");
      }
    } else {
      EXPECT_EQ(shown.size(), 1u) << Describe(shown);
      if (shown.size() == 1) ExpectBox(shown[0], r.Expected, text);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectUsable(c));
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, HandlerFaults, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BoxesOutOfMemory" : "BoxesShown"; });

}  // namespace
