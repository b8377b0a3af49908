// The pause and the presentation pace: when pictures are handed to the back-end, and how delay
// keeps its deadlines.
#include "platform/console.h"
#include "platform/private/machine_state.h"
#include "platform/screen_words.h"

namespace platform {

namespace {

// A pause that falls this far behind its deadline starts a new pace instead of catching up.
constexpr std::int64_t pace_restart_lag_us = 100'000;

bool picture_changed(const MachineState& m, bool blink_visible) {
    if (m.mode != m.shown.mode) return true;
    switch (m.mode) {
    case Mode::graphics: return m.screen.changes() != m.shown.screen_changes;
    case Mode::text:  // the cursor blinks on the text screen, so every phase is a new picture
        return m.text.changes() != m.shown.text_changes || m.cursor.row != m.shown.cursor.row ||
               m.cursor.column != m.shown.cursor.column || blink_visible != m.shown.blink_visible;
    case Mode::terminal: return false;
    }
    return false;
}

void present_now(MachineState& m, std::int64_t now_us, bool blink_visible) {
    m.backend->present(screen_state(m, blink_visible));
    Shown& shown = m.shown;
    ++shown.presents;
    shown.at_us = now_us;
    shown.mode = m.mode;
    shown.screen_changes = m.screen.changes();
    shown.text_changes = m.text.changes();
    shown.blink_visible = blink_visible;
    shown.cursor = m.cursor;
}

}  // namespace

void show_picture(MachineState& m) {
    if (!m.window_open) return;
    const std::int64_t now_us = m.backend->now_us();
    const bool blink_visible = blink_visible_at(now_us);
    if (picture_changed(m, blink_visible)) present_now(m, now_us, blink_visible);
}

void show_picture_when_due(MachineState& m) {
    if (!m.window_open) return;
    const std::int64_t now_us = m.backend->now_us();
    if (now_us - m.shown.at_us < m.backend->refresh_interval_us()) return;
    const bool blink_visible = blink_visible_at(now_us);
    if (picture_changed(m, blink_visible)) present_now(m, now_us, blink_visible);
}

void wait_for_input(MachineState& m, std::int64_t deadline_us) {
    if (m.backend->wait_for_input(deadline_us, m.keys) == WaitResult::quit) platform::exit(0);
}

void pause_until(MachineState& m, std::int64_t deadline_us) {
    if (m.backend->pause_until(deadline_us, m.keys) == WaitResult::quit) platform::exit(0);
}

void wait_for_key(MachineState& m) {
    if (!m.keys.empty()) return;
    show_picture(m);
    if (m.window_open && m.shown.words_version != screen_words_version()) {
        m.shown.words_version = screen_words_version();
        m.backend->screen_words_changed(screen_words());
    }
    m.backend->input_wait_begins(screen_state(m, m.shown.blink_visible));
    while (m.keys.empty()) {
        std::int64_t deadline_us = -1;
        if (m.window_open && m.mode == Mode::text) {
            const std::int64_t now_us = m.backend->now_us();
            deadline_us = (now_us / blink_half_period_us + 1) * blink_half_period_us;
        }
        wait_for_input(m, deadline_us);
        show_picture(m);
    }
    // Time spent waiting for the user is no pause the next delay must catch up with.
    m.pace.running = false;
}

void delay(int ms) {
    MachineState& m = machine();
    std::int64_t now_us = m.backend->now_us();
    if (!m.pace.running || m.pace.deadline_us < now_us - pace_restart_lag_us) m.pace.deadline_us = now_us;
    m.pace.running = true;
    m.pace.deadline_us += static_cast<std::int64_t>(ms < 0 ? 0 : ms) * 1000;
    for (;;) {
        show_picture_when_due(m);
        if (now_us >= m.pace.deadline_us) return;
        pause_until(m, m.pace.deadline_us);
        now_us = m.backend->now_us();
    }
}

}  // namespace platform
