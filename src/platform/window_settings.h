// How a window back-end opens its window; the defaults are the program's usual window.
#pragma once

#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/picture.h"
#include "platform/scaling.h"
#include "platform/timed_notice.h"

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
    Language language = Language::english;  // of the notices: title, message, standard error
    // The notices of the start, shown one after another as the window first opens; none when
    // empty. The start has written them to standard error already.
    std::vector<Notice> notices;
};

}  // namespace platform
