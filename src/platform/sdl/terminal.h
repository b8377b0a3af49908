// The terminal the program was started from, and the signals that end the program.
#pragma once

#include <string_view>

namespace platform::sdl {

// Writes the bytes to standard output, unbuffered, all of them unless it fails.
void terminal_write(std::string_view bytes);

// One key from standard input. From a terminal it is read without echo and without waiting for
// Enter (Enter gives 13, Ctrl+C still interrupts), the terminal's settings put back right after;
// otherwise one byte. 26 at the end of input or on an error.
int terminal_getch();

// Puts back the terminal settings that terminal_getch changed, if it is reading now.
// Async-signal-safe.
void restore_terminal();

// SIGINT and SIGTERM end the process at once with status 0, the terminal restored, whatever it
// is doing. A signal that is ignored when they are installed (a background job's SIGINT) stays
// ignored.
void install_signal_handlers();

}  // namespace platform::sdl
