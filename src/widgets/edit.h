// SPDX-License-Identifier: GPL-3.0-or-later
// A plain edit box with the VCL key events and an exit event (edSS).
// textChanged() is its change event.
#pragma once

#include <QLineEdit>
#include <functional>

#include "widgets/keyevents.h"

class TEdit : public QLineEdit, public KeyEvents {
  Q_OBJECT
 public:
  explicit TEdit(QWidget* parent = nullptr);

  // Runs when the focus moves from the edit to another control of its window.
  std::function<void()> OnExit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};
