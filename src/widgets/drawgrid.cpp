// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/drawgrid.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "widgets/accessibilityreport.h"
#include "widgets/announcer.h"

namespace {

constexpr int kWheelNotch = 120;

// A character typed on the keyboard, as opposed to a shortcut such as Ctrl+V
// whose text is a control character.
bool TypedChar(const QKeyEvent* event, QChar& ch) {
  // Arrow and function keys carry no text and end here. Where this returns false early, ch keeps
  // the value it had.
  if (event->text().size() != 1) return false;
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  ch = event->text().at(0);
  // 0x7F is the text of the Delete key. Refusing it lets EditorKeyPress hand Delete to the line
  // edit as a plain key. Backspace, Enter and Escape do count as typed characters.
  return ch != QChar(0x7F);
}

// Backspace and printable characters open the editor by being typed. Enter opens it too, but by
// its own path in GridChar, after OnKeyPress.
bool OpensEditor(QChar ch) { return ch == u'\b' || ch.unicode() >= 0x20; }

// The setters call this before they change a field, so a refused value leaves the grid as it was.
void Require(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

}  // namespace

// The in-place editor hands every key to the grid, which raises the grid's
// events and decides what reaches the line edit.
class TDrawGrid::InplaceEdit : public QLineEdit {
 public:
  InplaceEdit(TDrawGrid* grid, QWidget* parent) : QLineEdit(parent), grid_(grid) {}
  void PlainKeyPress(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    grid_->EditorKeyPress(event);
    event->accept();
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    // A held key repeats its release event; only the real release raises OnKeyUp.
    if (!event->isAutoRepeat()) grid_->RaiseKeyUp(event);
    QLineEdit::keyReleaseEvent(event);
    event->accept();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    // The line edit finishes its own focus handling first; FocusLeaving may then close and hide
    // it.
    grid_->FocusLeaving(event);
  }

 private:
  TDrawGrid* grid_;
};

TDrawGrid::TDrawGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // colWidths_ holds one entry per column. SetColCount resizes it together with colCount_, and the
  // loops over columns index it without a check.
  colWidths_.assign(static_cast<std::size_t>(colCount_), defaultColWidth_);
  color_ = palette().color(QPalette::Base);
  fixedColor_ = palette().color(QPalette::Button);
  col_ = fixedCols_;

  editor_ = new InplaceEdit(this, viewport());
  editor_->setFrame(false);
  editor_->hide();
  // editing_ limits the reports to an open editor. ShowEditor clears the old text with signals
  // blocked and sends its own report, so a cell never gets the text left from another one.
  connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (editing_ && OnSetEditText) OnSetEditText(editCol_, editRow_, text);
  });

  for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
    bar->setSingleStep(1);
    bar->setTracking(true);
  }
  UpdateScrollBars();
}

TDrawGrid::~TDrawGrid() = default;

// The order matters: the new count and scroll range must stand before the current cell is moved,
// because the move scrolls within them. Going from 17 columns to 10 with column 16 current forces
// a move to column 9, even if OnSelectCell refuses it.
void TDrawGrid::SetColCount(int count) {
  Require(count > fixedCols_, "TDrawGrid: ColCount must exceed FixedCols");
  if (count == colCount_) return;
  colCount_ = count;
  colWidths_.resize(static_cast<std::size_t>(count), defaultColWidth_);
  ReportShape();
  UpdateScrollBars();
  if (col_ >= count) MoveCurrent(count - 1, row_, true);
  viewport()->update();
}

void TDrawGrid::SetRowCount(int count) {
  Require(count >= 1, "TDrawGrid: RowCount must be at least 1");
  if (count == rowCount_) return;
  rowCount_ = count;
  ReportShape();
  UpdateScrollBars();
  if (row_ >= count) MoveCurrent(col_, count - 1, true);
  viewport()->update();
}

