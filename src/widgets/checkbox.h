// SPDX-License-Identifier: GPL-3.0-or-later
// A check box with the VCL key events. toggled() is its click event: it
// fires whenever the tick changes, from code too.
#pragma once

#include <QCheckBox>

#include "widgets/keyevents.h"

class TCheckBox : public QCheckBox, public KeyEvents {
  Q_OBJECT
 public:
  explicit TCheckBox(const QString& caption, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};
