// SPDX-License-Identifier: GPL-3.0-or-later
// Assistive technology as a widget test sees it: the widgets' accessible
// interfaces installed, and every event the widgets report recorded in
// place of a platform bridge (the offscreen platform has none, so Qt's own
// events, such as a widget's focus, are not seen here).
//
//   AccessibilityEvents events;      // one at a time
//   ...act on the widgets...
//   events.Count(QAccessible::Focus, grid, 17)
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
    QAccessible::Event Type;
    QPointer<QObject> Object;
    int Child;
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
    Recorded().push_back({event->type(), event->object(), event->child()});
  }
};

// The accessible interface of a widget.
inline QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
