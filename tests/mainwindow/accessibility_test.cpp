// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a screen reader reads it: every field named by its
// caption and described by its range and its change, the spin edits'
// values, the arrows named, the status bars' texts after a click, a
// Shift+click and a read, the selection bar as the one a screen reader
// reads out, the grid as a table of addressed bytes that follows Total,
// what is announced (a failed read, a repaired value, a Shift selection),
// and what the keyboard reaches.
#include <gtest/gtest.h>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleValueInterface>
#include <QClipboard>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "mainwindow/localpath.h"
#include "mainwindow/window_fixture.h"
#include "support/accessibility_events.h"
#include "support/scripted_filedialogs.h"
#include "widgets/announcer.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"
#include "widgets/statusbar.h"

// Readable failures: texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Intel HEX text of `count` bytes from address 0, the byte at i being i * 7 + 3.
QByteArray HexOf(int count) {
  QByteArray text;
  for (int at = 0; at < count; at += 16) {
    const int n = std::min(16, count - at);
    QByteArray record;
    record.append(char(n)).append(char(at >> 8)).append(char(at & 0xFF)).append('\0');
    for (int i = at; i < at + n; ++i) record.append(char(i * 7 + 3));
    int sum = 0;
    for (char b : record) sum += static_cast<unsigned char>(b);
    record.append(char(-sum & 0xFF));
    text += ":" + record.toHex().toUpper() + "\r\n";
  }
  return text + ":00000001FF\r\n";
}

class WindowAccessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    app.FileDialogs = &dialogs;
    ASSERT_NO_THROW(w = &app.Open());
  }
  QAccessibleTableInterface* Grid() const { return Accessible(w->dg1)->tableInterface(); }
  QString Panel(TStatusBar* bar, int i) const { return Accessible(bar)->child(i)->text(QAccessible::Name); }
  // A Shift+click: Shift counts for the grid once its key went down there.
  void ClickByte(int index, bool shift = false) {
    const int col = index % 16 + 1, row = index / 16;
    w->dg1->SetTopRow(std::max(0, row - 1));
    w->dg1->setFocus();
    if (shift) QTest::keyPress(w->dg1, Qt::Key_Shift);
    QTest::mouseClick(w->dg1->viewport(), Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier,
                      w->dg1->CellRect(col, row).center());
    if (shift) QTest::keyRelease(w->dg1, Qt::Key_Shift, Qt::ShiftModifier);
  }
  // Keys as the user presses them: to whichever control has the focus.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w->windowHandle(), key, mods); }
  // The status bar a screen reader reads out: the first showing one met
  // from the window's last child backwards, depth first.
  static QAccessibleInterface* ReadOutBar(QAccessibleInterface* root) {
    if (root->role() == QAccessible::StatusBar) return root;
    if (root->role() == QAccessible::Table) return nullptr;
    for (int i = root->childCount() - 1; i >= 0; --i) {
      QAccessibleInterface* child = root->child(i);
      if (child == nullptr || child->state().invisible) continue;
      if (QAccessibleInterface* bar = ReadOutBar(child)) return bar;
    }
    return nullptr;
  }
  // The texts of its items that are on the screen and say something, as
  // read out.
  static QStringList ReadOut(QAccessibleInterface* bar) {
    QStringList texts;
    for (int i = 0; i < bar->childCount(); ++i)
      if (!bar->child(i)->state().invisible && !bar->child(i)->text(QAccessible::Name).isEmpty())
        texts << bar->child(i)->text(QAccessible::Name);
    return texts;
  }
  void Read(int bytes) {
    const QString path = files.filePath(QString("image%1.hex").arg(bytes));
    WriteFile(path, HexOf(bytes));
    dialogs.OpenAnswers.push_back(path);
    w->btReadFromFile->click();
  }

  AccessibilityEvents events;
  QTemporaryDir files;
  ScriptedFileDialogs dialogs;  // outlives the window
  WindowUnderTest app;
  TfrmMain* w = nullptr;
};

}  // namespace

