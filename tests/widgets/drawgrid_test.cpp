// SPDX-License-Identifier: GPL-3.0-or-later
// TDrawGrid driven through real Qt events (offscreen), with every callback
// written into one log so that the order of events can be compared.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "widgets/drawgrid.h"

namespace {

using Log = std::vector<std::string>;

// Control and the letter keys fall through to QKeySequence, which gives the "Control" and "A" that
// the expected logs contain.
std::string KeyName(int key) {
  switch (key) {
    case Qt::Key_Up:
      return "Up";
    case Qt::Key_Down:
      return "Down";
    case Qt::Key_Left:
      return "Left";
    case Qt::Key_Right:
      return "Right";
    case Qt::Key_Home:
      return "Home";
    case Qt::Key_End:
      return "End";
    case Qt::Key_PageUp:
      return "PgUp";
    case Qt::Key_PageDown:
      return "PgDn";
    case Qt::Key_Return:
      return "Return";
    case Qt::Key_Escape:
      return "Escape";
    case Qt::Key_Backspace:
      return "Backspace";
    case Qt::Key_Shift:
      return "Shift";
    case Qt::Key_F2:
      return "F2";
    default:
      return QKeySequence(key).toString().toStdString();
  }
}

// Each modifier brings its own leading space, so the result can be appended directly to a key or
// button name: Up with Shift held logs as "Up shift", and no modifiers add nothing. Shift comes
// before Ctrl when both are held; other modifiers are left out.
std::string Mods(Qt::KeyboardModifiers mods) {
  std::string s;
  if (mods & Qt::ShiftModifier) s += " shift";
  if (mods & Qt::ControlModifier) s += " ctrl";
  return s;
}

// Any button other than left or right is logged as "M".
std::string Button(Qt::MouseButton b) { return b == Qt::LeftButton ? "L" : b == Qt::RightButton ? "R" : "M"; }

// Carriage return, backspace and escape have no visible glyph, so they are spelled out to keep a
// failed log comparison readable. 27 is the escape character, which standard C++ has no escape
// sequence for.
std::string CharName(QChar ch) {
  if (ch == u'\r') return "\\r";
  if (ch == u'\b') return "\\b";
  if (ch.unicode() == 27) return "\\e";
  return QString(ch).toStdString();
}

// A window with the grid laid out as the main window has it (17 columns,
// 81 pixels high, 16-pixel rows) and one other control to take the focus.
struct Rig {
  QWidget window;
  // Adding the two controls to the window's layout makes them children of the window, which
  // deletes them; nothing here may delete them again.
  TDrawGrid* grid = new TDrawGrid;
  QLineEdit* other = new QLineEdit;
  Log log;
  int draws = 0;
  bool active = false;

