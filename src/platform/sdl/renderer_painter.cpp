// SDL's renderer: the picture goes into a texture, changed areas only, and the renderer draws
// the whole window from it each time. Used where the video driver has no window surface of its
// own, or when SDL_RENDER_DRIVER names a render driver. Smoothly scaled (--sharp-fill), the
// texture goes nearest-neighbour into one the next whole factor as large, which the renderer
// scales down linearly into the window.
#include <algorithm>

#include "platform/sdl/painter.h"

namespace platform::sdl {
namespace {

class RendererPainter final : public Painter {
public:
    RendererPainter(SDL_Renderer* renderer, Scaling scaling) : renderer_(renderer), scaling_(scaling) {
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    }
    ~RendererPainter() override {
        if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }

    void paint(const Picture& picture, std::span<const Area> changed) override {
        if (!texture_fits(picture)) {
            repaint(picture);
            return;
        }
        if (changed.empty()) return;
        for (const Area& area : changed) {
            const SDL_Rect rect{area.x, area.y, area.width, area.height};
            SDL_UpdateTexture(texture_, &rect, &picture.rgb[picture.offset_of(area.x, area.y)],
                              picture.width_px * static_cast<int>(sizeof(std::uint32_t)));
        }
        draw();
    }

    // Also for when the renderer lost its textures (device or targets reset): made anew.
    void repaint(const Picture& picture) override {
        if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
        enlarged_ = nullptr;
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        if (picture.width_px > 0) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         picture.width_px, picture.height_px);
        }
        if (texture_ != nullptr) {
            texture_width_px_ = picture.width_px;
            texture_height_px_ = picture.height_px;
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
            SDL_RenderSetLogicalSize(renderer_, picture.width_px, picture.height_px);
            logical_size_ = true;
            SDL_UpdateTexture(texture_, nullptr, picture.rgb.data(),
                              picture.width_px * static_cast<int>(sizeof(std::uint32_t)));
        }
        draw();
    }

    // The renderer draws the whole window from the texture every time.
    void forget_painted() override {}

private:
    bool texture_fits(const Picture& picture) const {
        return texture_ != nullptr && texture_width_px_ == picture.width_px && texture_height_px_ == picture.height_px;
    }

    void draw() {
        const Placement at = placement();
        // The logical size scales by whole factors; smoothly, the renderer draws to its pixels.
        if (logical_size_ == at.smooth()) {
            logical_size_ = !at.smooth();
            SDL_RenderSetLogicalSize(renderer_, logical_size_ ? texture_width_px_ : 0,
                                     logical_size_ ? texture_height_px_ : 0);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (texture_ != nullptr && at.smooth() && enlarge()) {
            const SDL_Rect into{at.left_px, at.top_px, at.width_px, at.height_px};
            SDL_RenderCopy(renderer_, enlarged_, nullptr, &into);
        } else if (texture_ != nullptr) {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
    }

    // Where the picture stands in the renderer's output; by a whole factor when it cannot tell.
    Placement placement() const {
        int width_px = 0, height_px = 0;
        if (texture_ == nullptr || scaling_ == Scaling::whole_factor ||
            SDL_GetRendererOutputSize(renderer_, &width_px, &height_px) != 0) {
            return {};
        }
        return place_picture(width_px, height_px, texture_width_px_, texture_height_px_, scaling_);
    }

    // The picture the next whole factor larger than the window's scaling, nearest-neighbour, in
    // enlarged_, which scales linearly; false when the renderer cannot draw into a texture.
    bool enlarge() {
        int width_px = 0, height_px = 0;
        SDL_GetRendererOutputSize(renderer_, &width_px, &height_px);
        const int factor = std::min(width_px / texture_width_px_, height_px / texture_height_px_) + 1;
        int enlarged_width_px = 0, enlarged_height_px = 0;
        if (enlarged_ != nullptr) SDL_QueryTexture(enlarged_, nullptr, nullptr, &enlarged_width_px, &enlarged_height_px);
        if (enlarged_width_px != texture_width_px_ * factor || enlarged_height_px != texture_height_px_ * factor) {
            if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
            enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                          texture_width_px_ * factor, texture_height_px_ * factor);
            if (enlarged_ == nullptr) return false;
            SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
        }
        if (SDL_SetRenderTarget(renderer_, enlarged_) != 0) return false;
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        return true;
    }

    SDL_Renderer* renderer_;
    const Scaling scaling_;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* enlarged_ = nullptr;  // smoothly scaled: the picture the next whole factor larger
    bool logical_size_ = false;        // whether the renderer's logical size is the texture's
    int texture_width_px_ = 0;
    int texture_height_px_ = 0;
};

}  // namespace

std::unique_ptr<Painter> make_renderer_painter(SDL_Window* window, Scaling scaling) {
    // No SDL_RENDERER_PRESENTVSYNC: presenting must never wait for the display.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return nullptr;
    return std::make_unique<RendererPainter>(renderer, scaling);
}

}  // namespace platform::sdl
