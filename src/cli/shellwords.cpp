// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/shellwords.h"

namespace {

// Cuts a line into words in one pass over its characters. Quoted and plain pieces add to the same
// word until a blank or the end of the line closes it, so a'b c'd is the single word "ab cd". The
// first error ends the pass through Refused, which drops the words cut so far.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsOperator(char c) { return c == '|' || c == '&' || c == ';' || c == '<' || c == '>' || c == '(' || c == ')'; }

ShellWords Refused(std::string reason) { return {{}, std::move(reason)}; }

}  // namespace

ShellWords SplitShellWords(std::string_view line) {
  ShellWords result;
  std::string word;
  bool inWord = false;  // a word has begun, maybe an empty one ("")
  auto endWord = [&] {
    // Testing inWord rather than word.empty() is what lets "" give an empty word. The clear that
    // follows puts the moved-from string back into a known state.
    if (inWord) result.Words.push_back(std::move(word));
    word.clear();
    inWord = false;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\0') return Refused("a NUL byte, which no argument can hold");
    if (IsBlank(c)) {
      // Repeated blanks add nothing, since endWord does nothing outside a word.
      endWord();
    } else if (c == '#' && !inWord) {
      break;
    } else if (IsOperator(c)) {
      return Refused(std::string("unquoted '") + c + "': a line is one command; quote it to pass it as it is");
    } else if (c == '\\') {
      // The increment steps onto the escaped character, so a blank, quote or operator there is
      // taken literally.
      if (++i == line.size()) return Refused("a backslash ends the line; lines are not joined");
      if (line[i] == '\0') return Refused("a NUL byte, which no argument can hold");
      word += line[i];
      inWord = true;
    } else if (c == '\'') {
      const std::size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) return Refused("a single quote is not closed on its line");
      const std::string_view quoted = line.substr(i + 1, close - i - 1);
      if (quoted.find('\0') != std::string_view::npos) return Refused("a NUL byte, which no argument can hold");
      word += quoted;
      inWord = true;
      // The loop's own ++i then steps past the closing quote.
      i = close;
    } else if (c == '"') {
      inWord = true;
      // The loop has no condition of its own; the closing quote or the check for the end of the
      // line stops it.
      for (++i;; ++i) {
        if (i == line.size()) return Refused("a double quote is not closed on its line");
        const char q = line[i];
        if (q == '"') break;
        if (q == '\0') return Refused("a NUL byte, which no argument can hold");
        // Before any other character the backslash itself is kept, so "\n" gives two characters.
        if (q == '\\' && i + 1 < line.size()) {
          const char next = line[i + 1];
          if (next == '$' || next == '`' || next == '"' || next == '\\') {
            word += next;
            ++i;
            continue;
          }
        }
        word += q;
      }
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it to close it.
  endWord();
  return result;
}
