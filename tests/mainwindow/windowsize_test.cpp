// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size: the grid takes what the window gains or loses in
// height, the fixed part stays put, the window does not shrink below what
// that part needs, and the size is remembered for the next start.
#include <gtest/gtest.h>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>

#include "mainwindow/window_fixture.h"
#include "widgets/drawgrid.h"
#include "widgets/edit.h"
#include "widgets/statusbar.h"

namespace {

// Resizes a real window and compares the geometry of its grid, bars and controls with sums worked
// out from the opening layout, then restarts the window to see which size comes back. Tests speak
// of the client area, while the window's own size and the stored one include the menu bar, so
// MenuHeight() is added when passing from one to the other. A restart keeps the configuration
// folder, which is how a size written at close, or planted in the settings file, reaches the next
// window. Events are processed after each change of size, before anything is measured.
class WindowSize : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_THROW(w = &app.Open()); }

  // A fresh start of the program with the same configuration folder.
  void Restart() {
    // Open builds the new window before it lets go of the one it replaces, so without this reset
    // two windows would exist at once. w dangles until the next line sets it.
    app.Window.reset();
    ASSERT_NO_THROW(w = &app.Open());
  }
  QString SettingsFile() const { return app.ConfigDir.filePath("cruiseconf.conf"); }
  int MenuHeight() const { return w->menuBar()->height(); }
  void ResizeClient(QSize client) {
    w->resize(client + QSize(0, MenuHeight()));
    QApplication::processEvents();
  }

  WindowUnderTest app;
  TfrmMain* w = nullptr;
};

TEST_F(WindowSize, TheGridTakesTheHeightAndTheFixedPartStaysPut) {
  const int bars = w->sb1->height() + w->sb2->height() + w->sb3->height();
  const int rowHeight = w->dg1->DefaultRowHeight();
  const int gridTop = 428 - bars - 81;
  const QSize minimum(628, 428 - 81 + 2 * rowHeight);
  EXPECT_EQ(w->minimumSize(), minimum + QSize(0, MenuHeight()));
  struct Case {
    const char* Name;
    QSize Client;
    int Rows;  // rows the grid shows whole
  } cases[] = {
      {"as it opens", {628, 428}, 5},
      {"taller and wider", {760, 428 + 10 * rowHeight}, 15},
      {"as small as it goes", minimum, 2},
      {"smaller than that", {500, 300}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ResizeClient(c.Client);
    const QSize client = c.Client.expandedTo(minimum);
    ASSERT_EQ(w->ClientArea->size(), client);
    EXPECT_EQ(w->dg1->geometry(), QRect(0, gridTop, client.width(), client.height() - bars - gridTop));
    EXPECT_EQ(w->dg1->VisibleRowCount(), c.Rows);
    EXPECT_EQ(w->sb1->geometry(), QRect(0, client.height() - w->sb1->height(), client.width(), w->sb1->height()));
    EXPECT_EQ(w->sb2->geometry().bottom() + 1, w->sb3->geometry().top());
    EXPECT_EQ(w->sb2->geometry().top(), w->dg1->geometry().bottom() + 1);
    EXPECT_EQ(w->sb1->PanelRect(0).right(), client.width() - 1);
    EXPECT_EQ(w->btSaveToFile->geometry(), QRect(504, 8, 121, 25));
    EXPECT_EQ(w->edSS->geometry(), QRect(328, 240, 121, 21));
  }
}

TEST_F(WindowSize, MaximizedTheGridShowsMoreRows) {
  w->showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(w->isMaximized());
  EXPECT_GT(w->dg1->VisibleRowCount(), 5);
  EXPECT_EQ(w->dg1->width(), w->ClientArea->width());
}

TEST_F(WindowSize, TheSizeIsRememberedWithTheRecentFiles) {
  ResizeClient({700, 500});
  w->close();
  // The stored height is the whole window's, menu bar included, hence more than the 500 of the
  // client area.
  EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value("WindowSize").toString(),
            QString("700x%1").arg(500 + MenuHeight()));
  Restart();
  EXPECT_EQ(w->ClientArea->size(), QSize(700, 500));
  EXPECT_FALSE(w->isMaximized());

  // Maximized, it keeps the size to go back to.
  w->showMaximized();
  QApplication::processEvents();
  w->close();
  Restart();
  EXPECT_TRUE(w->isMaximized());
  w->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(w->ClientArea->size(), QSize(700, 500));
}

TEST_F(WindowSize, AStoredSizeThatIsNoneOrTooSmallIsNotTaken) {
  const QSize opening(628, 428);
  // A well-formed size that is too small, 100x100, is raised to this minimum, while text that
  // can't be read as a size, or one that isn't positive, gives the opening size.
  const QSize minimum(628, 428 - 81 + 2 * w->dg1->DefaultRowHeight());
  struct Case {
    const char* Stored;
    bool Maximized;
    QSize Client;
  } cases[] = {
      {"700*500", true, opening}, {"-700x500", false, opening}, {"0x0", false, opening},
      {"wide", true, opening},    {"100x100", false, minimum},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    {
      // The block ends the life of the QSettings object, which writes its pending values to the
      // file before the restart reads them.
      QSettings stored(SettingsFile(), QSettings::IniFormat);
      stored.setValue("WindowSize", c.Stored);
      stored.setValue("WindowMaximized", c.Maximized);
    }
    Restart();
    EXPECT_FALSE(w->isMaximized()) << "maximized goes with a stored size only";
    EXPECT_EQ(w->ClientArea->size(), c.Client);
  }
}

// Run with QT_SCALE_FACTOR=2 (CTest's test_mainwindow_size_scaled), the
// offscreen screen of 800 x 600 pixels is 400 x 300: shorter and narrower
// than the window needs.
TEST_F(WindowSize, OnAScreenTooSmallTheWindowFitsAndTheFormScrolls) {
  const QRect free = w->screen()->availableGeometry();
  if (free.height() >= 428 + MenuHeight()) GTEST_SKIP() << "the screen holds the window";
  EXPECT_LE(w->width(), free.width());
  EXPECT_LE(w->height(), free.height());
  EXPECT_GE(w->geometry().top(), free.top());
  EXPECT_LE(w->minimumHeight(), free.height());
  auto* scroller = qobject_cast<QScrollArea*>(w->centralWidget());
  ASSERT_NE(scroller, nullptr);
  // The form isn't squeezed to fit: it keeps its minimum size and is seen through the scroll
  // area's viewport.
  EXPECT_EQ(w->ClientArea->size(), w->ClientArea->minimumSize());
  // Every bar can be scrolled into view, the file name's last.
  QScrollBar* vertical = scroller->verticalScrollBar();
  ASSERT_TRUE(vertical->isVisible());
  vertical->setValue(vertical->maximum());
  const QRect seen = scroller->viewport()->rect();
  // One pixel of width is enough, as the form may also be cut off sideways and only the vertical
  // position is of interest here.
  EXPECT_TRUE(seen.contains(QRect(w->sb1->mapTo(scroller->viewport(), QPoint(0, 0)), QSize(1, w->sb1->height()))));
  EXPECT_EQ(w->dg1->VisibleRowCount(), 2);
}

}  // namespace
