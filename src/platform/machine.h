// The one machine the program runs on: a back-end and a terminal plus the screen memory, the
// text screen, the console cursor, the key buffer and the clock that all platform operations
// share.
//
// A back-end is attached before the program starts (the start of a window program attaches its
// window and host, the page's composition root its own, tests the headless back-end); attaching
// another starts everything afresh. The machine owns both from then on, and is never destroyed:
// only exit() ends it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/picture.h"
#include "platform/screen.h"
#include "platform/text_screen.h"

namespace platform {

void attach(std::unique_ptr<Backend> backend, std::unique_ptr<Terminal> terminal);
Backend& attached_backend();
// The title of the window that initgraph opens ("dynchar" unless set); an open window takes it
// at once.
void set_window_title(std::string_view title);
// Tells the user a message of the program's own (platform/backend.h, Backend::tell); with no
// window open, the terminal shows it.
void tell_user(const Bilingual& message);
// What leaving the program would cost now, handed to the back-end (the study run: a study from
// its request count until the menu is back).
void set_leaving(Leaving leaving);

// Writes a line (no line end) and a line end to the terminal the program was started from
// (standard output; in the page its console), whatever the screen shows.
void write_terminal_line(std::string_view line);

// What the screen shows, in words, for the Description of a picture saved from it; empty when
// there is nothing to say. The back-end is told of every change.
void set_picture_description(std::string_view text);
const std::string& picture_description();
// The texts of a picture saved now: Software (the program and its version, when given) and the
// Description above, when there is one.
PictureTexts saved_picture_texts(const std::string& software);

// Read-only views: for back-ends and tests, and where the console cursor stands (row 0-29 on the
// graphics screen, 0-24 on the text screen; column 0-79).
Mode current_mode();
const Screen& current_screen();
const TextScreen& current_text_screen();
int cursor_row();
int cursor_column();
// The whole state, as a back-end is handed it, in the blink phase of the clock now.
ScreenState current_state();
std::uint64_t present_count();   // how often a picture was handed to the back-end

}  // namespace platform
