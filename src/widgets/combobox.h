// SPDX-License-Identifier: GPL-3.0-or-later
// An editable drop-down combo box with the VCL ItemIndex:
//
// - SetItemIndex() selects an entry from code and fires nothing; -1, or an
//   index that names no entry, selects none and empties the text; the
//   index it already has changes nothing (a typed text stays);
// - the user's choice of an entry (list, arrow keys, wheel) and every
//   text the user types fire Changed(); a typed text selects the entry it
//   equals exactly, or none (ItemIndex() -1).
//
// Typed texts are never added as entries and nothing completes them.
#pragma once

#include <QComboBox>

#include "widgets/keyevents.h"

class TComboBox : public QComboBox, public KeyEvents {
  Q_OBJECT
 public:
  // Starts with the entries and none of them selected.
  explicit TComboBox(const QStringList& items, QWidget* parent = nullptr);

  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);

 signals:
  void Changed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void UserChose(int index);
  void UserTyped(const QString& text);

  int itemIndex_ = -1;
};
