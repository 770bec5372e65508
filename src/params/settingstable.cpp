// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/settingstable.h"

// Builds display texts from the table's captions and range texts, by string work alone and without
// state.
std::string CaptionLabelText(const SettingRow& row) {
  std::string text = row.Caption;
  if (row.CaptionPadded) text += ' ';
  return text;
}

std::string SpokenRange(const std::string& rangeText) {
  const std::size_t dots = rangeText.find("..");
  // Exactly one ".." must be present: "-50..+50" becomes "от -50 до +50".
  if (dots == std::string::npos || rangeText.find("..", dots + 2) != std::string::npos) return rangeText;
  return "от " + rangeText.substr(0, dots) + " до " + rangeText.substr(dots + 2);
}
