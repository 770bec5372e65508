// SPDX-License-Identifier: GPL-3.0-or-later
// What a spin edit lets the user type: digits, "+", "-", the decimal
// separator and the control characters (Backspace, the clipboard keys),
// except Enter. Anything else, Enter included, is dropped with a beep.
// Pasted text does not pass through it, so a spin edit can hold any text.
#pragma once

#include <QChar>
#include <functional>

bool SpinEditAccepts(QChar typed, QChar separator);

// The filter for TSpinEdit::CharFilter.
std::function<bool(QChar)> SpinEditTypingFilter(QChar separator);
