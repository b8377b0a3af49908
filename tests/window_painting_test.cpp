// The window's painting under random sequences of new pictures, changes of size and exposures,
// on SDL's dummy video driver (no display needed): after every paint the window's pixels are
// those of a whole repaint of the picture shown, scaled and centred between black borders.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "platform/picture.h"
#include "platform/sdl/window.h"

namespace {

using platform::Picture;
using platform::sdl::Window;

Picture blank_picture(int width_px, int height_px, std::uint32_t rgb) {
    return Picture{width_px, height_px,
                   std::vector<std::uint32_t>(static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px), rgb)};
}

// The first window pixel that differs from the picture scaled by the largest whole factor that
// fits, centred, with black around it; empty when none does.
std::string first_difference(SDL_Surface& surface, const Picture& picture) {
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    const int factor = std::max(1, std::min(surface.w / picture.width_px, surface.h / picture.height_px));
    const int left_px = (surface.w - picture.width_px * factor) / 2;
    const int top_px = (surface.h - picture.height_px * factor) / 2;
    std::string found;
    for (int y = 0; y < surface.h && found.empty(); ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            std::uint32_t raw = 0;
            std::memcpy(&raw, row + static_cast<std::ptrdiff_t>(x) * surface.format->BytesPerPixel, sizeof raw);
            std::uint8_t r = 0, g = 0, b = 0;
            SDL_GetRGB(raw, surface.format, &r, &g, &b);
            const std::uint32_t shown = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
            const int px = x - left_px < 0 ? -1 : (x - left_px) / factor;
            const int py = y - top_px < 0 ? -1 : (y - top_px) / factor;
            const bool inside = px >= 0 && py >= 0 && px < picture.width_px && py < picture.height_px;
            const std::uint32_t expected =
                inside ? picture.rgb[picture.offset_of(px, py)] & 0xFFFFFF : 0;
            if (shown != expected) {
                char text[160];
                std::snprintf(text, sizeof text, "window pixel (%d, %d) of %d x %d is %06X, not %06X", x, y, surface.w,
                              surface.h, shown, expected);
                found = text;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return found;
}

class WindowPaintingTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        window_ = Window::open("painting", {.scale = 1});
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        window_.reset();
        unsetenv("SDL_VIDEODRIVER");
    }

    std::unique_ptr<Window> window_;
};

// A step is one of: some rectangles of the picture change (sometimes the whole of it, or the
// text screen's 640 x 400 comes or goes) and the picture is presented; the window changes its
// size, and the change is handled at once, later, or not before the next picture; the window is
// exposed. SDL makes the window surface anew, blank, on every change of size, often at the same
// address.
TEST_P(WindowPaintingTest, EveryPaintShowsTheWholePicture) {
    std::mt19937 random(GetParam());
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    constexpr std::uint32_t colours[] = {0x000000, 0x0000AA, 0x00AA00, 0xAA0000, 0xFFFF55, 0xFFFFFF, 0x555555};
    Picture picture = blank_picture(640, 480, 0x0000AA);
    window_->present(picture);
    SDL_Window* sdl_window = window_->sdl_window();
    bool painted = true;
    for (int step = 0; step < 120; ++step) {
        const int kind = between(0, 9);
        std::string what;
        if (kind < 5) {
            if (between(0, 15) == 0) {
                picture = blank_picture(640, picture.height_px == 480 && between(0, 1) ? 400 : 480, colours[between(0, 6)]);
            }
            for (int n = between(1, 4); n > 0; --n) {
                const int x = between(0, picture.width_px - 1), y = between(0, picture.height_px - 1);
                const int w = between(1, picture.width_px - x), h = between(1, std::min(40, picture.height_px - y));
                const std::uint32_t colour = colours[between(0, 6)];
                for (int row = y; row < y + h; ++row) {
                    std::fill_n(&picture.rgb[picture.offset_of(x, row)], w, colour);
                }
            }
            window_->present(picture);
            what = "present";
            painted = true;
        } else if (kind < 8) {
            int width_px = 0, height_px = 0;
            SDL_GetWindowSize(sdl_window, &width_px, &height_px);
            // Often back to a size the window had: the case where a new surface looks like the old.
            if (between(0, 1)) {
                SDL_SetWindowSize(sdl_window, between(640, 1024), between(480, 768));
            } else {
                SDL_SetWindowSize(sdl_window, 700, 500);
                SDL_SetWindowSize(sdl_window, width_px, height_px);
            }
            what = "resize";
            painted = false;
            if (between(0, 1)) {  // the size change handled at once, as the back-end does
                window_->keep_size_within_limits();
                window_->repaint_resized();
                what += " handled";
                painted = true;
            }
        } else {
            window_->repaint();
            what = "expose";
            painted = true;
        }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (!painted) continue;
        SDL_Surface* surface = SDL_GetWindowSurface(sdl_window);
        ASSERT_NE(surface, nullptr);
        const std::string difference = first_difference(*surface, picture);
        ASSERT_EQ(difference, "") << "after step " << step << " (" << what << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, WindowPaintingTest, ::testing::Values(1u, 2u, 3u, 20261231u));

}  // namespace
