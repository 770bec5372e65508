// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/paramkeys.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "cli/numbers.h"
#include "params/conversions.h"

namespace {

template <std::size_t... I>
std::array<ParamKey, kSettingCount> KeysOf(std::index_sequence<I...>) {
  return {ParamKey{&kSettings[I], kSettings[I].Key, AcceptedText(kSettings[I]),
                   kSettings[I].Coding == SettingCoding::BCDHundredths ? " (\".\" or \",\")" : ""}...};
}

bool SetTable(std::string_view value, ParamControls& c) {
  for (int i = 0; i < static_cast<int>(std::size(kTableNames)); ++i) {
    if (value == kTableNames[static_cast<std::size_t>(i)]) {
      c.TableIndex = i;
      return true;
    }
  }
  std::int64_t v = 0;
  if (!ParseCliNumber(value, false, v) || v > kTableSetting.Range.Max) return false;
  c.TableIndex = static_cast<int>(v);
  return true;
}

// edSS takes "." and "," alike and holds the locale's separator; its range
// is that of udSS, in hundredths.
bool SetHundredths(std::string_view value, char separator, const SpinRange& range, std::string& text) {
  const std::string typed = WithSeparator(value, separator);
  double x = 0.0;
  if (!TryStrToFloat(typed, separator, x) || x < range.Min / 100.0 || x > range.Max / 100.0) return false;
  text = typed;
  return true;
}

bool SetNumber(std::string_view value, const SpinRange& range, std::string& text) {
  std::int64_t v = 0;
  if (!ParseCliNumber(value, true, v) || v < range.Min || v > range.Max) return false;
  text = std::to_string(v);
  return true;
}

}  // namespace

std::string ParamKey::Show(const ParamControls& c, char separator) const { return ShownText(*Row, c, separator); }

nlohmann::ordered_json ParamKey::Json(const ParamControls& c, char separator) const {
  switch (Row->Coding) {
    case SettingCoding::TableIndex:
      return c.TableIndex < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(c.TableIndex);
    case SettingCoding::Flag:
      return c.AproxOnOff;
    case SettingCoding::BCDHundredths:
      return ShownText(*Row, c, separator);
    default:
      // After DecodeBlock a spin edit's text is the decimal form of its value.
      return StrToInt(c.*Row->Text);
  }
}

bool ParamKey::Set(std::string_view value, char separator, ParamControls& c) const {
  switch (Row->Coding) {
    case SettingCoding::TableIndex:
      return SetTable(value, c);
    case SettingCoding::Flag:
      if (value != "on" && value != "off" && value != "1" && value != "0") return false;
      c.AproxOnOff = value == "on" || value == "1";
      return true;
    case SettingCoding::BCDHundredths:
      return SetHundredths(value, separator, Row->Range, c.*Row->Text);
    default:
      return SetNumber(value, Row->Range, c.*Row->Text);
  }
}

const std::array<ParamKey, kSettingCount> kParamKeys = KeysOf(std::make_index_sequence<kSettingCount>{});

const ParamKey* FindParamKey(std::string_view name) {
  for (const ParamKey& key : kParamKeys) {
    if (name == key.Name) return &key;
  }
  return nullptr;
}
