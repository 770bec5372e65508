// SPDX-License-Identifier: GPL-3.0-or-later
// The grid as assistive technology sees it: a table of its rows and
// columns, cells named by their texts, the owner's selection as the
// selected cells, the current cell as the focused one, and the open editor
// as the cell's editable text. The owner here is a small model of a hex
// view: bytes 16 a row after one fixed address column, and a selection that
// follows the current cell (extended with Shift), as the main window keeps it.
#include <gtest/gtest.h>

#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

#include "support/accessibility_events.h"
#include "widgets/drawgrid.h"
#include "widgets/drawgrid_accessible.h"

namespace {

// One address column and sixteen byte columns.
constexpr int kCols = 17;

// Holds the window, the grid and the owner's selection as inclusive byte offsets. The grid asks
// for texts and selection through the callbacks set in the constructor. Key presses and moves come
// back through OnKeyDown and OnSelectCell, which change the offsets and repaint. Tests may also
// set the offsets directly, and then call Repaint themselves when they expect events.
struct Rig {
  AccessibilityEvents events;
  QWidget window;
  QLineEdit* other = new QLineEdit;
  TDrawGrid* grid = new TDrawGrid;
  int total;
  int selStart = 0, selEnd = 0;
  bool shift = false;
  // When false, the current cell moves while the selection stays as it was.
  bool followSelection = true;

  explicit Rig(int total_ = 512) : total(total_) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(other);
    layout->addWidget(grid);
    grid->SetColCount(kCols);
    grid->SetDefaultColWidth(30);
    grid->SetColWidth(0, 80);
    grid->SetDefaultRowHeight(16);
    // Much lower than the 33 default rows need at 16 pixels each, so tests also ask for cells that
    // are scrolled out of view.
    grid->setFixedSize(628, 81);
    // There is one row more than the full rows: 20 bytes give 2 rows, and 512 give 33, the last of
    // them without bytes.
    grid->SetRowCount(total / 16 + 1);
    grid->AccessibleCellText = [this](int c, int r) {
      if (c == 0) return QString::asprintf("%06X", r * 16);
      // Column 0 is the address, so byte columns count from 1: cell (3, 1) is byte 16 + 3 - 1 =
      // 18, shown as "12".
      const int i = r * 16 + c - 1;
      return i < total ? QString::asprintf("%02X", i % 256) : QString();
    };
    // Turns the two offsets back into grid cells, column first: byte 33 is column 33 % 16 + 1 = 2
    // in row 33 / 16 = 2.
    grid->AccessibleSelection = [this](QPoint& first, QPoint& last) {
      first = {selStart % 16 + 1, selStart / 16};
      last = {selEnd % 16 + 1, selEnd / 16};
      return true;
    };
    // Keeps the Shift state of the last key for OnSelectCell, which is not given the modifiers.
    // The key must therefore be reported before the move it causes.
    grid->OnKeyDown = [this](int&, Qt::KeyboardModifiers m) { shift = m & Qt::ShiftModifier; };
    grid->OnSelectCell = [this](int c, int r, bool&) {
      const int n = r * 16 + c - 1;
      // A cell past the last byte can become current, but leaves the selection alone.
      if (!followSelection || n >= total) return;
      if (shift) {
        selEnd = n;
        // Keeps the start at or before the end when the selection is extended backwards: from byte
        // 17, a move to byte 1 gives 1..17.
        if (selEnd < selStart) std::swap(selStart, selEnd);
      } else {
        selStart = selEnd = n;
      }
      // The offsets are final by now; selection events are expected to follow from this repaint.
      grid->Repaint();
    };
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
  }

  QAccessibleInterface* Table() const { return Accessible(grid); }
  QAccessibleTableInterface* TableOf() const { return Table()->tableInterface(); }
  // A cell by the grid's own column, the address column 0 included.
  QAccessibleInterface* Cell(int col, int row) const {
    // GridCell takes the row first, the opposite of this helper's order.
    return static_cast<TDrawGridAccessible*>(TableOf())->GridCell(row, col);
  }
  // Child indexes count the address column too, so cell (3, 1) is child 17 + 3 = 20. The table
  // interface's own columns leave it out and are one lower than the grid's.
  int Index(int col, int row) const { return row * kCols + col; }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Sent to whichever widget has the focus, which is the editor and not the grid while a cell is
    // being edited.
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }
};

}  // namespace

