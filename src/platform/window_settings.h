// How a window back-end opens its window; the defaults are the program's usual window.
#pragma once

#include <string>

#include "platform/language.h"
#include "platform/picture.h"
#include "platform/scaling.h"

namespace platform {

struct WindowSettings {
    // The window's size as it opens, in whole multiples of 640 x 480; 0 for the largest that
    // fits the desktop. The picture is then scaled by the largest whole factor that fits the
    // window as it is.
    int scale = 0;
    // How the picture fills a window larger than a whole factor of it (fullscreen, maximised):
    // whole_factor letterboxes it; sharp_fill (--sharp-fill) fills the window smoothly where
    // the largest whole factor would give under 80 % of the largest picture that fits.
    Scaling scaling = Scaling::whole_factor;
    bool fullscreen = false;   // open in desktop fullscreen
    std::string captures_dir;  // where PrintScreen saves: empty for the host's usual folders
    Picture icon;              // the window's icon, 0xAARRGGBB pixels; none when empty
    std::string software;      // the Software text of saved pictures: the program and its version
    std::string notice;        // shown in the title for a while once the window opens; none when empty
    Language language = Language::english;  // of the notices: title, message, standard error
    // A notice to show as the window opens (in the title, on standard error and over the
    // picture, for as long as a saved picture's); none when empty.
    Bilingual notice_at_start;
};

}  // namespace platform
