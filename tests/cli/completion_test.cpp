// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion of cruiseconf-cli set, as the build makes it, held
// against the settings table: a setting added to kSettings or a table name
// renamed must show up in what it offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "hexfile/testfiles.h"
#include "params/settingstable.h"

namespace {

// What the completion offers for the words after the program's name, the
// last one being completed, sorted.
std::vector<std::string> Offered(const std::vector<std::string>& words) {
  std::vector<std::string> argv = {"bash", "-c",
                                   "source \"$1\"; shift; COMP_WORDS=(cruiseconf-cli \"$@\"); COMP_CWORD=$#;"
                                   " _cruiseconf_cli; [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\\n' \"${COMPREPLY[@]}\"",
                                   "_", CRUISE_COMPLETION};
  argv.insert(argv.end(), words.begin(), words.end());
  const ProcessResult run = RunProcess(argv);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> offered;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) offered.push_back(line);
  std::sort(offered.begin(), offered.end());
  return offered;
}

std::vector<std::string> Sorted(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  return words;
}

TEST(CliCompletion, SetOffersEveryKeyOfTheTable) {
  std::vector<std::string> keys;
  for (const SettingRow& row : kSettings) keys.push_back(std::string(row.Key) + "=");
  EXPECT_EQ(Offered({"set", "in.hex", "out.hex", ""}), Sorted(keys));
}

TEST(CliCompletion, SetOffersTheValuesOfTheTableAndTheFlag) {
  for (const SettingRow& row : kSettings) {
    SCOPED_TRACE(row.Key);
    std::vector<std::string> values;
    if (row.Coding == SettingCoding::TableIndex) {
      for (int i = row.Range.Min; i <= row.Range.Max; ++i) values.push_back(std::to_string(i));
      values.insert(values.end(), kTableNames.begin(), kTableNames.end());
    } else if (row.Coding == SettingCoding::Flag) {
      values = {"on", "off", "1", "0"};
    }
    // Numbers have nothing to offer.
    EXPECT_EQ(Offered({"set", "in.hex", "out.hex", row.Key, "=", ""}), Sorted(values));
  }
}

}  // namespace
