// SPDX-License-Identifier: GPL-3.0-or-later
// Wording shared by the window's message boxes.
#pragma once

#include <string>

inline constexpr const char* kApplicationTitle = "Trimbax (fw 4.7.7a)";
inline constexpr const char* kMainCaption = "Cruisecontrol configurator (fw 4.7.7, 4.7.8) by Morvane";
inline constexpr const char* kRangeErrorCaption = "Ошибка диапазона";

// The standard error box's text: the message with a full stop appended when
// its last character has a higher code than '.' (a letter or digit gets one;
// a final '.', ' ', '!' or ')' gets none).
std::string StandardErrorText(const std::string& message);