void TDrawGrid::SetFixedCols(int count) {
  Require(count >= 0 && count < colCount_, "TDrawGrid: FixedCols must lie below ColCount");
  if (count == fixedCols_) return;
  fixedCols_ = count;
  ReportShape();
  UpdateScrollBars();
  // Columns that became fixed cannot hold the current cell, so it is pushed to the first one that
  // still scrolls.
  if (col_ < count) MoveCurrent(count, row_, true);
  viewport()->update();
}

// This overwrites widths set for single columns, so it has to come before the SetColWidth calls
// that are meant to last.
void TDrawGrid::SetDefaultColWidth(int width) {
  Require(width >= 0, "TDrawGrid: column width must not be negative");
  defaultColWidth_ = width;
  std::fill(colWidths_.begin(), colWidths_.end(), width);
  UpdateScrollBars();
  PlaceEditor();
  viewport()->update();
}

int TDrawGrid::ColWidth(int col) const {
  if (col < 0 || col >= colCount_) throw std::out_of_range("TDrawGrid: column index out of range");
  return colWidths_[static_cast<std::size_t>(col)];
}

void TDrawGrid::SetColWidth(int col, int width) {
  if (col < 0 || col >= colCount_) throw std::out_of_range("TDrawGrid: column index out of range");
  Require(width >= 0, "TDrawGrid: column width must not be negative");
  colWidths_[static_cast<std::size_t>(col)] = width;
  UpdateScrollBars();
  PlaceEditor();
  viewport()->update();
}

void TDrawGrid::SetDefaultRowHeight(int height) {
  Require(height >= 1, "TDrawGrid: row height must be at least 1");
  rowHeight_ = height;
  UpdateScrollBars();
  PlaceEditor();
  viewport()->update();
}

// The editor gets the same base colour, so that an open cell does not stand out from its
// neighbours.
void TDrawGrid::SetColor(const QColor& color) {
  color_ = color;
  QPalette pal = editor_->palette();
  pal.setColor(QPalette::Base, color);
  editor_->setPalette(pal);
  viewport()->update();
}

void TDrawGrid::SetFixedColor(const QColor& color) {
  fixedColor_ = color;
  viewport()->update();
}

QColor TDrawGrid::FontColor() const { return palette().color(QPalette::Text); }

// False means either that the cell was already current or that OnSelectCell refused it. An index
// outside the scrollable cells throws, whereas the mouse and key paths clamp or ignore it.
bool TDrawGrid::FocusCell(int col, int row) {
  if (col < fixedCols_ || col >= colCount_ || row < 0 || row >= rowCount_)
    throw std::out_of_range("TDrawGrid: cell index out of range");
  if (col == col_ && row == row_) return false;
  return MoveCurrent(col, row, false);
}

int TDrawGrid::TopRow() const { return verticalScrollBar()->value(); }

// The scroll bar is the only store of the top row. It clamps the value to its range, so a row past
// the last page shows the last page.
void TDrawGrid::SetTopRow(int row) { verticalScrollBar()->setValue(row); }

int TDrawGrid::LeftCol() const { return fixedCols_ + horizontalScrollBar()->value(); }

void TDrawGrid::SetLeftCol(int col) { horizontalScrollBar()->setValue(col - fixedCols_); }

// Only whole rows count. SetDefaultRowHeight refuses heights below 1, which keeps this division
// valid.
int TDrawGrid::VisibleRowCount() const { return viewport()->height() / rowHeight_; }

// At least 1, so that paging still moves the cell in a view lower than one row.
int TDrawGrid::PageRows() const { return std::max(1, VisibleRowCount()); }

int TDrawGrid::FixedWidth() const {
  int width = 0;
  for (int c = 0; c < fixedCols_; ++c) width += colWidths_[static_cast<std::size_t>(c)];
  return width;
}

