// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/announcer.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "widgets/accessibilityreport.h"

namespace {

// The last message. It holds no object of its own and is registered once;
// Qt releases it with the others when the program ends.
class NoticeAccessible final : public QAccessibleInterface {
 public:
  // One object carries every message: a second call overwrites the first, so a reader that asks
  // late hears the newest text.
  void Set(QWidget* source, const QString& text, const QString& detail) {
    source_ = source;
    text_ = text;
    detail_ = detail;
  }

  // source_ is a QPointer, so the notice turns invalid by itself once the source widget is
  // destroyed.
  bool isValid() const override { return source_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return source_ ? source_->window()->windowHandle() : nullptr; }
  // The window's interface is looked up on each call instead of kept, as it can go away together
  // with its window.
  QAccessibleInterface* parent() const override {
    return source_ ? QAccessible::queryAccessibleInterface(source_->window()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return text_;
    if (t == QAccessible::Description) return detail_;
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = true;  // never drawn: read-outs of the screen pass it by
    return state;
  }

 private:
  QPointer<QWidget> source_;
  QString text_, detail_;
};

// The object is built and registered by the first report, not at start-up; later calls return the
// same one.
NoticeAccessible* Notice() {
  static NoticeAccessible* const notice = [] {
    auto* created = new NoticeAccessible;
    QAccessible::registerAccessibleInterface(created);
    return created;
  }();
  return notice;
}

void Report(QWidget* source, const QString& text, const QString& detail) {
  NoticeAccessible* notice = Notice();
  // The texts must be in place before the events go out, since a listener may answer an event by
  // asking for them at once.
  notice->Set(source, text, detail);
  QAccessibleEvent alert(notice, QAccessible::Alert);
  ReportAccessibility(alert);
  QAccessibleEvent shown(notice, QAccessible::ObjectShow);
  ReportAccessibility(shown);
}

}  // namespace

void Announce(QWidget* source, const QString& text, const QString& detail) {
  if (source == nullptr || !AccessibilityListening()) return;
  // With source as the timer's context, Qt drops the call if the widget dies within the delay. The
  // texts are captured by value because the caller's references may be gone by then.
  QTimer::singleShot(kAnnounceDelay, source, [source, text, detail] { Report(source, text, detail); });
}

// No timer here: both events have been handed on when this returns, so whatever the caller reports
// next comes after them.
void AnnounceAhead(QWidget* source, const QString& text, const QString& detail) {
  if (source == nullptr || !AccessibilityListening()) return;
  Report(source, text, detail);
}
