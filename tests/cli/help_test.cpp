// SPDX-License-Identifier: GPL-3.0-or-later
// cruiseconf-cli --help and the man page: every verb documented, with an example.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hexfile/testfiles.h"
#include "params/settingstable.h"

namespace {

// The verbs as the tool's own --help lists them.
std::vector<std::string> Verbs() {
  const ProcessResult help = RunProcess({CRUISE_CLI, "--help"});
  std::vector<std::string> verbs;
  // If the heading is missing, find returns npos and substr throws std::out_of_range, so the test
  // fails here instead of checking an empty list.
  std::istringstream lines(help.out.substr(help.out.find("Subcommands:")));
  std::string line;
  // Drops the heading. The loop then takes lines indented by two spaces and ends at the first
  // other line; a name runs from column 2 to the next space.
  std::getline(lines, line);
  while (std::getline(lines, line) && line.rfind("  ", 0) == 0) verbs.push_back(line.substr(2, line.find(' ', 2) - 2));
  return verbs;
}

TEST(CliHelp, EveryVerbHasHelpWithAnExampleAndAManPageEntry) {
  const std::vector<std::string> verbs = Verbs();
  // Pins names and order. A mismatch doesn't stop the test, so the loop still checks what --help
  // listed, a verb missing from this list included.
  EXPECT_EQ(verbs,
            (std::vector<std::string>{"info", "convert", "params", "set", "crc", "defaults", "dump", "diff", "batch"}));
  const std::string man = ReadFileText(CRUISE_DOCS "/cruiseconf-cli.1");
  for (const std::string& verb : verbs) {
    SCOPED_TRACE(verb);
    const ProcessResult r = RunProcess({CRUISE_CLI, verb, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    // The space after the verb demands that the example goes on with an argument.
    EXPECT_NE(r.out.find("Example:\n  cruiseconf-cli " + verb + " "), std::string::npos) << r.out;
    EXPECT_NE(man.find(".SS " + verb + "\n"), std::string::npos);
    EXPECT_NE(man.find("cruiseconf-cli " + verb + " "), std::string::npos);
  }
}

// set's keys in the man page: a setting added to the table is documented.
TEST(CliHelp, EveryKeyOfSetHasAManPageEntry) {
  const std::string man = ReadFileText(CRUISE_DOCS "/cruiseconf-cli.1");
  const std::size_t keys = man.find("Keys and what they take:");
  ASSERT_NE(keys, std::string::npos);
  // The search starts at the heading, so a key mentioned earlier in the page doesn't count.
  for (const SettingRow& row : kSettings)
    EXPECT_NE(man.find(std::string(".B ") + row.Key + "\n", keys), std::string::npos) << row.Key;
}

// The completion script offers what the tool takes.
TEST(CliHelp, BashCompletionOffersVerbsOptionsAndKeys) {
  if (!OnPath("bash")) GTEST_SKIP() << "bash is not installed";
  const std::string script = CRUISE_COMPLETION;
  const struct {
    std::string words, offered;
  } cases[] = {
      {"cruiseconf-cli d", "defaults dump diff"},
      {"cruiseconf-cli dump f.hex --", "--from --to --json --help"},
      {"cruiseconf-cli convert - out.hex --", "--from --to --wait --help"},
      {"cruiseconf-cli set in.hex out.hex speed", "speed_kmh="},
      {"cruiseconf-cli set in.hex out.hex speed_kmh = ", ""},
      {"cruiseconf-cli b", "batch"},
      {"cruiseconf-cli batch ", "--json --help"},
      {"cruiseconf-cli diff a.hex --", "--json --help"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    // $0 is the script and $1 the typed line. read drops a trailing blank, so an empty word is
    // appended for a cursor that starts a new word: "cruiseconf-cli batch " gives three words and
    // COMP_CWORD 2.
    const ProcessResult r =
        RunProcess({"bash", "-c",
                    "source \"$0\"; read -ra COMP_WORDS <<< \"$1\"; [[ $1 == *' ' ]] && COMP_WORDS+=(''); "
                    "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _cruiseconf_cli; echo \"${COMPREPLY[*]}\"",
                    script, c.words});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The offers are joined by spaces, so their order counts too; no offers leave a bare newline.
    EXPECT_EQ(r.out, c.offered + "\n");
  }
}

}  // namespace
