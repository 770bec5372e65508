// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli set IN OUT KEY=VALUE... [--byte ADDR=VALUE]...: changes
// settings the way the window's controls do, each its own bytes, and writes
// the image to OUT.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/loadedimage.h"
#include "cli/numbers.h"
#include "cli/outputlock.h"
#include "cli/paramkeys.h"
#include "cli/report.h"
#include "cli/verbs.h"
#include "params/conversions.h"
#include "params/localeseparator.h"

namespace {

struct Arguments {
  std::string in, out;
  std::vector<std::string> assignments;  // KEY=VALUE, in the order given
  std::vector<std::string> bytes;        // ADDR=VALUE, in the order given
  double wait = kDefaultLockWait;
  bool json = false;
};

std::pair<std::string, std::string> SplitAtEquals(const std::string& text) {
  const auto eq = text.find('=');
  return {text.substr(0, eq), eq == std::string::npos ? std::string() : text.substr(eq + 1)};
}

// Only the form is checked while parsing; values are checked against the
// controls' ranges once the file is read, so that they exit with 1, not 2.
std::string AssignmentForm(std::string& text) {
  if (text.find('=') == std::string::npos) return "'" + text + "' is not KEY=VALUE";
  const std::string key = SplitAtEquals(text).first;
  if (FindParamKey(key) != nullptr) return {};
  std::string keys;
  for (const ParamKey& k : kParamKeys) keys += std::string(keys.empty() ? "" : ", ") + k.Name;
  return "'" + key + "' is not a key; the keys are " + keys;
}

// One line a key: its name in a column as wide as the longest, what it takes.
std::string KeysHelp() {
  std::size_t width = 0;
  for (const ParamKey& k : kParamKeys) width = std::max(width, std::string_view(k.Name).size());
  std::string text;
  for (const ParamKey& k : kParamKeys)
    text += "  " + std::string(k.Name) + std::string(width + 2 - std::string_view(k.Name).size(), ' ') + k.Accepts +
            k.Note + "\n";
  return text;
}

std::string ByteForm(std::string& text) {
  const auto [addr, value] = SplitAtEquals(text);
  std::int64_t ignored = 0;
  if (text.find('=') != std::string::npos && ParseCliNumber(addr, false, ignored) &&
      ParseCliNumber(value, false, ignored))
    return {};
  return "'" + text + "' is not ADDR=VALUE (numbers, decimal or 0x hex)";
}

int RunSet(const Arguments& args) {
  if (args.assignments.empty() && args.bytes.empty()) {
    ReportUsageError("set: nothing to set; give KEY=VALUE or --byte ADDR=VALUE");
    return kExitUsage;
  }
  auto refuse = [&](const std::string& reason) {
    ReportError(args.out, "not written: " + reason);
    return kExitFailed;
  };

  // From before the read until the new file is in place: another run on
  // the same file reads it only after this one's change.
  WriteLock lock;
  if (!AcquireOutputLock(lock, args.out, args.wait)) return kExitFailed;
  ImageDocument doc;
  if (!ReadImage(args.in, doc)) return kExitFailed;
  const char separator = SystemDecimalSeparator();

  // Each key writes its own setting's bytes and no other, as a change of one
  // control does in the window: a setting not named keeps its bytes, also
  // where the control would show them otherwise (1125 cm/s as 40 km/h) or
  // cannot show them at all (a byte that is not packed BCD). Such bytes fail
  // only a set of their own setting.
  ParamControls controls;
  std::vector<const SettingRow*> named;
  for (const std::string& assignment : args.assignments) {
    const auto [name, value] = SplitAtEquals(assignment);
    const ParamKey& key = *FindParamKey(name);
    try {
      CheckStoredValue(*key.Row, doc.Buffer());
    } catch (const EConvertError& e) {
      ReportError(args.in, std::string(key.Name) + ": " + e.what());
      return kExitFailed;
    }
    if (!key.Set(value, separator, controls)) return refuse(assignment + ": " + key.Name + " takes " + key.Accepts);
    named.push_back(key.Row);
  }
  struct ByteEdit {
    std::uint32_t index;
    std::uint8_t value;
  };
  std::vector<ByteEdit> edits;
  for (const std::string& byte : args.bytes) {
    const auto [addrText, valueText] = SplitAtEquals(byte);
    std::int64_t index = 0, value = 0;
    ParseCliNumber(addrText, false, index);
    ParseCliNumber(valueText, false, value);
    if (value > 0xFF) return refuse("--byte " + byte + ": a byte takes 0..255");
    if (const std::string beyond = BeyondImage("--byte", byte, index, doc.Total()); !beyond.empty())
      return refuse(beyond);
    edits.push_back({static_cast<std::uint32_t>(index), static_cast<std::uint8_t>(value)});
  }

  // The settings in the order given, then the bytes.
  for (const SettingRow* row : named) doc.WriteSetting(*row, controls, separator);
  for (const ByteEdit& edit : edits) doc.StoreByte(edit.index, edit.value);
  return SaveAndShowBlock(doc, args.out, lock, args.json, args.in + " holds no data");
}

}  // namespace

Verb AddSetVerb(CLI::App& app) {
  auto args = std::make_shared<Arguments>();
  CLI::App* command = app.add_subcommand("set", "Change settings (and bytes) of an image and write it to OUT");
  command->add_option("IN", args->in, "Intel HEX file to read")->required();
  command->add_option("OUT", args->out, "Intel HEX file to write (may be IN); replaced only once complete")->required();
  command->add_option("SETTING", args->assignments, "Settings to change, applied in order")
      ->type_name("KEY=VALUE")
      ->check(CLI::Validator(AssignmentForm, ""));
  command->add_option("--byte", args->bytes, "Byte to store at an index, after the settings; repeatable")
      ->type_name("ADDR=VALUE")
      ->allow_extra_args(false)
      ->check(CLI::Validator(ByteForm, ""));
  AddWaitOption(*command, args->wait);
  command->add_flag("--json", args->json, "Print {\"block\": \"...\"}, or {\"error\": {...}} when it fails");
  command->footer(
      "Keys and what they take (the window's ranges; a value outside is refused\n"
      "and nothing is written):\n" +
      KeysHelp() +
      "Each key writes its own setting's bytes and no other, in the order\n"
      "given, then each --byte is stored; a setting not named keeps its bytes\n"
      "as they are. A setting whose bytes are not valid packed BCD cannot be\n"
      "set (its bytes can still be stored with --byte); the others can.\n"
      "Prints the new block.\n\n"
      "Example:\n"
      "  cruiseconf-cli set unit.hex unit.hex speed_kmh=80 pulses_per_metre=6.25");
  return {command, [args] { return RunSet(*args); }};
}