// The result is empty for an index out of range or a scrollable column left of LeftCol. Rows
// outside the view still get a rectangle, with a negative y above it. With a fixed column of 40,
// others of 20, LeftCol 3, TopRow 10 and rows of 16, cell (5, 12) starts at x = 40 + 20 + 20 = 80
// and y = 32.
QRect TDrawGrid::CellRect(int col, int row) const {
  if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return {};
  int x = 0;
  if (col < fixedCols_) {
    for (int c = 0; c < col; ++c) x += colWidths_[static_cast<std::size_t>(c)];
  } else {
    const int left = LeftCol();
    if (col < left) return {};
    x = FixedWidth();
    for (int c = left; c < col; ++c) x += colWidths_[static_cast<std::size_t>(c)];
  }
  return {x, (row - TopRow()) * rowHeight_, colWidths_[static_cast<std::size_t>(col)], rowHeight_};
}

// Gives (-1, -1) where there is no cell. The visible columns adjoin from left to right, so the
// first one whose right edge lies past x is the one hit.
QPoint TDrawGrid::MouseCoord(const QPoint& pos) const {
  if (pos.x() < 0 || pos.y() < 0) return {-1, -1};
  const int row = TopRow() + pos.y() / rowHeight_;
  if (row >= rowCount_) return {-1, -1};
  for (const VisibleCol& vc : VisibleCols())
    if (pos.x() < vc.X + vc.Width) return {vc.Col, row};
  return {-1, -1};
}

std::vector<TDrawGrid::VisibleCol> TDrawGrid::VisibleCols() const {
  std::vector<VisibleCol> cols;
  const int width = viewport()->width();
  int x = 0;
  auto add = [&](int c) {
    const int w = colWidths_[static_cast<std::size_t>(c)];
    // A column of width 0 is left out, so it is neither painted nor hit by the mouse.
    if (w > 0) cols.push_back({c, x, w});
    x += w;
  };
  for (int c = 0; c < fixedCols_ && x < width; ++c) add(c);
  for (int c = LeftCol(); c < colCount_ && x < width; ++c) add(c);
  return cols;
}

bool TDrawGrid::ThumbTracking() const { return verticalScrollBar()->hasTracking(); }

void TDrawGrid::SetThumbTracking(bool on) {
  verticalScrollBar()->setTracking(on);
  horizontalScrollBar()->setTracking(on);
}

// Paints before it returns, while Invalidate only schedules it. Both also report the selection:
// the grid does not store it but asks AccessibleSelection, so a change made by the owner is
// noticed here.
void TDrawGrid::Repaint() {
  viewport()->repaint();
  ReportSelection();
}

void TDrawGrid::Invalidate() {
  viewport()->update();
  ReportSelection();
}

// An empty rectangle is skipped, so a cell that no longer exists may be passed. MoveCurrent does
// that with the old cell after the grid has shrunk.
void TDrawGrid::InvalidateCell(int col, int row) {
  const QRect rect = CellRect(col, row);
  if (!rect.isEmpty()) viewport()->update(rect);
}

QLineEdit* TDrawGrid::InplaceEditor() const { return editor_; }

// The scroll bars count rows and scrollable columns: the vertical value is
// TopRow, the horizontal one LeftCol - FixedCols.
void TDrawGrid::UpdateScrollBars() {
  const int full = VisibleRowCount();
  // The last page is filled: 100 rows with 20 in view give a highest TopRow of 80.
  verticalScrollBar()->setRange(0, std::max(0, rowCount_ - std::max(1, full)));
  verticalScrollBar()->setPageStep(std::max(1, full));

  const int room = viewport()->width() - FixedWidth();
  int first = colCount_;
  // Counts back from the last column while the widths fit beside the fixed ones. With 17 columns,
  // 1 of them fixed, 200 pixels of room and widths of 20, ten fit and first ends at 7, so maxLeft
  // is 6 and the page step 10.
  for (int used = 0; first > fixedCols_; --first) {
    used += colWidths_[static_cast<std::size_t>(first - 1)];
    if (used > room) break;
  }
  // If not even the last column fits, first is still colCount_; the cap then lets that column be
  // the leftmost one.
  const int maxLeft = std::max(0, std::min(first, colCount_ - 1) - fixedCols_);
  horizontalScrollBar()->setRange(0, maxLeft);
  horizontalScrollBar()->setPageStep(std::max(1, colCount_ - fixedCols_ - maxLeft));
}

