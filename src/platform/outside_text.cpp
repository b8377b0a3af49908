/*
 * Rewrites text one code point at a time, escaping controls and replacing malformed bytes, until
 * the input or the character limit runs out.
 */
#include "platform/outside_text.h"

#include <cstdio>
#include <optional>

#include "platform/utf8.h"

namespace platform {
namespace {

// How C writes the control character.
std::string escaped(char32_t c) {
    switch (c) {
    case 0x07: return "\\a";
    case 0x08: return "\\b";
    case 0x09: return "\\t";
    case 0x0A: return "\\n";
    case 0x0B: return "\\v";
    case 0x0C: return "\\f";
    case 0x0D: return "\\r";
    case 0x1B: return "\\e";
    default: break;
    }
    char text[8];
    std::snprintf(text, sizeof text, c < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(c));
    return text;
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string printable(std::string_view utf8, std::size_t most_characters) {
    std::string out;
    std::size_t characters = 0;
    while (!utf8.empty()) {
        const std::optional<char32_t> c = take_utf8(utf8);
        std::string piece;
        if (!c) {
            append_utf8(piece, U'\uFFFD');
        } else if (is_control(*c)) {
            piece = escaped(*c);
        } else {
            append_utf8(piece, *c);
        }
        const std::size_t piece_characters = c && is_control(*c) ? piece.size() : 1;
        // Tested before the piece is appended, so an escape is kept whole or left out. With a
        // limit of 5, "abc" and then DEL would need 3 + 4 characters, so the result is "abc…"; the
        // ellipsis itself is not counted.
        if (characters + piece_characters > most_characters) {
            append_utf8(out, U'\u2026');
            break;
        }
        out += piece;
        characters += piece_characters;
    }
    return out;
}

Bilingual printable(const Bilingual& text, std::size_t most_characters) {
    return {printable(text.english, most_characters), printable(text.ukrainian, most_characters)};
}

}  // namespace platform
