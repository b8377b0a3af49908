// Code page 866, the DOS Cyrillic code page: the program's texts are UTF-8 in the source and are
// shown, typed and stored on the screen as code page 866 codes, one byte a character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cp866 {

// What a character without a code page 866 code is shown as: the black square.
inline constexpr std::uint8_t replacement = 0xFE;

// The character a code shows. Codes 1-31 and 127 are the PC's graphic characters (1 is U+263A,
// 127 is U+2302), 0 is U+0000 and 255 the no-break space.
char32_t to_unicode(std::uint8_t code);
// The code of a character, if code page 866 has one. The control characters U+0001-U+001F have
// the codes 1-31 as well as their graphic characters.
std::optional<std::uint8_t> from_unicode(char32_t c);
// One code a character; characters without a code, and bytes that are not valid UTF-8, become
// `replacement`.
std::string from_utf8(std::string_view utf8);

}  // namespace platform::cp866
