// Pictures: the one place where palette indices become colours, for every back-end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/screen.h"

namespace platform {

// A picture ready to be shown: width x height pixels, 0xRRGGBB each, row by row. Graphics
// pictures are 640 x 480, the text screen 640 x 400.
struct Picture {
    int width_px = 0;
    int height_px = 0;
    std::vector<std::uint32_t> rgb;

    // The place of the pixel (x, y) in `rgb`.
    std::size_t offset_of(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_px) + static_cast<std::size_t>(x);
    }
};

// What a saved picture says of itself, keyword and text, in order: "Software", "Creation Time",
// "Description" ... (PNG text chunks). Keywords are Latin-1, 1 to 79 characters; texts UTF-8.
using PictureTexts = std::vector<std::pair<std::string, std::string>>;

// The picture the window shows for the state: the graphics screen in the colours its indices show
// now, or the text screen's cells, blinking ones and the cursor (an underline in the two bottom
// pixel rows of its cell, in the cell's foreground colour) in the phase blink_visible.
Picture compose_picture(const ScreenState& state);
// Composes only `area` of the graphics screen (screen coordinates, both corners included) into
// a 640 x 480 picture of it, which keeps the rest: a back-end that knows what has changed since
// its last picture, in the same colours, brings that picture up to date.
void compose_graphics_area(const Screen& screen, Rect area, Picture& picture);

// Draws a notice of the program's own (a picture saved, or why not) over the picture, for the
// frames a back-end presents and never into the screen memory nor into a saved picture: a blue
// box with a white edge at the bottom, its lines in the 8 x 16 font in white, broken between
// words (a word longer than a line, a path, where it must) at 76 columns, at most 6 lines. The
// text is UTF-8; Ukrainian letters that code page 866 lacks are drawn as the letters that the
// program's own screens use for them (i for і, г for ґ).
void draw_notice(Picture& picture, std::string_view text);
// The picture with the notice drawn over it; the picture as it is for an empty notice.
Picture with_notice(Picture picture, std::string_view notice);
// The lines draw_notice draws for the text, in code page 866.
std::vector<std::string> notice_lines(std::string_view text);

}  // namespace platform
