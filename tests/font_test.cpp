/*
 * Checks two tables that have to agree on code page 866: the conversion between Unicode or UTF-8
 * and one-byte codes, and the 8x8 and 8x16 glyphs drawn for those codes. The conversion tests
 * compare literal code points and byte strings with what the functions return. The font tests run
 * through the faces table, whose adapters turn the glyphs of both sizes into a vector of row
 * bytes, so each rule is checked on both fonts. They test properties such as blankness, shared
 * shapes and distinctness instead of full bitmaps. The tests share nothing but constant data and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/font.h"

namespace {

namespace cp866 = platform::cp866;
namespace font = platform::font;

// --- Code page 866 ------------------------------------------------------------------------------

TEST(Cp866, EveryCodeRoundTrips) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    // A full round trip also proves that no two codes give the same character, since from_unicode
    // can return just one of them.
    for (int code = 0; code < 256; ++code) {
        const char32_t c = cp866::to_unicode(static_cast<std::uint8_t>(code));
        EXPECT_EQ(cp866::from_unicode(c), std::optional<std::uint8_t>(code)) << "code " << code;
    }
}

TEST(Cp866, CodesShowTheStandardCharacters) {
    const struct {
        int code;
        char32_t c;
    } cases[] = {
        {0x00, 0x0000}, {0x01, 0x263A}, {0x0F, 0x263C}, {0x10, 0x25BA}, {0x1F, 0x25BC},
        {0x20, 0x0020}, {0x41, 0x0041}, {0x7E, 0x007E}, {0x7F, 0x2302}, {0x80, 0x0410},
        {0x8F, 0x041F}, {0x9F, 0x042F}, {0xA0, 0x0430}, {0xAF, 0x043F}, {0xB0, 0x2591},
        {0xB3, 0x2502}, {0xBA, 0x2551}, {0xC5, 0x253C}, {0xCD, 0x2550}, {0xDB, 0x2588},
        {0xDF, 0x2580}, {0xE0, 0x0440}, {0xEF, 0x044F}, {0xF0, 0x0401}, {0xF2, 0x0404},
        {0xF5, 0x0457}, {0xF7, 0x045E}, {0xFC, 0x2116}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(cp866::to_unicode(static_cast<std::uint8_t>(k.code))),
                  static_cast<std::uint32_t>(k.c))
            << "code " << k.code;
}

// Two characters can lead to one code: 0x01 comes from U+0001 here and from U+263A in the round
// trip. Going back, to_unicode gives the graphic, so a control character does not survive a round
// trip.
TEST(Cp866, ControlCharactersHaveTheCodesOfTheirGraphics) {
    for (char32_t c = 0x00; c < 0x20; ++c)
        EXPECT_EQ(cp866::from_unicode(c), std::optional<std::uint8_t>(c))
            << "U+" << std::hex << static_cast<std::uint32_t>(c);
    EXPECT_EQ(cp866::from_unicode(0x7F), std::optional<std::uint8_t>(0x7F));
}

// U+0080 has the number of a valid code but must not pass through as one: above 0x7F a character's
// number and its code are unrelated. 0x110000 lies just past the end of Unicode.
TEST(Cp866, CharactersOutsideTheCodePageHaveNoCode) {
    // U+0456 is the Ukrainian і, which code page 866 lacks (the program's texts use Latin i).
    for (char32_t c : std::initializer_list<char32_t>{0x0080, 0x0400, 0x0456, 0x0491, 0x20AC, 0x25B6, 0xFFFD, 0x1F600, 0x110000})
        EXPECT_EQ(cp866::from_unicode(c), std::nullopt)
            << "U+" << std::hex << static_cast<std::uint32_t>(c);
}

TEST(Cp866Utf8, ProgramTextsBecomeOneByteACharacter) {
    // The texts mix Latin i with Cyrillic letters; the i stays 0x69.
    const struct {
        const char* utf8;
        // An \x escape swallows every hex digit after it, so a literal is split where text such as
        // "2" follows: "\x922" would be a single escape.
        std::string cp866;
    } cases[] = {
        {"Проста аперiодична ланка першого порядку",
         "\x8F\xE0\xAE\xE1\xE2\xA0\x20\xA0\xAF\xA5\xE0\x69"
         "\xAE\xA4\xA8\xE7\xAD\xA0\x20\xAB\xA0\xAD\xAA\xA0"
         "\x20\xAF\xA5\xE0\xE8\xAE\xA3\xAE\x20\xAF\xAE\xE0"
         "\xEF\xA4\xAA\xE3"},
        {"вигляду графiка вiд змўни того чи iншого параметра.",
         "\xA2\xA8\xA3\xAB\xEF\xA4\xE3\x20\xA3\xE0\xA0\xE4"
         "\x69\xAA\xA0\x20\xA2\x69\xA4\x20\xA7\xAC\xF7\xAD"
         "\xA8\x20\xE2\xAE\xA3\xAE\x20\xE7\xA8\x20\x69\xAD"
         "\xE8\xAE\xA3\xAE\x20\xAF\xA0\xE0\xA0\xAC\xA5\xE2"
         "\xE0\xA0\x2E"},
        {"Мiнiстерство освiти i науки України",
         "\x8C\x69\xAD\x69\xE1\xE2\xA5\xE0\xE1\xE2\xA2\xAE"
         "\x20\xAE\xE1\xA2\x69\xE2\xA8\x20\x69\x20\xAD\xA0"
         "\xE3\xAA\xA8\x20\x93\xAA\xE0\xA0\xF5\xAD\xA8"},
        {"При Т1/Т2>=2 графiк -- проста аперiодична ланка 2-го порядку",
         "\x8F\xE0\xA8\x20\x92\x31\x2F\x92\x32\x3E\x3D\x32"
         "\x20\xA3\xE0\xA0\xE4\x69\xAA\x20\x2D\x2D\x20\xAF"
         "\xE0\xAE\xE1\xE2\xA0\x20\xA0\xAF\xA5\xE0\x69\xAE"
         "\xA4\xA8\xE7\xAD\xA0\x20\xAB\xA0\xAD\xAA\xA0\x20"
         "\x32\x2D\xA3\xAE\x20\xAF\xAE\xE0\xEF\xA4\xAA\xE3"},
        {"Т2", "\x92" "2"},  // Cyrillic Т
    };
    for (const auto& k : cases) EXPECT_EQ(cp866::from_utf8(k.utf8), k.cp866) << k.utf8;
}

// A sequence cut short costs one replacement, and the byte that broke it is read afresh: E2 82 5A
// gives a replacement and Z. A sequence of full length with a forbidden value, such as C0 AF, also
// costs one in all. Bytes that cannot start a sequence cost one each, so the five-byte form gives
// five.
TEST(Cp866Utf8, BadInputAndForeignCharactersBecomeReplacement) {
    const std::string r(1, static_cast<char>(cp866::replacement));
    const struct {
        // A std::string, not a char pointer, because the last case holds a NUL in the middle and
        // needs its explicit length of 3.
        std::string utf8;
        std::string cp866;
        const char* what;
    } cases[] = {
        {"a\x80" "b", "a" + r + "b", "stray continuation byte"},
        {"\x80\xBF", r + r, "each stray byte"},
        {"\xFF" "a", r + "a", "byte that is never UTF-8"},
        {"\xF8\x88\x80\x80\x80", r + r + r + r + r, "five-byte form"},
        {"a\xD0", "a" + r, "truncated at the end"},
        {"\xD0" "a", r + "a", "truncated before ASCII"},
        {"\xE2\x82" "Z", r + "Z", "three-byte form cut short"},
        {"\xF0\x9F\x98" "\xD0\x9F", r + "\x8F", "four-byte form cut short by a letter"},
        {"\xC0\xAF", r, "overlong two-byte /"},
        {"\xE0\x80\xAF", r, "overlong three-byte /"},
        {"\xF0\x80\x80\xAF", r, "overlong four-byte /"},
        {"\xED\xA0\x80", r, "surrogate"},
        {"\xF4\x90\x80\x80", r, "above U+10FFFF"},
        {"\xE2\x82\xAC", r, "euro sign"},
        {"\xF0\x9F\x98\x80", r, "emoji"},
        {"\xD1\x96", r, "Cyrillic i"},
        {std::string("x\0y", 3), std::string("x\0y", 3), "NUL is code 0"},
    };
    for (const auto& k : cases) EXPECT_EQ(cp866::from_utf8(k.utf8), k.cp866) << k.what;
}

// --- Fonts --------------------------------------------------------------------------------------

struct Face {
    const char* name;
    int height_px;
    // Returns one byte a row, top row first, with bit 7 as the leftmost pixel. The tests index it
    // up to height_px - 1.
    std::vector<std::uint8_t> (*glyph)(int code);
};

std::vector<std::uint8_t> small_glyph(int code) {
    const auto g = font::glyph8(static_cast<std::uint8_t>(code));
    return {g.begin(), g.end()};
}

std::vector<std::uint8_t> large_glyph(int code) {
    const auto g = font::glyph16(static_cast<std::uint8_t>(code));
    return {g.begin(), g.end()};
}

// A font added here goes through all the Font tests below.
const Face faces[] = {
    {"8x8", font::small_height_px, small_glyph},
    {"8x16", font::large_height_px, large_glyph},
};

bool has_ink(const std::vector<std::uint8_t>& rows) {
    for (std::uint8_t row : rows)
        if (row != 0) return true;
    return false;
}

// Runs of set pixels in a row.
int runs(std::uint8_t row) {
    int count = 0;
    // A run is counted at its left end: a set bit whose left neighbour is clear, or bit 7, which
    // has none. For 0x66 (01100110) bits 6 and 2 qualify, which gives 2.
    for (int bit = 7; bit >= 0; --bit)
        if ((row >> bit & 1) && (bit == 7 || !(row >> (bit + 1) & 1))) ++count;
    return count;
}

// The letters lie in two ranges, 48 and 24 codes, with the shading, box and block graphics 0xB0 to
// 0xDF between them.
std::vector<int> cyrillic_letters() {
    std::vector<int> codes;
    for (int code = 0x80; code <= 0xAF; ++code) codes.push_back(code);
    for (int code = 0xE0; code <= 0xF7; ++code) codes.push_back(code);
    return codes;
}

TEST(Font, OnlyTheBlankCodesAreBlank) {
    for (const Face& face : faces) {
        SCOPED_TRACE(face.name);
        for (int code = 0; code < 256; ++code) {
            // 0xFF is the no-break space. Comparing for equality checks both ways: these three
            // have no ink, and the other 253 have some.
            const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
            EXPECT_EQ(has_ink(face.glyph(code)), !blank) << "code " << code;
        }
    }
}

TEST(Font, BlocksFillTheirPartOfTheCell) {
    for (const Face& face : faces) {
        SCOPED_TRACE(face.name);
        const auto h = static_cast<std::size_t>(face.height_px);
        for (std::size_t row = 0; row < h; ++row) {
            // With 8 rows the upper half is rows 0 to 3, with 16 it is rows 0 to 7. The half
            // blocks must meet there without a gap or overlap.
            const bool upper = row < h / 2;
            EXPECT_EQ(face.glyph(0xDB)[row], 0xFF) << "full block, row " << row;
            EXPECT_EQ(face.glyph(0xDC)[row], upper ? 0x00 : 0xFF) << "lower half, row " << row;
            EXPECT_EQ(face.glyph(0xDF)[row], upper ? 0xFF : 0x00) << "upper half, row " << row;
            EXPECT_EQ(face.glyph(0xDD)[row], 0xF0) << "left half, row " << row;
            EXPECT_EQ(face.glyph(0xDE)[row], 0x0F) << "right half, row " << row;
        }
    }
}

TEST(Font, CyrillicLettersDrawnLikeLatinOnesShareTheirGlyphs) {
    const struct {
        int code;
        char latin;
    } twins[] = {{0x80, 'A'}, {0x82, 'B'}, {0x8D, 'H'}, {0x8E, 'O'}, {0x92, 'T'}, {0x95, 'X'},
                 {0xA0, 'a'}, {0xAE, 'o'}, {0xE0, 'p'}, {0xE1, 'c'}, {0xE3, 'y'}, {0xE5, 'x'}};
    for (const Face& face : faces) {
        SCOPED_TRACE(face.name);
        for (const auto& t : twins) EXPECT_EQ(face.glyph(t.code), face.glyph(t.latin)) << t.latin;
    }
}

// ASCII and Cyrillic are compared within themselves, not with each other, because twins such as
// 0x80 and 'A' share a glyph on purpose. The space is left out by starting at 0x21.
TEST(Font, LettersDigitsAndSignsAreDistinct) {
    std::vector<int> ascii;
    for (int code = 0x21; code <= 0x7E; ++code) ascii.push_back(code);
    for (const Face& face : faces) {
        SCOPED_TRACE(face.name);
        for (const std::vector<int>& set : {ascii, cyrillic_letters()})
            for (std::size_t i = 0; i < set.size(); ++i)
                for (std::size_t j = i + 1; j < set.size(); ++j)
                    EXPECT_NE(face.glyph(set[i]), face.glyph(set[j]))
                        << "codes " << set[i] << " and " << set[j];
    }
}

// A letter equal to a graphic would suggest glyphs stored at the wrong codes, for instance a
// Cyrillic range shifted into the one between its two parts.
TEST(Font, CyrillicLettersAreNotBoxDrawing) {
    for (const Face& face : faces) {
        SCOPED_TRACE(face.name);
        for (int letter : cyrillic_letters())
            for (int box = 0xB0; box <= 0xDF; ++box)
                EXPECT_NE(face.glyph(letter), face.glyph(box))
                    << "codes " << letter << " and " << box;
    }
}

TEST(Font, CapitalsHaveInkInTheUpperHalf) {
    for (const Face& face : faces) {
        SCOPED_TRACE(face.name);
        for (int code = 0x80; code <= 0x9F; ++code) {
            std::vector<std::uint8_t> upper = face.glyph(code);
            // Cuts the copy down to its top rows, 4 of 8 or 8 of 16, so that has_ink sees nothing
            // of the lower half.
            upper.resize(static_cast<std::size_t>(face.height_px / 2));
            EXPECT_TRUE(has_ink(upper)) << "code " << code;
        }
    }
}

// П, the first letter of most of the program's titles: a bar with two legs below it.
TEST(Font, PeIsABarOverTwoLegs) {
    for (const Face& face : faces) {
        SCOPED_TRACE(face.name);
        const std::vector<std::uint8_t> pe = face.glyph(0x8F);
        const auto height = static_cast<std::size_t>(face.height_px);
        std::size_t bar = 0;
        while (bar < height && pe[bar] == 0) ++bar;
        // Must come before pe[bar] is read: for a blank glyph bar equals height, one past the last
        // row.
        ASSERT_LT(bar, height);
        EXPECT_GE(std::popcount(pe[bar]), 5) << "bar";
        // The search upwards needs no bound of its own, because the row at bar has ink and stops
        // it there at the latest.
        std::size_t last = height - 1;
        while (pe[last] == 0) --last;
        // The lowest inked row must be at least three below the top of the bar, so that the two
        // runs counted next belong to the legs and not to the bar.
        ASSERT_GT(last, bar + 2) << "legs below the bar";
        EXPECT_EQ(runs(pe[last]), 2) << "legs";
    }
}

}  // namespace
