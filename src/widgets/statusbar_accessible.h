// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology is told of a TStatusBar: a status bar with one
// label a panel, each named by the panel's text and described by the bar's
// AccessiblePanelDescription, then (children PanelCount() on) one label a
// panel named by that description, empty while there is none, so that a
// screen reader reading the bar out reads it too. A label that changes its
// name without an event is read stale, so the bar reports each change
// (TStatusBar::ReportPanelDescriptionChanged). The bar reports a
// changed text as a name change of its panel (TStatusBar::SetPanelText).
#pragma once

#include <QAccessibleWidget>
#include <vector>

class TStatusBar;

class TStatusBarAccessible : public QAccessibleWidget {
 public:
  explicit TStatusBarAccessible(TStatusBar* bar);
  ~TStatusBarAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

 private:
  TStatusBar* Bar() const;
  mutable std::vector<QAccessible::Id> panels_;  // registered on first use; 0: not yet
};