TEST_F(WindowAccessibility, EachFieldIsNamedByItsCaption) {
  struct Field {
    QLabel* caption;
    QWidget* field;
    QAccessible::Role role;
  };
  const Field fields[] = {
      {w->Label1, w->cbCurrentTableSet, QAccessible::ComboBox},
      {w->Label2, w->edSubThrottleDiap, QAccessible::SpinBox},
      {w->Label3, w->edAddThrottleDiap, QAccessible::SpinBox},
      {w->Label4, w->edSpeedUserDefined, QAccessible::SpinBox},
      {w->Label5, w->edThrottleShft_Corr, QAccessible::SpinBox},
      {w->Label6, w->cbAproxOnOff, QAccessible::CheckBox},
      {w->Label7, w->edICPBaseSet, QAccessible::SpinBox},
      {w->Label8, w->edSS, QAccessible::EditableText},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.caption->text().toStdString());
    EXPECT_EQ(f.caption->buddy(), f.field);
    QAccessibleInterface* iface = Accessible(f.field);
    EXPECT_EQ(iface->role(), f.role);
    EXPECT_EQ(iface->text(QAccessible::Name), f.caption->text());
  }
  EXPECT_EQ(Accessible(w->cbCurrentTableSet)->text(QAccessible::Value), "Норма");
  EXPECT_EQ(Accessible(w->cbAproxOnOff)->text(QAccessible::Description), "Включено");
  EXPECT_EQ(Accessible(w->edSS)->text(QAccessible::Value), "6,00");
  EXPECT_EQ(Accessible(w->udSS)->role(), QAccessible::SpinBox);
  // The arrows of edSS are a field of their own, in hundredths.
  EXPECT_EQ(Accessible(w->udSS)->text(QAccessible::Name), w->Label8->text().trimmed() + ", в сотых");
}

TEST_F(WindowAccessibility, SpinEditsOfferValueRangeAndStep) {
  struct Spin {
    TSpinEdit* edit;
    int value, min, max, step;
  };
  const Spin spins[] = {
      {w->edSubThrottleDiap, 50, 0, 254, 1},   {w->edAddThrottleDiap, 75, 0, 254, 1},
      {w->edSpeedUserDefined, 60, 25, 180, 1}, {w->edThrottleShft_Corr, 0, -50, 50, 5},
      {w->edICPBaseSet, 10, 1, 50, 1},         {w->udSS, 600, 100, 5000, 1},
  };
  for (const Spin& s : spins) {
    SCOPED_TRACE(s.edit->objectName().toStdString() + Accessible(s.edit)->text(QAccessible::Name).toStdString());
    QAccessibleValueInterface* value = Accessible(s.edit)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue(), s.value);
    EXPECT_EQ(value->minimumValue(), s.min);
    EXPECT_EQ(value->maximumValue(), s.max);
    EXPECT_EQ(value->minimumStepSize(), s.step);
    EXPECT_EQ(Accessible(s.edit->UpButton())->text(QAccessible::Name), "Больше");
    EXPECT_EQ(Accessible(s.edit->DownButton())->text(QAccessible::Name), "Меньше");
  }
  // A value set by a screen reader rewrites the block as typing does.
  Accessible(w->edSpeedUserDefined)->valueInterface()->setCurrentValue(80);
  EXPECT_EQ(w->Document.Buffer()[15], 0xAE);
  EXPECT_EQ(w->Document.Buffer()[16], 0x08);
}

TEST_F(WindowAccessibility, StatusBarsReadWhatTheyShowAfterAClickAShiftClickAndARead) {
  auto expectBarsRead = [&] {
    for (TStatusBar* bar : {w->sb1, w->sb2, w->sb3}) {
      QAccessibleInterface* iface = Accessible(bar);
      EXPECT_EQ(iface->role(), QAccessible::StatusBar);
      ASSERT_EQ(iface->childCount(), 2 * bar->PanelCount());  // the panels, then their details
      for (int i = 0; i < bar->PanelCount(); ++i) EXPECT_EQ(Panel(bar, i), bar->PanelText(i));
    }
  };
  EXPECT_EQ(Panel(w->sb1, 0), "FileName");
  EXPECT_EQ(Panel(w->sb2, 0), "Total 512 bytes");
  events.Clear();

  ClickByte(30);
  EXPECT_EQ(Panel(w->sb2, 2), "Adress (hex, dec):   00001E   30");
  EXPECT_EQ(Panel(w->sb3, 0), "Selection length (dec): 1     CRC16[0x8408] (hex): 0F78     CRC16[0x8005] (hex): 0202");
  EXPECT_EQ(events.Count(QAccessible::NameChanged, w->sb3, 0), 1);
  expectBarsRead();

  ClickByte(20, true);
  EXPECT_TRUE(Panel(w->sb3, 0).startsWith("Selection length (dec): 11     CRC16[0x8408] (hex): "));
  EXPECT_EQ(events.Count(QAccessible::NameChanged, w->sb3, 0), 2);
  expectBarsRead();

  Read(40);
  EXPECT_EQ(Panel(w->sb2, 0), "Total 40 bytes");
  EXPECT_TRUE(Panel(w->sb1, 0).endsWith("image40.hex"));
  EXPECT_EQ(Panel(w->sb2, 1), "");
  expectBarsRead();
}

