// The window surface: with SDL_HINT_FRAMEBUFFER_ACCELERATION at "0" it is the display's own image
// (X11: a shared-memory XImage). The changed areas alone are scaled into it and handed to the
// display, so a curve's few new pixels or a blinking text row cost what they cover; smoothly
// scaled (--sharp-fill), an area takes the pixels around it that blend with it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/scaling.h"
#include "platform/sdl/painter.h"

namespace platform::sdl {
namespace {

class SurfacePainter final : public Painter {
public:
    SurfacePainter(SDL_Window* window, Scaling scaling) : window_(window), scaling_(scaling) {}

    void paint(const Picture& picture, std::span<const Area> changed) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        if (!holds(*surface, picture)) {
            repaint(picture);
            return;
        }
        if (changed.empty()) return;
        const Placement at = place_picture(surface->w, surface->h, picture.width_px, picture.height_px, scaling_);
        rects_.clear();
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        for (const Area& area : changed) {
            if (at.smooth()) {
                rects_.push_back(scale_smoothly_into(*surface, picture, {area.x, area.y, area.width, area.height}, at));
                continue;
            }
            scale_into(*surface, picture, area, at);
            rects_.push_back({at.left_px + area.x * at.factor, at.top_px + area.y * at.factor,
                              area.width * at.factor, area.height * at.factor});
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        show(*surface);
    }

    void repaint(const Picture& picture) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        // The surface still holds the picture painted last: only the display needs it again.
        if (!holds(*surface, picture)) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            if (picture.width_px > 0) {
                if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
                const Placement at =
                    place_picture(surface->w, surface->h, picture.width_px, picture.height_px, scaling_);
                if (at.smooth()) {
                    scale_smoothly_into(*surface, picture, {0, 0, picture.width_px, picture.height_px}, at);
                } else {
                    scale_into(*surface, picture, Area{0, 0, picture.width_px, picture.height_px}, at);
                }
                if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
            }
            surface->userdata = this;
            surface_ = surface;
            surface_width_px_ = surface->w;
            surface_height_px_ = surface->h;
            picture_width_px_ = picture.width_px;
            picture_height_px_ = picture.height_px;
            painted_ = true;
        }
        rects_.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
        show(*surface);
    }

