// SPDX-License-Identifier: GPL-3.0-or-later
// Assistive technology as a widget test sees it: the widgets' accessible
// interfaces installed, and every event the widgets report recorded in
// place of a platform bridge (the offscreen platform has none, so Qt's own
// events, such as a widget's focus, are not seen here).
//
//   AccessibilityEvents events;      // one at a time
//   ...act on the widgets...
//   events.Count(QAccessible::Focus, grid, 17)
//   events.Notices()                 // what was announced (widgets/announcer.h)
//   events.All()                     // everything, in order
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QString>
#include <vector>

#include "widgets/accessibilityreport.h"
#include "widgets/accessiblefactory.h"

class AccessibilityEvents {
 public:
  struct Event {
    QAccessible::Event Type = QAccessible::InvalidEvent;
    QPointer<QObject> Object;
    int Child = -1;
    // For an event of an interface without an object (a notice): what it
    // said when the event came.
    QAccessible::Role Role = QAccessible::NoRole;
    QString Name, Description;
  };
  struct Notice {
    QString Text, Detail;
    bool Alerted;  // also reported as an alert
    bool operator==(const Notice&) const = default;
  };

  AccessibilityEvents() {
    InstallAccessibleInterfaces();
    Recorded().clear();
    SetAccessibilityListener(&Record);
  }
  ~AccessibilityEvents() {
    SetAccessibilityListener(nullptr);
    Recorded().clear();
  }
  AccessibilityEvents(const AccessibilityEvents&) = delete;
  AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

  void Clear() { Recorded().clear(); }
  // Every event recorded, in order.
  const std::vector<Event>& All() const { return Recorded(); }
  // Events of the type for the object (and the child, or -1 for the object
  // itself).
  int Count(QAccessible::Event type, const QObject* object, int child = -1) const {
    int n = 0;
    for (const Event& e : Recorded()) n += e.Type == type && e.Object == object && e.Child == child;
    return n;
  }
  // The children of the events of the type for the object, in order.
  std::vector<int> Children(QAccessible::Event type, const QObject* object) const {
    std::vector<int> children;
    for (const Event& e : Recorded())
      if (e.Type == type && e.Object == object) children.push_back(e.Child);
    return children;
  }
  // The notifications shown, in order.
  std::vector<Notice> Notices() const {
    std::vector<Notice> notices;
    const std::vector<Event>& all = Recorded();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].Type == QAccessible::ObjectShow && all[i].Role == QAccessible::Notification)
        notices.push_back({all[i].Name, all[i].Description,
                           i > 0 && all[i - 1].Type == QAccessible::Alert && all[i - 1].Name == all[i].Name});
    return notices;
  }
  // The child of the last event of the type for the object, or -2.
  int LastChild(QAccessible::Event type, const QObject* object) const {
    for (auto e = Recorded().rbegin(); e != Recorded().rend(); ++e)
      if (e->Type == type && e->Object == object) return e->Child;
    return -2;
  }

 private:
  static std::vector<Event>& Recorded() {
    static std::vector<Event> events;
    return events;
  }
  static void Record(QAccessibleEvent* event) {
    Event e;
    e.Type = event->type();
    e.Object = event->object();
    e.Child = event->child();
    if (event->object() == nullptr)
      if (QAccessibleInterface* iface = event->accessibleInterface()) {
        e.Role = iface->role();
        e.Name = iface->text(QAccessible::Name);
        e.Description = iface->text(QAccessible::Description);
      }
    Recorded().push_back(e);
  }
};

// The accessible interface of a widget.
inline QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
