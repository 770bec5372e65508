// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/drawgrid_accessible.h"

#include <QAccessibleActionInterface>
#include <QAccessibleTableCellInterface>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>

#include "widgets/drawgrid.h"

namespace {

// Presents a drawn grid to accessibility clients as a table whose cells are interface objects made
// on demand. A lookup by index, table position or screen point ends in GridCell, which makes and
// registers a cell on first request and later finds it in cells_. A cell keeps only the grid and
// its own coordinates, asks the grid for text, geometry and editor state at the time of the call,
// and goes back through TableOf for selection and headers. Selection answers derive from
// SelectedRun, a clamped stretch of data-cell positions. Cached cells live until modelChange or
// the table's destruction releases them.
QAccessibleInterface* GridInterface(TDrawGrid* grid) { return QAccessible::queryAccessibleInterface(grid); }

// The cast relies on the grid's registered interface being a TDrawGridAccessible. A null grid
// gives null, so a cell that outlives its grid can still ask.
TDrawGridAccessible* TableOf(TDrawGrid* grid) {
  return grid ? static_cast<TDrawGridAccessible*>(GridInterface(grid)->tableInterface()) : nullptr;
}

QString CellText(TDrawGrid* grid, int column, int row) {
  return grid->AccessibleCellText ? grid->AccessibleCellText(column, row) : QString();
}

// One cell of the grid. It holds no object of its own, so the table's
// interface registers and releases it.
class CellAccessible final : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
 public:
  CellAccessible(TDrawGrid* grid, int column, int row) : grid_(grid), column_(column), row_(row) {}