    void forget_painted() override { painted_ = false; }

private:
    // Hands rects_ of the surface to the display, cut to the surface. SDL cuts them to the
    // window's size, which is not always the surface's: after a change of size that SDL learns
    // of while it waits for one of its own (no window manager, the size changed from outside in
    // the meantime), the window may be larger than its surface until the next change, and a part
    // beyond the surface's shared-memory image is an X error (BadValue) that ends the program.
    void show(const SDL_Surface& surface) {
        const SDL_Rect whole{0, 0, surface.w, surface.h};
        std::size_t kept = 0;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            const SDL_Rect rect = rects_[i];
            if (SDL_IntersectRect(&rect, &whole, &rects_[kept])) ++kept;
        }
        rects_.resize(kept);
        if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }

    // Whether the surface holds the whole picture painted last, of this picture's size. SDL frees
    // the window surface and makes a blank one on a change of size, and may hand back the same
    // address: a surface it made is known by its userdata, null until a whole picture went in.
    bool holds(const SDL_Surface& surface, const Picture& picture) const {
        return painted_ && surface.userdata == this && &surface == surface_ && surface.w == surface_width_px_ &&
               surface.h == surface_height_px_ && picture.width_px == picture_width_px_ &&
               picture.height_px == picture_height_px_;
    }

    // Scales `area` of the picture into the surface. Each picture row becomes `factor` equal
    // surface rows: the first is written, the others are copies of it. Picture pixels whose block
    // would not lie wholly in the surface (a window smaller than the picture) are left out.
    void scale_into(SDL_Surface& surface, const Picture& picture, const Area& area, const Placement& at) {
        const int factor = at.factor;
        int first_x = area.x, end_x = area.x + area.width;
        while (first_x < end_x && at.left_px + first_x * factor < 0) ++first_x;
        while (end_x > first_x && at.left_px + end_x * factor > surface.w) --end_x;
        int first_y = area.y, end_y = area.y + area.height;
        while (first_y < end_y && at.top_px + first_y * factor < 0) ++first_y;
        while (end_y > first_y && at.top_px + end_y * factor > surface.h) --end_y;
        if (first_x >= end_x || first_y >= end_y) return;

        const int width_px = (end_x - first_x) * factor;
        const int bytes_per_pixel = surface.format->BytesPerPixel;
        const auto row_bytes = static_cast<std::size_t>(width_px) * static_cast<std::size_t>(bytes_per_pixel);
        const bool native = surface.format->format == SDL_PIXELFORMAT_RGB888 ||
                            surface.format->format == SDL_PIXELFORMAT_ARGB8888;
        if (!native) row_.resize(static_cast<std::size_t>(width_px));
        for (int y = first_y; y < end_y; ++y) {
            std::uint8_t* out = static_cast<std::uint8_t*>(surface.pixels) +
                                static_cast<std::ptrdiff_t>(at.top_px + y * factor) * surface.pitch +
                                static_cast<std::ptrdiff_t>(at.left_px + first_x * factor) * bytes_per_pixel;
            std::uint32_t* row = native ? reinterpret_cast<std::uint32_t*>(out) : row_.data();
            const std::uint32_t* in = &picture.rgb[picture.offset_of(0, y)];
            for (int x = first_x; x < end_x; ++x) {
                const std::uint32_t colour = in[x] | 0xFF000000u;
                for (int copy = 0; copy < factor; ++copy) *row++ = colour;
            }
            if (!native) {
                SDL_ConvertPixels(width_px, 1, SDL_PIXELFORMAT_ARGB8888, row_.data(), width_px * 4,
                                  surface.format->format, out, surface.pitch);
            }
            for (int copy = 1; copy < factor; ++copy) std::memcpy(out + copy * surface.pitch, out, row_bytes);
        }
    }

    // Scales the scaled picture's pixels that `area` of the picture touches into the surface;
    // the surface's rectangle written.
    SDL_Rect scale_smoothly_into(SDL_Surface& surface, const Picture& picture, PixelArea area, const Placement& at) {
        if (!scaler_.scales(picture.width_px, picture.height_px, at.width_px, at.height_px)) {
            scaler_ = SmoothScaler(picture.width_px, picture.height_px, at.width_px, at.height_px);
        }
        const PixelArea scaled = scaler_.covering(area);
        if (scaled.width <= 0 || scaled.height <= 0) return {};
        const int bytes_per_pixel = surface.format->BytesPerPixel;
        std::uint8_t* out = static_cast<std::uint8_t*>(surface.pixels) +
                            static_cast<std::ptrdiff_t>(at.top_px + scaled.y) * surface.pitch +
                            static_cast<std::ptrdiff_t>(at.left_px + scaled.x) * bytes_per_pixel;
        if (surface.format->format == SDL_PIXELFORMAT_RGB888 || surface.format->format == SDL_PIXELFORMAT_ARGB8888) {
            scaler_.scale(picture, scaled, reinterpret_cast<std::uint32_t*>(out), surface.pitch / 4, 0xFF000000u);
        } else {
            row_.resize(static_cast<std::size_t>(scaled.width) * static_cast<std::size_t>(scaled.height));
            scaler_.scale(picture, scaled, row_.data(), scaled.width, 0xFF000000u);
            SDL_ConvertPixels(scaled.width, scaled.height, SDL_PIXELFORMAT_ARGB8888, row_.data(), scaled.width * 4,
                              surface.format->format, out, surface.pitch);
        }
        return {at.left_px + scaled.x, at.top_px + scaled.y, scaled.width, scaled.height};
    }

    SDL_Window* window_;
    const Scaling scaling_;
    SmoothScaler scaler_;  // for the size the picture was scaled to last, smoothly
    // What the surface holds: painted_ once a whole picture of that size went into that surface,
    // which then carries this painter as its userdata.
    bool painted_ = false;
    SDL_Surface* surface_ = nullptr;
    int surface_width_px_ = 0;
    int surface_height_px_ = 0;
    int picture_width_px_ = 0;
    int picture_height_px_ = 0;
    std::vector<SDL_Rect> rects_;
    // One scaled row (a smoothly scaled area), for surfaces of other pixel formats.
    std::vector<std::uint32_t> row_;
};

}  // namespace

std::unique_ptr<Painter> make_surface_painter(SDL_Window* window, Scaling scaling) {
    if (SDL_GetWindowSurface(window) == nullptr) return nullptr;
    return std::make_unique<SurfacePainter>(window, scaling);
}

}  // namespace platform::sdl
