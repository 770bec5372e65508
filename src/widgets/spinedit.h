// SPDX-License-Identifier: GPL-3.0-or-later
// An integer edit box with up and down arrow buttons that behaves as the
// VCL spin edit the parameter controls rely on (QSpinBox does not):
//
// - any text can stand in it; Value() reads the text with ReadInteger, or
//   is MinValue() when the text does not convert, and is not clamped;
// - SetValue() clamps into MinValue()..MaxValue() and writes the text;
//   setText() writes the text as it is;
// - the arrow buttons and the Up and Down keys set Value() +- Increment(),
//   clamped; the keys step before OnKeyDown runs;
// - textChanged() fires on every change of the text, from code too (the
//   same text again fires nothing);
// - when the focus moves from it to another control of its window, OnExit
//   runs, then a value outside the range is clamped;
// - OnKeyUp runs only for a key pressed while the edit had the focus: the
//   release of a key whose press went to another control (and moved the
//   focus here) is not its own.
//
// A click on an arrow moves the focus into the edit before it steps.
//
// Assistive technology sees a spin box with the Value interface and the
// arrows named "Больше" and "Меньше" (widgets/spinedit_accessible.h); every
// change of the text is also reported as a change of the value.
#pragma once

#include <QLineEdit>
#include <QSet>
#include <cstdint>
#include <functional>
#include <string_view>

#include "widgets/keyevents.h"

class QToolButton;

class TSpinEdit : public QLineEdit, public KeyEvents {
  Q_OBJECT
 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  int Increment() const { return increment_; }
  void SetRange(int min, int max, int increment = 1);

  int Value() const;
  void SetValue(int value);

  void StepUp();
  void StepDown();

  // Shows only the two arrows over the whole width (udSS); the edit part
  // still takes the focus and the keys.
  void SetArrowsOnly(bool arrowsOnly);

  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

  // The typing filter: a typed character it refuses is dropped with a beep
  // before OnKeyPress sees it. Unset, every character passes.
  std::function<bool(QChar)> CharFilter;
  // The integer conversion Value() reads the text with (the window gives it
  // the parameter controls' TryStrToInt). Unset, a plain decimal number.
  std::function<bool(std::string_view text, std::int32_t& value)> ReadInteger;
  std::function<void()> OnExit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A value as SetValue stores it: clamped, unless the range is empty
  // (MinValue() == MaxValue()), which sets no bounds.
  int CheckValue(long long value) const;
  void Step(int direction);
  void Exit();
  void PlaceButtons();

  int min_ = 0, max_ = 0, increment_ = 1;
  bool arrowsOnly_ = false;
  QSet<int> pressedKeys_;  // pressed since the edit took the focus, not yet released
  QToolButton* up_;
  QToolButton* down_;
};