  // GridCell makes cells only within bounds, so just the upper limits are tested again: the grid
  // may have shrunk or gone since.
  bool isValid() const override { return grid_ && column_ < grid_->ColCount() && row_ < grid_->RowCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return grid_ ? GridInterface(grid_) : nullptr; }
  int childCount() const override { return Editing() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && Editing() ? QAccessible::queryAccessibleInterface(grid_->InplaceEditor()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Without the null test, a null argument would equal the null child(0) of a cell not being
    // edited and return 0.
    return child != nullptr && child == this->child(0) ? 0 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* editor = child(0);
    return editor && editor->rect().contains(x, y) ? editor : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) return CellText(grid_, column_, row_);
    if (t == QAccessible::Description && grid_->AccessibleCellDescription)
      return grid_->AccessibleCellDescription(column_, row_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    // CellRect is in viewport coordinates, while accessibility rectangles are in screen
    // coordinates, hence the mapping of the corner.
    const QRect local = grid_->CellRect(column_, row_);
    return local.isEmpty() ? QRect() : QRect(grid_->viewport()->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return DataCell() ? QAccessible::Cell : QAccessible::RowHeader; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    const bool current = column_ == grid_->Col() && row_ == grid_->Row();
    state.selectable = state.focusable = state.editable = DataCell();
    state.readOnly = !DataCell();
    state.selected = isSelected();
    state.focused = current && grid_->hasFocus();
    state.invisible = !grid_->isVisible();
    // A null rectangle intersects nothing, so a cell for which CellRect gives one counts as
    // offscreen.
    state.offscreen = !grid_->viewport()->rect().intersects(grid_->CellRect(column_, row_));
    return state;
  }
  // The result is an untyped pointer, so each cast must first select the matching base subobject.
  // Row headers offer no actions.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    if (t == QAccessible::ActionInterface && DataCell()) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override {
    const TDrawGridAccessible* table = TableOf(grid_);
    return table && table->IsCellSelected(column_, row_);
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override {
    QList<QAccessibleInterface*> headers;
    if (!DataCell()) return headers;
    const TDrawGridAccessible* table = TableOf(grid_);
    // Header cells come from the same cache as the table's children, so a client meets the same
    // interface by either path.
    for (int c = 0; table && c < grid_->FixedCols(); ++c) headers.append(table->GridCell(row_, c));
    return headers;
  }
  // The table's columns are the data columns; a row header stands in none.
  int columnIndex() const override { return DataCell() ? column_ - grid_->FixedCols() : -1; }
  int rowIndex() const override { return row_; }
  int GridColumn() const { return column_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  QStringList actionNames() const override { return {QAccessibleActionInterface::setFocusAction()}; }
  // The validity test comes first because a client may invoke the action on a cell whose grid has
  // shrunk or been destroyed.
  void doAction(const QString& actionName) override {
    if (actionName != QAccessibleActionInterface::setFocusAction() || !isValid()) return;
    grid_->setFocus(Qt::OtherFocusReason);
    grid_->FocusCell(column_, row_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  bool DataCell() const { return grid_ && column_ >= grid_->FixedCols(); }
  bool Editing() const { return isValid() && grid_->EditorMode() && column_ == grid_->Col() && row_ == grid_->Row(); }

  // Becomes null when the grid is destroyed, which the methods test before using it.
  QPointer<TDrawGrid> grid_;
  // Grid coordinates, with fixed columns counted; columnIndex() subtracts those for the table's
  // view.
  int column_, row_;
};

}  // namespace

TDrawGridAccessible::TDrawGridAccessible(TDrawGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

TDrawGridAccessible::~TDrawGridAccessible() { ReleaseCells(); }

TDrawGrid* TDrawGridAccessible::Grid() const { return static_cast<TDrawGrid*>(widget()); }

// Deleting by id also removes the registration. Interface pointers handed out earlier dangle after
// this.
void TDrawGridAccessible::ReleaseCells() {
  for (const auto& [index, id] : cells_) QAccessible::deleteAccessibleInterface(id);
  cells_.clear();
}

void* TDrawGridAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

int TDrawGridAccessible::columnCount() const { return Grid()->ColCount() - Grid()->FixedCols(); }
int TDrawGridAccessible::rowCount() const { return Grid()->RowCount(); }
// Counts row headers too, unlike columnCount(), so child indexes and table columns use different
// widths.
int TDrawGridAccessible::childCount() const { return rowCount() * Grid()->ColCount(); }

// Undoes the row-major index: with 17 grid columns, index 37 is row 2, grid column 3.
QAccessibleInterface* TDrawGridAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return GridCell(index / Grid()->ColCount(), index % Grid()->ColCount());
}

QAccessibleInterface* TDrawGridAccessible::cellAt(int row, int column) const {
  if (column < 0 || column >= columnCount()) return nullptr;
  // Table columns start after the fixed ones, so with one fixed column, table column 2 is grid
  // column 3.
  return GridCell(row, Grid()->FixedCols() + column);
}

QAccessibleInterface* TDrawGridAccessible::GridCell(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= Grid()->ColCount()) return nullptr;
  // The key depends on ColCount, so cached entries match their cells only while the column count
  // stays the same.
  const int index = row * Grid()->ColCount() + column;
  auto found = cells_.find(index);
  if (found == cells_.end())
    found =
        cells_.emplace(index, QAccessible::registerAccessibleInterface(new CellAccessible(Grid(), column, row))).first;
  return QAccessible::accessibleInterface(found->second);
}

int TDrawGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (child == nullptr) return -1;
  // Children may be foreign interfaces; those, and cells of another table, give -1. For its own
  // cells this is the inverse of child().
  const auto* cell = dynamic_cast<const CellAccessible*>(child);
  if (cell == nullptr || cell->table() != this) return -1;
  return cell->rowIndex() * Grid()->ColCount() + cell->GridColumn();
}

QAccessibleInterface* TDrawGridAccessible::childAt(int x, int y) const {
  // MouseCoord answers with x as the column and y as the row, and a negative x means no cell;
  // GridCell takes the row first.
  const QPoint cell = Grid()->MouseCoord(Grid()->viewport()->mapFromGlobal(QPoint(x, y)));
  return cell.x() < 0 ? nullptr : GridCell(cell.y(), cell.x());
}

QAccessibleInterface* TDrawGridAccessible::focusChild() const {
  TDrawGrid* grid = Grid();
  // The editor is tested first, and touched only in editor mode, so that its own interface is
  // reported while it has the focus.
  if (grid->EditorMode() && grid->InplaceEditor()->hasFocus())
    return QAccessible::queryAccessibleInterface(grid->InplaceEditor());
  return grid->hasFocus() ? GridCell(grid->Row(), grid->Col()) : nullptr;
}

QString TDrawGridAccessible::rowDescription(int row) const {
  if (row < 0 || row >= rowCount() || Grid()->FixedCols() == 0 || !Grid()->AccessibleCellText) return {};
  // Only grid column 0 describes the row, even when there are several fixed columns.
  return Grid()->AccessibleCellText(0, row);
}

// Numbers data cells in reading order. With 17 columns, one of them fixed, column 3 of row 2 is 2
// * 16 + 2 = 34. The product is widened before multiplying to avoid int overflow.
long long TDrawGridAccessible::Position(int column, int row) const {
  const TDrawGrid* grid = Grid();
  return static_cast<long long>(row) * (grid->ColCount() - grid->FixedCols()) + (column - grid->FixedCols());
}

TDrawGridAccessible::Run TDrawGridAccessible::SelectedRun() const {
  const TDrawGrid* grid = Grid();
  QPoint first, last;
  if (!grid->AccessibleSelection || !grid->AccessibleSelection(first, last)) return {};
  const long long cells = static_cast<long long>(grid->RowCount()) * (grid->ColCount() - grid->FixedCols());
  // Clamping keeps the run inside the grid: with 64 data cells, an end at 80 becomes 63. A grid
  // without data cells gets a last position below zero, hence an empty run.
  Run run{std::max(0LL, Position(first.x(), first.y())), std::min(cells - 1, Position(last.x(), last.y()))};
  return run;
}

bool TDrawGridAccessible::IsCellSelected(int column, int row) const {
  // A header's position would fall on the previous row's last data cell (row 2, column 0 gives 31
  // in the example of Position), so headers are refused first.
  if (column < Grid()->FixedCols()) return false;
  const Run run = SelectedRun();
  const long long at = Position(column, row);
  return run.First <= at && at <= run.Last;
}

int TDrawGridAccessible::selectedCellCount() const {
  const Run run = SelectedRun();
  return run.First <= run.Last ? static_cast<int>(run.Last - run.First + 1) : 0;
}

QList<QAccessibleInterface*> TDrawGridAccessible::selectedCells() const {
  QList<QAccessibleInterface*> cells;
  const Run run = SelectedRun();
  const int dataCols = columnCount();
  // An empty run skips the loop, so dataCols is never a zero divisor here. Position 34 with 16
  // data columns becomes row 2, table column 2.
  for (long long at = run.First; at <= run.Last && cells.size() < kListedSelectedCells; ++at)
    cells.append(cellAt(static_cast<int>(at / dataCols), static_cast<int>(at % dataCols)));
  return cells;
}

bool TDrawGridAccessible::isRowSelected(int row) const {
  if (row < 0 || row >= rowCount()) return false;
  const Run run = SelectedRun();
  // The run has no gaps, so holding the row's first and last data cells means holding all between
  // them.
  return run.First <= Position(Grid()->FixedCols(), row) && Position(Grid()->ColCount() - 1, row) <= run.Last;
}

// Testing the top and bottom cells is enough, as the run is continuous. Over 4 rows of 16, a run
// from 5 to 60 selects columns 5 to 12.
bool TDrawGridAccessible::isColumnSelected(int column) const {
  if (column < 0 || column >= columnCount()) return false;
  const Run run = SelectedRun();
  const int at = Grid()->FixedCols() + column;
  return run.First <= Position(at, 0) && Position(at, rowCount() - 1) <= run.Last;
}

// The whole rows within the run: from the first that starts in it to the
// last that ends in it.
TDrawGridAccessible::Run TDrawGridAccessible::SelectedRowRange() const {
  const Run run = SelectedRun();
  if (run.First > run.Last) return {};
  const long long dataCols = columnCount();
  // The start rounds up and the end rounds down to whole rows. With 16 data columns, 5 to 40 gives
  // row 1 alone; 5 to 20 gives first 1 and last 0, an empty range.
  return {(run.First + dataCols - 1) / dataCols, (run.Last + 1) / dataCols - 1};
}

int TDrawGridAccessible::selectedRowCount() const {
  const Run rows = SelectedRowRange();
  return rows.First <= rows.Last ? static_cast<int>(rows.Last - rows.First + 1) : 0;
}

QList<int> TDrawGridAccessible::selectedRows() const {
  QList<int> rows;
  const Run range = SelectedRowRange();
  for (long long row = range.First; row <= range.Last; ++row) rows.append(static_cast<int>(row));
  return rows;
}

// A column is selected when the run holds it in every row: only when the
// run spans the whole grid.
QList<int> TDrawGridAccessible::selectedColumns() const {
  QList<int> columns;
  const Run run = SelectedRun();
  for (int c = 0; c < columnCount(); ++c) {
    const int at = Grid()->FixedCols() + c;
    if (run.First <= Position(at, 0) && Position(at, rowCount() - 1) <= run.Last) columns.append(c);
  }
  return columns;
}

// Drops every cached cell whatever the change was, since inserted or removed rows and columns can
// shift what a key refers to.
void TDrawGridAccessible::modelChange(QAccessibleTableModelChangeEvent*) { ReleaseCells(); }

TDrawGridEditorAccessible::TDrawGridEditorAccessible(QLineEdit* editor, TDrawGrid* grid)
    : TLineEditAccessible(editor, QAccessible::EditableText), grid_(grid) {}

QAccessibleInterface* TDrawGridEditorAccessible::parent() const {
  // Looked up at each call, so the parent follows the grid's current cell.
  return TableOf(grid_)->GridCell(grid_->Row(), grid_->Col());
}

QString TDrawGridEditorAccessible::text(QAccessible::Text t) const {
  // Only the name comes from the cell; other texts, such as the value being typed, are left to the
  // line edit's interface.
  if (t == QAccessible::Name) return CellText(grid_, grid_->Col(), grid_->Row());
  return TLineEditAccessible::text(t);
}
