// SPDX-License-Identifier: GPL-3.0-or-later
// What a setting's coding (SettingCoding, params/settingstable.h) does, one
// function a step, each with the one switch over the codings: a setting of
// an existing coding needs only its row in kSettings.
//
//   ParamControls controls;
//   int value = 0;
//   for (const SettingRow& row : kSettings) {
//     if (StoredValue(row, buffer, value)) ShowStoredValue(row, value, ',', true, controls);
//     std::printf("%s = %s (%s)\n", row.Key, ShownText(row, controls, ',').c_str(), AcceptedText(row).c_str());
//   }
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "params/paramcontrols.h"
#include "params/settingstable.h"

// Writes the setting's bytes from its control. A value beyond its field,
// which the controls hold only while being edited, stores the low 16 bits of
// its two's complement in a 16-bit field and the last two decimal digits of
// its magnitude in a BCD byte; an edSS fraction that rounds to 100
// hundredths (6,999) carries into the integer part (07 00).
void EncodeSetting(const SettingRow& row, const ParamControls& controls, char separator, std::uint8_t* buffer);

// A setting's value as its control reads it from the block, before any
// clamping: the byte of the table, 0 or 1 for the flag, hundredths for the
// pulses. False when a BCD byte of it is not packed BCD.
bool StoredValue(const SettingRow& row, const std::uint8_t* buffer, int& value);

// Raises DecodeBlock's EConvertError ("'FF' is not a valid integer value")
// for the first byte of the setting that is not packed BCD; nothing when
// StoredValue reads the setting.
void CheckStoredValue(const SettingRow& row, const std::uint8_t* buffer);

// Puts a value StoredValue read into the setting's control; a BCD value is
// brought into its range when `clamp`, as DecodeBlock shows it.
void ShowStoredValue(const SettingRow& row, int value, char separator, bool clamp, ParamControls& controls);

// A value as the range messages and defaults.txt write it: hundredths as
// "6,00" with `separator`, any other as its decimal digits.
std::string ValueText(const SettingRow& row, int value, char separator);
// The row's built-in default as ValueText writes it.
std::string DefaultText(const SettingRow& row, char separator);

// Puts a defaults.txt line into the setting's control as the window reads
// it: a table index beyond the table is none, the flag is on for "1" alone,
// a BCD value is clamped, the pulses take either separator; other lines go
// in as they are. Raises EConvertError where the table or a BCD line is no
// integer.
void ApplyDefaultLine(const SettingRow& row, const std::string& line, char separator, ParamControls& controls);
// Whether a defaults.txt line, read as the window reads it, lies inside the
// row's range; DefaultLineRange is that range as the refusal names it.
bool DefaultLineInside(const SettingRow& row, const std::string& line, char separator);
const char* DefaultLineRange(const SettingRow& row);

// The control's value as the CLI prints it: "none" for no table, "on" or
// "off", the pulses with "." in place of the locale's `separator`, a spin
// edit's text.
std::string ShownText(const SettingRow& row, const ParamControls& controls, char separator);
// The values the CLI takes for the setting: its range text, the table's
// indices and names, the flag's words.
std::string AcceptedText(const SettingRow& row);
// What `set --help` adds after AcceptedText, or "".
const char* AcceptedNote(const SettingRow& row);

// The control's value as the CLI's JSON holds it: none for no table, the
// flag, the pulses as ShownText writes them, a spin edit's value.
using JsonValue = std::variant<std::monostate, bool, int, std::string>;
JsonValue JsonOf(const SettingRow& row, const ParamControls& controls, char separator);

// Reads an integer as the caller's users type it, with a sign where allowed.
using NumberReader = bool (*)(std::string_view text, bool allowSign, std::int64_t& value);
// Puts a typed value (one of AcceptedText) into the control, as its text in
// the codec's form: a table by index or name, the flag's words, the pulses
// with "." or ",", a number inside the range. False, changing nothing, for
// any other value.
bool SetTypedValue(const SettingRow& row, std::string_view value, char separator, NumberReader number,
                   ParamControls& controls);

// The control a setting of the row's coding is shown in: a list of the
// table's names, a check box, a spin edit holding the row's range, or an
// edit with arrows beside it that step the range (the hundredths).
enum class SettingControl { List, CheckBox, SpinEdit, EditWithArrows };
SettingControl ControlOf(const SettingRow& row);

// The values the CLI's completion offers for the setting, in the order it
// offers them: the table's indices and names, the flag's words; none for a
// number.
std::vector<std::string> OfferedValues(const SettingRow& row);

// What the window's description says a control held before its bytes
// changed: the table's name, "включено" or "выключено", the control's text;
// "" for no table.
std::string OldValueText(const SettingRow& row, const ParamControls& controls);