// Scrolls by the least that shows the cell. With top row 10 and 20 rows to a page, row 30 makes
// row 11 the top.
void TDrawGrid::ScrollInView(int col, int row) {
  const int top = TopRow();
  if (row < top)
    SetTopRow(row);
  else if (row >= top + PageRows())
    SetTopRow(row - PageRows() + 1);

  // Fixed columns do not scroll sideways, so only the row matters for them.
  if (col < fixedCols_) return;
  if (col < LeftCol()) {
    SetLeftCol(col);
    return;
  }
  const int width = viewport()->width();
  // Moves one column at a time, as widths differ. It ends when the right edge fits, when the
  // column is itself the leftmost, or when the bar is at its limit and its value stays put;
  // without that last test it could loop for ever.
  while (LeftCol() < col) {
    const QRect rect = CellRect(col, row);
    if (rect.x() + rect.width() <= width) break;
    const int before = LeftCol();
    SetLeftCol(before + 1);
    if (LeftCol() == before) break;
  }
}

void TDrawGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
  PlaceEditor();
}

// The distances count rows and columns, not pixels, so the view is repainted whole instead of
// shifted. An open editor has to follow its cell.
void TDrawGrid::scrollContentsBy(int, int) {
  PlaceEditor();
  viewport()->update();
}

void TDrawGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect area = event->rect();
  const std::vector<VisibleCol> cols = VisibleCols();
  const int height = viewport()->height();
  // Inside the loop this is the top of the row being painted; after it, the end of the last row,
  // where the empty area begins.
  int bottom = 0;
  for (int row = TopRow(); row < rowCount_ && bottom < height; ++row, bottom += rowHeight_) {
    for (const VisibleCol& vc : cols) {
      const QRect rect(vc.X, bottom, vc.Width, rowHeight_);
      if (!rect.intersects(area)) continue;
      // The editor covers this cell, so OnDrawCell is not asked for it.
      if (editing_ && vc.Col == editCol_ && row == editRow_) continue;
      PaintCell(painter, vc.Col, row, rect);
    }
  }
  const int right = cols.empty() ? 0 : cols.back().X + cols.back().Width;
  // The viewport is marked as painting itself opaquely, so Qt does not clear it: the space right
  // of the columns and below the rows must be filled here.
  painter.fillRect(QRect(right, 0, viewport()->width() - right, bottom), color_);
  painter.fillRect(QRect(0, bottom, viewport()->width(), height - bottom), color_);
}

