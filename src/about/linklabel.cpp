#include "about/linklabel.h"

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : TClickLabel(text, parent) {
  // Only the underline is set here; family and size come from the parent.
  QFont underlined;
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
}
