// The console's input: keys, and the typed lines that numbers are read from.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/private/machine_state.h"
#include "platform/utf8.h"

namespace platform {

namespace {

// The longest line that can be typed; further characters are not taken.
constexpr std::size_t max_line_length = 126;

int next_key(MachineState& m) {
    if (!m.window_open) return m.terminal->getch();
    wait_for_key(m);
    return m.keys.pop();
}

// Echo of line input: on the terminal as UTF-8, elsewhere at the console cursor.
void echo_code(MachineState& m, std::uint8_t code) {
    if (!m.window_open) {
        std::string utf8;
        append_utf8(utf8, cp866::to_unicode(code));
        m.terminal->write(utf8);
        return;
    }
    echo_typed_code(m, code);
}

void echo_erase(MachineState& m) {
    if (!m.window_open) {
        m.terminal->write("\b \b");
        return;
    }
    erase_typed(m);
}

// How many blank cells the echo of a typed Tab takes: up to the next tab stop in the window, one
// on the terminal, whose cursor the console does not follow.
int tab_cells(const MachineState& m) {
    return m.window_open ? tab_stop_columns - m.cursor.column % tab_stop_columns : 1;
}

// Reads one typed line into the input stream, echoing it. False at the end of the terminal's
// input, where no line can come any more. A Tab goes into the line as a blank, so that it
// separates numbers as a blank does.
bool type_line(MachineState& m) {
    std::string line;
    std::vector<int> echoed_cells;  // what the echo of each character of the line took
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
        if (key == code::end_of_input && !m.window_open) {
            if (line.empty()) return false;
            m.input.append_line(line);
            return true;
        }
        if (key == code::backspace || key == code::del) {
            if (!line.empty()) {
                line.pop_back();
                for (int i = 0; i < echoed_cells.back(); ++i) echo_erase(m);
                echoed_cells.pop_back();
            }
            continue;
        }
        if (line.size() >= max_line_length) continue;
        if (key == code::tab) {
            const int cells = tab_cells(m);
            line.push_back(' ');
            for (int i = 0; i < cells; ++i) echo_code(m, ' ');
            echoed_cells.push_back(cells);
            continue;
        }
        if (key < 32) continue;
        line.push_back(static_cast<char>(key));
        echo_code(m, static_cast<std::uint8_t>(key));
        echoed_cells.push_back(1);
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
    if (m.keys.empty()) pause_until(m, 0);
    return !m.keys.empty();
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

}  // namespace platform
