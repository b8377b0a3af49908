// The SDL window that shows the pictures: the 640 x 480 screen scaled by a whole factor,
// nearest-neighbour, letterboxed when the window has another shape (with --sharp-fill, filling
// a window that no whole factor fills well, smoothly: platform/scaling.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/host/host.h"
#include "platform/picture.h"
#include "platform/sdl/painter.h"
#include "platform/window_settings.h"

namespace platform::sdl {

class Window {
public:
    // Starts SDL's video and opens the window, or nullptr when no usable display is there: SDL
    // could not start, or fell back to its offscreen or dummy driver without the user asking
    // for one through SDL_VIDEODRIVER. The pictures go through the window surface, without
    // OpenGL; through SDL's renderer only when SDL_RENDER_DRIVER names a render driver or the
    // video driver has no window surface. The settings' scale, scaling, fullscreen and icon
    // apply. A window that does not appear within 5 s, or does not go in or out of fullscreen
    // within 30 s, ends the program with status 1 (through `host`, when given: DisplayDeadline).
    static std::unique_ptr<Window> open(std::string_view title, const WindowSettings& settings, Host* host = nullptr);
    ~Window();  // closes the window and stops SDL's video
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the picture now, at the cost of the part that differs from the picture shown, and
    // keeps it for repaint(). The picture's size becomes the logical size, so a 640 x 400 text
    // screen is letterboxed in the same window.
    void present(Picture picture);
    // Shows the kept picture again (after the window was exposed or resized, or the renderer
    // lost its textures).
    void repaint();
    // As repaint, for when the window's pixels may be new and blank: after a change of its size
    // or of its display, the whole picture goes in again.
    void repaint_resized();
    void toggle_fullscreen();  // desktop fullscreen on and off
    void set_title(std::string_view title);
    // Keeps the window between 640 x 480 and the size of its display, also where no window
    // manager enforces the limits it is given: a size beyond them is put back. For after every
    // change of size, before the window is painted at that size.
    void keep_size_within_limits();

    const Picture& shown() const { return picture_; }
    SDL_Window* sdl_window() const { return window_; }  // for tests that resize it and read its pixels
    std::int64_t refresh_interval_us() const { return refresh_interval_us_; }

private:
    Window() = default;
    // Once the window is shown and its frame known: the window and its frame fit the desktop,
    // at the factor asked for (0: the largest that fits), centred; a factor too large gives the
    // largest window that fits.
    void fit_frame_on_desktop(int scale);

    Host* host_ = nullptr;
    Language language_ = Language::english;  // of the lines that end the program
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Painter> painter_;
    Picture picture_;
    std::int64_t refresh_interval_us_ = 1'000'000 / 60;
};

}  // namespace platform::sdl
