// What happens when the connection to the display is lost (the X server ends, or cuts the
// program off): the program ends at once with a line on standard error and status 1, the
// terminal restored, and touches the display no more.
#pragma once

#include "platform/host/host.h"

namespace platform::sdl {

// Passes over the late BadWindow errors of SDL's wake-up events (any other X protocol error goes on
// to Xlib's handler, as before). Call it before SDL's video starts.
void pass_over_late_wakeups();

// Takes over the display connection's I/O errors. Call it once the window is open; it does
// nothing unless SDL shows the window through X11. The host ends the program (exit_at_once), and
// must live as long as the window.
void end_program_when_display_lost(Host& host);

}  // namespace platform::sdl