// The table's columns are the sixteen data columns; the address column
// holds the rows' headers.
TEST(DrawGridAccessible, IsATableOfTheRowsAndDataColumnsShown) {
  struct Case {
    int total, rows;
  };
  // The totals cover a single byte, an exactly full row that adds an empty one, the default size,
  // and one byte more than 0x10000 full rows.
  for (const Case& c : {Case{1, 1}, Case{16, 2}, Case{512, 33}, Case{0x100001, 0x10001}}) {
    SCOPED_TRACE(c.total);
    Rig rig(c.total);
    ASSERT_NE(rig.TableOf(), nullptr);
    EXPECT_EQ(rig.Table()->role(), QAccessible::Table);
    EXPECT_EQ(rig.TableOf()->rowCount(), c.rows);
    EXPECT_EQ(rig.TableOf()->columnCount(), kCols - 1);
    EXPECT_EQ(rig.Table()->childCount(), c.rows * kCols);
    EXPECT_EQ(rig.Cell(0, c.rows - 1)->text(QAccessible::Name), QString::asprintf("%06X", (c.rows - 1) * 16));
    EXPECT_EQ(rig.TableOf()->cellAt(0, 0), rig.Cell(1, 0));
    EXPECT_EQ(rig.TableOf()->cellAt(c.rows - 1, kCols - 2), rig.Cell(kCols - 1, c.rows - 1));
    EXPECT_EQ(rig.TableOf()->cellAt(c.rows, 1), nullptr);
    // Grid column 16 exists, but the table's columns end at 15. Likewise -1 must not lead to the
    // address column.
    EXPECT_EQ(rig.TableOf()->cellAt(0, kCols - 1), nullptr);
    EXPECT_EQ(rig.TableOf()->cellAt(0, -1), nullptr);
  }
}

TEST(DrawGridAccessible, CellsAreNamedByTheirTextWithTheAddressAsRowHeader) {
  Rig rig(20);
  QAccessibleInterface* cell = rig.Cell(3, 1);  // byte 18
  EXPECT_EQ(cell->text(QAccessible::Name), "12");
  EXPECT_EQ(cell->role(), QAccessible::Cell);
  EXPECT_EQ(rig.Cell(5, 1)->text(QAccessible::Name), "");  // byte 20: beyond Total
  QAccessibleInterface* header = rig.Cell(0, 1);
  EXPECT_EQ(header->role(), QAccessible::RowHeader);
  EXPECT_EQ(header->text(QAccessible::Name), "000010");
  EXPECT_EQ(rig.TableOf()->rowDescription(1), "000010");

  QAccessibleTableCellInterface* tableCell = cell->tableCellInterface();
  ASSERT_NE(tableCell, nullptr);
  EXPECT_EQ(tableCell->rowIndex(), 1);
  EXPECT_EQ(tableCell->columnIndex(), 2);  // the third byte of its row
  EXPECT_EQ(tableCell->table(), rig.Table());
  EXPECT_EQ(tableCell->rowHeaderCells(), QList<QAccessibleInterface*>{header});
  // A header has no header of its own.
  EXPECT_TRUE(header->tableCellInterface()->rowHeaderCells().isEmpty());
  EXPECT_EQ(header->tableCellInterface()->columnIndex(), -1);  // in no column of the table

  // One interface a cell, the same by every road.
  EXPECT_EQ(cell->parent(), rig.Table());
  // The parent, the child index and the point on screen must all lead to the same object, so
  // pointers can be compared.
  EXPECT_EQ(rig.Table()->child(rig.Index(3, 1)), cell);
  EXPECT_EQ(rig.Table()->indexOfChild(cell), rig.Index(3, 1));
  const QPoint centre = cell->rect().center();
  EXPECT_EQ(rig.Table()->childAt(centre.x(), centre.y()), cell);
  EXPECT_EQ(cell->rect().size(), QSize(30, 16));
}

