// What happens when the connection to the display is lost (the X server ends, or cuts the
// program off): the program ends at once with a line on standard error and status 1, the
// terminal restored, and touches the display no more.
#pragma once

namespace platform::sdl {

// Takes over the display connection's I/O errors. Call it once the window is open; it does
// nothing unless SDL shows the window through X11.
void end_program_when_display_lost();

}  // namespace platform::sdl
