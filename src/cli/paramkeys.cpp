// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/paramkeys.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "cli/numbers.h"
#include "params/conversions.h"

namespace {

// "0, 1, 2, Комфорт, Норма or Динамика": the indices, then the names.
std::string TableAccepts() {
  std::string text;
  for (std::size_t i = 0; i < kTableNames.size(); ++i) text += std::to_string(i) + ", ";
  for (std::size_t i = 0; i < kTableNames.size(); ++i)
    text += std::string(i == 0 ? "" : i + 1 == kTableNames.size() ? " or " : ", ") + kTableNames[i];
  return text;
}

std::string Accepts(const SettingRow& row) {
  switch (row.Coding) {
    case SettingCoding::TableIndex:
      return TableAccepts();
    case SettingCoding::Flag:
      return "on, off, 1 or 0";
    default:
      return row.RangeText;
  }
}

template <std::size_t... I>
std::array<ParamKey, kSettingCount> KeysOf(std::index_sequence<I...>) {
  return {ParamKey{&kSettings[I], kSettings[I].Key, Accepts(kSettings[I]),
                   kSettings[I].Coding == SettingCoding::BCDHundredths ? " (\".\" or \",\")" : ""}...};
}

// edSS's text with "." whatever the locale, as scripts read it.
std::string PulsesText(const std::string& text, char separator) {
  std::string shown = text;
  std::replace(shown.begin(), shown.end(), separator, '.');
  return shown;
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

std::string ParamKey::Show(const ParamControls& c, char separator) const {
  switch (Row->Coding) {
    case SettingCoding::TableIndex:
      return c.TableIndex < 0 ? std::string("none") : std::to_string(c.TableIndex);
    case SettingCoding::Flag:
      return c.AproxOnOff ? "on" : "off";
    case SettingCoding::BCDHundredths:
      return PulsesText(c.*Row->Text, separator);
    default:
      return c.*Row->Text;
  }
}

nlohmann::ordered_json ParamKey::Json(const ParamControls& c, char separator) const {
  switch (Row->Coding) {
    case SettingCoding::TableIndex:
      return c.TableIndex < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(c.TableIndex);
    case SettingCoding::Flag:
      return c.AproxOnOff;
    case SettingCoding::BCDHundredths:
      return PulsesText(c.*Row->Text, separator);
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
