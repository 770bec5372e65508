// SPDX-License-Identifier: GPL-3.0-or-later
// TDrawGrid: an owner-drawn grid of equal-height rows with an in-place cell
// editor, behaving the way VCL's draw grid does for the events below. It knows
// nothing of what the cells hold: the owner paints them in OnDrawCell and
// reacts to the other events.
//
//   auto* grid = new TDrawGrid(parent);
//   grid->setFont(font);          // the grid font, also the editor's
//   grid->SetColCount(17);        // FixedCols stays 1
//   grid->SetDefaultColWidth(w);  // resets every column ...
//   grid->SetColWidth(0, w0);     // ... so per-column widths come after
//   grid->SetDefaultRowHeight(h);
//   grid->SetRowCount(n);
//   grid->OnDrawCell = [](int, int, const QRect& rect, QPainter& p) { p.drawRect(rect); };
//
// Columns 0 .. FixedCols-1 are fixed: they stay at the left when the view
// scrolls sideways and never become current. There are no fixed rows: row 0
// is the first row of data cells. No grid lines and no frame are drawn;
// both scroll bars appear as needed and the view follows the thumb while it is
// dragged (thumb tracking, on by default).
//
// The current cell (Col, Row) is always a data cell. It moves on a left press
// on another data cell (and while the left button is dragged over cells), on
// the navigation keys (arrows, Page Up/Down, Home, End and their Ctrl forms:
// Ctrl+Page Up/Down go to the top/bottom visible row, Ctrl+Home/End to the
// first/last cell), on each unhandled wheel notch, on FocusCell, and when the
// grid shrinks below it. Each move raises OnSelectCell first, with the grid
// still on the old cell; the move then closes the editor, makes the cell
// current and scrolls it into view.
//
// Order of events:
// - Left press on a data cell other than the current one: OnSelectCell, then
//   OnMouseDown. Left press on the current cell: the editor opens (its
//   clearing is reported through OnSetEditText), then OnMouseDown; no
//   OnSelectCell. Presses of other buttons, or on fixed cells or the empty
//   area, raise only OnMouseDown. Every release raises OnMouseUp. A double
//   click counts as a second press.
// - Key press, in the grid or in its editor: OnKeyDown first; when the
//   handler leaves Key non-zero, the key acts (navigation, F2 opens the
//   editor). A typed character then follows on its own, even when OnKeyDown
//   zeroed the key (as a separate character message would): see below.
//   While the editor is open, Up, Down, Page Up and Page Down move the cell;
//   Left, Right, Home and End move the caret in the editor.
// - Key release (not the auto-repeats of a held key): OnKeyUp, in the grid
//   and in its editor.
// - Wheel: every 120 units of delta are one notch and raise
//   OnMouseWheelDown or OnMouseWheelUp; left unhandled, the notch moves the
//   current cell one row down or up in the same column, unless it is on the
//   last or first row (then nothing moves and OnSelectCell is not raised).
//
// Typed characters (a key with exactly one character of text and no Ctrl, Alt
// or Meta held; Delete is no character) pass OnKeyPress before they take
// effect; setting Key to NUL there drops the character. With the editor
// closed, a printable character or Backspace first opens the editor (which
// clears it and reports the empty text) and then goes to the editor, so that
// OnKeyPress sees the state the opening left. Enter passes OnKeyPress and then
// opens the editor, or closes it when open. Escape passes OnKeyPress and does
// nothing else.
//
// The in-place editor covers the current cell, which is then not painted. It
// always opens with an empty text. It reports its whole text through
// OnSetEditText, with the column and row of the cell it edits: once when it
// opens, after every change, and once more when it closes. It closes on Enter,
// when the current cell moves, on HideEditor, and when the keyboard focus
// leaves the grid for another control (not for a popup menu or another
// window).
//
// Painting: only the cells that are visible (and inside the repainted area)
// are painted. Before OnDrawCell each cell is filled with its background,
// FixedColor for fixed columns and Color for the others, and the painter is
// set up like a fresh VCL canvas: the grid font, the pen in FontColor, the
// brush and the opaque text background in the cell's background colour, and
// clipping to the cell. Whatever OnDrawCell changes on the painter is undone
// before the next cell. The current cell gets a dotted focus frame on top
// while the grid has the keyboard focus. Repaint() paints at once, before it
// returns; Invalidate() and the grid's own updates are queued as usual in Qt.
//
// Assistive technology sees the grid as a table (widgets/drawgrid_accessible.h):
// every cell a child named by its text, the fixed columns as row headers,
// the owner's selection as the selected cells, the open editor as the edited
// cell's editable text. The grid reports a move of the current cell as a
// focus change of the new cell, and a change of the selection, which the
// owner always follows with Repaint() or Invalidate(), as the cells that
// joined or left it and a selection change of the table.
// None of this runs while nothing listens (widgets/accessibilityreport.h).
//
// Callbacks are plain members and may be empty. They run inside the grid's
// event handling and must not throw. The parameter names follow the VCL
// events; coordinates (X, Y, MousePos) are in the viewport, where cell
// rectangles are given too.
//
// The argument checks below (std::invalid_argument, std::out_of_range) are
// programming errors, as the VCL grid's were: the owner passes its own
// constants and cells it has checked, never a user's value. The main
// window's shape is fixed (17 columns, 1 fixed) with Total / 16 + 1 >= 1
// rows, and an offset the user types to jump to is checked against Total
// before FocusCell.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QLineEdit;
class QPainter;

class TDrawGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TDrawGrid(QWidget* parent = nullptr);
  ~TDrawGrid() override;

  // Shape. ColCount > FixedCols >= 0 and RowCount >= 1; other values throw
  // std::invalid_argument. Shrinking the grid below the current cell moves
  // the current cell to the new last row or column as an ordinary move
  // (OnSelectCell is raised, and the move happens whatever it answers, since
  // the old cell is gone). Defaults: 5 columns, 5 rows, 1 fixed column.
  int ColCount() const { return colCount_; }
  void SetColCount(int count);
  int RowCount() const { return rowCount_; }
  void SetRowCount(int count);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int count);

  // Sizes in pixels, >= 0 for widths and >= 1 for the row height; other
  // values throw std::invalid_argument, a column outside the grid
  // std::out_of_range. Setting the default column width resets every
  // column to it. Defaults: 64 and 24.
  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int width);
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);
  int DefaultRowHeight() const { return rowHeight_; }
  void SetDefaultRowHeight(int height);

  // Background of the data cells (default: the palette's Base, the window
  // colour), of the fixed cells (default: the palette's Button, the button
  // face) and the colour of the text (the palette's Text, window text).
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);
  QColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(const QColor& color);
  QColor FontColor() const;

  // The current cell; starts at (FixedCols, 0).
  int Col() const { return col_; }
  int Row() const { return row_; }
  // Moves the current cell as a user move would: OnSelectCell first, nothing
  // happens when it answers false. Returns whether the cell moved (false,
  // with no event, for the current cell itself). A cell that is not a data
  // cell of the grid throws std::out_of_range.
  bool FocusCell(int col, int row);

  // The view. TopRow is the first row shown; LeftCol the first scrollable
  // column shown right of the fixed ones.
  int TopRow() const;
  void SetTopRow(int row);
  int LeftCol() const;
  int VisibleRowCount() const;  // rows shown whole
  // The cell's rectangle in the viewport; it may lie outside the visible
  // area, and is empty for a column scrolled away under the fixed columns.
  QRect CellRect(int col, int row) const;
  // The cell under a viewport point as (column, row), or (-1, -1).
  QPoint MouseCoord(const QPoint& pos) const;
  bool ThumbTracking() const;
  void SetThumbTracking(bool on);

  void Repaint();     // paints the visible cells now
  void Invalidate();  // queues a repaint of the whole view
  void InvalidateCell(int col, int row);

  // The in-place editor.
  bool EditorMode() const { return editing_; }
  void ShowEditor();  // opens it on the current cell (empty text)
  void HideEditor();  // closes it, reporting its text once more
  QLineEdit* InplaceEditor() const;

  std::function<void(int ACol, int ARow, const QRect& Rect, QPainter& Canvas)> OnDrawCell;
  std::function<void(int ACol, int ARow, bool& CanSelect)> OnSelectCell;  // CanSelect starts true
  std::function<void(int ACol, int ARow, const QString& Value)> OnSetEditText;
  std::function<void(QChar& Key)> OnKeyPress;
  std::function<void(int& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;  // Key is a Qt::Key
  std::function<void(int& Key, Qt::KeyboardModifiers Shift)> OnKeyUp;
  std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseDown;
  std::function<void(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseUp;
  std::function<void(Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled)> OnMouseWheelDown;
  std::function<void(Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled)> OnMouseWheelUp;

  // What assistive technology reads; any may be empty (cells read empty,
  // nothing is selected). AccessibleCellText: the text the cell shows;
  // AccessibleCellDescription: what else it tells (its tooltip, say).
  // AccessibleSelection: the selected cells as one run in reading order (row
  // by row, data columns left to right) from First to Last, both included
  // and as (column, row); false when none is selected.
  //
  // A move to another row than the focus was last reported on, while the
  // grid has the focus or as it gets it back from a dialog or another
  // window, is also announced (widgets/announcer.h) with the cell's text and
  // description, ahead of the focus report: a screen reader that reads the
  // whole row for a cell on a new row (Orca does) says the cell first.
  std::function<QString(int ACol, int ARow)> AccessibleCellText;
  std::function<QString(int ACol, int ARow)> AccessibleCellDescription;
  std::function<bool(QPoint& First, QPoint& Last)> AccessibleSelection;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  class InplaceEdit;

  struct VisibleCol {
    int Col, X, Width;
  };

  std::vector<VisibleCol> VisibleCols() const;
  int FixedWidth() const;
  int PageRows() const;
  void UpdateScrollBars();
  void SetLeftCol(int col);
  void ScrollInView(int col, int row);
  void PaintCell(QPainter& painter, int col, int row, const QRect& rect);
  bool MoveCurrent(int col, int row, bool force);
  void Navigate(int key, Qt::KeyboardModifiers mods);
  void HandleKeyPress(QKeyEvent* event);
  void EditorKeyPress(QKeyEvent* event);
  void RaiseKeyUp(QKeyEvent* event);
  void GridChar(QChar ch);
  void EditorChar(QChar ch);
  bool RaiseKeyPress(QChar& ch);
  void PlaceEditor();
  void FocusLeaving(QFocusEvent* event);
  void ReportShape();
  void ReportCurrentCell();
  void SayCellOnNewRow();
  void ReportSelection();
  bool AccessibilitySelection(QPoint& first, QPoint& last) const;

  int colCount_ = 5;
  int rowCount_ = 5;
  int fixedCols_ = 1;
  int defaultColWidth_ = 64;
  int rowHeight_ = 24;
  std::vector<int> colWidths_;
  QColor color_;
  QColor fixedColor_;
  int col_ = 1;
  int row_ = 0;
  InplaceEdit* editor_ = nullptr;
  bool editing_ = false;
  int editCol_ = -1;
  int editRow_ = -1;
  int wheelRemainder_ = 0;
  bool dragging_ = false;
  // The selection last reported to assistive technology; none yet.
  bool selectionReported_ = false;
  QPoint reportedFirst_, reportedLast_;
  int focusReportedRow_ = -1;  // the row of the cell last reported as focused; none yet
};
