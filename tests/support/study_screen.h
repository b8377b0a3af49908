// The study screens as the study run leaves them: the graphics screen set up black.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "platform/colours.h"
#include "platform/cp866.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"

namespace study_screen {

using platform::headless::Snapshot;

using platform::colour::black, platform::colour::magenta, platform::colour::lightblue, platform::colour::yellow,
    platform::colour::white;

// Attaches a fresh headless back-end and leaves the graphics screen as the study run leaves it
// before a legend or a plot: black, background 0, the whole screen the viewport.
inline platform::headless::Headless& start_graphics() {
    auto& pc = platform::headless::start_graphics();
    EXPECT_EQ(platform::graphresult(), platform::grOk);
    platform::cleardevice();
    platform::setbkcolor(0);
    return pc;
}

// True when the cells of `text` (UTF-8) at (x, y) show exactly its 8 x 8 glyphs: every glyph
// pixel in `colour`, every other pixel of the cells in colour 0.
inline bool shows_text8(const Snapshot& s, int x, int y, std::string_view text, int colour) {
    const std::string codes = platform::cp866::from_utf8(text);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto glyph = platform::font::glyph8(static_cast<std::uint8_t>(codes[i]));
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                const bool ink = glyph[static_cast<std::size_t>(row)] & (0x80 >> col);
                if (s.pixel(x + static_cast<int>(i) * 8 + col, y + row) != (ink ? colour : 0)) return false;
            }
        }
    }
    return true;
}

}  // namespace study_screen
