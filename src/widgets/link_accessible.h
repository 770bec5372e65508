// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology is told of a label that acts as a link: a link
// named by its accessible name, or by the label whose buddy it is (the text
// of the line it ends, without the closing colon), or else by its text; its
// target address as its description, and a press action that follows it. A
// label class takes part by inheriting IAccessibleLink next to QLabel.
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QString>

class QLabel;

class IAccessibleLink {
 public:
  virtual ~IAccessibleLink() = default;
  virtual QString LinkTarget() const = 0;
  // Follows the link, as a click on it does.
  virtual void ActivateLink() = 0;
};

class TLinkAccessible : public QAccessibleWidget {
 public:
  TLinkAccessible(QLabel* label, IAccessibleLink* link);

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;

 private:
  IAccessibleLink* link_;
};