TEST(DrawGridAccessible, TheOwnersSelectionIsTheSelectedCells) {
  Rig rig;
  rig.selStart = 2;  // (3, 0)
  rig.selEnd = 33;   // (2, 2): the whole of row 1 between
  QAccessibleTableInterface* table = rig.TableOf();
  // Bytes 2..33 are 33 - 2 + 1 = 32 cells: 14 in row 0, all 16 in row 1 and 2 in row 2.
  EXPECT_EQ(table->selectedCellCount(), 32);
  const QList<QAccessibleInterface*> cells = table->selectedCells();
  ASSERT_EQ(cells.size(), 32);
  EXPECT_EQ(cells.front(), rig.Cell(3, 0));
  EXPECT_EQ(cells.back(), rig.Cell(2, 2));
  struct Probe {
    int col, row;
    bool selected;
  };
  // The probes lie on both sides of each end, at the last byte of the full row, and on a row
  // header, which is not selected even when its whole row is.
  for (const Probe& p : {Probe{2, 0, false}, Probe{3, 0, true}, Probe{16, 1, true}, Probe{2, 2, true},
                         Probe{3, 2, false}, Probe{0, 1, false}}) {
    SCOPED_TRACE(testing::Message() << p.col << "," << p.row);
    EXPECT_EQ(rig.Cell(p.col, p.row)->state().selected, p.selected);
    EXPECT_EQ(rig.Cell(p.col, p.row)->tableCellInterface()->isSelected(), p.selected);
  }
  // Only row 1 is covered from its first byte to its last.
  EXPECT_EQ(table->selectedRows(), QList<int>{1});
  EXPECT_TRUE(table->isRowSelected(1));
  EXPECT_FALSE(table->isRowSelected(0));
  EXPECT_TRUE(table->selectedColumns().isEmpty());
  EXPECT_FALSE(table->selectRow(3));  // the selection is the owner's

  rig.selStart = 0;
  rig.selEnd = 511;  // every byte; the last row holds none
  EXPECT_EQ(table->selectedRowCount(), 32);
  // Row 32 has cells but no bytes, so every column has an unselected cell there and none counts as
  // selected.
  EXPECT_TRUE(table->selectedColumns().isEmpty());
}

TEST(DrawGridAccessible, ALongSelectionIsCountedWholeAndListedFromItsStart) {
  Rig rig(0x100001);
  rig.selStart = 0;
  rig.selEnd = 0x100000;
  EXPECT_EQ(rig.TableOf()->selectedCellCount(), 0x100001);
  // The count is exact, but the list is capped so that a selection of over a million bytes does
  // not create an interface for each cell.
  EXPECT_EQ(rig.TableOf()->selectedCells().size(), TDrawGridAccessible::kListedSelectedCells);
  EXPECT_TRUE(rig.TableOf()->isColumnSelected(0));  // the one byte of the last row is in the first column
  // The last row holds only byte 0x100000, in the first column; the cell beside it is empty and
  // unselected.
  EXPECT_FALSE(rig.TableOf()->isColumnSelected(1));
  EXPECT_EQ(rig.TableOf()->selectedColumns(), QList<int>{0});
}