TEST_F(WindowAccessibility, TheGridIsATableThatFollowsTotal) {
  struct Case {
    int bytes, rows;
  };
  EXPECT_EQ(Grid()->rowCount(), 33);     // the default image
  EXPECT_EQ(Grid()->columnCount(), 16);  // the bytes of a row; the address heads it
  EXPECT_EQ(Grid()->rowDescription(32), "000200");
  EXPECT_EQ(Grid()->cellAt(32, 0)->text(QAccessible::Name), "");
  QAccessibleInterface* cell = Grid()->cellAt(0, 10);
  EXPECT_EQ(cell->text(QAccessible::Name), "00000A: 01");  // a cell says its address
  EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 10);
  ASSERT_EQ(cell->tableCellInterface()->rowHeaderCells().size(), 1);
  EXPECT_EQ(cell->tableCellInterface()->rowHeaderCells().front()->text(QAccessible::Name), "000000");
  for (const Case& c : {Case{1, 1}, Case{16, 2}, Case{17, 2}, Case{40, 3}}) {
    SCOPED_TRACE(c.bytes);
    Read(c.bytes);
    ASSERT_EQ(w->Document.Total(), c.bytes);
    EXPECT_EQ(Grid()->rowCount(), c.rows);
    EXPECT_EQ(Accessible(w->dg1)->childCount(), c.rows * 17);
    const int last = c.bytes - 1;
    EXPECT_EQ(Grid()->cellAt(last / 16, last % 16)->text(QAccessible::Name),
              QString::asprintf("%06X: %02X", last, (last * 7 + 3) & 0xFF));
    if (c.bytes % 16 != 0) {
      EXPECT_EQ(Grid()->cellAt(last / 16, last % 16 + 1)->text(QAccessible::Name), "");
    }
    EXPECT_EQ(Grid()->rowDescription(c.rows - 1), QString::asprintf("%06X", (c.rows - 1) * 16));
  }
}