  // The grid is sized before the callbacks are attached, so this configuration leaves nothing in
  // the log. Whatever is logged from then on, while the window is shown, stays there until Start()
  // clears it.
  explicit Rig(int rows = 33) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(other);
    layout->addWidget(grid);
    grid->SetColCount(17);
    grid->SetDefaultColWidth(30);
    // Must follow SetDefaultColWidth, which resets column 0 as well. The columns then span 80 + 16
    // * 30 = 560 pixels, and column 2 starts at x = 110.
    grid->SetColWidth(0, 80);
    grid->SetDefaultRowHeight(16);
    grid->SetRowCount(rows);
    // 81 pixels hold five 16-pixel rows (80 pixels) and one pixel of a sixth. The 628 pixels of
    // width leave 68 to the right of the last column that belong to no cell.
    grid->setFixedSize(628, 81);
    // Paints are counted and kept out of the log, because their timing would disturb the order of
    // the events being compared.
    grid->OnDrawCell = [this](int, int, const QRect&, QPainter&) { ++draws; };
    // The bool is left untouched here, which lets the move go ahead; tests that refuse a move
    // install their own handler.
    grid->OnSelectCell = [this](int c, int r, bool&) { Add("select " + Cell(c, r)); };
    grid->OnSetEditText = [this](int c, int r, const QString& v) {
      Add("edit " + Cell(c, r) + " '" + v.toStdString() + "'");
    };
    grid->OnKeyPress = [this](QChar& ch) { Add("press " + CharName(ch)); };
    grid->OnKeyDown = [this](int& k, Qt::KeyboardModifiers m) { Add("keydown " + KeyName(k) + Mods(m)); };
    grid->OnKeyUp = [this](int& k, Qt::KeyboardModifiers m) { Add("keyup " + KeyName(k) + Mods(m)); };
    grid->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int, int) {
      Add("mousedown " + Button(b) + Mods(m));
    };
    grid->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int, int) {
      Add("mouseup " + Button(b) + Mods(m));
    };
    grid->OnMouseWheelDown = [this](Qt::KeyboardModifiers, QPoint, bool&) { Add("wheeldown"); };
    grid->OnMouseWheelUp = [this](Qt::KeyboardModifiers, QPoint, bool&) { Add("wheelup"); };
    window.show();
    window.activateWindow();
    // Keyboard focus needs an active window. The result is stored because a gtest ASSERT cannot be
    // used in a constructor; the first test asserts it.
    active = QTest::qWaitForWindowActive(&window);
    grid->setFocus();
  }

  void Add(const std::string& s) { log.push_back(s); }
  static std::string Cell(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

  // Starts a case on a given current cell with an empty log.
  void Start(int col, int row) {
    // The log is cleared last, so anything reported while moving to the start cell or taking the
    // focus does not count as part of the case. The column must be a data column: FocusCell throws
    // for column 0.
    grid->FocusCell(col, row);
    grid->setFocus();
    log.clear();
  }
  // Keys go to whichever widget has the focus, as they would for a user, so once the cell editor
  // has taken it they reach the editor and not the grid. The lookup covers the whole application,
  // not just this window.
  QWidget* Focused() const { return QApplication::focusWidget(); }
  // With a modifier, QTest also presses and releases the modifier key itself, which is why the
  // Shift+Up case logs "keydown Shift shift" first and "keyup Shift" last. Mouse clicks with a
  // modifier produce no such key events.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Focused(), key, mods); }
  // The target is looked up once per call: in Type("ab") both characters are sent to the widget
  // that had the focus before "a", even though "a" opens the editor.
  void Type(const char* text) { QTest::keyClicks(Focused(), text); }
  // CellRect is in viewport coordinates, so the cell has to be scrolled into view for the click to
  // land on it.
  void Click(int col, int row, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::mouseClick(grid->viewport(), b, m, grid->CellRect(col, row).center());
  }
  // The delta is in Qt's eighths of a degree, 120 to a notch, and negative turns down. The event
  // is sent synchronously over the current cell, so its callbacks are in the log when this
  // returns.
  void Wheel(int delta, Qt::MouseButtons buttons = Qt::NoButton) {
    const QPointF pos = grid->CellRect(grid->Col(), grid->Row()).center();
    QWheelEvent ev(pos, grid->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), buttons, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &ev);
  }
  // The count is valid on return because Repaint() paints before it comes back. It relies on the
  // OnDrawCell handler set in the constructor; a test that replaces that handler cannot use this.
  int DrawsOfRepaint() {
    draws = 0;
    grid->Repaint();
    return draws;
  }
};

// One action from a known cell, with the full log it must produce and the state it must leave: the
// current cell and whether the editor is open.
struct OrderCase {
  const char* name;
  int startCol, startRow;
  std::function<void(Rig&)> act;
  Log expected;
  int col, row;
  bool editorOpen;
};

}  // namespace

// Checks the preconditions the other tests build on. An inactive window stops this test at once,
// since the focus check would mean nothing.
TEST(DrawGrid, StartsReadyForTheTests) {
  Rig rig;
  ASSERT_TRUE(rig.active);
  EXPECT_EQ(rig.Focused(), rig.grid);
  // Only whole rows count: 81 / 16 gives 5, and the one-pixel strip of the sixth is ignored.
  EXPECT_EQ(rig.grid->VisibleRowCount(), 5);
  EXPECT_EQ(rig.grid->frameShape(), QFrame::NoFrame);
  EXPECT_TRUE(rig.grid->ThumbTracking());
  // Column 0 is fixed and cannot be current, so the first data column is 1.
  EXPECT_EQ(rig.grid->Col(), 1);
  EXPECT_EQ(rig.grid->Row(), 0);
}