// Each case starts at cell (2, 1), which is byte 17 and child 19, in a new rig so that no
// selection carries over. Moving down selects byte 33, so child 36 is added and 19 removed.
// Extending to the right adds child 20 and removes nothing, as byte 17 stays selected.
TEST(DrawGridAccessible, AMoveFocusesTheNewCellAndReportsTheNewSelection) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int col, row;
    int selStart, selEnd;
    std::vector<int> added, removed;  // child indexes
  };
  const Case cases[] = {
      {"Down", Qt::Key_Down, Qt::NoModifier, 2, 2, 33, 33, {2 * kCols + 2}, {kCols + 2}},
      {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier, 3, 1, 17, 18, {kCols + 3}, {}},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, 0, 0, 0, {1}, {kCols + 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.grid->FocusCell(2, 1);
    // Drops the events of the starting move, so the exact counts below belong to the key press
    // alone.
    rig.events.Clear();
    rig.Key(c.key, c.mods);
    EXPECT_EQ(rig.events.Count(QAccessible::Focus, rig.grid, rig.Index(c.col, c.row)), 1);
    EXPECT_EQ(rig.events.LastChild(QAccessible::Focus, rig.grid), rig.Index(c.col, c.row));
    EXPECT_EQ(rig.events.Count(QAccessible::SelectionWithin, rig.grid), 1);
    EXPECT_EQ(rig.events.Children(QAccessible::SelectionAdd, rig.grid), c.added);
    EXPECT_EQ(rig.events.Children(QAccessible::SelectionRemove, rig.grid), c.removed);
    EXPECT_EQ(std::make_pair(rig.selStart, rig.selEnd), std::make_pair(c.selStart, c.selEnd));
    QAccessibleInterface* cell = rig.Cell(c.col, c.row);
    EXPECT_TRUE(cell->state().focused);
    EXPECT_TRUE(cell->state().selected);
    // The focus must leave the old cell even in the Shift case, where that cell is still selected.
    EXPECT_FALSE(rig.Cell(2, 1)->state().focused);
    EXPECT_EQ(rig.Table()->focusChild(), cell);
  }
}

TEST(DrawGridAccessible, ASelectionThatStaysIsNotReportedAgain) {
  Rig rig;
  rig.grid->FocusCell(2, 1);
  rig.followSelection = false;  // as after a wheel notch: the cell moves, the selection stays
  rig.events.Clear();
  rig.Key(Qt::Key_Down);
  // OnSelectCell returned before its own repaint, so one is asked for here to show that painting
  // an unchanged selection reports nothing.
  rig.grid->Repaint();
  EXPECT_EQ(rig.events.Count(QAccessible::SelectionWithin, rig.grid), 0);
  EXPECT_EQ(rig.events.LastChild(QAccessible::Focus, rig.grid), rig.Index(2, 2));
  // The owner resets its selection and repaints, as a read of a file does.
  rig.selStart = rig.selEnd = 0;
  rig.grid->Repaint();
  EXPECT_EQ(rig.events.Count(QAccessible::SelectionWithin, rig.grid), 1);
  EXPECT_EQ(rig.events.Children(QAccessible::SelectionAdd, rig.grid), std::vector<int>{1});
  // The cell removed is byte 17, child 19, where the selection had stayed, and not the current
  // cell (2, 2).
  EXPECT_EQ(rig.events.Children(QAccessible::SelectionRemove, rig.grid), std::vector<int>{kCols + 2});
}

TEST(DrawGridAccessible, ALongSelectionLeftIsReportedCellByCellOnlyAtItsStart) {
  Rig rig(0x100001);
  rig.selStart = 0;
  rig.selEnd = 0x100000;
  // Lets the grid take note of the long selection first; the next repaint is compared with it.
  rig.grid->Repaint();
  rig.events.Clear();
  rig.selStart = rig.selEnd = 5;
  rig.grid->Repaint();
  const std::vector<int> removed = rig.events.Children(QAccessible::SelectionRemove, rig.grid);
  // 0x100000 cells lose their selection, but the single events stop at 64, beginning with child 1,
  // which is byte 0. The one SelectionWithin event stands for the change as a whole.
  ASSERT_EQ(removed.size(), 64u);
  EXPECT_EQ(removed.front(), 1);
  // Byte 5 was inside the old selection, so nothing is newly selected.
  EXPECT_EQ(rig.events.Children(QAccessible::SelectionAdd, rig.grid), std::vector<int>{});
  EXPECT_EQ(rig.events.Count(QAccessible::SelectionWithin, rig.grid), 1);
}

