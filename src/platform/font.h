// The two console fonts, compiled into the program: every code page 866 code has an 8 x 8 glyph
// (graphics text) and an 8 x 16 glyph (console cells and the text screen).
#pragma once

#include <cstdint>
#include <span>

namespace platform::font {

inline constexpr int cell_width_px = 8;
inline constexpr int small_height_px = 8;
inline constexpr int large_height_px = 16;

// Rows of a glyph, top row first; the leftmost pixel of a row is bit 7.
std::span<const std::uint8_t, small_height_px> glyph8(std::uint8_t code);
std::span<const std::uint8_t, large_height_px> glyph16(std::uint8_t code);

}  // namespace platform::font
