// How pictures reach the window's pixels: scaled by a whole factor, nearest-neighbour, centred
// with black borders when the window has another shape, or with --sharp-fill smoothly, filling
// it, where no whole factor fills most of it (platform/scaling.h). Two ways exist: the window
// surface (the display's own shared-memory image, no OpenGL), which costs what changed, and
// SDL's renderer, which draws the whole window each time.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>

#include "platform/changed_areas.h"
#include "platform/picture.h"
#include "platform/scaling.h"

namespace platform::sdl {

class Painter {
public:
    virtual ~Painter() = default;
    // Shows `picture`, which differs from the picture painted last only in `changed`.
    virtual void paint(const Picture& picture, std::span<const Area> changed) = 0;
    // Paints the whole window anew, borders included (after it was exposed or resized).
    virtual void repaint(const Picture& picture) = 0;
    // The window's pixels may be new and blank (its size changed, or the video driver made its
    // surface again): the next paint or repaint paints the whole picture.
    virtual void forget_painted() = 0;
};

// Both nullptr when SDL cannot paint the window that way. The window surface must be asked
// for before any renderer is made for the window, and excludes one.
std::unique_ptr<Painter> make_surface_painter(SDL_Window* window, Scaling scaling);
std::unique_ptr<Painter> make_renderer_painter(SDL_Window* window, Scaling scaling);

}  // namespace platform::sdl
