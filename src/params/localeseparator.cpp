// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/localeseparator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

// Languages whose locales write a decimal comma (Qt 6.4's locale data).
constexpr std::array<std::string_view, 99> kCommaLanguages = {
    "af", "agq", "ast", "az",  "bas", "be",  "bg",  "br",  "bs",  "ca",  "cs",  "da",  "de",  "dsb", "dua", "dyo", "el",
    "eo", "es",  "et",  "eu",  "ewo", "ff",  "fi",  "fo",  "fr",  "fur", "fy",  "gl",  "hr",  "hsb", "hu",  "hy",  "ia",
    "id", "is",  "it",  "jgo", "jv",  "ka",  "kab", "kea", "kgp", "kk",  "kkj", "kl",  "km",  "ksf", "ksh", "ku",  "ky",
    "lb", "ln",  "lo",  "lt",  "lu",  "lv",  "mgh", "mk",  "mua", "nb",  "nds", "nl",  "nmg", "nn",  "nnh", "os",  "pl",
    "pt", "rn",  "ro",  "ru",  "rw",  "sah", "sc",  "se",  "seh", "sg",  "shi", "sk",  "sl",  "smn", "sq",  "sr",  "su",
    "sv", "tg",  "tk",  "tr",  "tt",  "tzm", "uk",  "uz",  "vi",  "wae", "wo",  "yav", "yrl", "zgh"};

// Territories (or, for Fulah in Adlam, a script) that differ from their
// language's separator.
struct Exception {
  std::string_view Language, Territory;
  char Separator;
};
// The lookup compares both fields exactly, so the language is in lower case and the territory in
// upper case, as Lower and Upper give them. A row works in either direction: "en" with "ZA" turns
// a point into a comma, "de" with "CH" a comma into a point.
constexpr Exception kExceptions[] = {
    {"ar", "DZ", ','}, {"ar", "LY", ','}, {"ar", "MA", ','}, {"ar", "TN", ','}, {"az", "IR", '.'},  {"de", "CH", '.'},
    {"de", "LI", '.'}, {"en", "AT", ','}, {"en", "BE", ','}, {"en", "DE", ','}, {"en", "DK", ','},  {"en", "FI", ','},
    {"en", "NL", ','}, {"en", "SE", ','}, {"en", "SI", ','}, {"en", "ZA", ','}, {"es", "419", '.'}, {"es", "BR", '.'},
    {"es", "BZ", '.'}, {"es", "CU", '.'}, {"es", "DO", '.'}, {"es", "GT", '.'}, {"es", "HN", '.'},  {"es", "MX", '.'},
    {"es", "NI", '.'}, {"es", "PA", '.'}, {"es", "PE", '.'}, {"es", "PR", '.'}, {"es", "SV", '.'},  {"es", "US", '.'},
    {"it", "CH", '.'}, {"ms", "BN", ','}, {"ms", "ID", ','}, {"qu", "BO", ','}, {"sw", "CD", ','},  {"uz", "AF", '.'},
};

// ASCII letters only, whatever the C locale; an empty string fails.
bool IsLetters(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

// The codeset and the modifier are cut off first. With neither sign in the name both finds give
// npos, and substr keeps the whole of it.
char DecimalSeparatorForLocale(std::string_view name) {
  // language[_Script][_TERRITORY][.codeset][@modifier], with '_' or '-'
  name = name.substr(0, std::min(name.find('.'), name.find('@')));
  const std::size_t end = name.find_first_of("_-");
  const std::string language = Lower(name.substr(0, end));
  // "C" (one letter) and "POSIX" (five) leave here with a point.
  if (!IsLetters(language) || language.size() < 2 || language.size() > 3) return '.';
  std::string territory, script;
  // Without a separator `end` is npos and end + 1 would wrap to 0, reading the language again as a
  // territory; hence the test.
  for (std::string_view rest = end == std::string_view::npos ? "" : name.substr(end + 1); !rest.empty();) {
    const std::size_t next = rest.find_first_of("_-");
    const std::string_view part = rest.substr(0, next);
    // Length alone tells the parts apart: in "sr_Latn_RS" the four letters of "Latn" are the
    // script and "RS" the territory. "419" has three characters, so it counts as a territory.
    if (part.size() == 4)
      script = Lower(part);
    else
      territory = Upper(part);
    rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
  }
  // Has to come before the language list, which holds "ff" with a comma.
  if (language == "ff" && script == "adlm") return '.';
  // The exceptions go before the general rule: "de_CH" ends here with a point, while "de_DE"
  // matches no row and gets the comma of "de".
  for (const Exception& e : kExceptions)
    if (e.Language == language && e.Territory == territory) return e.Separator;
  const bool comma = std::find(kCommaLanguages.begin(), kCommaLanguages.end(), language) != kCommaLanguages.end();
  return comma ? ',' : '.';
}

char DecimalSeparatorFrom(const char* (*variable)(const char*), char (*userLocale)()) {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = variable(name);
    // The first non-empty variable decides even when its name is unknown: LC_ALL=C gives a point
    // and LANG is not asked.
    if (value && *value) return DecimalSeparatorForLocale(value);
  }
  const char own = userLocale();
  return own != 0 ? own : '.';
}

char SystemDecimalSeparator() {
  // std::getenv returns char*, and a pointer to it does not convert to the parameter's type; the
  // lambda does.
  return DecimalSeparatorFrom([](const char* name) -> const char* { return std::getenv(name); }, UserLocaleSeparator);
}
