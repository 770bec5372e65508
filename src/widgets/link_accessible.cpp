// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/link_accessible.h"

#include <QLabel>

// Presents a QLabel as a link by joining two views of the same control: the widget supplies the
// name and relations, and link_ supplies the target and the activation. The link is held as a
// plain pointer and not deleted here, so it must outlive this object.
TLinkAccessible::TLinkAccessible(QLabel* label, IAccessibleLink* link)
    : QAccessibleWidget(label, QAccessible::Link), link_(link) {}

QString TLinkAccessible::text(QAccessible::Text t) const {
  switch (t) {
    case QAccessible::Name: {
      const QString name = widget()->accessibleName();
      if (!name.isEmpty()) return name;
      // A line that ends in the link ("Сайт ...: ссылка") names it, less its colon.
      const auto labels = relations(QAccessible::Label);
      if (!labels.isEmpty()) {
        QString line = labels.front().first->text(QAccessible::Name).trimmed();
        // The second trim removes a space left before the colon: "Site : " becomes "Site :", then
        // "Site ", then "Site". A line of just ":" ends up empty and falls through to the label's
        // own text.
        if (line.endsWith(u':')) line.chop(1);
        if (!line.trimmed().isEmpty()) return line.trimmed();
      }
      return static_cast<QLabel*>(widget())->text();
    }
    case QAccessible::Description:
      return link_->LinkTarget();
    default:
      return QAccessibleWidget::text(t);
  }
}

QAccessible::State TLinkAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  return state;
}

QStringList TLinkAccessible::actionNames() const {
  return QAccessibleWidget::actionNames() << QAccessibleActionInterface::pressAction();
}

void TLinkAccessible::doAction(const QString& actionName) {
  if (actionName == QAccessibleActionInterface::pressAction())
    link_->ActivateLink();
  else
    QAccessibleWidget::doAction(actionName);
}
