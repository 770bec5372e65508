// SPDX-License-Identifier: GPL-3.0-or-later
// A link label: a click label in its parent's font with underline added and
// the hand pointer. Its colours are set by the window that owns it.
//
// It is reached with Tab, and Enter or Space on it is a click, so that the
// keyboard follows a link as the mouse does. Focus shows no mark: the
// window looks as it always has. Assistive technology reads it as a link
// whose description is its target (widgets/link_accessible.h).
#pragma once

#include "about/clicklabel.h"
#include "widgets/link_accessible.h"

class TLinkLabel : public TClickLabel, public IAccessibleLink {
  Q_OBJECT
 public:
  TLinkLabel(const QString& text, const QString& target, QWidget* parent);

  QString LinkTarget() const override { return target_; }
  void ActivateLink() override { emit clicked(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString target_;
};
