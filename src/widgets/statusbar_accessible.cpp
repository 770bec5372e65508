// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/statusbar_accessible.h"

#include <QPointer>

#include "widgets/statusbar.h"

namespace {

// One panel of a bar: a label with the panel's text, or (detail) a label
// with its description, empty while there is none. It holds no object of
// its own, so the bar's interface registers and releases it.
class PanelAccessible final : public QAccessibleInterface {
 public:
  PanelAccessible(TStatusBar* bar, int index, bool detail) : bar_(bar), index_(index), detail_(detail) {}

  // The QPointer becomes null once the bar is destroyed; text() and rect() then answer empty
  // values.
  bool isValid() const override { return bar_ && index_ < bar_->PanelCount(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) return detail_ ? Description() : bar_->PanelText(index_);
    if (t == QAccessible::Description && !detail_) return Description();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect local = bar_->PanelRect(index_);
    // PanelRect is in the bar's coordinates and the caller expects screen ones; only the corner
    // needs mapping, the size stays.
    return QRect(bar_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !bar_ || !bar_->isVisible();
    return state;
  }

 private:
  QString Description() const {
    // The callback is optional, and calling an empty std::function would throw.
    return bar_->AccessiblePanelDescription ? bar_->AccessiblePanelDescription(index_) : QString();
  }

  QPointer<TStatusBar> bar_;
  int index_;
  bool detail_;
};

}  // namespace

TStatusBarAccessible::TStatusBarAccessible(TStatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

TStatusBarAccessible::~TStatusBarAccessible() {
  // The children have no QObject whose destruction would release them, so each registered id is
  // deleted here.
  for (QAccessible::Id id : panels_)
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
}

TStatusBar* TStatusBarAccessible::Bar() const { return static_cast<TStatusBar*>(widget()); }

// Panels come first, then their details: with 3 panels, children 0 to 2 are the panels and 3 to 5
// the details.
int TStatusBarAccessible::childCount() const { return 2 * Bar()->PanelCount(); }

QAccessibleInterface* TStatusBarAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  if (panels_.size() < std::size_t(childCount())) panels_.resize(std::size_t(childCount()), 0);
  // The reference is taken after the resize, which may move the elements.
  QAccessible::Id& id = panels_[std::size_t(index)];
  const int panels = Bar()->PanelCount();
  // Each child is made once and its id kept, so asking again gives the same interface and
  // indexOfChild can compare pointers. With 3 panels, index 4 becomes the detail of panel 4 % 3 =
  // 1.
  if (id == 0)
    id = QAccessible::registerAccessibleInterface(new PanelAccessible(Bar(), index % panels, index >= panels));
  return QAccessible::accessibleInterface(id);
}

int TStatusBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
  // Looks only at children already registered and creates none; an interface that is not among
  // them answers -1.
  for (int i = 0; i < childCount(); ++i)
    if (i < int(panels_.size()) && panels_[std::size_t(i)] != 0 &&
        QAccessible::accessibleInterface(panels_[std::size_t(i)]) == child)
      return i;
  return -1;
}

QAccessibleInterface* TStatusBarAccessible::childAt(int x, int y) const {
  const QPoint local = Bar()->mapFromGlobal(QPoint(x, y));
  // Only the panels are tested, since a detail label has the same rectangle as its panel. A point
  // in the gap between two panels finds nothing.
  for (int i = 0; i < Bar()->PanelCount(); ++i)
    if (Bar()->PanelRect(i).contains(local)) return child(i);
  return nullptr;
}
