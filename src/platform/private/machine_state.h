// The state behind machine.h, for the platform's own operations only. Each piece owns its state:
// the screens count their own changes, the pace and the presentation keep theirs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/private/input_stream.h"
#include "platform/private/words_keeper.h"
#include "platform/screen.h"
#include "platform/text_screen.h"

namespace platform {

// The pace of delay: the absolute time that the pauses so far add up to.
struct Pace {
    bool running = false;
    std::int64_t deadline_us = 0;
};

// What the window shows now, so that an unchanged picture is not presented again.
struct Shown {
    std::uint64_t presents = 0;  // how often a picture was handed to the back-end
    std::int64_t at_us = 0;
    Mode mode = Mode::terminal;
    std::uint64_t screen_changes = ~0ull;
    std::uint64_t text_changes = ~0ull;
    bool blink_visible = true;
    TextCursor cursor;
    std::uint64_t words_version = ~0ull;  // of the screen's words last handed over
};

struct MachineState {
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Terminal> terminal;
    std::string window_title = "dynchar";
    bool window_open = false;
    Mode mode = Mode::terminal;
    std::int16_t error = 0;

    Screen screen;
    TextScreen text;
    Attribute attribute = normal_attribute;
    TextCursor cursor{0, 0};  // the console cursor, shared by printf and cprintf
    Rect scroll_region = Screen::whole_screen;  // what scrolls on the graphics screen
    std::uint64_t console_scrolls = 0;          // how often it scrolled
    std::string picture_description;            // what a saved picture shows, for its Description
    WordsKeeper words;                          // the graphics screen's texts, for screen_words

    KeyQueue keys;
    InputStream input;

    Pace pace;
    Shown shown;
};

MachineState& machine();

// Enters a mode: every mode change puts the console cursor at row 0, column 0.
void enter_mode(MachineState& m, Mode mode);
// Blinking cells and the text screen's cursor change every quarter of a second: 2 Hz.
inline constexpr std::int64_t blink_half_period_us = 250'000;
inline bool blink_visible_at(std::int64_t now_us) { return (now_us / blink_half_period_us) % 2 == 0; }
// The state as the back-end is handed it.
inline ScreenState screen_state(const MachineState& m, bool blink_visible) {
    return ScreenState{m.mode, m.screen, m.text, m.cursor, blink_visible};
}

// --- The presentation pace (pace.cpp) ---
// Shows the current picture if it differs from the one shown.
void show_picture(MachineState& m);
// As show_picture, but only once a display refresh has passed since the last picture.
void show_picture_when_due(MachineState& m);
// Waits until a key is in the buffer (nothing is taken from it).
void wait_for_key(MachineState& m);
// The back-end's waits, with the user's request to quit acted on: it ends the program as
// exit(0) does, here in the core and nowhere else.
void wait_for_input(MachineState& m, std::int64_t deadline_us);
void pause_until(MachineState& m, std::int64_t deadline_us);

// --- The console's text (console_output.cpp), for the echo of line input ---
// How a character is written: printf keeps the colours of the text screen and writes colour 7
// on colour 0 on the graphics screen; cprintf writes the current attribute.
enum class Pen { console, attribute };
// printf's "\t" goes on to the next column that is a multiple of this, and so does the echo of a
// typed Tab.
inline constexpr int tab_stop_columns = 8;
// Writes one code at the cursor. printf acts on line ends, returns and tabs; cprintf only on
// line ends (one row down, same column) and returns.
void write_code(MachineState& m, std::uint8_t code, Pen pen);
// Steps the cursor back over the last character written and blanks its cell.
void erase_last(MachineState& m);

// The echo of a typed line on the graphics screen keeps within the console's scroll region
// when the cursor is in it: a character that would stand right of the region goes to column 0
// of the next row (which scrolls the region at its bottom), and erasing steps back to the
// region's last column of the row above. Elsewhere, and on the text screen, as write_code and
// erase_last.
void echo_typed_code(MachineState& m, std::uint8_t code);
void erase_typed(MachineState& m);

}  // namespace platform
