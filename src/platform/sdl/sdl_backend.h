// The back-end of the real program: an SDL window, the keyboard through SDL, the terminal the
// program was started from, and the system's steady clock.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/picture.h"

namespace platform::sdl {

// How the window opens, and where its pictures go; the defaults are the program's usual window.
struct WindowSettings {
    // The window's size as it opens, in whole multiples of 640 x 480; 0 for the largest that
    // fits the desktop. The picture is then scaled by the largest whole factor that fits the
    // window as it is.
    int scale = 0;
    bool fullscreen = false;   // open in desktop fullscreen
    std::string captures_dir;  // empty: the current folder, else the user's pictures folder
    Picture icon;              // the window's icon, 0xAARRGGBB pixels; none when empty
    std::string software;      // the Software text of saved pictures: the program and its version
    std::string notice;        // shown in the title for a while once the window opens; none when empty
};

// A back-end with no window open yet. Making one installs the signal handlers that restore the
// terminal before a signal ends the program, and ignores SIGPIPE (terminal.h).
std::unique_ptr<Backend> make_backend(const WindowSettings& settings = {});
// Standard output and input, and the process end (the SDL window closed by then, the terminal
// restored).
std::unique_ptr<Terminal> make_terminal();

}  // namespace platform::sdl
