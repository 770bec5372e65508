// SPDX-License-Identifier: GPL-3.0-or-later
// What the parameter controls hold, as a plain value: the window maps its
// widgets to it and back, the CLI uses it directly (params/paramblock.h).
// A control's text is found by its row or by its key, checked when compiled:
//
//   ParamControls controls;
//   controls["speed_kmh"] = "80";
//   for (const SettingRow& row : kSettings) {
//     if (row.Initial) std::printf("%s: %s\n", row.Key, controls[row].c_str());
//   }
#pragma once

#include <array>
#include <string>

#include "params/settingstable.h"

// Each field as its control holds it; kSettings (params/settingstable.h)
// gives its bytes, range and coding. The texts are the controls' own, so they
// may stand outside the range while being edited.
struct ParamControls {
  int TableIndex = -1;      // control table, index into kTableNames; -1 none
  bool AproxOnOff = false;  // phase approximation on
  // The texts of the other controls by row of kSettings, each first its
  // row's Initial; "" and unused for the table and the flag.
  std::array<std::string, kSettingCount> Texts = InitialTexts();

  // A key a row of kSettings has; any other does not compile.
  struct Key {
    consteval Key(const char* key) : Row(&SettingOf(key)) {}  // NOLINT: converts from the key as written
    const SettingRow* Row;
  };
  std::string& operator[](const SettingRow& row) { return Texts[SettingIndex(row)]; }
  const std::string& operator[](const SettingRow& row) const { return Texts[SettingIndex(row)]; }
  std::string& operator[](Key key) { return (*this)[*key.Row]; }
  const std::string& operator[](Key key) const { return (*this)[*key.Row]; }

 private:
  static std::array<std::string, kSettingCount> InitialTexts() {
    std::array<std::string, kSettingCount> texts;
    for (std::size_t k = 0; k < kSettingCount; ++k) texts[k] = kSettings[k].Initial ? kSettings[k].Initial : "";
    return texts;
  }
};
