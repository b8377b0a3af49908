// The back-end of the Windows program: a Win32 window, the keyboard through its messages, the
// console the program was started from (when there is one), and the performance counter's clock.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace platform::win32 {

// How the window opens, and where its pictures go; the defaults are the program's usual window.
struct WindowSettings {
    // The window's size as it opens, in whole multiples of 640 x 480; 0 for the largest that
    // fits the desktop's work area. The picture is then scaled by the largest whole factor that
    // fits the window as it is.
    int scale = 0;
    bool fullscreen = false;   // open on the whole monitor
    std::string captures_dir;  // UTF-8; empty: the current folder, else the user's Pictures folder
};

// A back-end with no window open yet.
std::unique_ptr<Backend> make_backend(const WindowSettings& settings = {});
// The console the program was started from, or standard output and input when they were
// redirected; without either, what is written is shown in a message box when a key is awaited.
std::unique_ptr<Terminal> make_terminal();

// Writes UTF-8 text for the user of the command line: to standard output (or standard error)
// when it goes to a file or a pipe, else to the console the program was started from, else in a
// message box titled "dynchar".
void tell_user(std::string_view utf8, bool is_error);

}  // namespace platform::win32
