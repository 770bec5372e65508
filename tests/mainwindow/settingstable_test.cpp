// SPDX-License-Identifier: GPL-3.0-or-later
// The window's rows against the table of the settings: each row's caption,
// range label and control range are the table's, its widgets stand on one
// line, and a user's change in its field moves its bytes and no others.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <array>
#include <vector>

#include "mainwindow/window_fixture.h"
#include "params/settingstable.h"
#include "widgets/combobox.h"
#include "widgets/drawgrid.h"
#include "widgets/spinedit.h"

namespace {

// Whether the label's middle lies within the field's height.
bool OnTheLineOf(const QWidget* label, const QWidget* field) {
  const int middle = label->geometry().center().y();
  return middle >= field->geometry().top() && middle <= field->geometry().bottom();
}

// One step of the field as a user makes it: an arrow of the spin edit that
// holds the range, a click on a check box, the next entry of a list.
void StepAsUser(const TfrmMain::SettingWidgets& row) {
  if (row.Spin) {
    QTest::mouseClick(row.Spin->UpButton(), Qt::LeftButton);
  } else if (auto* box = qobject_cast<QCheckBox*>(row.Field)) {
    QTest::mouseClick(box, Qt::LeftButton);
  } else {
    row.Field->setFocus();
    QTest::keyClick(row.Field, Qt::Key_Down);
  }
}

TEST(SettingsTable, EachRowOfTheWindowIsTheTables) {
  WindowUnderTest app;
  TfrmMain* w = nullptr;
  ASSERT_NO_THROW(w = &app.Open());
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    const SettingRow& setting = kSettings[k];
    const TfrmMain::SettingWidgets& row = w->SettingRows[k];
    SCOPED_TRACE(setting.Key);
    ASSERT_TRUE(row.Caption && row.Field);
    EXPECT_EQ(row.Caption->text().toStdString(), CaptionLabelText(setting));
    EXPECT_TRUE(OnTheLineOf(row.Caption, row.Field));
    EXPECT_EQ(row.Caption->buddy(), row.Field);
    EXPECT_EQ(setting.Initial != nullptr, qobject_cast<QLineEdit*>(row.Field) != nullptr) << "a text needs a line edit";
    if (row.Range) {
      EXPECT_EQ(row.Range->text(), QString::fromUtf8(setting.RangeText));
      EXPECT_TRUE(OnTheLineOf(row.Range, row.Field));
    }
    if (row.Spin) {
      EXPECT_EQ(row.Spin->MinValue(), setting.Range.Min);
      EXPECT_EQ(row.Spin->MaxValue(), setting.Range.Max);
      EXPECT_EQ(row.Spin->Increment(), setting.Range.Increment);
    }

    std::array<std::uint8_t, kBlockLast + 1> before{};
    std::copy_n(w->Document.Buffer(), before.size(), before.begin());
    StepAsUser(row);
    bool moved = false;
    for (std::size_t i = 0; i < before.size(); ++i) {
      const bool changed = w->Document.Buffer()[i] != before[i];
      EXPECT_FALSE(changed && (i < setting.First || i > setting.Last)) << "offset " << i;
      moved = moved || changed;
    }
    EXPECT_TRUE(moved) << "its bytes kept their values";
  }
}

// A layout line that puts a row over another row, a button or the grid, or
// out of the client area, shows here; only an edit's arrows lie over it.
TEST(SettingsTable, TheRowsWidgetsStandApartAboveTheGrid) {
  WindowUnderTest app;
  TfrmMain* w = nullptr;
  ASSERT_NO_THROW(w = &app.Open());
  struct Placed {
    const QWidget* Widget;
    const char* Of;       // the row's key, or "button"
    bool Arrows = false;  // the arrows beside the row's edit
  };
  std::vector<Placed> placed;
  for (const QWidget* button :
       {w->btReadFromFile, w->btReReadFromFile, w->btDefaults, w->btEmpty, w->btSaveToFile, w->btReWriteFile})
    placed.push_back({button, "button"});
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    const TfrmMain::SettingWidgets& row = w->SettingRows[k];
    for (const QWidget* widget : std::array<const QWidget*, 3>{row.Caption, row.Field, row.Range})
      if (widget) placed.push_back({widget, kSettings[k].Key});
    if (row.Spin && row.Spin != row.Field) placed.push_back({row.Spin, kSettings[k].Key, true});
  }
  const QRect above(0, 0, w->ClientArea->width(), w->dg1->geometry().top());
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& a = placed[i];
    const QString name = QStringLiteral("%1 of %2").arg(a.Widget->metaObject()->className(), a.Of);
    EXPECT_TRUE(above.contains(a.Widget->geometry())) << name.toStdString();
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& b = placed[j];
      const bool ownArrows = (a.Arrows || b.Arrows) && a.Of == b.Of;
      EXPECT_TRUE(ownArrows || !a.Widget->geometry().intersects(b.Widget->geometry()))
          << name.toStdString() << " lies over " << b.Widget->metaObject()->className() << " of " << b.Of;
    }
  }
}

}  // namespace
