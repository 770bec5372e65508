// SPDX-License-Identifier: GPL-3.0-or-later
// Copying out of the grid and the status bars, and pasting bytes into the
// grid: the texts on the clipboard, and a paste as one edit step.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include "mainwindow/safeguards_fixture.h"
#include "widgets/statusbar.h"

namespace {

class Clipboard : public Safeguarded {
 public:
  void SetUp() override {
    Safeguarded::SetUp();
    Read();
    w->dg1->setFocus();
  }

  QPoint Centre(std::int32_t i) const {
    w->dg1->SetTopRow(i / 16);
    return w->dg1->CellRect(i % 16 + 1, i / 16).center();
  }
  void Click(std::int32_t i) { QTest::mouseClick(w->dg1->viewport(), Qt::LeftButton, {}, Centre(i)); }
  // Shift counts for the grid once its key went down there.
  void ShiftClick(std::int32_t i) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(w->dg1, &down);
    QTest::mouseClick(w->dg1->viewport(), Qt::LeftButton, Qt::ShiftModifier, Centre(i));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(w->dg1, &up);
  }
  void Select(std::int32_t from, std::int32_t to) {
    Click(from);
    if (to != from) ShiftClick(to);
  }
  static QString Clip() { return QApplication::clipboard()->text(); }
  static void SetClip(const QString& text) { QApplication::clipboard()->setText(text); }
  void CtrlKey(QWidget* target, Qt::Key key) { QTest::keyClick(target, key, Qt::ControlModifier); }

  // The context menu as a right click at `pos` of `target` opens it.
  void RightClick(QWidget* target, QPoint pos) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
  }
  std::string PanelCopied(TStatusBar* bar, int panel) {
    SetClip("before");
    RightClick(bar, bar->PanelRect(panel).center());
    EXPECT_TRUE(w->PopupMenu2->isVisible());
    const bool enabled = w->N28->isEnabled();
    if (enabled) w->N28->trigger();
    w->PopupMenu2->close();
    return enabled ? Clip().toStdString() : "<disabled>";
  }
};