TEST_F(WindowAccessibility, TheCurrentCellAndTheSelectionFollowTheKeys) {
  ClickByte(17);  // (2, 1)
  w->dg1->setFocus();
  events.Clear();
  QTest::keyClick(w->dg1, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(w->dg1, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(events.LastChild(QAccessible::Focus, w->dg1), 2 * 17 + 3);
  EXPECT_EQ(events.Count(QAccessible::SelectionWithin, w->dg1), 2);
  QAccessibleInterface* current = Accessible(w->dg1)->focusChild();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current, Grid()->cellAt(2, 2));
  EXPECT_EQ(current->text(QAccessible::Name), QString::asprintf("000022: %02X", w->Document.Buffer()[34]));
  EXPECT_EQ(Grid()->selectedCellCount(), 34 - 17 + 1);
  EXPECT_EQ(Grid()->selectedCells().front(), Grid()->cellAt(1, 1));
  EXPECT_EQ(Panel(w->sb3, 0).left(27), "Selection length (dec): 18 ");
}

TEST_F(WindowAccessibility, AltReachesTheMenuBar) {
  w->btReadFromFile->setFocus();
  QTest::keyClick(w->btReadFromFile, Qt::Key_Alt);
  EXPECT_EQ(QApplication::focusWidget(), w->menuBar());
  QTest::keyClick(w->menuBar(), Qt::Key_Right);
  EXPECT_EQ(w->menuBar()->activeAction(), w->N1->menuAction());
  QTest::keyClick(w->menuBar(), Qt::Key_Escape);
}

// What a tooltip shows to the mouse, a screen reader reads as a description.
TEST_F(WindowAccessibility, TooltipsOfAChangedByteAndOfAFailedReadAreDescriptions) {
  ClickByte(30);  // 0xFF in the default image
  QAccessibleInterface* cell = Grid()->cellAt(1, 14);
  EXPECT_EQ(cell->text(QAccessible::Description), "");
  QTest::keyClicks(w->dg1, "7");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(cell->text(QAccessible::Name), "00001E: 07");
  EXPECT_EQ(cell->text(QAccessible::Description), "Было: FF");

  const QString bad = QDir::toNativeSeparators(files.filePath("bad.hex"));
  WriteFile(bad, ":0100000001FF\r\n");  // a wrong checksum
  dialogs.OpenAnswers.push_back(bad);
  w->btReadFromFile->click();
  ASSERT_EQ(Panel(w->sb3, 0), "ERROR! Invalid source file!");
  const QString why = Accessible(w->sb3)->child(0)->text(QAccessible::Description);
  EXPECT_TRUE(why.startsWith(bad)) << why.toStdString();
}

// A failed read is said as it appears, with its reason, however it came
// (the dialog, Re-read, a name from the command line or a drop); reading
// the status bar out then gives both.
TEST_F(WindowAccessibility, AFailedReadIsAnnouncedWithItsReasonAndReadOutWithTheBar) {
  const QString bad = QDir::toNativeSeparators(files.filePath("bad.hex"));
  WriteFile(bad, ":0100000001FF\r\n");  // a wrong checksum
  const std::function<void()> reads[] = {
      [&] {
        dialogs.OpenAnswers.push_back(bad);
        w->btReadFromFile->click();
      },
      [&] { Key(Qt::Key_R, Qt::ControlModifier); },  // Re-read, once a read chose the file
      [&] { w->OpenFile(bad); },
  };
  for (std::size_t i = 0; i < std::size(reads); ++i) {
    SCOPED_TRACE(i);
    events.Clear();
    reads[i]();
    ASSERT_EQ(Panel(w->sb3, 0), "ERROR! Invalid source file!");
    EXPECT_TRUE(events.Notices().empty());  // after the focus has settled
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.Notices().size() == 1; }, 3000));
    const AccessibilityEvents::Notice notice = events.Notices().front();
    EXPECT_EQ(notice.Text, "ERROR! Invalid source file!");
    EXPECT_TRUE(notice.Detail.startsWith(bad)) << notice.Detail.toStdString();
    EXPECT_TRUE(notice.Detail.endsWith("checksum mismatch")) << notice.Detail.toStdString();
    EXPECT_TRUE(notice.Alerted);
    QAccessibleInterface* bar = ReadOutBar(Accessible(w));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->object(), w->sb3);
    EXPECT_EQ(ReadOut(bar), QStringList({"ERROR! Invalid source file!", notice.Detail}));
    EXPECT_GE(events.Count(QAccessible::NameChanged, w->sb3, 1), 1);  // the reason's label, read anew
  }
  Read(40);  // a good read: nothing is announced, the reason goes
  QTest::qWait(2 * kAnnounceDelay);
  EXPECT_EQ(events.Notices().size(), 1u);
}

// The bar read out is the selection bar: length and both CRCs after a click.
// A selection made with Shift and the keys is said once, when they rest,
// however many auto-repeated presses made it; plain moves do not say it.
TEST_F(WindowAccessibility, TheSelectionIsReadOutAndSaidOnceTheShiftKeysSettle) {
  ClickByte(17);
  QAccessibleInterface* bar = ReadOutBar(Accessible(w));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->object(), w->sb3);
  EXPECT_EQ(ReadOut(bar), QStringList({Panel(w->sb3, 0)}));
  EXPECT_TRUE(Panel(w->sb3, 0).startsWith("Selection length (dec): 1 "));

  events.Clear();
  for (int i = 0; i < 3; ++i) QTest::keyClick(w->dg1, Qt::Key_Right, Qt::ShiftModifier);
  for (int i = 0; i < 5; ++i) QTest::keyPress(w->dg1, Qt::Key_Right, Qt::ShiftModifier, 20);  // auto-repeat
  QTest::keyRelease(w->dg1, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(events.Notices().empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.Notices().size() == 1; }, 3000));
  EXPECT_TRUE(Panel(w->sb3, 0).startsWith("Selection length (dec): 9 "));
  EXPECT_EQ(events.Notices().front().Text, Panel(w->sb3, 0));
  EXPECT_EQ(ReadOut(bar), QStringList({Panel(w->sb3, 0)}));

  // Plain moves do not say the selection; the one onto another row says
  // its cell.
  events.Clear();
  QTest::keyClick(w->dg1, Qt::Key_Right);
  QTest::keyClick(w->dg1, Qt::Key_Down);
  QTest::qWait(1500);
  EXPECT_EQ(events.Notices(), std::vector<AccessibilityEvents::Notice>(
                                  {{Accessible(w->dg1)->focusChild()->text(QAccessible::Name), "", true}}));
}

