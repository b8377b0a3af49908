// The terminal the program was started from, and the signals that end the program.
#pragma once

#include <string_view>

namespace platform::posix {

// Writes the bytes to standard output, unbuffered, all of them unless it fails (a failed write
// is not reported: the program goes on).
void terminal_write(std::string_view bytes);

// One key from standard input. From a terminal it is read without echo and without waiting for
// Enter (Enter gives 13, Ctrl+C still interrupts), the terminal's settings put back right after;
// otherwise one byte. 26 at the end of input or on an error.
int terminal_getch();

// Puts back the terminal settings that terminal_getch changed, if it is reading now.
// Async-signal-safe.
void restore_terminal();

// Every signal whose default action ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM,
// ...) still ends it at once, whatever it is doing, as by the signal itself, but with the
// terminal restored first. A signal that is ignored or handled when they are installed (a
// background job's SIGINT, a sanitizer's SIGSEGV) is left so. SIGPIPE is ignored: a write to a
// closed pipe fails, and terminal_write drops what it could not write.
// Ctrl+Z (SIGTSTP) while a key is read puts the terminal's settings back before the process
// stops, and the raw settings go in again when it is continued in the foreground (SIGCONT).
void install_signal_handlers();

}  // namespace platform::posix
