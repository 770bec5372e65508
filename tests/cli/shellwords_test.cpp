// SPDX-License-Identifier: GPL-3.0-or-later
// A batch line cut into words as a POSIX shell cuts a simple command, with
// nothing expanded, and the lines a shell would not run as one command.
#include "cli/shellwords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Adjacent pieces join into one word until an unquoted blank: 'it'\''s' is "it", an escaped quote
// and "s", giving it's. Quotes also make a word where there are no characters, so "" and '' each
// yield an empty word, while a""b is just ab.
TEST(ShellWords, QuotesAndBackslashesAsAShellTakesThem) {
  const struct {
    std::string line;
    Words words;
  } cases[] = {
      {"", {}},
      {" \t ", {}},
      {"# a comment", {}},
      {"  set a.hex  b.hex\tspeed_kmh=80 ", {"set", "a.hex", "b.hex", "speed_kmh=80"}},
      {"set \"a b.hex\" 'c d.hex'", {"set", "a b.hex", "c d.hex"}},
      {"params a\\ b.hex", {"params", "a b.hex"}},
      {"x 'it'\\''s' \"it's\"", {"x", "it's", "it's"}},
      {"x \"\" '' a\"\"b", {"x", "", "", "ab"}},
      {"x pre'mid dle'post", {"x", "premid dlepost"}},
      // Inside "...", a backslash stands only before $ ` " and itself.
      {"x \"\\$ \\` \\\" \\\\ \\n \\a\"", {"x", "$ ` \" \\ \\n \\a"}},
      {"x '\\n \\\\ \"'", {"x", "\\n \\\\ \""}},
      {"x \\\\ \\' \\\" \\# \\|", {"x", "\\", "'", "\"", "#", "|"}},
      // Nothing is expanded.
      {"x $HOME ~ * ?.hex `date` ${x} {a,b}", {"x", "$HOME", "~", "*", "?.hex", "`date`", "${x}", "{a,b}"}},
      // A # inside a word is a character; at a word's start, a comment.
      {"x a#b #c d", {"x", "a#b"}},
      {"x '#a' \"#b\" \\#c", {"x", "#a", "#b", "#c"}},
      {"x '|&;<>()'", {"x", "|&;<>()"}},
      {"x кириллица \"Динамика\"", {"x", "кириллица", "Динамика"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ShellWords split = SplitShellWords(c.line);
    // An empty Error means success. Blank lines and comments succeed too, with no words, so a
    // caller can tell them from a refused line.
    EXPECT_EQ(split.Error, "");
    EXPECT_EQ(split.Words, c.words);
  }
}

// Refused are unclosed quotes, a final backslash, unquoted shell operators and NUL bytes. In
// "a.hex\" the backslash escapes the last quote, so the word stays open. $(ls) is refused for its
// parenthesis, since a $ by itself is an ordinary character.
TEST(ShellWords, LinesThatAreNoSingleCommandAreRefused) {
  // Expected for a NUL in each state of the splitter: unquoted, in either kind of quotes and after
  // a backslash. Those lines are built with an explicit length, as the literal alone would end at
  // the NUL.
  const std::string nul = "a NUL byte, which no argument can hold";
  const struct {
    std::string line, error;
  } cases[] = {
      {"set 'a.hex", "a single quote is not closed on its line"},
      {"set \"a.hex", "a double quote is not closed on its line"},
      {"set \"a.hex\\\"", "a double quote is not closed on its line"},
      {"set a.hex \\", "a backslash ends the line; lines are not joined"},
      {"set a.hex b.hex > out.txt", "unquoted '>': a line is one command; quote it to pass it as it is"},
      {"params a.hex | head", "unquoted '|': a line is one command; quote it to pass it as it is"},
      {"params a.hex; params b.hex", "unquoted ';': a line is one command; quote it to pass it as it is"},
      {"params a.hex &", "unquoted '&': a line is one command; quote it to pass it as it is"},
      {"params <a.hex", "unquoted '<': a line is one command; quote it to pass it as it is"},
      {"params (a.hex)", "unquoted '(': a line is one command; quote it to pass it as it is"},
      {"params $(ls).hex", "unquoted '(': a line is one command; quote it to pass it as it is"},
      {std::string("params a\0b.hex", 14), nul},
      {std::string("params 'a\0b.hex'", 16), nul},
      {std::string("params \"a\0b.hex\"", 16), nul},
      {std::string("params a\\\0b.hex", 15), nul},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ShellWords split = SplitShellWords(c.line);
    // The operator is named in the message, so the cases also pin which character stopped the
    // line.
    EXPECT_EQ(split.Error, c.error);
    // Words cut before the error are dropped: "set a.hex b.hex > out.txt" returns none, not the
    // first three, so a refused line cannot be run in part.
    EXPECT_EQ(split.Words, Words{});
  }
}

}  // namespace
