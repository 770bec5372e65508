// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology is told of a TDrawGrid: a table of RowCount rows
// and one column a data column (ColCount - FixedCols), so that a cell's
// column is its place in the row. Each grid cell is a child at row *
// ColCount + grid column, named by the grid's AccessibleCellText and
// described by its AccessibleCellDescription; the cells of the fixed
// columns are row headers outside the table's columns, and each data cell
// names its row's headers. The
// run of AccessibleSelection gives the selected cells, the current cell is
// the focused one, and while the cell editor is open it is the current
// cell's one child, an editable text.
//
// The selection belongs to the grid's owner: assistive technology can read
// it but not set it. A cell's "set focus" action moves the current cell as a
// user's move would (TDrawGrid::FocusCell).
#pragma once

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <unordered_map>

#include "widgets/lineedit_accessibletext.h"

class QLineEdit;
class TDrawGrid;

class TDrawGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TDrawGridAccessible(TDrawGrid* grid);
  ~TDrawGridAccessible() override;

  // A long selection lists only its first cells in selectedCells(), so that
  // a query does not make an interface for each of a million bytes;
  // selectedCellCount() counts them all.
  static constexpr int kListedSelectedCells = 1024;

  void* interface_cast(QAccessible::InterfaceType t) override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int row) const override;
  int selectedColumnCount() const override { return int(selectedColumns().size()); }
  int selectedRowCount() const override;
  int columnCount() const override;
  int rowCount() const override;
  QList<int> selectedColumns() const override;
  QList<int> selectedRows() const override;
  bool isColumnSelected(int column) const override;
  bool isRowSelected(int row) const override;
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

  // The selected run as positions in reading order over the data cells;
  // first > last when nothing is selected.
  struct Run {
    long long First = 0, Last = -1;
  };
  Run SelectedRun() const;
  Run SelectedRowRange() const;
  bool IsCellSelected(int column, int row) const;

  TDrawGrid* Grid() const;
  // The cell in the grid's own column (fixed columns counted), or null.
  QAccessibleInterface* GridCell(int row, int column) const;

 private:
  long long Position(int column, int row) const;
  void ReleaseCells();

  mutable std::unordered_map<int, QAccessible::Id> cells_;
};

// The grid's open cell editor: an editable text named as the cell it edits,
// whose parent is that cell.
class TDrawGridEditorAccessible : public TLineEditAccessible {
 public:
  TDrawGridEditorAccessible(QLineEdit* editor, TDrawGrid* grid);

  QAccessibleInterface* parent() const override;
  using TLineEditAccessible::text;
  QString text(QAccessible::Text t) const override;

 private:
  TDrawGrid* grid_;
};