// A left press reports the selection before the mouse event, while a key is reported before the
// move it causes. Paging moves by the five whole rows: Page Down goes from row 1 to 6, and Page Up
// from row 3 would reach -2 and stops at 0. A move that would leave the grid raises no select.
// Enter passes the key filter before the editor opens, a typed character after. Two wheel deltas
// of -60 make one notch, and -240 makes two separately reported ones.
TEST(DrawGrid, EventOrder) {
  // clang-format off
  const OrderCase cases[] = {
      {"click on another data cell", 2, 1, [](Rig& r) { r.Click(5, 2); },
       {"select 5,2", "mousedown L", "mouseup L"}, 5, 2, false},
      {"shift+click", 2, 1, [](Rig& r) { r.Click(5, 2, Qt::LeftButton, Qt::ShiftModifier); },
       {"select 5,2", "mousedown L shift", "mouseup L shift"}, 5, 2, false},
      {"click on the current cell", 2, 1, [](Rig& r) { r.Click(2, 1); },
       {"edit 2,1 ''", "mousedown L", "mouseup L"}, 2, 1, true},
      {"right click", 2, 1, [](Rig& r) { r.Click(5, 2, Qt::RightButton); },
       {"mousedown R", "mouseup R"}, 2, 1, false},
      {"click on the address column", 2, 1, [](Rig& r) { r.Click(0, 3); },
       {"mousedown L", "mouseup L"}, 2, 1, false},
      {"Down", 2, 1, [](Rig& r) { r.Key(Qt::Key_Down); },
       {"keydown Down", "select 2,2", "keyup Down"}, 2, 2, false},
      {"Shift+Up", 2, 1, [](Rig& r) { r.Key(Qt::Key_Up, Qt::ShiftModifier); },
       {"keydown Shift shift", "keydown Up shift", "select 2,0", "keyup Up shift", "keyup Shift"}, 2, 0, false},
      {"Left on the first data column", 1, 1, [](Rig& r) { r.Key(Qt::Key_Left); },
       {"keydown Left", "keyup Left"}, 1, 1, false},
      {"Right on the last column", 16, 1, [](Rig& r) { r.Key(Qt::Key_Right); },
       {"keydown Right", "keyup Right"}, 16, 1, false},
      {"Home", 5, 3, [](Rig& r) { r.Key(Qt::Key_Home); }, {"keydown Home", "select 1,3", "keyup Home"}, 1, 3, false},
      {"End", 5, 3, [](Rig& r) { r.Key(Qt::Key_End); }, {"keydown End", "select 16,3", "keyup End"}, 16, 3, false},
      {"Ctrl+Home", 5, 3, [](Rig& r) { r.Key(Qt::Key_Home, Qt::ControlModifier); },
       {"keydown Control ctrl", "keydown Home ctrl", "select 1,0", "keyup Home ctrl", "keyup Control"}, 1, 0, false},
      {"Ctrl+End", 5, 3, [](Rig& r) { r.Key(Qt::Key_End, Qt::ControlModifier); },
       {"keydown Control ctrl", "keydown End ctrl", "select 16,32", "keyup End ctrl", "keyup Control"}, 16, 32,
       false},
      {"Page Down", 5, 1, [](Rig& r) { r.Key(Qt::Key_PageDown); },
       {"keydown PgDn", "select 5,6", "keyup PgDn"}, 5, 6, false},
      {"Page Up near the top", 5, 3, [](Rig& r) { r.Key(Qt::Key_PageUp); },
       {"keydown PgUp", "select 5,0", "keyup PgUp"}, 5, 0, false},
      {"F2", 2, 1, [](Rig& r) { r.Key(Qt::Key_F2); }, {"keydown F2", "edit 2,1 ''", "keyup F2"}, 2, 1, true},
      {"Enter", 2, 1, [](Rig& r) { r.Key(Qt::Key_Return); },
       {"keydown Return", "press \\r", "edit 2,1 ''", "keyup Return"}, 2, 1, true},
      {"typed digit opens the editor before it passes the key filter", 2, 1, [](Rig& r) { r.Type("a"); },
       {"keydown A", "edit 2,1 ''", "press a", "edit 2,1 'a'", "keyup A"}, 2, 1, true},
      {"Escape", 2, 1, [](Rig& r) { r.Key(Qt::Key_Escape); }, {"keydown Escape", "press \\e", "keyup Escape"}, 2, 1, false},
      {"wheel notch down", 2, 1, [](Rig& r) { r.Wheel(-120); }, {"wheeldown", "select 2,2"}, 2, 2, false},
      {"wheel notch up", 2, 1, [](Rig& r) { r.Wheel(120); }, {"wheelup", "select 2,0"}, 2, 0, false},
      {"wheel up on the first row", 2, 0, [](Rig& r) { r.Wheel(120); }, {"wheelup"}, 2, 0, false},
      {"wheel down on the last row", 2, 32, [](Rig& r) { r.Wheel(-120); }, {"wheeldown"}, 2, 32, false},
      {"two notches in one event", 2, 1, [](Rig& r) { r.Wheel(-240); },
       {"wheeldown", "select 2,2", "wheeldown", "select 2,3"}, 2, 3, false},
      {"half notches add up", 2, 1, [](Rig& r) { r.Wheel(-60); r.Wheel(-60); }, {"wheeldown", "select 2,2"}, 2, 2, false},
      {"wheel with the button held", 2, 1, [](Rig& r) { r.Wheel(-120, Qt::LeftButton); },
       {"wheeldown", "select 2,2"}, 2, 2, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new grid for each case, so an open editor or half a wheel notch cannot leak into the next
    // one.
    Rig rig;
    rig.Start(c.startCol, c.startRow);
    c.act(rig);
    EXPECT_EQ(rig.log, c.expected);
    EXPECT_EQ(rig.grid->Col(), c.col);
    EXPECT_EQ(rig.grid->Row(), c.row);
    EXPECT_EQ(rig.grid->EditorMode(), c.editorOpen);
  }
}

TEST(DrawGrid, HandlersCanRefuseAMoveOrTakeOverAKeyOrNotch) {
  Rig rig;
  rig.Start(2, 1);
  // Refusing stops only the move: the mouse and key events around it are still reported, and the
  // row stays 1.
  rig.grid->OnSelectCell = [&](int, int, bool& can) {
    rig.Add("refused");
    can = false;
  };
  rig.Click(5, 2);
  rig.Key(Qt::Key_Down);
  EXPECT_EQ(rig.log, (Log{"refused", "mousedown L", "mouseup L", "keydown Down", "refused", "keyup Down"}));
  EXPECT_EQ(rig.grid->Row(), 1);

  Rig rig2;
  rig2.Start(2, 1);
  // Setting the key to 0 swallows it, so Down does not move and F2 opens no editor. The release is
  // still reported. These two handlers log nothing themselves, which leaves just the two keyups.
  rig2.grid->OnKeyDown = [](int& key, Qt::KeyboardModifiers) { key = 0; };
  rig2.grid->OnMouseWheelDown = [](Qt::KeyboardModifiers, QPoint, bool& handled) { handled = true; };
  rig2.Key(Qt::Key_Down);
  rig2.Key(Qt::Key_F2);
  rig2.Wheel(-120);
  EXPECT_EQ(rig2.log, (Log{"keyup Down", "keyup F2"}));
  EXPECT_EQ(rig2.grid->Row(), 1);
  EXPECT_FALSE(rig2.grid->EditorMode());
}

TEST(DrawGrid, SelectCellIsRaisedWhileTheGridIsStillOnTheOldCell) {
  Rig rig;
  rig.Start(2, 1);
  // During the callback Col() and Row() still give the cell being left, so a handler can finish
  // work on it. Click, key and wheel are tried in turn, each starting from where the previous one
  // ended.
  rig.grid->OnSelectCell = [&](int c, int r, bool&) {
    rig.Add("select " + Rig::Cell(c, r) + " from " + Rig::Cell(rig.grid->Col(), rig.grid->Row()));
  };
  rig.Click(5, 2);
  rig.Key(Qt::Key_Down);
  rig.Wheel(120);
  EXPECT_EQ(rig.log, (Log{"select 5,2 from 2,1", "mousedown L", "mouseup L", "keydown Down", "select 5,3 from 5,2",
                          "keyup Down", "wheelup", "select 5,2 from 5,3"}));
}

TEST(DrawGrid, LeftDragMovesTheCurrentCell) {
  Rig rig;
  rig.Start(2, 1);
  QWidget* vp = rig.grid->viewport();
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, rig.grid->CellRect(3, 1).center());
  // A drag selects the cell under each mouse event, not the cells in between: the next jump, from
  // 3,3 to 1,3, logs a single select.
  QTest::mouseMove(vp, rig.grid->CellRect(3, 3).center());
  QTest::mouseMove(vp, rig.grid->CellRect(1, 3).center());
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, rig.grid->CellRect(1, 3).center());
  // The button is up by now, so this move must add nothing to the log.
  QTest::mouseMove(vp, rig.grid->CellRect(5, 4).center());
  EXPECT_EQ(rig.log, (Log{"select 3,1", "mousedown L", "select 3,3", "select 1,3", "mouseup L"}));
}

