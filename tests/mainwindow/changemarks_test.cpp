// SPDX-License-Identifier: GPL-3.0-or-later
// Changed bytes and the captions of changed settings are marked against the
// image as last read, written, or built by Defaults or Empty.
#include <QHelpEvent>
#include <QToolTip>
#include <cerrno>
#include <functional>
#include <string>

#include "mainwindow/safeguards_fixture.h"
#include "platform/systemerror.h"
#include "widgets/statusbar.h"

namespace {

using ChangeMarks = Safeguarded;

struct MarkCase {
  const char* Name;
  std::function<void(ChangeMarks&)> Act;
  std::vector<std::int32_t> Marked;    // bytes in the changed colour
  std::vector<std::int32_t> Unmarked;  // bytes that must not be
  std::vector<int> Captions;
};

const MarkCase kMarkCases[] = {
    {"a byte typed", [](ChangeMarks& t) { t.TypeIntoCell(100, "5a"); }, {100}, {99, 101, 15}, {}},
    {"a byte typed back to its value",
     [](ChangeMarks& t) {
       t.TypeIntoCell(100, "00");
       t.TypeIntoCell(100, "79");
     },
     {},
     {100},
     {}},
    {"a block byte typed", [](ChangeMarks& t) { t.TypeIntoCell(15, "00"); }, {15}, {16}, {4}},
    {"the speed changed",
     [](ChangeMarks& t) { t.TypeIntoControl(t.w->edSpeedUserDefined, "80"); },
     {15, 16},
     {14, 17},
     {4}},
    {"the flag cleared", [](ChangeMarks& t) { t.w->cbAproxOnOff->click(); }, {19}, {18, 20}, {6}},
    {"the pulses by an arrow", [](ChangeMarks& t) { t.ClickArrow(t.w->udSS); }, {22}, {21}, {8}},
    {"typed, then undone",
     [](ChangeMarks& t) {
       t.TypeIntoCell(100, "5a");
       t.Undo();
     },
     {},
     {100},
     {}},
    {"the speed changed, then undone",
     [](ChangeMarks& t) {
       t.TypeIntoControl(t.w->edSpeedUserDefined, "80");
       t.Undo();
     },
     {},
     {15, 16},
     {}},
    {"undone, then redone",
     [](ChangeMarks& t) {
       t.TypeIntoCell(15, "00");
       t.Undo();
       t.Redo();
     },
     {15},
     {},
     {4}},
    {"written",
     [](ChangeMarks& t) {
       t.TypeIntoCell(15, "00");
       t.TypeIntoCell(100, "5a");
       t.WriteAs("out.hex");
     },
     {},
     {15, 100},
     {}},
    {"written, then undone",
     [](ChangeMarks& t) {
       t.TypeIntoCell(100, "5a");
       t.WriteAs("out.hex");
       t.Undo();
     },
     {100},
     {},
     {}},
    {"a failed write",
     [](ChangeMarks& t) {
       t.TypeIntoCell(15, "00");
       t.WriteAs("missing/out.hex");
     },
     {15},
     {},
     {4}},
    {"read again",
     [](ChangeMarks& t) {
       t.TypeIntoCell(15, "00");
       t.Read();
     },
     {},
     {15},
     {}},
    {"Defaults",
     [](ChangeMarks& t) {
       t.TypeIntoCell(100, "5a");
       t.w->btDefaults->click();
     },
     {},
     {100, 15},
     {}},
    {"Empty",
     [](ChangeMarks& t) {
       t.TypeIntoCell(100, "5a");
       t.w->btEmpty->click();
     },
     {},
     {100, 15},
     {}},
};

TEST_F(ChangeMarks, FollowEveryEditAndNewBaseline) {
  for (const MarkCase& c : kMarkCases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    Read();
    c.Act(*this);
    for (const std::int32_t i : c.Marked) EXPECT_TRUE(CellMarked(i)) << "byte " << i;
    for (const std::int32_t i : c.Unmarked) EXPECT_FALSE(CellMarked(i)) << "byte " << i;
    EXPECT_EQ(MarkedCaptions(), c.Captions);
  }
}

TEST_F(ChangeMarks, NothingIsMarkedAfterStartOrARead) {
  for (std::int32_t i : {0, 10, 15, 22, 100}) EXPECT_FALSE(CellMarked(i)) << i;
  EXPECT_EQ(MarkedCaptions(), std::vector<int>{});
  Read();
  for (std::int32_t i : {0, 10, 15, 22, 100}) EXPECT_FALSE(CellMarked(i)) << i;
  EXPECT_EQ(MarkedCaptions(), std::vector<int>{});
  EXPECT_FALSE(w->Label4->testAttribute(Qt::WA_SetPalette)) << "an unmarked caption keeps its own palette";
}

TEST_F(ChangeMarks, TheSelectionHighlightWins) {
  Read();
  TypeIntoCell(20, "00");
  w->dg1->FocusCell(20 % 16 + 1, 1);  // selects byte 20
  PaintRecorder recorder(w->dg1->viewport()->size());
  w->dg1->viewport()->render(&recorder);
  const std::vector<PaintedText> texts = recorder.Result.TextsIn(w->dg1->CellRect(5, 1));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Pen, w->dg1->palette().color(QPalette::HighlightedText));
}