void TDrawGrid::PaintCell(QPainter& painter, int col, int row, const QRect& rect) {
  const QColor background = col < fixedCols_ ? fixedColor_ : color_;
  // The saved state undoes whatever OnDrawCell does to pen, font or clipping, before the focus
  // frame and the next cell are drawn.
  painter.save();
  painter.setClipRect(rect);
  painter.fillRect(rect, background);
  painter.setFont(font());
  painter.setPen(FontColor());
  painter.setBrush(background);
  painter.setBackground(background);
  painter.setBackgroundMode(Qt::OpaqueMode);
  if (OnDrawCell) OnDrawCell(col, row, rect, painter);
  painter.restore();
  if (col == col_ && row == row_ && hasFocus()) {
    painter.save();
    painter.setPen(QPen(FontColor(), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom lines just outside the rectangle's size, so it is
    // made smaller by 1 to keep the frame within the cell.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
  }
}

// OnSelectCell is asked first; force carries the move out whatever it says
// (the grid shrank below the current cell). The editor's last report still
// names the cell it edited.
bool TDrawGrid::MoveCurrent(int col, int row, bool force) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(col, row, canSelect);
  if (!canSelect && !force) return false;
  // The clamp comes after OnSelectCell, so the cell fits the counts as they stand once the handler
  // has run.
  col = std::clamp(col, fixedCols_, colCount_ - 1);
  row = std::clamp(row, 0, rowCount_ - 1);
  HideEditor();
  InvalidateCell(col_, row_);
  col_ = col;
  row_ = row;
  ScrollInView(col, row);
  InvalidateCell(col, row);
  // This must come before ReportCurrentCell, which stores the row as reported; after it the row
  // would no longer look new.
  if (hasFocus()) SayCellOnNewRow();
  ReportSelection();
  ReportCurrentCell();
  return true;
}

void TDrawGrid::Navigate(int key, Qt::KeyboardModifiers mods) {
  const bool ctrl = mods & Qt::ControlModifier;
  int col = col_, row = row_;
  switch (key) {
    case Qt::Key_Up:
      --row;
      break;
    case Qt::Key_Down:
      ++row;
      break;
    case Qt::Key_Left:
      --col;
      break;
    case Qt::Key_Right:
      ++col;
      break;
    case Qt::Key_PageUp:
      // With Ctrl the cell goes to the top or bottom row in view and the view stays; without it
      // the cell moves by a page.
      row = ctrl ? TopRow() : row - PageRows();
      break;
    case Qt::Key_PageDown:
      row = ctrl ? TopRow() + PageRows() - 1 : row + PageRows();
      break;
    case Qt::Key_Home:
      col = fixedCols_;
      if (ctrl) row = 0;
      break;
    case Qt::Key_End:
      col = colCount_ - 1;
      if (ctrl) row = rowCount_ - 1;
      break;
    default:
      return;
  }
  col = std::clamp(col, fixedCols_, colCount_ - 1);
  row = std::clamp(row, 0, rowCount_ - 1);
  // At an edge the clamped cell equals the current one, so OnSelectCell is not asked and an open
  // editor stays open.
  if (col != col_ || row != row_) MoveCurrent(col, row, false);
}

void TDrawGrid::keyPressEvent(QKeyEvent* event) {
  // Keys are never passed on to the window: it must not see what is typed
  // into its controls.
  event->accept();
  // The grid can receive a key while its editor is open; the key is then treated as if the editor
  // had got it.
  if (editing_) {
    EditorKeyPress(event);
    return;
  }
  HandleKeyPress(event);
}

void TDrawGrid::HandleKeyPress(QKeyEvent* event) {
  int key = event->key();
  if (OnKeyDown) OnKeyDown(key, event->modifiers());
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      Navigate(key, event->modifiers());
      break;
    case Qt::Key_F2:
      ShowEditor();
      break;
    default:
      break;
  }
  QChar ch;
  // The character is handled after the key, so OnKeyDown and any move come first; it then goes to
  // the cell that is current by now.
  if (TypedChar(event, ch)) GridChar(ch);
}

void TDrawGrid::EditorKeyPress(QKeyEvent* event) {
  int key = event->key();
  if (OnKeyDown) OnKeyDown(key, event->modifiers());
  QChar ch;
  const bool typed = TypedChar(event, ch);
  // Up, Down and the page keys leave the cell, and the move closes the editor. Left, Right, Home
  // and End fall to the default and move the caret.
  switch (key) {
    case 0:
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      Navigate(key, event->modifiers());
      break;
    case Qt::Key_F2:
      editor_->deselect();
      break;
    default:
      // A typed character must not reach the line edit here, as EditorChar inserts it after
      // OnKeyPress and it would appear twice.
      if (!typed) editor_->PlainKeyPress(event);
      break;
  }
  if (typed) EditorChar(ch);
}

void TDrawGrid::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  if (!event->isAutoRepeat()) RaiseKeyUp(event);
}

void TDrawGrid::RaiseKeyUp(QKeyEvent* event) {
  int key = event->key();
  if (OnKeyUp) OnKeyUp(key, event->modifiers());
}

