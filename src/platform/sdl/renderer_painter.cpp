// SDL's renderer: the picture goes into a texture, changed areas only, and the renderer draws
// the whole window from it each time. Used where the video driver has no window surface of its
// own, or when SDL_RENDER_DRIVER names a render driver.
#include "platform/sdl/painter.h"

namespace platform::sdl {
namespace {

class RendererPainter final : public Painter {
public:
    explicit RendererPainter(SDL_Renderer* renderer) : renderer_(renderer) {
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    }
    ~RendererPainter() override {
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
            SDL_UpdateTexture(texture_, &rect, &picture.rgb[static_cast<std::size_t>(area.y) * picture.width_px + area.x],
                              picture.width_px * static_cast<int>(sizeof(std::uint32_t)));
        }
        draw();
    }

    // Also for when the renderer lost its textures (device or targets reset): made anew.
    void repaint(const Picture& picture) override {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        if (picture.width_px > 0) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         picture.width_px, picture.height_px);
        }
        if (texture_ != nullptr) {
            texture_width_px_ = picture.width_px;
            texture_height_px_ = picture.height_px;
            SDL_RenderSetLogicalSize(renderer_, picture.width_px, picture.height_px);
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
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (texture_ != nullptr) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int texture_width_px_ = 0;
    int texture_height_px_ = 0;
};

}  // namespace

std::unique_ptr<Painter> make_renderer_painter(SDL_Window* window) {
    // No SDL_RENDERER_PRESENTVSYNC: presenting must never wait for the display.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return nullptr;
    return std::make_unique<RendererPainter>(renderer);
}

}  // namespace platform::sdl