TEST(DrawGrid, EditorReportsEveryChangeAndClosesOnEnter) {
  Rig rig;
  rig.Start(2, 1);
  rig.Type("ab");
  // Escape passes the key filter but neither closes the editor nor restores the old text: the
  // Backspace that follows turns "ab" into "a".
  rig.Key(Qt::Key_Escape);
  EXPECT_TRUE(rig.grid->EditorMode());
  rig.Key(Qt::Key_Backspace);
  rig.Type("c");
  // Enter reports the text once more as it closes the editor, so 'ac' appears twice in the log:
  // for the typed c and for the close.
  rig.Key(Qt::Key_Return);
  EXPECT_EQ(rig.log, (Log{"keydown A",       "edit 2,1 ''",  "press a",           "edit 2,1 'a'",  "keyup A",
                          "keydown B",       "press b",      "edit 2,1 'ab'",     "keyup B",       "keydown Escape",
                          "press \\e",       "keyup Escape", "keydown Backspace", "press \\b",     "edit 2,1 'a'",
                          "keyup Backspace", "keydown C",    "press c",           "edit 2,1 'ac'", "keyup C",
                          "keydown Return",  "press \\r",    "edit 2,1 'ac'",     "keyup Return"}));
  EXPECT_FALSE(rig.grid->EditorMode());
  EXPECT_EQ(rig.Focused(), rig.grid);
}

