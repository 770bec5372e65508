// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/menuitem_accessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "widgets/accessibilityreport.h"

namespace {

constexpr const char* kDescribedProperty = "cruiseDescribedByToolTip";

// The menu or menu bar the action stands in, which is its parent for
// assistive technology.
QWidget* OwnerOf(QAction* action) {
  for (QObject* o : action->associatedObjects())
    if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o)) return static_cast<QWidget*>(o);
  return nullptr;
}

// The text without its mnemonic marks: "&&" stands for one '&'.
QString WithoutMarks(const QString& text) {
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        plain += u'&';
        ++i;
      }
      continue;
    }
    plain += text[i];
  }
  return plain;
}

class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit MenuItemAccessible(QAction* action) : action_(action) {}

  bool isValid() const override { return action_ && OwnerOf(action_); }
  QObject* object() const override { return action_; }
  QWindow* window() const override {
    QWidget* owner = Owner();
    return owner ? owner->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    QWidget* owner = Owner();
    return owner ? QAccessible::queryAccessibleInterface(owner) : nullptr;
  }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && action_ && action_->menu() ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
  }
  int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child == this->child(0) ? 0 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* menu = child(0);
    return menu && menu->rect().contains(x, y) ? menu : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (!action_) return {};
    switch (t) {
      case QAccessible::Name:
        return WithoutMarks(action_->text());
      case QAccessible::Description:
        // Without a tooltip of its own, an action's is its text.
        return action_->toolTip() == WithoutMarks(action_->text()) ? QString() : action_->toolTip();
      case QAccessible::Accelerator:
        return action_->shortcut().toString(QKeySequence::NativeText);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    QWidget* owner = Owner();
    if (!owner) return {};
    QRect local;
    if (auto* menu = qobject_cast<QMenu*>(owner))
      local = menu->actionGeometry(action_);
    else if (auto* bar = qobject_cast<QMenuBar*>(owner))
      local = bar->actionGeometry(action_);
    return local.translated(owner->mapToGlobal(QPoint(0, 0)));
  }
  QAccessible::Role role() const override {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    QWidget* owner = Owner();
    if (!action_ || !owner) {
      state.invalid = true;
      return state;
    }
    state.invisible = !owner->isVisible() || !action_->isVisible();
    state.disabled = !action_->isEnabled() || action_->isSeparator();
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    if (auto* menu = qobject_cast<QMenu*>(owner)) state.focused = menu->activeAction() == action_;
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) state.focused = bar->activeAction() == action_;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  QStringList actionNames() const override {
    if (!action_ || action_->isSeparator()) return {};
    return {action_->menu() ? showMenuAction() : pressAction()};
  }
  void doAction(const QString& actionName) override {
    if (!action_ || !action_->isEnabled()) return;
    if (actionName == pressAction()) {
      action_->trigger();
    } else if (actionName == showMenuAction()) {
      if (auto* menu = qobject_cast<QMenu*>(Owner())) menu->setActiveAction(action_);
      if (auto* bar = qobject_cast<QMenuBar*>(Owner())) bar->setActiveAction(action_);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QWidget* Owner() const { return action_ ? OwnerOf(action_) : nullptr; }

  QPointer<QAction> action_;
};

}  // namespace

void DescribeByToolTip(QAction* action) {
  action->setProperty(kDescribedProperty, true);
  for (QObject* o : action->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o)) menu->setToolTipsVisible(true);
  // A new tooltip is a new description; QAction says only that something changed.
  QObject::connect(action, &QAction::changed, action, [action, said = action->toolTip()]() mutable {
    if (action->toolTip() == said) return;
    said = action->toolTip();
    if (!AccessibilityListening()) return;
    QAccessibleEvent changed(action, QAccessible::DescriptionChanged);
    ReportAccessibility(changed);
  });
}

QAccessibleInterface* DescribedMenuItemAccessible(QObject* object) {
  auto* action = qobject_cast<QAction*>(object);
  if (!action || !action->property(kDescribedProperty).toBool()) return nullptr;
  return new MenuItemAccessible(action);
}
