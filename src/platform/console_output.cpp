// The console's text: writing at the cursor, the cursor itself, and the text screen's settings.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/colours.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/font.h"
#include "platform/private/machine_state.h"

namespace platform {

namespace {

constexpr int graphics_rows = Screen::height / font::large_height_px;  // 30
constexpr int columns = TextScreen::columns;                            // 80

int console_rows(const MachineState& m) { return m.mode == Mode::text ? TextScreen::rows : graphics_rows; }

// Past the last row the cursor is held there and the contents move up instead. The column is left
// alone, which is what lets cprintf's "\n" go straight down.
void next_row(MachineState& m) {
    ++m.cursor.row;
    if (m.cursor.row < console_rows(m)) return;
    m.cursor.row = console_rows(m) - 1;
    if (m.mode == Mode::text) {
        m.text.scroll_up();
    } else {
        // The pixels and `words` move by the same region and distance, so the codes put_cell
        // recorded still match the picture.
        m.screen.scroll_up(m.scroll_region, font::large_height_px);
        m.words.scroll_up(m.scroll_region, font::large_height_px);
        ++m.console_scrolls;
    }
}

// Writes at the cursor without moving it; write_code advances afterwards, while erase_last relies
// on the cursor staying.
void put_cell(MachineState& m, std::uint8_t code, Pen pen) {
    if (m.mode == Mode::text) {
        // The cell is read first so that the console pen changes its code and keeps the attribute
        // already there.
        Cell cell = m.text.at(m.cursor.row, m.cursor.column);
        cell.code = code;
        if (pen == Pen::attribute) cell.attribute = m.attribute;
        m.text.set(m.cursor.row, m.cursor.column, cell);
        return;
    }
    const auto fg = static_cast<std::uint8_t>(pen == Pen::attribute ? m.attribute.foreground() : colour::lightgray);
    const auto bg = static_cast<std::uint8_t>(pen == Pen::attribute ? m.attribute.background() : colour::black);
    auto glyph = font::glyph16(code);
    const int left = m.cursor.column * font::cell_width_px;
    const int top = m.cursor.row * font::large_height_px;
    for (int y = 0; y < font::large_height_px; ++y) {
        for (int x = 0; x < font::cell_width_px; ++x) {
            // Bit 0x80 is the leftmost pixel, so x = 3 tests 0x10. Unset bits are written as
            // background, which wipes the previous glyph.
            m.screen.set_index(left + x, top + y, (glyph[static_cast<size_t>(y)] & (0x80 >> x)) ? fg : bg);
        }
    }
    m.screen.touch();
    m.words.put_cell(m.cursor.row, m.cursor.column, code);
}

// Wraps as soon as column 79 is filled, so a character in the last cell of the last row scrolls at
// once.
void advance(MachineState& m) {
    if (++m.cursor.column < columns) return;
    m.cursor.column = 0;
    next_row(m);
}

// Formats like the C library's printf and writes the result at the cursor, or to the terminal
// while no window is open.
int write_formatted(Pen pen, const char* format, va_list args) {
    va_list copy;
    // vsnprintf uses up the list it is given: the measuring pass takes the copy and leaves `args`
    // for the second.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return 0;
    // One byte more for the terminating zero vsnprintf writes; the resize drops it again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));

    MachineState& m = machine();
    if (!m.window_open || m.mode == Mode::terminal) {
        m.terminal->write(text);
    } else {
        for (const char byte : cp866::from_utf8(text)) write_code(m, static_cast<unsigned char>(byte), pen);
    }
    // Counts UTF-8 bytes, not cells: a two-byte letter adds 2 but fills one cell.
    return length;
}

}  // namespace

void write_code(MachineState& m, std::uint8_t code, Pen pen) {
    switch (code) {
    case '\n':
        if (pen == Pen::console) m.cursor.column = 0;
        next_row(m);
        return;
    case '\r': m.cursor.column = 0; return;
    case '\t':
        if (pen == Pen::console) {
            // Column 5 goes to 8 and column 8 to 16; from 72 on the result is 80, which wraps. The
            // cells passed over are not blanked.
            m.cursor.column = (m.cursor.column / tab_stop_columns + 1) * tab_stop_columns;
            if (m.cursor.column >= columns) {
                m.cursor.column = 0;
                next_row(m);
            }
            return;
        }
        break;
    case '\a': return;
    default: break;
    }
    put_cell(m, code, pen);
    advance(m);
}

// At row 0, column 0 there is nowhere to step back to, so that cell itself is blanked.
void erase_last(MachineState& m) {
    if (m.cursor.column > 0) {
        --m.cursor.column;
    } else if (m.cursor.row > 0) {
        --m.cursor.row;
        m.cursor.column = columns - 1;
    }
    put_cell(m, ' ', Pen::console);
}

namespace {

// How many columns a typed line may use on the cursor's row: those wholly inside the scroll
// region when the row lies in it, else the whole row.
int typed_columns(const MachineState& m) {
    if (m.mode != Mode::graphics || m.cursor.row * font::large_height_px < m.scroll_region.top) return columns;
    // Only whole cells count: a right edge of 322 gives 323 / 8 = 40 columns. The minimum of 1
    // leaves room for a character in a very narrow region.
    return std::clamp((m.scroll_region.right + 1) / font::cell_width_px, 1, columns);
}

}  // namespace

void echo_typed_code(MachineState& m, std::uint8_t code) {
    // Wraps before the next character, not after the last, so the cursor may rest just past the
    // limit. A line end is exempt, as it would otherwise move down two rows.
    if (code != '\n' && m.cursor.column >= typed_columns(m)) {
        m.cursor.column = 0;
        next_row(m);
    }
    write_code(m, code, Pen::console);
}

void erase_typed(MachineState& m) {
    if (m.cursor.column == 0 && m.cursor.row > 0) {
        --m.cursor.row;
        // Asked after the row has changed, because the row above may lie outside the scroll region
        // and be wider. The column is one past the last, and erase_last steps back onto it.
        m.cursor.column = typed_columns(m);
    }
    erase_last(m);
}

int printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = write_formatted(Pen::console, format, args);
    va_end(args);
    return length;
}

int cprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = write_formatted(Pen::attribute, format, args);
    va_end(args);
    return length;
}

void set_scroll_region(int top_row, int right_px) {
    // Clamped as a row before scaling, so the region keeps at least one text row.
    const int top_px = std::clamp(top_row, 0, graphics_rows - 1) * font::large_height_px;
    machine().scroll_region = Rect{0, top_px, std::clamp(right_px, 0, Screen::width - 1), Screen::height - 1};
}

std::uint64_t console_scrolls() { return machine().console_scrolls; }

void recolour_console_row(int row, int right_px, int colour) {
    MachineState& m = machine();
    if (row < 0 || row >= graphics_rows) return;
    const int right = std::clamp(right_px, 0, Screen::width - 1);
    for (int y = row * font::large_height_px; y < (row + 1) * font::large_height_px; ++y) {
        for (int x = 0; x <= right; ++x) {
            // Background is recognised by its colour alone, so recolouring to 0 erases the text
            // and a later call cannot bring it back.
            if (m.screen.index_at(x, y) != colour::black) m.screen.set_index(x, y, static_cast<std::uint8_t>(colour & 15));
        }
    }
    m.screen.touch();
}

void rewrite_console_row(int row, int right_px, std::string_view text, int colour) {
    MachineState& m = machine();
    if (row < 0 || row >= graphics_rows) return;
    const int right = std::clamp(right_px, 0, Screen::width - 1);
    const std::string codes = cp866::from_utf8(text);
    for (int y = 0; y < font::large_height_px; ++y) {
        for (int x = 0; x <= right; ++x) {
            const auto cell = static_cast<std::size_t>(x / font::cell_width_px);
            // Cells beyond the text have no ink and become black, which removes a longer old text.
            // The size test must come first, as it guards the index.
            const bool ink = cell < codes.size() &&
                             (font::glyph16(static_cast<std::uint8_t>(codes[cell]))[static_cast<std::size_t>(y)] &
                              (0x80 >> (x % font::cell_width_px)));
            m.screen.set_index(x, row * font::large_height_px + y, static_cast<std::uint8_t>(ink ? colour & 15 : colour::black));
        }
    }
    m.screen.touch();
    // Covers the old row before the new codes are put in; the reverse order would cover those too.
    m.words.cover(Rect{0, row * font::large_height_px, right, (row + 1) * font::large_height_px - 1});
    // With right = 20, cells 0 to 2 are recorded, the last although it is cut, since it starts at
    // pixel 16.
    for (std::size_t cell = 0; cell < codes.size() && static_cast<int>(cell) * font::cell_width_px <= right; ++cell) {
        m.words.put_cell(row, static_cast<int>(cell), static_cast<std::uint8_t>(codes[cell]));
    }
}

void textmode(int /*mode*/) {
    MachineState& m = machine();
    if (!m.window_open) return;
    enter_mode(m, Mode::text);
    m.attribute = normal_attribute;
    m.text.clear(m.attribute);
}

void clrscr() {
    MachineState& m = machine();
    if (m.mode == Mode::text) {
        // Keeps the background but drops blink and text colour: 0x9E clears with 0x17. The current
        // attribute stays 0x9E for later cprintf calls.
        m.text.clear(Attribute{static_cast<std::uint8_t>((m.attribute.value & 0x70) | colour::lightgray)});
    } else if (m.mode == Mode::graphics) {
        m.screen.clear_device();
        m.words.clear();
    }
    m.cursor = TextCursor{0, 0};
}

void textcolor(int colour) {
    MachineState& m = machine();
    // With attribute 0x17, colour 142 (yellow + blink) gives 0x10 | 0x0E | 0x80 = 0x9E.
    m.attribute.value = static_cast<std::uint8_t>((m.attribute.value & 0x70) | (colour & 15) | (colour & 128));
}

}  // namespace platform
