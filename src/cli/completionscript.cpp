// SPDX-License-Identifier: GPL-3.0-or-later
// Run by the build: cruiseconf-cli's bash completion from its template
// (docs/cruiseconf-cli.bash-completion.in), with what set offers taken from
// the settings table, so that a new row is offered without touching the
// script:
//
//   completionscript TEMPLATE OUT
//
// The template's line "@SET_VALUES@" becomes one case of the values' switch
// for each setting that has few values (OfferedValues), "@SET_KEYS@" the
// keys as set takes them ("table= close_range= ..."). Each must stand in
// the template once. Exits 1, writing nothing, when the template cannot be
// read or is not such, or a value would not stand in a bash word as it is.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "params/settingcoding.h"
#include "params/settingstable.h"

namespace {

constexpr std::string_view kValuesLine = "@SET_VALUES@\n";
constexpr std::string_view kKeys = "@SET_KEYS@";

// compgen -W splits its words at blanks, and the list stands in double
// quotes: a value must hold neither.
bool PlainWord(const std::string& value) {
  return !value.empty() && value.find_first_of(" \t\n\"$`\\'!*?[]()<>|&;=") == std::string::npos;
}

bool ReplaceOnce(std::string& text, std::string_view placeholder, const std::string& by) {
  const std::size_t at = text.find(placeholder);
  if (at == std::string::npos || text.find(placeholder, at + 1) != std::string::npos) return false;
  text.replace(at, placeholder.size(), by);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: completionscript TEMPLATE OUT\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::string script = read.str();

  std::string keys, cases;
  for (const SettingRow& row : kSettings) {
    keys += std::string(keys.empty() ? "" : " ") + row.Key + "=";
    std::string values;
    for (const std::string& value : OfferedValues(row)) {
      if (!PlainWord(value)) {
        std::cerr << argv[1] << ": the value \"" << value << "\" of " << row.Key << " is no plain word\n";
        return 1;
      }
      values += (values.empty() ? "" : " ") + value;
    }
    if (!values.empty()) cases += std::string("      set:") + row.Key + ") values=\"" + values + "\" ;;\n";
  }
  if (!ReplaceOnce(script, kValuesLine, cases) || !ReplaceOnce(script, kKeys, keys)) {
    std::cerr << argv[1] << ": not a completion template (" << kValuesLine.substr(0, kValuesLine.size() - 1) << " and "
              << kKeys << ", each once)\n";
    return 1;
  }

  // Whole or not at all: the build runs this again after a failure.
  const std::string out = argv[2], temporary = out + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << script;
    file.close();
    if (!file) {
      std::cerr << temporary << ": cannot be written\n";
      std::remove(temporary.c_str());
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, out, error);
  if (error) {
    std::cerr << out << ": " << error.message() << "\n";
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
