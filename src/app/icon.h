// The program's icon: a damped step response in the plot's colours (a magenta curve over the
// white frame and axes and the yellow tick marks, on black), as one drawing that gives both the
// SVG of the icon theme and the pixels of the PNGs and of the window's icon.
#pragma once

#include <string>

#include "platform/picture.h"

namespace app {

// The icon drawn size_px x size_px, 0xAARRGGBB pixels (not premultiplied), transparent outside
// its rounded square.
platform::Picture icon_picture(int size_px);

// The same drawing as a standalone SVG document, 256 x 256 user units.
std::string icon_svg();

}  // namespace app
