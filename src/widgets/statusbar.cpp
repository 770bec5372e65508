// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/statusbar.h"

#include <qdrawutil.h>
#include <QAccessible>
#include <QPainter>

#include "widgets/accessibilityreport.h"

namespace {

// Keeps a text, a width and an alignment per panel and paints the panels as sunken boxes. The
// setters change the stored panel and schedule a repaint, while PanelRect works out positions anew
// from the widths at each call, so painting and accessibility agree on them. Text changes are also
// announced to assistive technology.
constexpr int kBorder = 2;      // above and below the panels
constexpr int kGap = 2;         // between two panels
constexpr int kTextMargin = 3;  // between a panel's edge and its text

}  // namespace

TStatusBar::TStatusBar(int panelCount, QWidget* parent) : QWidget(parent), panels_(panelCount) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStatusBar::SetPanelText(int index, const QString& text) {
  Panel& panel = panels_.at(index);
  // Setting the same text again costs neither a repaint nor an event.
  if (panel.Text == text) return;
  panel.Text = text;
  update(PanelRect(index));
  if (AccessibilityListening()) {
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    changed.setChild(index);
    ReportAccessibility(changed);
    if (AccessiblePanelDescription) ReportPanelDescriptionChanged(index);
  }
}

// The description is the panel's and the name of its detail label
// (widgets/statusbar_accessible.h).
void TStatusBar::ReportPanelDescriptionChanged(int index) {
  if (!AccessibilityListening()) return;
  QAccessibleEvent description(this, QAccessible::DescriptionChanged);
  description.setChild(index);
  ReportAccessibility(description);
  QAccessibleEvent detail(this, QAccessible::NameChanged);
  // Detail labels are numbered after all the panels: with 3 panels, panel 1 has its detail at
  // child 4.
  detail.setChild(PanelCount() + index);
  ReportAccessibility(detail);
}

void TStatusBar::SetPanelWidth(int index, int width) {
  panels_.at(index).Width = width;
  // A new width shifts the panels to its right too, so the whole bar is repainted.
  update();
}

void TStatusBar::SetPanelAlignment(int index, Qt::Alignment alignment) {
  panels_.at(index).Alignment = alignment;
  update(PanelRect(index));
}

QRect TStatusBar::PanelRect(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) left += panels_[i].Width;
  const bool last = index + 1 == PanelCount();
  // With widths 50, 60 and 70 in a bar 300 wide, panel 1 covers x 50 to 107 and panel 2, the last,
  // 110 to 299.
  const int right = last ? width() : left + panels_.at(index).Width - kGap;
  return QRect(QPoint(left, kBorder), QPoint(right - 1, height() - 1));
}

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  for (int i = 0; i < PanelCount(); ++i) {
    const QRect panel = PanelRect(i);
    if (panel.width() <= 0) continue;
    qDrawShadePanel(&painter, panel, palette(), true, 1);
    const QRect textArea = panel.adjusted(kTextMargin, 1, -kTextMargin, -1);
    painter.setClipRect(textArea);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textArea, int(panels_[i].Alignment | Qt::AlignVCenter) | Qt::TextSingleLine, panels_[i].Text);
    // The next panel's frame lies outside this text area and would be clipped away.
    painter.setClipping(false);
  }
}