TEST_F(ChangeMarks, TheColourReadsOnLightAndDarkPalettes) {
  Read();
  TypeIntoCell(15, "00");
  for (const QColor& base : {QColor(Qt::white), QColor(0x20, 0x20, 0x20)}) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Window, base);
    w->setPalette(palette);
    w->ShowChangeMarks();
    EXPECT_TRUE(CellMarked(15));
    EXPECT_EQ(MarkedCaptions(), std::vector<int>{4});
    const QColor mark = ChangedTextColour(base);
    EXPECT_GT(std::abs(mark.lightness() - base.lightness()), 90) << base.name().toStdString();
    EXPECT_GT(mark.red(), 2 * mark.green()) << "it stays a red";
  }
}

TEST_F(ChangeMarks, AChangedByteTellsWhatItWas) {
  Read();
  TypeIntoCell(100, "5a");
  EXPECT_EQ(w->dg1CellHint(100 % 16 + 1, 100 / 16), QString("Было: 79"));
  EXPECT_EQ(w->dg1CellHint(101 % 16 + 1, 101 / 16), QString());
  EXPECT_EQ(w->dg1CellHint(0, 6), QString()) << "the address column";

  // Through the tooltip event of the grid.
  TDrawGrid* grid = w->dg1;
  grid->SetTopRow(100 / 16);
  const QPoint pos = grid->CellRect(100 % 16 + 1, 100 / 16).center();
  QHelpEvent help(QEvent::ToolTip, pos, grid->viewport()->mapToGlobal(pos));
  QApplication::sendEvent(grid->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), QString("Было: 79"));
  QToolTip::hideText();
}

struct ReadFailureCase {
  const char* Name;
  QByteArray Text;  // nullptr: no file
  std::string Reason;
};

TEST_F(ChangeMarks, AFailedReadTellsWhyInTheSelectionPanelsTooltip) {
  const ReadFailureCase cases[] = {
      {"a bad checksum on line 2", ":0100000041BE\r\n:0100010042BF\r\n:00000001FF\r\n", "line 2: checksum mismatch"},
      {"a bad digit on line 1", ":01000000G1BE\r\n", "line 1: bad hex digit"},
      {"a missing file", QByteArray(), SystemErrorText(ENOENT)},
  };
  for (const ReadFailureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = Path(QString::fromLatin1(c.Name).replace(' ', '_') + ".hex");
    if (!c.Text.isNull()) WriteFile(path, c.Text);
    dialogs.OpenAnswers.push_back(path);
    w->btReadFromFile->click();
    ASSERT_EQ(w->sb3->PanelText(0), QString("ERROR! Invalid source file!"));
    EXPECT_EQ(w->sb3Hint(), path + ": " + QString::fromStdString(c.Reason));
  }
  // The next accepted cell change rewrites the panel; the tooltip goes with it.
  w->dg1->setFocus();
  w->dg1->FocusCell(3, 0);
  EXPECT_EQ(w->sb3Hint(), QString());
  // A good read leaves none.
  Read();
  EXPECT_EQ(w->sb3Hint(), QString());
}

}  // namespace
