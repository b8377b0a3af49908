/*
 * Turns the screen state into a picture of RGB pixels and can lay a notice box over it.
 * compose_picture picks the text or the graphics renderer by mode. A notice is converted to code
 * page 866, broken into lines and then drawn with the same 16-row glyphs as the text screen. The
 * box is painted into the finished pixels, so it must come after composing; composing the same
 * area again wipes it out.
 */
#include "platform/picture.h"

#include <algorithm>

#include "platform/colours.h"
#include "platform/cp866.h"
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
            const std::uint32_t bg = standard_palette[static_cast<std::size_t>(cell.attribute.background())];
            // In the hidden phase a blinking cell is drawn in its own background colour, so the
            // character vanishes while the cell stays filled.
            const std::uint32_t fg = (cell.attribute.blinks() && !blink_visible)
                                         ? bg
                                         : standard_palette[static_cast<std::size_t>(cell.attribute.foreground())];
            auto glyph = font::glyph16(cell.code);
            const bool cursor_here = blink_visible && row == cursor.row && column == cursor.column;
            for (int y = 0; y < TextScreen::cell_height_px; ++y) {
                std::uint32_t* out = &p.rgb[static_cast<size_t>((row * TextScreen::cell_height_px + y) * p.width_px +
                                                                column * TextScreen::cell_width_px)];
                // The cursor shows only in the visible phase, where fg is the cell's own colour.
                const bool underline = cursor_here && y >= TextScreen::cell_height_px - 2;
                // The cursor replaces the glyph's bits in the last two pixel rows of its cell with
                // a full line.
                const unsigned bits = underline ? 0xFFu : glyph[static_cast<size_t>(y)];
                // Bit 7 is the leftmost pixel: a row of 0xC0 sets x = 0 and x = 1 to the
                // foreground and the rest to the background.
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
    compose_graphics_area(screen, Screen::whole_screen, p);
    return p;
}

constexpr int notice_columns = 76;
constexpr std::size_t notice_most_lines = 6;

// The characters a notice may hold that code page 866 lacks, and what stands for them.
std::string in_code_page(std::string_view text) {
    static constexpr std::pair<std::string_view, std::string_view> stand_ins[] = {
        {"і", "i"}, {"І", "I"}, {"ґ", "г"}, {"Ґ", "Г"}, {"«", "\""}, {"»", "\""},
        {"\u2014", "-"}, {"\u2013", "-"}, {"\u2019", "'"}, {"\u2026", "..."},
    };
    std::string out(text);
    for (const auto& [from, to] : stand_ins) {
        for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size())) {
            out.replace(at, from.size(), to);
        }
    }
    return cp866::from_utf8(out);
}

}  // namespace

// Works on code page bytes, one for each column, so lengths and positions here are columns.
std::vector<std::string> notice_lines(std::string_view text) {
    const std::string codes = in_code_page(text);
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < codes.size() && lines.size() < notice_most_lines) {
        while (at < codes.size() && codes[at] == ' ') ++at;
        // Only blanks were left, and they must not produce an empty line.
        if (at >= codes.size()) break;
        std::size_t end = std::min(codes.size(), at + notice_columns);
        // The search includes the position just past the line, so a word ending exactly in column
        // 76 stays whole. A blank before the line's start belongs to earlier text; breaking there
        // would make no progress, so a longer word is cut at 76.
        if (end < codes.size()) {
            // Break at the last blank that fits, else in the middle of the word.
            const std::size_t blank = codes.rfind(' ', end);
            if (blank != std::string::npos && blank > at) end = blank;
        }
        lines.push_back(codes.substr(at, end - at));
        at = end;
    }
    // Text is left over only when the line limit ended the loop. The last line then keeps at most
    // 73 characters, so that with the dots it still fits into 76.
    if (at < codes.size() && !lines.empty()) {
        std::string& last = lines.back();
        last = last.substr(0, std::min<std::size_t>(last.size(), notice_columns - 3)) + "...";
    }
    return lines;
}

// Takes the picture by value, so a caller that passes a copy keeps its own without the box.
Picture with_notice(Picture picture, std::string_view notice) {
    if (!notice.empty()) draw_notice(picture, notice);
    return picture;
}

void draw_notice(Picture& picture, std::string_view text) {
    const std::vector<std::string> lines = notice_lines(text);
    // A smaller picture is left untouched, as the box could run past its edges. With cells of 8 by
    // 16 pixels, 76 columns take 608 pixels and six lines make a box 106 high.
    if (lines.empty() || picture.width_px < 640 || picture.height_px < 200) return;
    const std::uint32_t blue = standard_palette[colour::blue];
    const std::uint32_t white = standard_palette[colour::white];
    const int left_px = 8, right_px = picture.width_px - 9;
    // The extra 10 pixels are a one-pixel border and a four-pixel gap, above and below. In a
    // picture 480 high, one 16-pixel line gives a box from row 449 to 474 with its text in rows
    // 454 to 469.
    const int height_px = static_cast<int>(lines.size()) * font::large_height_px + 10;
    const int bottom_px = picture.height_px - 6, top_px = bottom_px - height_px + 1;
    for (int y = top_px; y <= bottom_px; ++y) {
        std::uint32_t* row = &picture.rgb[picture.offset_of(0, y)];
        const bool edge_row = y == top_px || y == bottom_px;
        for (int x = left_px; x <= right_px; ++x) row[x] = edge_row || x == left_px || x == right_px ? white : blue;
    }
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const int text_top_px = top_px + 5 + static_cast<int>(line) * font::large_height_px;
        for (std::size_t column = 0; column < lines[line].size(); ++column) {
            const auto glyph = font::glyph16(static_cast<std::uint8_t>(lines[line][column]));
            const int text_left_px = left_px + 8 + static_cast<int>(column) * font::cell_width_px;
            for (int y = 0; y < font::large_height_px; ++y) {
                std::uint32_t* out = &picture.rgb[picture.offset_of(text_left_px, text_top_px + y)];
                const unsigned bits = glyph[static_cast<std::size_t>(y)];
                for (int x = 0; x < font::cell_width_px; ++x) {
                    // Clear bits are skipped, which leaves the blue of the box as the background.
                    if (((bits << x) & 0x80u) != 0) out[x] = white;
                }
            }
        }
    }
}

// The bounds of the area are inclusive, and pixels outside it keep their values. The picture must
// already have the screen's size, because one index serves both buffers.
void compose_graphics_area(const Screen& screen, Rect area, Picture& picture) {
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = screen.rgb_of(static_cast<std::uint8_t>(i));
    const std::uint8_t* pixels = screen.pixels().data();
    for (int y = area.top; y <= area.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * Screen::width;
        for (int x = area.left; x <= area.right; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x);
            // The mask keeps the index inside the 16 colours looked up above.
            picture.rgb[at] = colours[pixels[at] & 15];
        }
    }
}

Picture compose_picture(const ScreenState& state) {
    // Any mode other than text, Mode::terminal included, is drawn from the graphics screen.
    if (state.mode == Mode::text) return text_picture(state.text, state.cursor, state.blink_visible);
    return graphics_picture(state.screen);
}

}  // namespace platform
