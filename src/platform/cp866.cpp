#include "platform/cp866.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "platform/utf8.h"

namespace platform::cp866 {
namespace {

constexpr std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    // 0x01-0x1F: the PC's graphic characters.
    constexpr char32_t graphics[31] = {
        0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
        0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC,
        0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
    // 0xB0-0xDF: shades, box drawing and blocks.
    constexpr char32_t boxes[48] = {
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
        0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
        0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
        0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588,
        0x2584, 0x258C, 0x2590, 0x2580};
    // 0xF0-0xFF: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ and the no-break space.
    constexpr char32_t tail[16] = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
                                   0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};
    for (std::size_t i = 0; i < 0x80; ++i) t[i] = static_cast<char32_t>(i);
    for (std::size_t i = 0; i < 31; ++i) t[0x01 + i] = graphics[i];
    t[0x7F] = 0x2302;
    for (std::size_t i = 0; i < 0x30; ++i) t[0x80 + i] = static_cast<char32_t>(0x0410 + i);  // А..Я, а..п
    for (std::size_t i = 0; i < 48; ++i) t[0xB0 + i] = boxes[i];
    for (std::size_t i = 0; i < 0x10; ++i) t[0xE0 + i] = static_cast<char32_t>(0x0440 + i);  // р..я
    for (std::size_t i = 0; i < 16; ++i) t[0xF0 + i] = tail[i];
    return t;
}();

// The characters at or above U+0080 outside the two Cyrillic runs, by code point, for a binary
// search: 0x01-0x1F, 0x7F, 0xB0-0xDF and 0xF0-0xFF.
struct Entry {
    char32_t c;
    std::uint8_t code;
};
constexpr int scattered_count = 31 + 1 + 48 + 16;
constexpr std::array<Entry, scattered_count> scattered = [] {
    std::array<Entry, scattered_count> s{};
    std::size_t n = 0;
    auto add = [&](std::size_t first, std::size_t last) {
        for (std::size_t code = first; code <= last; ++code)
            s[n++] = {table[code], static_cast<std::uint8_t>(code)};
    };
    add(0x01, 0x1F);
    add(0x7F, 0x7F);
    add(0xB0, 0xDF);
    add(0xF0, 0xFF);
    std::sort(s.begin(), s.end(), [](Entry x, Entry y) { return x.c < y.c; });
    return s;
}();

}  // namespace

char32_t to_unicode(std::uint8_t code) { return table[code]; }

std::optional<std::uint8_t> from_unicode(char32_t c) {
    if (c < 0x80) return static_cast<std::uint8_t>(c);
    if (c >= 0x0410 && c <= 0x043F) return static_cast<std::uint8_t>(0x80 + (c - 0x0410));
    if (c >= 0x0440 && c <= 0x044F) return static_cast<std::uint8_t>(0xE0 + (c - 0x0440));
    auto it = std::lower_bound(scattered.begin(), scattered.end(), c,
                               [](Entry e, char32_t v) { return e.c < v; });
    if (it != scattered.end() && it->c == c) return it->code;
    return std::nullopt;
}

// The decoder reads a sequence by its lead byte (2, 3 or 4 bytes). A sequence cut short by a byte
// that is not a continuation gives one `replacement` and decoding resumes at that byte; a complete
// sequence that is overlong, a surrogate or above U+10FFFF gives one `replacement`; a stray
// continuation byte or a byte 0xF8-0xFF gives one `replacement` each.
std::string from_utf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto lead = static_cast<unsigned char>(utf8.front());
        if (lead < 0x80) {  // most of every text: no decoding, no look-up
            out.push_back(static_cast<char>(lead));
            utf8.remove_prefix(1);
            continue;
        }
        const std::optional<char32_t> c = take_utf8(utf8);
        out.push_back(static_cast<char>(c ? from_unicode(*c).value_or(replacement) : replacement));
    }
    return out;
}

}  // namespace platform::cp866