// OnKeyPress may change the character; a null one means the key is used up, and the callers stop
// there.
bool TDrawGrid::RaiseKeyPress(QChar& ch) {
  if (OnKeyPress) OnKeyPress(ch);
  return !ch.isNull();
}

void TDrawGrid::GridChar(QChar ch) {
  if (editing_) {
    EditorChar(ch);
    return;
  }
  // The editor opens before OnKeyPress is asked, so it stays open even if the character is
  // refused. Typing A on a closed cell sends OnSetEditText an empty text first and then "A".
  if (OpensEditor(ch)) {
    ShowEditor();
    EditorChar(ch);
    return;
  }
  if (RaiseKeyPress(ch) && ch == u'\r') ShowEditor();
}

void TDrawGrid::EditorChar(QChar ch) {
  // The handler runs first and may itself close the editor, for instance by moving the cell, so
  // editing_ is tested after it.
  if (!RaiseKeyPress(ch) || !editing_) return;
  if (ch == u'\r')
    HideEditor();
  else if (ch == u'\b')
    editor_->backspace();
  else if (ch.unicode() >= 0x20)
    editor_->insert(QString(ch));
}

// The cell is recorded in editCol_ and editRow_ before scrolling, since scrolling already places
// the editor. It opens empty; the grid does not ask for the cell's present text.
void TDrawGrid::ShowEditor() {
  if (editing_) return;
  editing_ = true;
  editCol_ = col_;
  editRow_ = row_;
  ScrollInView(col_, row_);
  {
    // Blocked, so that clearing the last cell's text is not reported as an edit. The call at the
    // end reports the empty text once, whether or not there was anything to clear.
    const QSignalBlocker quiet(editor_);
    editor_->clear();
  }
  editor_->setFont(font());
  PlaceEditor();
  editor_->show();
  // The focus passes on only if the grid has it, so opening the editor from code does not take it
  // from another control.
  if (hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
  if (OnSetEditText) OnSetEditText(editCol_, editRow_, QString());
}

void TDrawGrid::HideEditor() {
  if (!editing_) return;
  // Cleared first, so that a nested call, from OnSetEditText or from the focus change below,
  // returns at once. The cell is copied before it is reset because the last report needs it.
  editing_ = false;
  const int col = editCol_, row = editRow_;
  editCol_ = editRow_ = -1;
  if (OnSetEditText) OnSetEditText(col, row, editor_->text());
  // Hiding a focused widget would hand the focus to the next control.
  if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
  editor_->hide();
  InvalidateCell(col, row);
}

void TDrawGrid::PlaceEditor() {
  // If the column is scrolled off to the left the rectangle is empty, so the editor shrinks to
  // nothing but stays open, and returns with its column.
  if (editing_) editor_->setGeometry(CellRect(editCol_, editRow_));
}

void TDrawGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    const QPoint cell = MouseCoord(pos);
    if (cell.x() >= fixedCols_ && cell.y() >= 0) {
      // A click on the current cell opens the editor; one on another cell moves there and starts a
      // drag. Fixed columns do neither, though OnMouseDown is still raised, after any move.
      if (cell.x() == col_ && cell.y() == row_) {
        ShowEditor();
      } else {
        MoveCurrent(cell.x(), cell.y(), false);
        dragging_ = true;
      }
    }
  }
  if (OnMouseDown) OnMouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
  event->accept();
}

