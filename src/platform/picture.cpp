#include "platform/picture.h"

#include "platform/colours.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "platform/text_screen.h"

namespace platform {

namespace {

Picture text_picture(const TextScreen& text, TextCursor cursor, bool blink_visible) {
    Picture p;
    p.width_px = TextScreen::columns * TextScreen::cell_width_px;
    p.height_px = TextScreen::rows * TextScreen::cell_height_px;
    p.rgb.resize(static_cast<size_t>(p.width_px * p.height_px));
    for (int row = 0; row < TextScreen::rows; ++row) {
        for (int column = 0; column < TextScreen::columns; ++column) {
            const Cell& cell = text.at(row, column);
            const std::uint32_t bg = standard_palette[cell.attribute.background()];
            const std::uint32_t fg =
                (cell.attribute.blinks() && !blink_visible) ? bg : standard_palette[cell.attribute.foreground()];
            auto glyph = font::glyph16(cell.code);
            const bool cursor_here = blink_visible && row == cursor.row && column == cursor.column;
            for (int y = 0; y < TextScreen::cell_height_px; ++y) {
                std::uint32_t* out = &p.rgb[static_cast<size_t>((row * TextScreen::cell_height_px + y) * p.width_px +
                                                                column * TextScreen::cell_width_px)];
                // The cursor shows only in the visible phase, where fg is the cell's own colour.
                const bool underline = cursor_here && y >= TextScreen::cell_height_px - 2;
                const unsigned bits = underline ? 0xFFu : glyph[static_cast<size_t>(y)];
                for (int x = 0; x < TextScreen::cell_width_px; ++x) out[x] = ((bits << x) & 0x80u) != 0 ? fg : bg;
            }
        }
    }
    return p;
}

Picture graphics_picture(const Screen& screen) {
    Picture p;
    p.width_px = Screen::width;
    p.height_px = Screen::height;
    p.rgb.resize(static_cast<size_t>(p.width_px * p.height_px));
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = screen.rgb_of(static_cast<std::uint8_t>(i));
    const auto& pixels = screen.pixels();
    for (size_t i = 0; i < pixels.size(); ++i) p.rgb[i] = colours[pixels[i] & 15];
    return p;
}

}  // namespace

Picture compose_picture(const ScreenState& state) {
    if (state.mode == Mode::text) return text_picture(state.text, state.cursor, state.blink_visible);
    return graphics_picture(state.screen);
}

}  // namespace platform