// Each field says its range; a changed one says so with its old value,
// and stops once it is back. udSS, the arrows of edSS, says it counts
// hundredths.
TEST_F(WindowAccessibility, FieldsDescribeTheirRangeAndTheirChange) {
  struct Field {
    QWidget* field;
    const char* description;
  };
  const Field fields[] = {
      {w->edSubThrottleDiap, "от 0 до 254"},
      {w->edAddThrottleDiap, "от 0 до 254"},
      {w->edSpeedUserDefined, "от 25 до 180"},
      {w->edThrottleShft_Corr, "от -50 до +50"},
      {w->edICPBaseSet, "от 1 до 50"},
      {w->edSS, "от 1,00 до 50,00"},
      {w->udSS, "от 100 до 5000"},
      {w->cbAproxOnOff, "Включено"},
      {w->cbCurrentTableSet, ""},
  };
  for (const Field& f : fields) EXPECT_EQ(Accessible(f.field)->text(QAccessible::Description), f.description);

  w->edSubThrottleDiap->setText("80");
  w->edSS->setText("7,5");
  w->cbAproxOnOff->click();
  w->cbCurrentTableSet->setFocus();
  QTest::keyClick(w->cbCurrentTableSet, Qt::Key_Down);  // "Норма" to "Динамика"
  ASSERT_EQ(w->cbCurrentTableSet->ItemIndex(), 2);
  EXPECT_EQ(Accessible(w->edSubThrottleDiap)->text(QAccessible::Description), "от 0 до 254. Изменено, было: 50");
  EXPECT_EQ(Accessible(w->edSS)->text(QAccessible::Description), "от 1,00 до 50,00. Изменено, было: 6,00");
  EXPECT_EQ(Accessible(w->cbAproxOnOff)->text(QAccessible::Description), "Включено. Изменено, было: включено");
  EXPECT_EQ(Accessible(w->cbCurrentTableSet)->text(QAccessible::Description), "Изменено, было: Норма");
  EXPECT_EQ(Accessible(w->edAddThrottleDiap)->text(QAccessible::Description), "от 0 до 254");
  w->edSubThrottleDiap->setText("50");
  EXPECT_EQ(Accessible(w->edSubThrottleDiap)->text(QAccessible::Description), "от 0 до 254");
  // A value outside the range says so, as its red range label does.
  w->edSubThrottleDiap->setText("300");
  EXPECT_EQ(Accessible(w->edSubThrottleDiap)->text(QAccessible::Description),
            "от 0 до 254. Изменено, было: 50. Значение вне допустимого диапазона 0..254");
}

// A value clamped as its field is left is said after the next field's own
// announcement; a value in range, or one repaired with a message box, is not.
TEST_F(WindowAccessibility, AValueRepairedOnLeavingIsSaid) {
  w->edSubThrottleDiap->setFocus();
  w->edSubThrottleDiap->setText("300");
  events.Clear();
  Key(Qt::Key_Tab);
  ASSERT_EQ(w->edSubThrottleDiap->text(), "254");
  ASSERT_TRUE(QTest::qWaitFor([&] { return events.Notices().size() == 1; }, 3000));
  EXPECT_EQ(events.Notices().front().Text, "Диапазон хода дросселя на закрытие: 300 вне пределов, установлено 254");
  events.Clear();
  w->edAddThrottleDiap->setText("100");
  Key(Qt::Key_Tab);
  QTest::qWait(2 * kAnnounceDelay);
  EXPECT_TRUE(events.Notices().empty());
}

