#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "platform/font.h"
#include "platform/machine_state.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr int graphics_rows = Screen::height / font::large_height_px;  // 30
constexpr int columns = TextScreen::columns;                            // 80
// A pause that falls this far behind its deadline starts a new pace instead of catching up.
constexpr std::int64_t pace_restart_lag_us = 100'000;
// The longest line that can be typed; further characters are not taken.
constexpr std::size_t max_line_length = 126;

int console_rows(const MachineState& m) { return m.mode == Mode::text ? TextScreen::rows : graphics_rows; }

// How a character is written: printf keeps the colours of the text screen and writes
// colour 7 on colour 0 on the graphics screen; cprintf writes the current attribute.
enum class Pen { console, attribute };

void next_row(MachineState& m) {
    ++m.row;
    if (m.row < console_rows(m)) return;
    m.row = console_rows(m) - 1;
    if (m.mode == Mode::text) {
        m.text.scroll_up();
        ++m.text_changes;
    } else {
        m.screen.scroll_up(font::large_height_px);
    }
}

void put_cell(MachineState& m, std::uint8_t code, Pen pen) {
    if (m.mode == Mode::text) {
        Cell cell = m.text.at(m.row, m.column);
        cell.code = code;
        if (pen == Pen::attribute) cell.attribute = m.attribute;
        m.text.set(m.row, m.column, cell);
        ++m.text_changes;
        return;
    }
    const std::uint8_t fg = pen == Pen::attribute ? static_cast<std::uint8_t>(m.attribute.foreground()) : 7;
    const std::uint8_t bg = pen == Pen::attribute ? static_cast<std::uint8_t>(m.attribute.background()) : 0;
    auto glyph = font::glyph16(code);
    const int left = m.column * font::cell_width_px;
    const int top = m.row * font::large_height_px;
    for (int y = 0; y < font::large_height_px; ++y) {
        for (int x = 0; x < font::cell_width_px; ++x) {
            m.screen.set_index(left + x, top + y, (glyph[static_cast<size_t>(y)] & (0x80 >> x)) ? fg : bg);
        }
    }
    m.screen.touch();
}

void advance(MachineState& m) {
    if (++m.column < columns) return;
    m.column = 0;
    next_row(m);
}

