// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/paramkeys.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "cli/numbers.h"

namespace {

template <std::size_t... I>
std::array<ParamKey, kSettingCount> KeysOf(std::index_sequence<I...>) {
  return {ParamKey{&kSettings[I], kSettings[I].Key, AcceptedText(kSettings[I]), AcceptedNote(kSettings[I])}...};
}

}  // namespace

std::string ParamKey::Show(const ParamControls& c, char separator) const { return ShownText(*Row, c, separator); }

nlohmann::ordered_json ParamKey::Json(const ParamControls& c, char separator) const {
  return std::visit(
      [](const auto& value) {
        // decay_t strips the const reference, without which the comparison with monostate would
        // never hold. The empty alternative becomes JSON null.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
          return nlohmann::ordered_json(nullptr);
        else
          return nlohmann::ordered_json(value);
      },
      JsonOf(*Row, c, separator));
}

bool ParamKey::Set(std::string_view value, char separator, ParamControls& c) const {
  // Handing over ParseCliNumber gives typed settings the command line's number syntax.
  return SetTypedValue(*Row, value, separator, ParseCliNumber, c);
}

const std::array<ParamKey, kSettingCount> kParamKeys = KeysOf(std::make_index_sequence<kSettingCount>{});

const ParamKey* FindParamKey(std::string_view name) {
  for (const ParamKey& key : kParamKeys) {
    if (name == key.Name) return &key;
  }
  return nullptr;
}
