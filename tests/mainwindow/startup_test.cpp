// SPDX-License-Identifier: GPL-3.0-or-later
// The main window right after start: layout, captions, enabled states,
// focus, menu, status bars, the default image and the created defaults.txt.
#include <gtest/gtest.h>
#include <QAction>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "hexview/statustext.h"
#include "mainwindow/window_fixture.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/spinedit.h"
#include "widgets/statusbar.h"
#include "windowrules/errortext.h"

namespace {

// Opens a fresh main window for a test and compares what stands on it with fixed expected values,
// once with a comma and once with a point as the decimal separator. The fixture hands the
// separator to the window's holder as it is built; SetUp then opens the window and keeps a plain
// pointer to it, good only while the holder keeps that window. The tests look at the state that
// opening leaves behind, and only the focus test sends keys. Fixed positions are pixels in a
// client area of 628 by 428, while sizes that depend on text are worked out from the window's
// font.
class StartUp : public ::testing::TestWithParam<char> {
 protected:
  // An exception here is a fatal failure, and gtest then skips the test body, so no test goes on
  // with w still null.
  void SetUp() override { ASSERT_NO_THROW(w = &app.Open()); }

  // gtest sets the parameter before it builds the fixture, so GetParam() can already be used in a
  // member's initializer.
  WindowUnderTest app{GetParam()};
  TfrmMain* w = nullptr;
};

TEST_P(StartUp, WindowOpensAtTheFormsSizeCentredAndCaptioned) {
  EXPECT_EQ(w->windowTitle().toStdString(), kMainCaption);
  EXPECT_TRUE(w->centralWidget()->isAncestorOf(w->ClientArea));
  EXPECT_EQ(w->ClientArea->size(), QSize(628, 428));
  // The client area has to begin right under the menu bar. The bar's height depends on font and
  // style, so it is asked for here and added to the window's height below, not written as a
  // number.
  EXPECT_EQ(w->ClientArea->mapTo(w, QPoint(0, 0)), QPoint(0, w->menuBar()->height()));
  EXPECT_EQ(w->size(), QSize(628, 428 + w->menuBar()->height()));
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
  const QPoint screenCentre = w->screen()->availableGeometry().center();
  // The distance is the horizontal offset plus the vertical one: 15 pixels across and 25 down
  // still pass, 20 and 21 do not.
  EXPECT_LE((w->geometry().center() - screenCentre).manhattanLength(), 40);
  EXPECT_TRUE(app.Boxes.Shown.empty()) << app.ShownTexts();
}

TEST_P(StartUp, ButtonsSitWhereTheLayoutPutsThemAndFitTheirCaptions) {
  struct Row {
    QPushButton* Button;
    const char* Caption;
    QPoint Pos;
    bool Enabled;
  } rows[] = {
      {w->btReadFromFile, "Читать из файла", {8, 8}, true}, {w->btReReadFromFile, "Перечитать файл", {8, 40}, false},
      {w->btDefaults, "По умолчанию", {200, 8}, true},      {w->btEmpty, "Пустой", {328, 8}, true},
      {w->btSaveToFile, "Записать в файл", {504, 8}, true}, {w->btReWriteFile, "Перезаписать файл", {504, 40}, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.Button->text(), QString::fromUtf8(r.Caption));
    EXPECT_EQ(r.Button->geometry(), QRect(r.Pos, QSize(121, 25))) << r.Caption;
    EXPECT_EQ(r.Button->isEnabled(), r.Enabled) << r.Caption;
    QStyleOptionButton option;
    option.initFrom(r.Button);
    // The style adds its frame and margins to the size of the caption, which gives the width the
    // button would need. The buttons have a fixed width of 121, so a longer caption or a wider
    // font fails here instead of being cut off on the screen.
    const QSize needed = r.Button->style()->sizeFromContents(
        QStyle::CT_PushButton, &option, QFontMetrics(r.Button->font()).size(Qt::TextShowMnemonic, r.Button->text()),
        r.Button);
    EXPECT_LE(needed.width(), 121) << r.Caption;
  }
}

// The caption labels are held by their right edge and the range labels by their left, so a change
// of text or font may move only the free edge. The fields between them run from 328 to 449, which
// leaves the range labels at 456 a gap of 7 pixels.
TEST_P(StartUp, CaptionLabelsEndAtTheirRightEdgesUnclipped) {
  struct Row {
    QLabel* Label;
    const char* Caption;
    int Right;  // caption labels: right edge; range labels: left edge
    int Top;
    bool RightAligned;
  } rows[] = {
      {w->Label1, "Текущая таблица управления", 319, 67, true},
      {w->Label2, "Диапазон хода дросселя на закрытие", 319, 91, true},
      {w->Label3, "Диапазон хода дросселя на открытие", 319, 115, true},
      {w->Label4, "Скорость пользователя, км/ч", 319, 139, true},
      {w->Label5, "Пользовательская коррекция хода дросселя, %", 319, 163, true},
      {w->Label6, "Значение флага фазовой аппроксимации", 319, 192, true},
      {w->Label7, "Множитель базы замера в 10 мс интервалах", 313, 219, true},
      {w->Label8, "Количество импульсов на метр датчика скорости ", 321, 243, true},
      {w->Label9, kThrottleRangeText, 456, 92, false},
      {w->Label10, kThrottleRangeText, 456, 116, false},
      {w->Label11, kSpeedRangeText, 456, 140, false},
      {w->Label12, kCorrectionRangeText, 456, 164, false},
      {w->Label13, kICPBaseRangeText, 456, 220, false},
      {w->Label14, kPulsesRangeText, 456, 244, false},
  };
  const QFontMetrics metrics(w->font());
  for (const Row& r : rows) {
    const QString text = QString::fromUtf8(r.Caption);
    EXPECT_EQ(r.Label->text(), text);
    const QRect g = r.Label->geometry();
    // x + width is the edge just past the label; QRect::right() would give one pixel less and not
    // match the table.
    EXPECT_EQ(r.RightAligned ? g.x() + g.width() : g.x(), r.Right) << r.Caption;
    EXPECT_EQ(g.y(), r.Top) << r.Caption;
    EXPECT_GE(g.width(), metrics.horizontalAdvance(text)) << r.Caption;
    EXPECT_GE(g.height(), metrics.height()) << r.Caption;
    // With the right edge fixed, a wider text pushes the left edge outwards, so a label can be
    // wide enough for its text and still start outside the client area.
    EXPECT_GE(g.x(), 0) << r.Caption;
  }
}

// The arrows of edSS are a control of their own: udSS starts at 432 and is 17 wide, so it ends at
// 449, exactly where edSS ends (328 + 121).
TEST_P(StartUp, ParameterControlsSitInTheirRowsWithTheirRanges) {
  struct Row {
    QWidget* Control;
    QRect Geometry;
  } rows[] = {
      {w->cbCurrentTableSet, {328, 64, 121, 21}},
      {w->edSubThrottleDiap, {328, 88, 121, 22}},
      {w->edAddThrottleDiap, {328, 112, 121, 22}},
      {w->edSpeedUserDefined, {328, 136, 121, 22}},
      {w->edThrottleShft_Corr, {328, 160, 121, 22}},
      {w->cbAproxOnOff, {328, 192, 97, 17}},
      {w->edICPBaseSet, {328, 216, 121, 22}},
      {w->edSS, {328, 240, 121, 21}},
      {w->udSS, {432, 240, 17, 22}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.Control->geometry(), r.Geometry) << r.Control->metaObject()->className();
    EXPECT_TRUE(r.Control->isEnabled());
  }
  // udSS counts in hundredths of what edSS shows: 600 stands for 6,00, so its range of 100 to 5000
  // means 1,00 to 50,00.
  struct Spin {
    TSpinEdit* Edit;
    int Min, Max, Increment;
  } spins[] = {{w->edSubThrottleDiap, 0, 254, 1},   {w->edAddThrottleDiap, 0, 254, 1},
               {w->edSpeedUserDefined, 25, 180, 1}, {w->edThrottleShft_Corr, -50, 50, 5},
               {w->edICPBaseSet, 1, 50, 1},         {w->udSS, 100, 5000, 1}};
  for (const Spin& s : spins) {
    EXPECT_EQ(s.Edit->MinValue(), s.Min);
    EXPECT_EQ(s.Edit->MaxValue(), s.Max);
    EXPECT_EQ(s.Edit->Increment(), s.Increment);
  }
  EXPECT_EQ(w->cbCurrentTableSet->count(), 3);
  EXPECT_EQ(w->cbCurrentTableSet->itemText(2), "Динамика");
  EXPECT_EQ(w->cbAproxOnOff->text(), "Включено");
  // udSS lies over the right end of edSS.
  EXPECT_TRUE(w->udSS->geometry().intersects(w->edSS->geometry()));
  // Qt stacks sibling widgets in the order of the children list, the later one on top. Were edSS
  // the later one, it would cover the arrows and take their clicks.
  EXPECT_GT(w->ClientArea->children().indexOf(w->udSS), w->ClientArea->children().indexOf(w->edSS));
}

TEST_P(StartUp, DefaultsFillTheControlsAndTheBlock) {
  // Only the pulses field holds a fraction, so it is the one control here whose text depends on
  // the parameter.
  const QString sep{QChar(GetParam())};
  EXPECT_EQ(w->cbCurrentTableSet->ItemIndex(), 1);
  EXPECT_EQ(w->cbCurrentTableSet->lineEdit()->text(), "Норма");
  EXPECT_EQ(w->edSubThrottleDiap->text(), "50");
  EXPECT_EQ(w->edAddThrottleDiap->text(), "75");
  EXPECT_EQ(w->edSpeedUserDefined->text(), "60");
  EXPECT_EQ(w->edThrottleShft_Corr->text(), "0");
  EXPECT_TRUE(w->cbAproxOnOff->isChecked());
  EXPECT_EQ(w->edICPBaseSet->text(), "10");
  EXPECT_EQ(w->edSS->text(), "6" + sep + "00");
  EXPECT_EQ(w->udSS->Value(), 600);

  const EditorState& s = w->State;
  const ImageDocument& doc = w->Document;
  EXPECT_EQ(BlockText(*w), kDefaultBlockText);
  for (int i : {0, 9, 23, 511}) EXPECT_EQ(doc.Buffer()[i], 0xFF) << i;
  // The image ends at index 511. The buffer reaches further, and the byte just past the image has
  // to be zero, not the 0xFF of the fill.
  EXPECT_EQ(doc.Buffer()[512], 0x00);
  EXPECT_EQ(doc.Total(), 512);
  ASSERT_NE(doc.HexImage(), nullptr);
  EXPECT_EQ(doc.HexImage()->MinAddr, 0u);
  // MaxAddr is the address of the last byte, not one past it: 0 to 511 makes the 512 bytes of
  // Total.
  EXPECT_EQ(doc.HexImage()->MaxAddr, 511u);
  EXPECT_EQ(doc.HexImage()->Status, 0);
  EXPECT_EQ(s.SelStart, 0);
  EXPECT_EQ(s.SelEnd, 0);
  EXPECT_FALSE(s.Updating);

  // One line for each setting, in the order of the rows in the window, with the list as its index
  // and the check box as 1. The separator is the one the window runs with.
  const QByteArray expected = "1\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6" + QByteArray(1, GetParam()) + "00\r\n";
  // With their CR LF the lines take 3 + 4 + 4 + 4 + 3 + 3 + 4 + 6 = 31 bytes; this guards the
  // expected text itself before the file is compared with it.
  EXPECT_EQ(expected.size(), 31);
  EXPECT_EQ(ReadAll(app.DefaultsFile()), expected);
}

TEST_P(StartUp, FocusStartsOnReadFromFileAndFollowsTheTabOrder) {
  EXPECT_EQ(QApplication::focusWidget(), w->btReadFromFile);
  const std::vector<QWidget*> order = {w->btReadFromFile,
                                       w->cbCurrentTableSet,
                                       w->edSubThrottleDiap,
                                       w->edAddThrottleDiap,
                                       w->edSpeedUserDefined,
                                       w->edThrottleShft_Corr,
                                       w->cbAproxOnOff,
                                       w->edICPBaseSet,
                                       w->edSS,
                                       w->btSaveToFile,
                                       w->btDefaults,
                                       w->btEmpty,
                                       w->dg1,
                                       w->udSS};  // the disabled re-read and rewrite buttons are skipped
  for (std::size_t i = 1; i < order.size(); ++i) {
    // Tab goes to whatever has the focus now, not to the widget the table expects, so one wrong
    // step can make the later ones fail too. The first step reported is the one to look at.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), order[i]) << "step " << i;
  }
}

TEST_P(StartUp, StatusBarsStackUpFromTheBottomSizedByTheWindowFont) {
  const QFontMetrics metrics(w->font());
  // The sample mixes tall letters, descenders and a bar, and the heights below are multiples of h.
  // With h = 13 the bars start at 402, 376 and 350, and the grid, 81 high, at 269.
  const int h = metrics.size(Qt::TextSingleLine, ",gq`W_\"|").height();
  EXPECT_EQ(w->sb1->geometry(), QRect(0, 428 - 2 * h, 628, 2 * h));
  EXPECT_EQ(w->sb3->geometry(), QRect(0, 428 - 4 * h, 628, 2 * h));
  EXPECT_EQ(w->sb2->geometry(), QRect(0, 428 - 6 * h, 628, 2 * h));
  EXPECT_EQ(w->dg1->geometry(), QRect(0, 428 - 6 * h - 81, 628, 81));

  EXPECT_EQ(w->sb1->PanelText(0), "FileName");
  EXPECT_EQ(w->sb2->PanelText(1), "");
  EXPECT_EQ(w->sb2->PanelText(2), "");
  EXPECT_EQ(w->sb3->PanelText(0), "");
  // The total panel shows the default image, not the 0 of before it.
  EXPECT_EQ(w->sb2->PanelText(0), "Total 512 bytes");
  const int total = metrics.horizontalAdvance("Total 512 bytes");
  // A panel is as wide as its text plus a seventh of it, in whole pixels: a text of 90 gives 90 +
  // 12 = 102.
  EXPECT_EQ(w->sb2->PanelWidth(0), total + total / 7);
  const int byte = metrics.horizontalAdvance(kBytePanelProbe);
  // This panel is still empty, so its width comes from a probe text and not from what it shows.
  EXPECT_EQ(w->sb2->PanelWidth(1), byte + byte / 7);
  // QRect::right() is the last pixel inside, so 627 means that the last panel reaches the end of
  // the 628 wide bar.
  EXPECT_EQ(w->sb2->PanelRect(2).right(), 627);
  EXPECT_EQ(w->sb1->PanelRect(0).right(), 627);
}

TEST_P(StartUp, GridIsSizedByTheWindowFontAndShowsTheImage) {
  const QFontMetrics metrics(w->font());
  const int h = metrics.size(Qt::TextSingleLine, ",gq`W_\"|").height();
  // One fixed column and 16 for the bytes, so byte i stands in column i % 16 + 1.
  EXPECT_EQ(w->dg1->ColCount(), 17);
  EXPECT_EQ(w->dg1->FixedCols(), 1);
  EXPECT_EQ(w->dg1->ColWidth(0), metrics.horizontalAdvance("WWWWWWWW "));
  EXPECT_EQ(w->dg1->ColWidth(1), metrics.horizontalAdvance("WW") + 8);
  EXPECT_EQ(w->dg1->ColWidth(16), metrics.horizontalAdvance("WW") + 8);
  EXPECT_EQ(w->dg1->DefaultRowHeight(), h + h / 4);
  // 512 bytes at 16 a row fill rows 0 to 31; the grid has one row more than that.
  EXPECT_EQ(w->dg1->RowCount(), 33);
  // The fonts drawn with, not only those asked for: Windows has neither but
  // from the program's own folder.
  EXPECT_EQ(QFontInfo(w->dg1->font()).family(), "Liberation Mono");
  EXPECT_EQ(w->dg1->font().pixelSize(), 13);
  EXPECT_EQ(QFontInfo(w->font()).family(), "Liberation Sans");
  EXPECT_EQ(w->font().pixelSize(), 11);
}

// Nothing has been read, saved or edited yet, so the items for reading again, rewriting, undo and
// redo are off; the first two match the states of their buttons.
TEST_P(StartUp, MenuItemsCarryTheirShortcutsAndStates) {
  struct Row {
    QMenu* Menu;
    const char* MenuCaption;
    QAction* Item;
    const char* Caption;
    QKeySequence Shortcut;
    bool Enabled;
  } rows[] = {
      {w->N3, "Файл", w->N4, "По умолчанию", QKeySequence("Ctrl+D"), true},
      {w->N3, "Файл", w->N5, "Пустой", QKeySequence("Ctrl+E"), true},
      {w->N1, "Чтение", w->N6, "Читать из файла", QKeySequence("Ctrl+Alt+R"), true},
      {w->N1, "Чтение", w->N7, "Перечитать файл", QKeySequence("Ctrl+R"), false},
      {w->N2, "Запись", w->N8, "Записать в файл", QKeySequence("Ctrl+Alt+S"), true},
      {w->N2, "Запись", w->N9, "Перезаписать файл", QKeySequence("Ctrl+S"), false},
      {w->N20, "Правка", w->N21, "Отменить", QKeySequence("Ctrl+Z"), false},
      {w->N20, "Правка", w->N22, "Повторить", QKeySequence("Ctrl+Y"), false},
      {w->N20, "Правка", w->N23, "Перейти к смещению…", QKeySequence("Ctrl+G"), true},
      {w->N10, "?", w->N11, "О программе", QKeySequence("F1"), true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.Menu->title(), QString::fromUtf8(r.MenuCaption));
    EXPECT_TRUE(r.Menu->actions().contains(r.Item)) << r.Caption;
    EXPECT_EQ(r.Item->text(), QString::fromUtf8(r.Caption));
    EXPECT_EQ(r.Item->shortcut(), r.Shortcut) << r.Caption;
    EXPECT_EQ(r.Item->isEnabled(), r.Enabled) << r.Caption;
  }
  const QList<QAction*> menus = w->menuBar()->actions();
  // Fatal, because the lines below index the list up to 4.
  ASSERT_EQ(menus.size(), 5);
  EXPECT_EQ(menus[0]->menu(), w->N3);
  EXPECT_EQ(menus[1]->menu(), w->N1);
  EXPECT_EQ(menus[2]->menu(), w->N2);
  EXPECT_EQ(menus[3]->menu(), w->N20);
  EXPECT_EQ(menus[4]->menu(), w->N10);
  // shortcut() gives only the first key of an action, so the table above would not notice the loss
  // of the second one for redo.
  EXPECT_EQ(w->N22->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
}

// gtest allows only letters, digits and underscores in the names of tests, so the two separators
// are spelled out as words.
INSTANTIATE_TEST_SUITE_P(Separators, StartUp, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "Comma" : "Point"; });

}  // namespace