// Writes one code at the cursor. printf acts on line ends, returns and tabs; cprintf only on
// line ends (one row down, same column) and returns.
void write_code(MachineState& m, std::uint8_t code, Pen pen) {
    switch (code) {
    case '\n':
        if (pen == Pen::console) m.column = 0;
        next_row(m);
        return;
    case '\r': m.column = 0; return;
    case '\t':
        if (pen == Pen::console) {
            m.column = (m.column / 8 + 1) * 8;
            if (m.column >= columns) {
                m.column = 0;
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

void write_text(MachineState& m, std::string_view utf8, Pen pen) {
    if (!m.window_open || m.mode == Mode::terminal) {
        m.backend->terminal_write(utf8);
        return;
    }
    for (unsigned char code : cp866::from_utf8(utf8)) write_code(m, code, pen);
}

std::string format_text(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

int next_key(MachineState& m) {
    if (!m.window_open) return m.backend->terminal_getch();
    wait_for_key(m);
    return m.keys.pop();
}

// Echo of line input: on the terminal as UTF-8, elsewhere at the console cursor.
void echo_code(MachineState& m, std::uint8_t code) {
    if (!m.window_open) {
        std::string utf8;
        append_utf8(utf8, cp866::to_unicode(code));
        m.backend->terminal_write(utf8);
        return;
    }
    write_code(m, code, Pen::console);
}

// Steps the cursor back over the last echoed character and blanks its cell.
void erase_last(MachineState& m) {
    if (!m.window_open) {
        m.backend->terminal_write("\b \b");
        return;
    }
    if (m.column > 0) {
        --m.column;
    } else if (m.row > 0) {
        --m.row;
        m.column = columns - 1;
    }
    put_cell(m, ' ', Pen::console);
}

// Reads one typed line into the input stream, echoing it. False at the end of the terminal's
// input, where no line can come any more.
bool type_line(MachineState& m) {
    std::string line;
    for (;;) {
        const int key = next_key(m);
        if (key == code::extended) {
            next_key(m);  // the scan code of a key without a character code: not text
            continue;
        }
        if (key == code::enter || (!m.window_open && key == '\n')) {
            echo_code(m, '\n');
            m.input.append_line(line);
            return true;
        }
        if (key == code::end_of_input && !m.window_open) {  // the end of the terminal's input
            if (line.empty()) return false;
            m.input.append_line(line);
            return true;
        }
        if (key == code::backspace || key == code::del) {
            if (!line.empty()) {
                line.pop_back();
                erase_last(m);
            }
            continue;
        }
        if (key < 32 || line.size() >= max_line_length) continue;
        line.push_back(static_cast<char>(key));
        echo_code(m, static_cast<std::uint8_t>(key));
    }
}

template <typename T, typename ReadFn>
int read_number(T* value, ReadFn read) {
    MachineState& m = machine();
    for (;;) {
        T v{};
        switch (read(m.input, v)) {
        case InputStream::Read::number:
            *value = v;
            return 1;
        case InputStream::Read::not_a_number: return 0;
        case InputStream::Read::needs_line:
            if (!type_line(m)) return -1;
            break;
        }
    }
}

}  // namespace

int getch() { return next_key(machine()); }

bool kbhit() {
    MachineState& m = machine();
    if (!m.window_open) return false;
    if (m.keys.empty()) m.backend->wait_events(Wait::pause, 0, m.keys);
    return !m.keys.empty();
}

void delay(int ms) {
    MachineState& m = machine();
    std::int64_t now_us = m.backend->now_us();
    if (!m.pace_running || m.pace_deadline_us < now_us - pace_restart_lag_us) m.pace_deadline_us = now_us;
    m.pace_running = true;
    m.pace_deadline_us += static_cast<std::int64_t>(ms < 0 ? 0 : ms) * 1000;
    for (;;) {
        show_picture_when_due(m);
        if (now_us >= m.pace_deadline_us) return;
        m.backend->wait_events(Wait::pause, m.pace_deadline_us, m.keys);
        now_us = m.backend->now_us();
    }
}

void exit(int status) {
    MachineState& m = machine();
    m.backend->exit_program(status);
    std::abort();  // exit_program does not return
}

int printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = format_text(format, args);
    va_end(args);
    write_text(machine(), text, Pen::console);
    return static_cast<int>(text.size());
}

int scanf(const char* format, std::int16_t* value) {
    if (std::string_view(format) != "%d" || value == nullptr) return 0;
    return read_number(value, [](InputStream& in, std::int16_t& v) { return in.read_int16(v); });
}

int scanf(const char* format, float* value) {
    if (std::string_view(format) != "%f" || value == nullptr) return 0;
    return read_number(value, [](InputStream& in, float& v) { return in.read_float(v); });
}

void discard_line() { machine().input.discard_line(); }

void textmode(int /*mode*/) {
    MachineState& m = machine();
    if (!m.window_open) return;
    m.mode = Mode::text;
    m.attribute = normal_attribute;
    m.text.clear(m.attribute);
    ++m.text_changes;
    m.row = 0;
    m.column = 0;
}

void clrscr() {
    MachineState& m = machine();
    if (m.mode == Mode::text) {
        m.text.clear(Attribute{static_cast<std::uint8_t>((m.attribute.value & 0x70) | 0x07)});
        ++m.text_changes;
    } else if (m.mode == Mode::graphics) {
        m.screen.clear_device();
    }
    m.row = 0;
    m.column = 0;
}

void textcolor(int colour) {
    MachineState& m = machine();
    m.attribute.value = static_cast<std::uint8_t>((m.attribute.value & 0x70) | (colour & 15) | (colour & 128));
}

int cprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = format_text(format, args);
    va_end(args);
    write_text(machine(), text, Pen::attribute);
    return static_cast<int>(text.size());
}

}  // namespace platform
