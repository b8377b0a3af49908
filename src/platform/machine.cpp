#include "platform/machine.h"

#include <stdexcept>

#include "platform/font.h"
#include "platform/machine_state.h"

namespace platform {

namespace {

// Never destroyed: at the program's end the static destructors would close the window, which
// waits on the display and hangs when the display is gone. exit() closes it first.
std::unique_ptr<MachineState>& state() {
    static auto* s = new std::unique_ptr<MachineState>;
    return *s;
}

// Blinking cells change every quarter of a second: they blink at 2 Hz.
constexpr std::int64_t blink_half_period_us = 250'000;

bool blink_visible_at(std::int64_t now_us) { return (now_us / blink_half_period_us) % 2 == 0; }

bool picture_changed(const MachineState& m, bool blink_visible) {
    if (m.mode != m.shown_mode) return true;
    switch (m.mode) {
    case Mode::graphics: return m.screen.changes() != m.shown_screen_changes;
    case Mode::text:  // the cursor blinks on the text screen, so every phase is a new picture
        return m.text_changes != m.shown_text_changes || m.row != m.shown_row ||
               m.column != m.shown_column || blink_visible != m.shown_blink_visible;
    case Mode::terminal: return false;
    }
    return false;
}

void present_now(MachineState& m, std::int64_t now_us, bool blink_visible) {
    m.backend->present(compose_picture(m.mode, m.screen, m.text, blink_visible, TextCursor{m.row, m.column}));
    ++m.presents;
    m.last_present_us = now_us;
    m.shown_mode = m.mode;
    m.shown_screen_changes = m.screen.changes();
    m.shown_text_changes = m.text_changes;
    m.shown_blink_visible = blink_visible;
    m.shown_row = m.row;
    m.shown_column = m.column;
}

}  // namespace

MachineState& machine() {
    if (!state()) throw std::logic_error("no back-end is attached to the platform");
    return *state();
}

void attach(std::unique_ptr<Backend> backend) {
    auto fresh = std::make_unique<MachineState>();
    fresh->backend = std::move(backend);
    state() = std::move(fresh);
}

Backend& attached_backend() { return *machine().backend; }
Mode current_mode() { return machine().mode; }
const Screen& current_screen() { return machine().screen; }
const TextScreen& current_text_screen() { return machine().text; }
int cursor_row() { return machine().row; }
int cursor_column() { return machine().column; }
std::uint64_t present_count() { return machine().presents; }
void set_window_title(std::string_view title) { machine().window_title = std::string(title); }

void show_picture(MachineState& m) {
    if (!m.window_open) return;
    const std::int64_t now_us = m.backend->now_us();
    const bool blink_visible = blink_visible_at(now_us);
    if (picture_changed(m, blink_visible)) present_now(m, now_us, blink_visible);
}

void show_picture_when_due(MachineState& m) {
    if (!m.window_open) return;
    const std::int64_t now_us = m.backend->now_us();
    if (now_us - m.last_present_us < m.backend->refresh_interval_us()) return;
    const bool blink_visible = blink_visible_at(now_us);
    if (picture_changed(m, blink_visible)) present_now(m, now_us, blink_visible);
}

void wait_for_key(MachineState& m) {
    if (!m.keys.empty()) return;
    show_picture(m);
    m.backend->input_wait_begins(ScreenState{m.mode, m.screen, m.text});
    while (m.keys.empty()) {
        std::int64_t deadline_us = -1;
        if (m.window_open && m.mode == Mode::text) {
            const std::int64_t now_us = m.backend->now_us();
            deadline_us = (now_us / blink_half_period_us + 1) * blink_half_period_us;
        }
        m.backend->wait_events(Wait::input, deadline_us, m.keys);
        show_picture(m);
    }
    // Time spent waiting for the user is no pause the next delay must catch up with.
    m.pace_running = false;
}

Picture compose_picture(Mode mode, const Screen& screen, const TextScreen& text, bool blink_visible,
                        TextCursor cursor) {
    Picture p;
    if (mode == Mode::text) {
        p.width_px = TextScreen::columns * TextScreen::cell_width_px;
        p.height_px = TextScreen::rows * TextScreen::cell_height_px;
        p.rgb.resize(static_cast<size_t>(p.width_px * p.height_px));
        for (int row = 0; row < TextScreen::rows; ++row) {
            for (int column = 0; column < TextScreen::columns; ++column) {
                const Cell& cell = text.at(row, column);
                const std::uint32_t bg = standard_palette[cell.attribute.background()];
                const std::uint32_t fg = (cell.attribute.blinks() && !blink_visible)
                                             ? bg
                                             : standard_palette[cell.attribute.foreground()];
                auto glyph = font::glyph16(cell.code);
                const bool cursor_here = blink_visible && row == cursor.row && column == cursor.column;
                for (int y = 0; y < TextScreen::cell_height_px; ++y) {
                    std::uint32_t* out = &p.rgb[static_cast<size_t>(
                        (row * TextScreen::cell_height_px + y) * p.width_px + column * TextScreen::cell_width_px)];
                    // The cursor shows only in the visible phase, where fg is the cell's own colour.
                    const bool underline = cursor_here && y >= TextScreen::cell_height_px - 2;
                    for (int x = 0; x < TextScreen::cell_width_px; ++x) {
                        out[x] = (underline || (glyph[static_cast<size_t>(y)] & (0x80 >> x))) ? fg : bg;
                    }
                }
            }
        }
        return p;
    }
    p.width_px = Screen::width;
    p.height_px = Screen::height;
    p.rgb.resize(static_cast<size_t>(p.width_px * p.height_px));
    std::uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = screen.rgb_of(static_cast<std::uint8_t>(i));
    const auto& pixels = screen.pixels();
    for (size_t i = 0; i < pixels.size(); ++i) p.rgb[i] = colours[pixels[i] & 15];
    return p;
}

}  // namespace platform