// Qt sends this in place of the second press, so a double click on another cell moves there first
// and then opens its editor.
void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// Dragging with the left button moves the current cell along; above or below
// the view it steps one row further, so the view scrolls with the pointer.
void TDrawGrid::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint pos = event->position().toPoint();
  // Over the fixed columns the pointer counts as being on the first scrollable one. The inner max
  // keeps the bounds in order when the view is narrower than the fixed columns.
  const int x = std::clamp(pos.x(), FixedWidth(), std::max(FixedWidth(), viewport()->width() - 1));
  int row;
  if (pos.y() < 0)
    row = TopRow() - 1;
  else if (pos.y() >= viewport()->height())
    row = TopRow() + PageRows();
  else
    row = TopRow() + pos.y() / rowHeight_;
  row = std::clamp(row, 0, rowCount_ - 1);
  // y is held within the view only to find the column, which would otherwise be lost while
  // dragging above or below. Where no cell is hit, the current column stays.
  const QPoint cell = MouseCoord(QPoint(x, std::clamp(pos.y(), 0, viewport()->height() - 1)));
  const int col = cell.x() >= fixedCols_ ? cell.x() : col_;
  if (col != col_ || row != row_) MoveCurrent(col, row, false);
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  const QPoint pos = event->position().toPoint();
  if (OnMouseUp) OnMouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
  event->accept();
}

void TDrawGrid::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    event->ignore();
    return;
  }
  event->accept();
  // A turn of direction drops the part notch left over, so the first notch the other way counts in
  // full.
  if ((delta > 0) != (wheelRemainder_ > 0)) wheelRemainder_ = 0;
  wheelRemainder_ += delta;
  const QPoint pos = event->position().toPoint();
  // Fine wheels send small steps that add up: three of 40 make one move, and 300 at once makes two
  // and leaves 60. If the handler sets handled, the grid does not move its cell for that notch.
  while (std::abs(wheelRemainder_) >= kWheelNotch) {
    const bool down = wheelRemainder_ < 0;
    wheelRemainder_ += down ? kWheelNotch : -kWheelNotch;
    bool handled = false;
    const auto& raise = down ? OnMouseWheelDown : OnMouseWheelUp;
    if (raise) raise(event->modifiers(), pos, handled);
    if (handled) continue;
    const int row = row_ + (down ? 1 : -1);
    if (row >= 0 && row < rowCount_) MoveCurrent(col_, row, false);
  }
}

void TDrawGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // With the editor open, the keyboard belongs to it, so the focus is passed straight on.
  if (editing_) {
    editor_->setFocus(Qt::OtherFocusReason);
  } else if (AccessibilityListening()) {
    // Back from a dialog or another window on another row (a go-to moves
    // the cell while the dialog has the focus): said ahead of Qt's report of
    // the grid's focus. Coming in by Tab or a click, the whole of what the
    // screen reader says of the table is heard.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason)
      SayCellOnNewRow();
    // After Qt's own report of the grid's focus, which follows this event.
    QMetaObject::invokeMethod(this, &TDrawGrid::ReportCurrentCell, Qt::QueuedConnection);
  }
  InvalidateCell(col_, row_);
}

void TDrawGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  InvalidateCell(col_, row_);
  FocusLeaving(event);
}

// The editor closes when the focus goes to another control; it stays open
// while the focus moves between the grid and its editor, for a popup menu, or
// while another window is active.
void TDrawGrid::FocusLeaving(QFocusEvent* event) {
  if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
  // Qt has already set the new focus widget when the old one is told. It may be null, in which
  // case the editor closes too.
  QWidget* next = QApplication::focusWidget();
  if (next == this || next == editor_) return;
  HideEditor();
}

void TDrawGrid::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) editor_->setFont(font());
}

// Cells are children of the table interface at row * ColCount + column; a
// new shape drops the interfaces of the cells the table had.
void TDrawGrid::ReportShape() {
  // Cleared even while nothing listens, since the remembered cells belong to the old shape. The
  // next report then sends no removals and adds the selection afresh.
  selectionReported_ = false;
  if (!AccessibilityListening()) return;
  QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
  ReportAccessibility(reset);
}

