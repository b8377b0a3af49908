// The sixteen colours of the palette, by name, and what each shows. Every colour the program
// draws, and every colour its tests, benchmarks and scripts look for, is named here
// (scripts/lib/window.sh reads the table); only the tests of the drawing primitives use bare
// palette indices, as the values they store and read back.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

namespace colour {
inline constexpr int black = 0;
inline constexpr int blue = 1;
inline constexpr int green = 2;
inline constexpr int cyan = 3;
inline constexpr int red = 4;
inline constexpr int magenta = 5;
inline constexpr int brown = 6;
inline constexpr int lightgray = 7;
inline constexpr int darkgray = 8;
inline constexpr int lightblue = 9;
inline constexpr int lightgreen = 10;
inline constexpr int lightcyan = 11;
inline constexpr int lightred = 12;
inline constexpr int lightmagenta = 13;
inline constexpr int yellow = 14;
inline constexpr int white = 15;

// Added to a text colour (textcolor), the cell blinks.
inline constexpr int blink = 128;
}  // namespace colour

// What each colour shows, 0xRRGGBB, in the order of the numbers above.
inline constexpr std::array<std::uint32_t, 16> standard_palette = {
    0x000000,  // black
    0x0000AA,  // blue
    0x00AA00,  // green
    0x00AAAA,  // cyan
    0xAA0000,  // red
    0xAA00AA,  // magenta
    0xAA5500,  // brown
    0xAAAAAA,  // lightgray
    0x555555,  // darkgray
    0x5555FF,  // lightblue
    0x55FF55,  // lightgreen
    0x55FFFF,  // lightcyan
    0xFF5555,  // lightred
    0xFF55FF,  // lightmagenta
    0xFFFF55,  // yellow
    0xFFFFFF,  // white
};

}  // namespace platform