// After Write to file the bottom bar still names the file read, and Ctrl+S
// writes the other one: Rewrite's button and menu item name the file they
// write, in their tooltip and their description, and every good write is
// said with the name of the file written.
TEST_F(WindowAccessibility, RewriteNamesTheFileItWritesAndEachGoodWriteIsSaid) {
  auto rewriteItem = [&] {
    QAccessibleInterface* menu = Accessible(w->N2);
    for (int i = 0; i < menu->childCount(); ++i)
      if (menu->child(i)->object() == w->N9) return menu->child(i);
    return static_cast<QAccessibleInterface*>(nullptr);
  };
  auto expectSaid = [&](const QString& text) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.Notices().empty(); }, 3000)) << text.toStdString();
    QTest::qWait(kAnnounceDelay);
    EXPECT_EQ(events.Notices(), std::vector<AccessibilityEvents::Notice>({{text, QString(), true}}));
  };
  Read(40);  // image40.hex
  const QString written = QDir::toNativeSeparators(files.filePath("unit_new.hex")),
                other = QDir::toNativeSeparators(files.filePath("other.hex"));
  for (const QString& name : {written, other}) {
    SCOPED_TRACE(name.toStdString());
    events.Clear();
    dialogs.SaveAnswers.push_back(name);
    Key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);  // Write to file
    expectSaid("Записано: " + name);
    EXPECT_TRUE(Panel(w->sb1, 0).endsWith("image40.hex")) << "the bar names the file read";
    const QString target = "Перезаписывает " + name;
    EXPECT_EQ(w->btReWriteFile->toolTip(), target);
    EXPECT_EQ(Accessible(w->btReWriteFile)->text(QAccessible::Description), target);
    EXPECT_EQ(w->N9->toolTip(), target);
    ASSERT_NE(rewriteItem(), nullptr);
    EXPECT_EQ(rewriteItem()->text(QAccessible::Name), "Перезаписать файл");
    EXPECT_EQ(rewriteItem()->text(QAccessible::Description), target);
    EXPECT_EQ(events.Count(QAccessible::DescriptionChanged, w->N9), 1);
  }
  EXPECT_TRUE(w->N2->toolTipsVisible());

  // An edit, then Ctrl+S: the file named is the one written, and said.
  ClickByte(30);
  QTest::keyClicks(w->dg1, "7");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  events.Clear();
  Key(Qt::Key_S, Qt::ControlModifier);
  expectSaid("Записано: " + other);
  EXPECT_EQ(DisplayPath(w->Document.RewriteName()), other);
  EXPECT_EQ(events.Count(QAccessible::DescriptionChanged, w->N9), 0) << "the same file: nothing new to say";
}

// Ctrl+V, Ctrl+Z and Ctrl+Y in the grid say once what they did: the bytes
// pasted, the bytes or the setting put back.
TEST_F(WindowAccessibility, PasteUndoAndRedoSayOnceWhatTheyDid) {
  auto typeByte = [&](int index, const char* digits) {
    ClickByte(index);
    QTest::keyClicks(w->dg1, digits);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  };
  auto paste = [&](int index, const char* pairs) {
    ClickByte(index);
    QApplication::clipboard()->setText(QString::fromLatin1(pairs));
  };
  struct Case {
    const char* name;
    std::function<void()> prepare;  // the step to say, or what comes before the keys
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* said;
  };
  const Case cases[] = {
      {"paste 4", [&] { paste(0x40, "01 02 03 04"); }, Qt::Key_V, Qt::ControlModifier, "Вставлено 4 байта с 000040"},
      {"undo the paste", [] {}, Qt::Key_Z, Qt::ControlModifier, "Отменено: байты с 000040 по 000043"},
      {"redo the paste", [] {}, Qt::Key_Y, Qt::ControlModifier, "Повторено: байты с 000040 по 000043"},
      {"paste 1", [&] { paste(0x41, "5A"); }, Qt::Key_V, Qt::ControlModifier, "Вставлен 1 байт с 000041"},
      {"paste 5", [&] { paste(0x50, "01 02 03 04 05"); }, Qt::Key_V, Qt::ControlModifier, "Вставлено 5 байт с 000050"},
      {"paste 12", [&] { paste(0x60, "01 02 03 04 05 06 07 08 09 0A 0B 0C"); }, Qt::Key_V, Qt::ControlModifier,
       "Вставлено 12 байт с 000060"},
      {"paste 22", [&] { paste(0x80, "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16"); }, Qt::Key_V,
       Qt::ControlModifier, "Вставлено 22 байта с 000080"},
      {"undo a typed byte", [&] { typeByte(0x41, "77"); }, Qt::Key_Z, Qt::ControlModifier, "Отменено: байт 000041"},
      {"redo it", [] {}, Qt::Key_Y, Qt::ControlModifier, "Повторено: байт 000041"},
      {"undo a setting",
       [&] {
         w->edSpeedUserDefined->setFocus();
         w->edSpeedUserDefined->setText("80");
         w->dg1->setFocus();
       },
       Qt::Key_Z, Qt::ControlModifier, "Отменено: Скорость пользователя, км/ч"},
      {"redo it, with Ctrl+Shift+Z", [] {}, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier,
       "Повторено: Скорость пользователя, км/ч"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    ASSERT_TRUE(w->dg1->hasFocus());
    events.Clear();
    Key(c.key, c.mods);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.Notices().empty(); }, 3000));
    QTest::qWait(kAnnounceDelay);  // a second notice of the same keys would be due by now
    EXPECT_EQ(events.Notices(),
              std::vector<AccessibilityEvents::Notice>({{QString::fromUtf8(c.said), QString(), true}}));
  }
  EXPECT_EQ(w->edSpeedUserDefined->text(), "80");
}