TEST(DrawGrid, KeyFilterCanDropOrReplaceCharacters) {
  Rig rig;
  rig.grid->OnKeyPress = [&](QChar& ch) {
    // A null QChar drops the character; any other value replaces the typed one.
    if (ch == u'g') ch = QChar();
    if (ch == u'f') ch = u'F';
  };
  rig.Start(2, 1);
  rig.Type("g");
  // The editor opens before the filter sees the character, so even a dropped "g" leaves it open.
  EXPECT_TRUE(rig.grid->EditorMode());
  // f becomes F, g is dropped, f becomes F: the text ends as "FF".
  rig.Type("fgf");
  EXPECT_EQ(rig.grid->InplaceEditor()->text(), "FF");
}

// The select comes first, then the closing report, which must still name 2,1 and not the cell
// being entered. Losing the focus closes the editor with the same report but without a select, as
// the current cell does not change.
TEST(DrawGrid, MovingAwayClosesTheEditorWithItsLastReportForTheEditedCell) {
  const struct {
    const char* name;
    std::function<void(Rig&)> move;
    Log expected;
  } cases[] = {
      {"Down", [](Rig& r) { r.Key(Qt::Key_Down); }, {"keydown Down", "select 2,2", "edit 2,1 'ab'", "keyup Down"}},
      {"click", [](Rig& r) { r.Click(5, 3); }, {"select 5,3", "edit 2,1 'ab'", "mousedown L", "mouseup L"}},
      {"wheel", [](Rig& r) { r.Wheel(120); }, {"wheelup", "select 2,0", "edit 2,1 'ab'"}},
      {"focus to another control", [](Rig& r) { r.other->setFocus(Qt::TabFocusReason); }, {"edit 2,1 'ab'"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Start(2, 1);
    rig.Type("ab");
    rig.log.clear();
    c.move(rig);
    EXPECT_EQ(rig.log, c.expected);
    EXPECT_FALSE(rig.grid->EditorMode());
  }
}

TEST(DrawGrid, CaretKeysStayInTheEditorButReachKeyDown) {
  Rig rig;
  rig.Start(2, 1);
  rig.Type("ab");
  rig.log.clear();
  // The caret goes from 2 to 1 and then to 0, so the c lands in front and gives "cab". The grid
  // must not treat these keys as moves, hence the check that the column is still 2.
  rig.Key(Qt::Key_Left);
  rig.Key(Qt::Key_Home);
  rig.Type("c");
  EXPECT_EQ(rig.log, (Log{"keydown Left", "keyup Left", "keydown Home", "keyup Home", "keydown C", "press c",
                          "edit 2,1 'cab'", "keyup C"}));
  EXPECT_EQ(rig.grid->Col(), 2);
}

TEST(DrawGrid, EditorOpensEmptyOnTheNextCell) {
  Rig rig;
  rig.Start(2, 1);
  rig.Type("ab");
  rig.Key(Qt::Key_Down);
  rig.log.clear();
  rig.Key(Qt::Key_F2);
  EXPECT_EQ(rig.log, (Log{"keydown F2", "edit 2,2 ''", "keyup F2"}));
  // The "ab" typed one row higher must not carry over into the editor when it opens here.
  EXPECT_EQ(rig.grid->InplaceEditor()->text(), "");
  EXPECT_EQ(rig.grid->InplaceEditor()->geometry(), rig.grid->CellRect(2, 2));
}

TEST(DrawGrid, PaintsOnlyVisibleCellsAndNotTheEditedOne) {
  Rig small(33);
  Rig large(65537);
  // 6 * 17 = 102 cells, whatever the row count: the cost of a repaint depends on the view and not
  // on the size of the grid.
  const int visible = 6 * 17;  // five whole rows and a part of the sixth
  EXPECT_EQ(small.DrawsOfRepaint(), visible);
  EXPECT_EQ(large.DrawsOfRepaint(), visible);
  // Key() goes to the application's focus widget. That is the large grid because its window was
  // created and activated last; building the two in the other order would send the key to the
  // small one.
  large.Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(large.grid->TopRow(), 65537 - 5);
  // The last row is now the fifth whole row, so there is no sixth to draw a part of: 5 * 17 = 85
  // cells.
  EXPECT_EQ(large.DrawsOfRepaint(), 5 * 17);

  small.grid->ShowEditor();
  EXPECT_EQ(small.DrawsOfRepaint(), visible - 1);
}

TEST(DrawGrid, EachCellStartsFromItsBackgroundAndTheGridFont) {
  Rig rig;
  rig.grid->SetColor(QColor(250, 250, 240));
  rig.grid->SetFixedColor(QColor(200, 210, 220));
  QFont font("Courier New");
  font.setPixelSize(13);
  rig.grid->setFont(font);
  int wrong = 0;
  // Each call first checks the painter it is given, then spoils its font, brush and pen, so state
  // that leaks from one cell to the next is counted as wrong. The clip must be exactly the cell's
  // rectangle.
  rig.grid->OnDrawCell = [&](int col, int row, const QRect& rect, QPainter& p) {
    const QColor expected = col == 0 ? rig.grid->FixedColor() : rig.grid->Color();
    if (p.brush().color() != expected || p.background().color() != expected || p.font() != rig.grid->font() ||
        p.pen().color() != rig.grid->FontColor() || p.clipBoundingRect().toRect() != rect)
      ++wrong;
    if (col == 3 && row == 2) p.fillRect(rect, Qt::red);
    p.setFont(QFont("Serif", 30));
    p.setBrush(Qt::green);
    p.setPen(Qt::blue);
  };
  // Grabbing renders the viewport at once and so runs the handler for the visible cells; the
  // checks below depend on that. A handler that never ran would also leave the count at 0, but
  // then the red cell would be missing.
  const QImage image = rig.grid->viewport()->grab().toImage();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(image.pixelColor(rig.grid->CellRect(0, 2).center()), rig.grid->FixedColor());
  EXPECT_EQ(image.pixelColor(rig.grid->CellRect(4, 2).center()), rig.grid->Color());
  EXPECT_EQ(image.pixelColor(rig.grid->CellRect(3, 2).center()), QColor(Qt::red));
  // QRect's right edge is inclusive, so one pixel further is the first of column 4: x = 170, next
  // to the red cell that spans 140 to 169. It must not be red.
  EXPECT_EQ(image.pixelColor(rig.grid->CellRect(3, 2).topRight() + QPoint(1, 0)), rig.grid->Color());
}

TEST(DrawGrid, RepaintFromAHandlerIsDoneBeforeItReturns) {
  Rig rig;
  rig.Start(2, 1);
  // Tells a handler that was never called (-1) from a repaint that drew nothing (0).
  int drawsInHandler = -1;
  rig.grid->OnSelectCell = [&](int, int, bool&) { drawsInHandler = rig.DrawsOfRepaint(); };
  rig.Key(Qt::Key_Down);
  EXPECT_EQ(drawsInHandler, 6 * 17);
}

TEST(DrawGrid, ShrinkingBelowTheCurrentCellIsAnOrdinaryMove) {
  Rig rig;
  rig.Start(3, 20);
  rig.Key(Qt::Key_F2);
  rig.log.clear();
  // Rows 0 to 4 remain, so the current cell moves from row 20 to 4. The open editor still reports
  // for 3,20, although that row no longer exists. All five rows fit, so the view returns to the
  // top.
  rig.grid->SetRowCount(5);
  EXPECT_EQ(rig.log, (Log{"select 3,4", "edit 3,20 ''"}));
  EXPECT_EQ(rig.grid->Row(), 4);
  EXPECT_EQ(rig.grid->TopRow(), 0);

  rig.log.clear();
  rig.grid->OnSelectCell = [&](int c, int r, bool& can) {
    rig.Add("select " + Rig::Cell(c, r));
    can = false;
  };
  rig.grid->SetRowCount(2);  // the old cell is gone, so a refusal cannot keep it
  // Growing again raises no select and does not bring the old row back: the log holds just the
  // move to row 1.
  rig.grid->SetRowCount(40);
  EXPECT_EQ(rig.log, (Log{"select 3,1"}));
  EXPECT_EQ(rig.grid->Row(), 1);
}

TEST(DrawGrid, CurrentCellIsKeptInView) {
  Rig rig(65537);
  // Row 4 is the last whole row in view while row 0 is on top, so one step down scrolls by exactly
  // one row.
  rig.Start(1, 4);
  rig.Key(Qt::Key_Down);
  EXPECT_EQ(rig.grid->TopRow(), 1);
  rig.Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(rig.grid->TopRow(), 65532);
  rig.Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(rig.grid->TopRow(), 0);
  rig.grid->SetTopRow(100);  // scrolling alone leaves the current cell where it is
  EXPECT_EQ(rig.grid->Row(), 0);
  // Any move brings the current cell back into view: going to column 2 of row 0 scrolls from 100
  // back to 0.
  rig.Key(Qt::Key_Right);
  EXPECT_EQ(rig.grid->TopRow(), 0);
}

TEST(DrawGrid, ColumnWidthsAndCellGeometry) {
  Rig rig;
  EXPECT_EQ(rig.grid->CellRect(0, 0), QRect(0, 0, 80, 16));
  EXPECT_EQ(rig.grid->CellRect(2, 1), QRect(110, 16, 30, 16));
  // Column 2 covers x 110 to 139 and row 1 covers y 16 to 31, so this point is on the last pixel
  // line of the cell. The next one, at x = 600, is past the last column's end at 560 and belongs
  // to no cell.
  EXPECT_EQ(rig.grid->MouseCoord(QPoint(111, 31)), QPoint(2, 1));
  EXPECT_EQ(rig.grid->MouseCoord(QPoint(600, 5)), QPoint(-1, -1));
  // Overrides widths set one by one, column 0 included, so column 2 now starts at 2 * 20 = 40.
  rig.grid->SetDefaultColWidth(20);
  EXPECT_EQ(rig.grid->ColWidth(0), 20);
  EXPECT_EQ(rig.grid->CellRect(2, 1), QRect(40, 16, 20, 16));

  // A grid needs at least one row, and a data column beside the fixed one. Column indexes end at
  // 16, and a cell in the fixed column cannot be current. The refused calls leave the row count at
  // 33.
  EXPECT_THROW(rig.grid->SetRowCount(0), std::invalid_argument);
  EXPECT_THROW(rig.grid->SetColCount(1), std::invalid_argument);
  EXPECT_THROW(rig.grid->SetColWidth(17, 10), std::out_of_range);
  EXPECT_THROW(rig.grid->FocusCell(0, 0), std::out_of_range);
  EXPECT_EQ(rig.grid->RowCount(), 33);
}

TEST(DrawGrid, NarrowViewScrollsColumnsButKeepsTheFixedOne) {
  Rig rig;
  rig.grid->setFixedSize(300, 100);
  // Lets the layout and resize take effect before the keys are sent, since the scrolling depends
  // on the width of the view.
  QApplication::processEvents();
  rig.Start(1, 0);
  rig.Key(Qt::Key_End);
  const QRect last = rig.grid->CellRect(16, 0);
  EXPECT_GT(rig.grid->LeftCol(), 1);
  EXPECT_LE(last.right(), rig.grid->viewport()->width() - 1);
  EXPECT_EQ(rig.grid->CellRect(0, 0).x(), 0);
  // The fixed column keeps pixels 0 to 79, so x = 81 falls in the first scrolled column, whichever
  // that now is.
  EXPECT_EQ(rig.grid->MouseCoord(QPoint(81, 5)), QPoint(rig.grid->LeftCol(), 0));
}
