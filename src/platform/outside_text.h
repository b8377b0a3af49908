// Text that comes from outside the program (a settings line, an argument, a file's name) made fit
// for a terminal and a window's title: no byte of it can move a terminal's cursor, set its title
// or hide what follows, and no title grows without end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/language.h"

namespace platform {

// Longest texts, in characters, beyond which the rest is left out and "…" ends the text.
inline constexpr std::size_t longest_notice_characters = 300;  // a line on standard error, a notice
inline constexpr std::size_t longest_title_characters = 200;   // a window's title

// The text with every control character written out as C writes it ("\e" for ESC, "\a" for BEL,
// "\x7F" for DEL, "\u009B" for the C1 codes), every byte that is not part of well-formed UTF-8
// as U+FFFD; past `most_characters` characters (those of an escape counted one by one), "…" in
// place of the rest.
std::string printable(std::string_view utf8, std::size_t most_characters = longest_notice_characters);
Bilingual printable(const Bilingual& text, std::size_t most_characters = longest_notice_characters);

}  // namespace platform