TEST(DrawGridAccessible, TabbingIntoTheGridFocusesItsCurrentCell) {
  Rig rig;
  rig.grid->FocusCell(4, 2);
  // The focus has to be elsewhere first, so that Tab really brings it into the grid.
  rig.other->setFocus();
  rig.events.Clear();
  QTest::keyClick(rig.other, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), rig.grid);
  QCoreApplication::processEvents();  // the cell follows Qt's report of the grid itself
  EXPECT_EQ(rig.events.LastChild(QAccessible::Focus, rig.grid), rig.Index(4, 2));
  EXPECT_EQ(rig.Table()->focusChild(), rig.Cell(4, 2));
}

TEST(DrawGridAccessible, TheOpenEditorIsTheCellsEditableText) {
  Rig rig;
  rig.grid->FocusCell(3, 1);
  // The same cell interface is kept throughout; its child count goes from 0 to 1 while the editor
  // is open, and back to 0.
  QAccessibleInterface* cell = rig.Cell(3, 1);
  EXPECT_EQ(cell->childCount(), 0);
  rig.events.Clear();
  rig.Key(Qt::Key_F2);
  ASSERT_TRUE(rig.grid->EditorMode());
  ASSERT_EQ(cell->childCount(), 1);
  QAccessibleInterface* editor = cell->child(0);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->object(), rig.grid->InplaceEditor());
  EXPECT_EQ(editor->role(), QAccessible::EditableText);
  EXPECT_EQ(editor->text(QAccessible::Name), "12");
  EXPECT_EQ(editor->parent(), cell);
  EXPECT_TRUE(editor->state().editable);
  EXPECT_TRUE(editor->state().focused);
  // While editing, the focus is reported on the editor inside the cell, not on the cell itself.
  EXPECT_EQ(rig.Table()->focusChild(), editor);

  QTest::keyClicks(QApplication::focusWidget(), "7f");
  ASSERT_NE(editor->textInterface(), nullptr);
  // The typed text takes the place of the "12" the editor opened with, and does not add to it.
  EXPECT_EQ(editor->textInterface()->text(0, -1), "7f");
  EXPECT_EQ(editor->textInterface()->characterCount(), 2);
  EXPECT_EQ(editor->textInterface()->cursorPosition(), 2);
  ASSERT_NE(editor->editableTextInterface(), nullptr);
  // The end offset is exclusive, so only the "7" is replaced and "7f" becomes "af". The widget's
  // own text is checked next, to show that the change reached it.
  editor->editableTextInterface()->replaceText(0, 1, "a");
  EXPECT_EQ(rig.grid->InplaceEditor()->text(), "af");

  rig.Key(Qt::Key_Return);
  EXPECT_FALSE(rig.grid->EditorMode());
  EXPECT_EQ(cell->childCount(), 0);
}

TEST(DrawGridAccessible, ANewShapeReleasesTheCellsOfTheOldOne) {
  Rig rig;
  // Row 20 exists among the 33 default rows, but not among the 2 set below.
  QAccessibleInterface* cell = rig.Cell(5, 20);
  // The id is kept because the pointer must not be used once the cell is released; looking the id
  // up afterwards shows whether it is gone.
  const QAccessible::Id id = QAccessible::uniqueId(cell);
  rig.events.Clear();
  rig.grid->SetRowCount(2);
  EXPECT_EQ(rig.events.Count(QAccessible::TableModelChanged, rig.grid), 1);
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
  EXPECT_EQ(rig.TableOf()->rowCount(), 2);
  EXPECT_EQ(rig.TableOf()->cellAt(20, 5), nullptr);
}

TEST(DrawGridAccessible, ACellsSetFocusActionMovesToItAsTheUserWould) {
  Rig rig;
  QAccessibleActionInterface* actions = rig.Cell(7, 3)->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
  // Has to go through OnSelectCell like a key or a click: cell (7, 3) is byte 3 * 16 + 6 = 54, and
  // only that callback moves the selection there.
  actions->doAction(QAccessibleActionInterface::setFocusAction());
  EXPECT_EQ(std::make_pair(rig.grid->Col(), rig.grid->Row()), std::make_pair(7, 3));
  EXPECT_EQ(rig.selStart, 3 * 16 + 6);                    // the owner saw the move
  EXPECT_EQ(rig.Cell(0, 3)->actionInterface(), nullptr);  // a header is no place to go
}