// The grid is named and the go-to dialog titled for what it does. Orca
// reads the whole row when the focus lands on a cell of another row: the
// cell is announced ahead of the focus report, so that it is heard first;
// a move within the row says nothing more than the focus.
TEST_F(WindowAccessibility, TheGridIsNamedAndACellOnAnotherRowIsSaidAheadOfItsFocus) {
  EXPECT_EQ(Accessible(w->dg1)->text(QAccessible::Name), "Байты образа");
  auto goTo = [&](const char* offset) {
    app.Boxes.TextAnswers.push_back(QString::fromLatin1(offset));
    Key(Qt::Key_G, Qt::ControlModifier);
  };
  struct Move {
    const char* name;
    std::function<void()> act;
    bool newRow;
  };
  const Move moves[] = {
      {"Right", [&] { Key(Qt::Key_Right); }, false},
      {"Down", [&] { Key(Qt::Key_Down); }, true},
      {"Page Down", [&] { Key(Qt::Key_PageDown); }, true},
      {"Up", [&] { Key(Qt::Key_Up); }, true},
      {"Home, in the row", [&] { Key(Qt::Key_Home); }, false},
      {"go to 41", [&] { goTo("41"); }, true},
      {"go to 4F, in the row", [&] { goTo("4F"); }, false},
      {"go to 0 from a field",
       [&] {
         w->edSpeedUserDefined->setFocus();
         goTo("0");
       },
       true},
  };
  ClickByte(1);
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    const int rowBefore = w->dg1->Row();
    events.Clear();
    m.act();
    ASSERT_TRUE(w->dg1->hasFocus());
    EXPECT_EQ(w->dg1->Row() != rowBefore, m.newRow);
    QTest::qWait(kAnnounceDelay + 50);  // nothing more comes later
    QAccessibleInterface* cell = Accessible(w->dg1)->focusChild();
    ASSERT_NE(cell, nullptr);
    const int child = w->dg1->Row() * w->dg1->ColCount() + w->dg1->Col();
    if (!m.newRow) {
      EXPECT_TRUE(events.Notices().empty());
      EXPECT_EQ(events.LastChild(QAccessible::Focus, w->dg1), child);
      continue;
    }
    ASSERT_EQ(events.Notices(), std::vector<AccessibilityEvents::Notice>({{cell->text(QAccessible::Name), "", true}}));
    EXPECT_EQ(cell->text(QAccessible::Name).left(8),
              QString::asprintf("%06X: ", (w->dg1->Row() * 16 + w->dg1->Col() - 1)));
    // Ahead of the report of the focus on the new cell.
    const auto& all = events.All();
    const auto notice = std::find_if(all.begin(), all.end(), [](const AccessibilityEvents::Event& e) {
      return e.Role == QAccessible::Notification;
    });
    const auto focus = std::find_if(all.begin(), all.end(), [&](const AccessibilityEvents::Event& e) {
      return e.Type == QAccessible::Focus && e.Object == w->dg1 && e.Child == child;
    });
    ASSERT_NE(focus, all.end());
    EXPECT_LT(notice - all.begin(), focus - all.begin());
  }
  EXPECT_EQ(app.Boxes.AskedTexts.size(), 3u);
  for (const ShownMessage& asked : app.Boxes.AskedTexts) EXPECT_EQ(asked.Title, "Перейти к смещению");
}