// The focus goes to the current cell, as a screen reader then reads it, while
// the grid itself holds the keyboard focus (the open editor reports its own).
void TDrawGrid::ReportCurrentCell() {
  if (!AccessibilityListening() || !hasFocus()) return;
  // Remembered for SayCellOnNewRow, which speaks only when the row differs from this one.
  focusReportedRow_ = row_;
  QAccessibleEvent focus(this, QAccessible::Focus);
  // With 17 columns, row 2 and column 3 make child 2 * 17 + 3 = 37.
  focus.setChild(row_ * colCount_ + col_);
  ReportAccessibility(focus);
}

// A screen reader that reads the whole row when the focus lands on a new
// one (Orca does, by default) would not say which cell has it: the cell is
// announced ahead of the focus report, so that it is heard first.
void TDrawGrid::SayCellOnNewRow() {
  // A negative row means no focus has been reported yet, and nothing is said then.
  if (focusReportedRow_ < 0 || row_ == focusReportedRow_ || !AccessibleCellText || !AccessibilityListening()) return;
  AnnounceAhead(this, AccessibleCellText(col_, row_),
                AccessibleCellDescription ? AccessibleCellDescription(col_, row_) : QString());
}

// Each cell that became selected or ceased to be is reported, up to
// kReportedCells of them (a click after a long selection would otherwise
// send a million events), and then the change of the table's selection.
void TDrawGrid::ReportSelection() {
  if (!AccessibilityListening()) return;
  constexpr long long kReportedCells = 64;
  QPoint first(-1, -1), last(-1, -1);
  if (!AccessibilitySelection(first, last)) first = last = QPoint(-1, -1);
  if (selectionReported_ && first == reportedFirst_ && last == reportedLast_) return;
  const long long dataCols = colCount_ - fixedCols_;
  // Numbers the scrollable cells row by row, so a selection is one unbroken run. With 17 columns,
  // 1 of them fixed, cell (3, 2) is 2 * 16 + 2 = 34, which report turns back into child 34 + 1 + 2
  // = 37.
  auto position = [&](QPoint cell) { return cell.x() < 0 ? -1 : cell.y() * dataCols + (cell.x() - fixedCols_); };
  const long long oldFirst = selectionReported_ ? position(reportedFirst_) : 0;
  const long long oldLast = selectionReported_ ? position(reportedLast_) : -1;
  // An empty new run is -1 to -2, its end before its start, so nothing is added and the whole old
  // run counts as removed.
  const long long newFirst = position(first), newLast = first.x() < 0 ? -2 : position(last);
  // Stored before any event is sent, so a call that comes in meanwhile compares with the new
  // selection.
  selectionReported_ = true;
  reportedFirst_ = first;
  reportedLast_ = last;
  long long reported = 0;
  auto report = [&](long long from, long long to, QAccessible::Event type) {
    // The count is shared by the four calls below, so a long removal can use it up before any
    // addition is sent.
    for (long long p = std::max(0LL, from); p <= to && reported < kReportedCells; ++p, ++reported) {
      QAccessibleEvent changed(this, type);
      changed.setChild(static_cast<int>((p / dataCols) * colCount_ + fixedCols_ + p % dataCols));
      ReportAccessibility(changed);
    }
  };
  // What left the selection, then what joined it: the parts of each run
  // outside the other.
  report(oldFirst, std::min(oldLast, newFirst - 1), QAccessible::SelectionRemove);
  report(std::max(oldFirst, newLast + 1), oldLast, QAccessible::SelectionRemove);
  report(newFirst, std::min(newLast, oldFirst - 1), QAccessible::SelectionAdd);
  report(std::max(newFirst, oldLast + 1), newLast, QAccessible::SelectionAdd);
  QAccessibleEvent changed(this, QAccessible::SelectionWithin);
  ReportAccessibility(changed);
}

// Both ends must lie in scrollable columns, as the numbering in ReportSelection starts there.
// Without a handler there is no selection.
bool TDrawGrid::AccessibilitySelection(QPoint& first, QPoint& last) const {
  return AccessibleSelection && AccessibleSelection(first, last) && first.x() >= fixedCols_ && last.x() >= fixedCols_;
}
