// The state behind machine.h, for the platform's own operations only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/input_stream.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/text_screen.h"

namespace platform {

struct MachineState {
    std::unique_ptr<Backend> backend;
    std::string window_title = "dynchar";
    bool window_open = false;
    Mode mode = Mode::terminal;
    std::int16_t error = 0;

    Screen screen;
    TextScreen text;
    std::uint64_t text_changes = 0;
    Attribute attribute = normal_attribute;
    int row = 0;     // the console cursor, shared by printf and cprintf
    int column = 0;

    KeyQueue keys;
    InputStream input;

    // The pace of delay: the absolute time that the pauses so far add up to.
    bool pace_running = false;
    std::int64_t pace_deadline_us = 0;

    // What the window shows now.
    std::uint64_t presents = 0;
    std::int64_t last_present_us = 0;
    std::uint64_t shown_screen_changes = ~0ull;
    std::uint64_t shown_text_changes = ~0ull;
    Mode shown_mode = Mode::terminal;
    bool shown_blink_visible = true;
    int shown_row = 0;  // where the text screen's cursor was shown
    int shown_column = 0;
};

MachineState& machine();

// Shows the current picture if it differs from the one shown.
void show_picture(MachineState& m);
// As show_picture, but only once a display refresh has passed since the last picture.
void show_picture_when_due(MachineState& m);
// Waits until a key is in the buffer (nothing is taken from it).
void wait_for_key(MachineState& m);

}  // namespace platform
