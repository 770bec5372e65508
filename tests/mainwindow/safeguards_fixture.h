// SPDX-License-Identifier: GPL-3.0-or-later
// The window with its safeguards under test: scripted dialogs and answers,
// a file read at the start, and the gestures and marks the tests look at.
#pragma once

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "hexview/selection.h"
#include "hexview/statustext.h"
#include "mainwindow/paint_recorder.h"
#include "mainwindow/window_fixture.h"
#include "support/scripted_filedialogs.h"
#include "widgets/changecolour.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// 512 bytes in which byte i outside the block holds i * 37 + 5 and the
// block is `block`, as Intel HEX text.
inline QByteArray SourceHexText(const std::uint8_t (&block)[kBlockSize]) {
  auto img = std::make_unique<Tihr>();
  img->Clear();
  img->MinAddr = 0;
  img->MaxAddr = 511;
  for (std::uint32_t i = 0; i <= 511; ++i) img->Data[i] = static_cast<std::uint8_t>(i * 37 + 5);
  std::copy(std::begin(block), std::end(block), img->Data.data() + kBlockFirst);
  QTemporaryDir dir;
  const QString path = dir.filePath("s.hex");
  img->SaveToFile(QFile::encodeName(path).toStdString());
  return ReadAll(path);
}

// The same with a block that reads into the controls and back unchanged:
// table 1, 40, 60, 60 km/h, -10 %, approximation on, base 10, 6,50.
inline QByteArray SourceHexText() {
  constexpr std::uint8_t kBlock[kBlockSize] = {0x01, 0x28, 0x00, 0x3C, 0x00, 0x82, 0x06,
                                               0xF6, 0xFF, 0xFF, 0x10, 0x06, 0x50};
  return SourceHexText(kBlock);
}

inline std::uint8_t SourceByte(std::int32_t i) { return static_cast<std::uint8_t>(i * 37 + 5); }

// Members are public so that tables of cases can drive the gestures.
class Safeguarded : public ::testing::Test {
 public:
  // Also a fresh start within one test: a new window, dialogs and boxes.
  void SetUp() override {
    app.Window.reset();
    dialogs = ScriptedFileDialogs();
    app.Boxes = RecordingMessageBoxes();
    app.FileDialogs = &dialogs;
    ASSERT_NO_THROW(w = &app.Open());
  }

  // As the window shows a path: with the system's separators.
  QString Path(const QString& name) const { return QDir::toNativeSeparators(files.filePath(name)); }

  // Reads `name` (written with the source image when missing) through Read
  // from file.
  void Read(const QString& name = QStringLiteral("unit.hex")) {
    if (!QFile::exists(Path(name))) WriteFile(Path(name), SourceHexText());
    dialogs.OpenAnswers.push_back(Path(name));
    w->btReadFromFile->click();
    ASSERT_EQ(w->Document.Total(), 512);
  }
  // Write to file under `name`, as chosen in the save dialog.
  void WriteAs(const QString& name) {
    dialogs.SaveAnswers.push_back(Path(name));
    w->btSaveToFile->click();
  }

  std::uint8_t Byte(std::int32_t i) const { return w->Document.Buffer()[static_cast<std::size_t>(i)]; }

  // Digits typed into the cell of byte i, the editor closed with Enter; the
  // selection then moves on to the last byte, so that the selection
  // highlight does not hide the cell's mark.
  void TypeIntoCell(std::int32_t i, const char* digits) {
    TDrawGrid* grid = w->dg1;
    grid->setFocus();
    grid->FocusCell(i % 16 + 1, i / 16);
    QTest::keyClicks(grid, digits);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_FALSE(grid->EditorMode());
    const std::int32_t last = w->Document.Total() - 1;
    if (last != i) grid->FocusCell(last % 16 + 1, last / 16);
  }
  // A new text typed into a control, which is then left for the grid.
  void TypeIntoControl(QLineEdit* edit, const QString& text) {
    TypeOver(edit, text);
    Leave();
  }
  void Leave() { w->dg1->setFocus(); }
  void ClickArrow(TSpinEdit* edit, bool up = true) {
    QTest::mouseClick(up ? edit->UpButton() : edit->DownButton(), Qt::LeftButton);
  }
  void Undo() { w->N21->trigger(); }
  void Redo() { w->N22->trigger(); }

  // What the grid paints: whether byte i shows in the changed colour.
  bool CellMarked(std::int32_t i) {
    TDrawGrid* grid = w->dg1;
    grid->SetTopRow(i / 16);
    PaintRecorder recorder(grid->viewport()->size());
    grid->viewport()->render(&recorder);
    const std::vector<PaintedText> texts = recorder.Result.TextsIn(grid->CellRect(i % 16 + 1, i / 16));
    EXPECT_EQ(texts.size(), 1u) << "byte " << i;
    return !texts.empty() && texts[0].Pen == ChangedTextColour(grid->palette().color(QPalette::Base));
  }
  // The numbers (1..8) of the captions shown in the changed colour.
  std::vector<int> MarkedCaptions() const {
    const QLabel* labels[] = {w->Label1, w->Label2, w->Label3, w->Label4, w->Label5, w->Label6, w->Label7, w->Label8};
    std::vector<int> marked;
    for (int k = 0; k < 8; ++k) {
      const QPalette& p = labels[k]->palette();
      if (p.color(QPalette::WindowText) == ChangedTextColour(p.color(QPalette::Window))) marked.push_back(k + 1);
    }
    return marked;
  }

  QTemporaryDir files;
  ScriptedFileDialogs dialogs;
  WindowUnderTest app;
  TfrmMain* w = nullptr;
};