TEST_F(Clipboard, CtrlCCopiesTheSelectedBytesAsHexPairs) {
  struct Case {
    const char* Name;
    std::int32_t From, To;
    const char* Text;
  } cases[] = {
      {"at the start", 0, 3, "05 2A 4F 74"},    {"in the block", 10, 13, "01 28 00 3C"},
      {"across a row", 14, 17, "00 82 06 F6"},  {"in the middle, selected backwards", 102, 100, "79 9E C3"},
      {"the last bytes", 509, 511, "96 BB E0"}, {"one byte", 30, 30, "5B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Select(c.From, c.To);
    SetClip("before");
    CtrlKey(w->dg1, Qt::Key_C);
    EXPECT_EQ(Clip().toStdString(), c.Text);
  }
}

TEST_F(Clipboard, TheGridsMenuCopiesBytesAddressAndSelectionText) {
  Select(30, 33);
  RightClick(w->dg1->viewport(), Centre(40));
  ASSERT_TRUE(w->PopupMenu1->isVisible());
  EXPECT_EQ(w->PopupMenu1->actions(), (QList<QAction*>{w->N24, w->N25, w->N26, w->PopupMenu1->actions()[3], w->N27}));
  EXPECT_EQ(w->N24->text(), "Копировать байты");
  EXPECT_EQ(w->N24->shortcut(), QKeySequence("Ctrl+C"));
  EXPECT_EQ(w->N27->shortcut(), QKeySequence("Ctrl+V"));
  EXPECT_EQ(calc_sel(w->dg1->Col(), w->dg1->Row()), 33) << "a right click does not move the cell";
  struct Item {
    QAction* Action;
    std::string Text;
  } items[] = {
      {w->N24, "5B 80 A5 CA"},
      {w->N25, "000021"},
      {w->N26, w->sb3->PanelText(0).toStdString()},
  };
  for (const Item& item : items) {
    SetClip("before");
    item.Action->trigger();
    EXPECT_EQ(Clip().toStdString(), item.Text) << item.Action->text().toStdString();
  }
  EXPECT_EQ(items[2].Text, "Selection length (dec): 4     CRC16[0x8408] (hex): A1FE     CRC16[0x8005] (hex): 8AAD");
  w->PopupMenu1->close();

  // A cell after the last byte has no address.
  w->dg1->FocusCell(16, 32);
  RightClick(w->dg1->viewport(), Centre(500));
  EXPECT_FALSE(w->N25->isEnabled());
  w->PopupMenu1->close();
}

TEST_F(Clipboard, TheStatusBarsMenuCopiesThePanelUnderThePointer) {
  EXPECT_EQ(PanelCopied(w->sb2, 1), "<disabled>") << "a read empties the byte panel";
  Select(30, 33);
  EXPECT_EQ(PanelCopied(w->sb2, 0), "Total 512 bytes");
  EXPECT_EQ(PanelCopied(w->sb2, 1), "Byte (bin, hex, dec):   11001010   CA   202   ");
  EXPECT_EQ(PanelCopied(w->sb2, 2), "Adress (hex, dec):   000021   33");
  EXPECT_EQ(PanelCopied(w->sb3, 0), w->sb3->PanelText(0).toStdString());
  EXPECT_EQ(PanelCopied(w->sb1, 0), w->sb1->PanelText(0).toStdString());
  EXPECT_TRUE(w->sb1->PanelText(0).endsWith("unit.hex"));
}

TEST_F(Clipboard, APasteIsOneStepWrittenAsTypedBytesAre) {
  Click(100);
  SetClip(" de ad\nBE ef ");
  CtrlKey(w->dg1, Qt::Key_V);
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
  EXPECT_EQ(Byte(100), 0xDE);
  EXPECT_EQ(Byte(103), 0xEF);
  EXPECT_EQ(Byte(104), SourceByte(104));
  EXPECT_EQ(w->State.SelStart, 100);
  EXPECT_EQ(w->State.SelEnd, 103);
  EXPECT_EQ(w->sb3->PanelText(0).toStdString(), SelectionPanelText(w->Document.Buffer(), 100, 103));
  EXPECT_EQ(w->sb2->PanelText(2), "Adress (hex, dec):   000064   100");
  EXPECT_TRUE(w->HasUnsavedChanges());
  Click(200);  // the selection's highlight would hide the marks
  for (std::int32_t i : {99, 100, 101, 102, 103, 104}) EXPECT_EQ(CellMarked(i), i >= 100 && i <= 103) << i;

  // Into the block: the settings follow, and the step still is one.
  Click(15);
  SetClip("AE08");
  CtrlKey(w->dg1, Qt::Key_V);
  EXPECT_EQ(w->edSpeedUserDefined->text(), "80");
  EXPECT_EQ(MarkedCaptions(), std::vector<int>{4});
  Undo();
  EXPECT_EQ(w->edSpeedUserDefined->text(), "60");
  EXPECT_TRUE(MarkedCaptions().empty());
  EXPECT_EQ(Byte(100), 0xDE) << "the first paste is a step of its own";
  Undo();
  for (std::int32_t i : {100, 101, 102, 103}) EXPECT_EQ(Byte(i), SourceByte(i)) << i;
  EXPECT_FALSE(w->HasUnsavedChanges());
  EXPECT_FALSE(w->N21->isEnabled());
  Redo();
  EXPECT_EQ(Byte(101), 0xAD);
  EXPECT_EQ(Byte(102), 0xBE);
}

TEST_F(Clipboard, APasteThatIsNoHexPairsOrPassesTotalIsRefused) {
  struct Case {
    const char* Name;
    std::int32_t At;
    const char* Clip;
    const char* Box;
  } cases[] = {
      {"not hexadecimal", 100, "12 zz",
       "Байты не вставлены: текст в буфере обмена не пары шестнадцатеричных цифр вида \"02 32 00 4B\"."},
      {"a digit without its pair", 100, "12 3", nullptr},
      {"a prefix", 100, "0x12", nullptr},
      {"nothing", 100, "  ", nullptr},
      {"one byte too many", 509, "01 02 03 04",
       "Байты не вставлены: в буфере обмена их 4, а от адреса 0001FD до конца образа помещается 3."},
  };
  const std::uint8_t beyond = Byte(512);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    app.Boxes.Shown.clear();
    Click(c.At);
    SetClip(c.Clip);
    CtrlKey(w->dg1, Qt::Key_V);
    ASSERT_EQ(app.Boxes.Shown.size(), 1u);
    if (c.Box) {
      EXPECT_EQ(app.Boxes.Shown[0].Text.toStdString(), c.Box);
    }
    EXPECT_EQ(app.Boxes.Shown[0].Icon, MsgIcon::Warning);
    for (std::int32_t i = c.At; i < 512; ++i) ASSERT_EQ(Byte(i), SourceByte(i)) << i;
    EXPECT_EQ(Byte(512), beyond) << "nothing beyond Total";
    EXPECT_FALSE(w->HasUnsavedChanges());
    EXPECT_FALSE(w->N21->isEnabled());
  }
  // The last three fit.
  SetClip("01 02 03");
  CtrlKey(w->dg1, Qt::Key_V);
  EXPECT_EQ(Byte(511), 0x03);
}

// In a text field and in the open cell editor, Ctrl+C and Ctrl+V are the
// field's own.
TEST_F(Clipboard, TextFieldsKeepTheirOwnCopyAndPaste) {
  Select(100, 101);
  QLineEdit* speed = w->edSpeedUserDefined;
  speed->setFocus();
  speed->selectAll();
  CtrlKey(speed, Qt::Key_C);
  EXPECT_EQ(Clip(), "60");
  SetClip("7");
  speed->selectAll();
  CtrlKey(speed, Qt::Key_V);
  EXPECT_EQ(speed->text(), "7");
  EXPECT_EQ(Byte(100), SourceByte(100));

  w->dg1->setFocus();
  QTest::keyClick(w->dg1, Qt::Key_F2);
  SetClip("4");
  CtrlKey(QApplication::focusWidget(), Qt::Key_V);
  EXPECT_EQ(w->dg1->InplaceEditor()->text(), "4");
  EXPECT_EQ(Byte(101), 0x04) << "the editor's text is the cell's";
  EXPECT_EQ(Byte(102), SourceByte(102));
}

}  // namespace
