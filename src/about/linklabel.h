// A link label: a click label in its parent's font with underline added and
// the hand pointer. Its colours are set by the window that owns it.
#pragma once

#include "about/clicklabel.h"

class TLinkLabel : public TClickLabel {
  Q_OBJECT
 public:
  TLinkLabel(const QString& text, QWidget* parent);
};
