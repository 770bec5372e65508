// SPDX-License-Identifier: GPL-3.0-or-later
// What a message quotes of a text the user typed or pasted, so that a box
// stays a few lines high and fits the screen however long the text was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The most characters (UTF-8 code points) a message quotes of such a text:
// one line of a box, and a whole line of defaults.txt.
inline constexpr std::size_t kQuotedTextMax = 64;

// `text` up to its first line end (CR or LF), and of that at most
// kQuotedTextMax characters, never splitting one; "…" follows where
// anything was left out. A short one-line text comes back as it is.
std::string QuotedText(std::string_view text);
