// SPDX-License-Identifier: GPL-3.0-or-later
// The one boundary every event handler of the windows runs inside. An
// exception that leaves a handler ends it there and is shown in the
// standard error box (the application title, the error icon, one OK button,
// the message with the full-stop rule); the program then goes on with the
// state as the handler left it. Nothing is rolled back: guard flags are
// cleared by their own FlagGuard on the way out.
//
// Handlers are caught here, at their connection, because an exception must
// not leave a Qt slot or event handler.
#pragma once

#include <functional>
#include <string>

class IMessageBoxes;
class QWidget;

// The text shown for std::bad_alloc.
inline constexpr const char* kOutOfMemoryText = "Out of memory";

void ShowStandardError(IMessageBoxes& boxes, QWidget* parent, const std::string& message);

// Runs `handler`, catching everything it raises. Never throws. Given as
// std::ref(callable), the call allocates nothing before the boundary.
void RunHandler(IMessageBoxes& boxes, QWidget* parent, const std::function<void()>& handler) noexcept;

// A callable for a signal connection or a widget callback that runs
// `handler` inside RunHandler with the arguments it is given:
//
//   connect(bt, &QPushButton::clicked, this, Guarded(boxes, this, [this] { ... }));
//   edit->OnKeyPress = Guarded<QChar&>(boxes, this, [this](QChar& key) { ... });
template <class... Args, class F>
std::function<void(Args...)> Guarded(IMessageBoxes& boxes, QWidget* parent, F handler) {
  return [&boxes, parent, handler = std::move(handler)](Args... args) {
    const auto call = [&] { handler(std::forward<Args>(args)...); };
    RunHandler(boxes, parent, std::ref(call));
  };
}

// The same for a callback that gives a value, such as a tooltip's text:
// `fallback` when the handler fails.
//
//   grid->AccessibleCellText = GuardedValue<QString, int, int>(boxes, this, QString(), cellText);
template <class R, class... Args, class F>
std::function<R(Args...)> GuardedValue(IMessageBoxes& boxes, QWidget* parent, R fallback, F handler) {
  return [&boxes, parent, fallback = std::move(fallback), handler = std::move(handler)](Args... args) {
    R result = fallback;
    const auto call = [&] { result = handler(std::forward<Args>(args)...); };
    RunHandler(boxes, parent, std::ref(call));
    return result;
  };
}
