// SPDX-License-Identifier: GPL-3.0-or-later
// The eight settings as cruiseconf-cli names them, in block order (the keys
// of kSettings, params/settingstable.h): how params shows each one and how
// set puts a typed value into the controls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "params/paramblock.h"

struct ParamKey {
  const SettingRow* Row;
  const char* Name;
  // The window's range label of the control, or the values the key takes.
  std::string Accepts;
  // What `set --help` adds after Accepts, or "".
  const char* Note;
  // The value as the control shows it: "none", "on"/"off", pulses with ".".
  std::string Show(const ParamControls& controls, char separator) const;
  nlohmann::ordered_json Json(const ParamControls& controls, char separator) const;
  // Puts a typed value into the control, as its text in the codec's form;
  // false, changing nothing, when the value lies outside Accepts.
  bool Set(std::string_view value, char separator, ParamControls& controls) const;
};

extern const std::array<ParamKey, kSettingCount> kParamKeys;

// nullptr for a name that is no key.
const ParamKey* FindParamKey(std::string_view name);
