// The back-end of the real program: an SDL window, the keyboard through SDL, the terminal the
// program was started from, and the system's steady clock.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform::sdl {

// A back-end with no window open yet. Making one installs the signal handlers that restore the
// terminal before a signal ends the program, and ignores SIGPIPE (terminal.h).
std::unique_ptr<Backend> make_backend();
// Standard output and input, and the process end (the SDL window closed by then, the terminal
// restored).
std::unique_ptr<Terminal> make_terminal();

}  // namespace platform::sdl
