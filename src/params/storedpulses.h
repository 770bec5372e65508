// SPDX-License-Identifier: GPL-3.0-or-later
// What edSS shows once it is left: the pulses per metre as offsets 21 and 22
// store them. Offset 22 keeps hundredths, so a text with a finer fraction is
// not what the image holds.
//
//   text = StoredPulsesText(text, separator);  // edSS's text once it is left
#pragma once

#include <string>

// `text` itself while its value is exactly the stored one ("6,5", "50",
// "6,500" stay); otherwise the stored value as the controls show it after a
// read ("6,00625" -> "6,01", "6,125" -> "6,12", "6,999" -> "7,00"). A text
// the floating conversion refuses is returned as it is.
std::string StoredPulsesText(const std::string& text, char separator);
