// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/param_keys.h"

#include <iterator>

#include "cli/numbers.h"
#include "params/conversions.h"

namespace {

// After DecodeBlock a spin edit's text is the decimal form of its value.
nlohmann::ordered_json Number(const std::string& text) { return StrToInt(text); }

// The setter behind the numeric keys. The bounds are inclusive, and a refusal leaves text as it
// was. What is stored is the decimal form of the parsed number, not what was typed: "+5" becomes
// "5" and "0x10" becomes "16".
bool SetNumber(std::string_view value, const SpinRange& range, std::string& text) {
  std::int64_t v = 0;
  if (!ParseCliNumber(value, true, v) || v < range.Min || v > range.Max) return false;
  text = std::to_string(v);
  return true;
}

// A negative TableIndex means that no table is chosen, which shows as "none" and is null in JSON.
const ParamKey kTable{
    "table", "0, 1, 2, Комфорт, Норма or Динамика",
    [](const ParamControls& c, char) { return c.TableIndex < 0 ? std::string("none") : std::to_string(c.TableIndex); },
    [](const ParamControls& c, char) {
      return c.TableIndex < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(c.TableIndex);
    },
    [](std::string_view value, char, ParamControls& c) {
      // Names are tried before numbers and must match exactly, letter case included. A name's
      // position in kTableNames is the index stored, so the order of that array matters.
      for (int i = 0; i < static_cast<int>(std::size(kTableNames)); ++i) {
        if (value == kTableNames[i]) {
          c.TableIndex = i;
          return true;
        }
      }
      std::int64_t v = 0;
      // With no sign allowed v cannot be negative, so the upper bound is the only check: "2" and
      // "0x2" pass, "3" and "-1" do not.
      if (!ParseCliNumber(value, false, v) || v > 2) return false;
      c.TableIndex = static_cast<int>(v);
      return true;
    }};

// The range label is fixed text, while the check in the setter uses kSubThrottleRange; a change to
// one must be made in the other, and the same goes for the numeric keys below.
const ParamKey kCloseRange{
    "close_range", "0..254", [](const ParamControls& c, char) { return c.SubThrottleDiap; },
    [](const ParamControls& c, char) { return Number(c.SubThrottleDiap); },
    [](std::string_view value, char, ParamControls& c) {
      return SetNumber(value, kSubThrottleRange, c.SubThrottleDiap);
    }};

const ParamKey kOpenRange{
    "open_range", "0..254", [](const ParamControls& c, char) { return c.AddThrottleDiap; },
    [](const ParamControls& c, char) { return Number(c.AddThrottleDiap); },
    [](std::string_view value, char, ParamControls& c) {
      return SetNumber(value, kAddThrottleRange, c.AddThrottleDiap);
    }};

const ParamKey kSpeed{
    "speed_kmh", "25..180", [](const ParamControls& c, char) { return c.SpeedUserDefined; },
    [](const ParamControls& c, char) { return Number(c.SpeedUserDefined); },
    [](std::string_view value, char, ParamControls& c) {
      return SetNumber(value, kSpeedRange, c.SpeedUserDefined);
    }};

// A typed "+5" is kept and shown as "5"; the plus sign in the label only tells that a sign may be
// given.
const ParamKey kCorrection{
    "throttle_correction", "-50..+50", [](const ParamControls& c, char) { return c.ThrottleShftCorr; },
    [](const ParamControls& c, char) { return Number(c.ThrottleShftCorr); },
    [](std::string_view value, char, ParamControls& c) {
      return SetNumber(value, kCorrectionRange, c.ThrottleShftCorr);
    }};

// Shown as a word but given to JSON as a boolean.
const ParamKey kAprox{
    "phase_approximation", "on, off, 1 or 0",
    [](const ParamControls& c, char) { return std::string(c.AproxOnOff ? "on" : "off"); },
    [](const ParamControls& c, char) { return nlohmann::ordered_json(c.AproxOnOff); },
    [](std::string_view value, char, ParamControls& c) {
      // Unknown words are refused before the assignment below, which would otherwise read them as
      // off. The match is exact, so "ON" is refused too.
      if (value != "on" && value != "off" && value != "1" && value != "0") return false;
      c.AproxOnOff = value == "on" || value == "1";
      return true;
    }};

const ParamKey kICPBase{
    "measurement_base", "1..50", [](const ParamControls& c, char) { return c.ICPBaseSet; },
    [](const ParamControls& c, char) { return Number(c.ICPBaseSet); },
    [](std::string_view value, char, ParamControls& c) {
      return SetNumber(value, kICPBaseRange, c.ICPBaseSet);
    }};

// edSS's text with "." whatever the locale, as scripts read it.
std::string PulsesText(const ParamControls& c, char separator) {
  std::string text = c.SS;
  // With "," as separator "12,50" becomes "12.50"; with "." the text stays the same.
  std::replace(text.begin(), text.end(), separator, '.');
  return text;
}

// The JSON value is a string, unlike that of the numeric keys, so the digits come out just as the
// control holds them.
const ParamKey kPulses{
    "pulses_per_metre", "1,00..50,00", PulsesText,
    [](const ParamControls& c, char separator) { return nlohmann::ordered_json(PulsesText(c, separator)); },
    [](std::string_view value, char separator, ParamControls& c) {
      // edSS takes "." and "," alike and holds the locale's separator; its
      // range is that of udSS, in hundredths.
      const std::string text = WithSeparator(value, separator);
      double x = 0.0;
      // The bounds are whole hundredths, so 5000 stands for 50.00. Dividing by 100.0 rather than
      // 100 keeps the fraction of a bound.
      if (!TryStrToFloat(text, separator, x) || x < kSSArrowRange.Min / 100.0 || x > kSSArrowRange.Max / 100.0)
        return false;
      // x serves the range check alone; the control gets the text, so no digits change through
      // rounding.
      c.SS = text;
      return true;
    }};

}  // namespace

// The constants are copied into the array, so they must stay defined above it: objects of one
// source file are initialised in the order of their definitions.
const std::array<ParamKey, 8> kParamKeys = {kTable,      kCloseRange, kOpenRange, kSpeed,
                                            kCorrection, kAprox,      kICPBase,   kPulses};

// The match is exact. The pointer leads into the global array, so the caller must not free it.
const ParamKey* FindParamKey(std::string_view name) {
  for (const ParamKey& key : kParamKeys) {
    if (name == key.Name) return &key;
  }
  return nullptr;
}
