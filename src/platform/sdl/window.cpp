#include "platform/sdl/window.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/graphics.h"

namespace platform::sdl {
namespace {

// SDL falls back to these drivers when no display is there; they show nothing to anybody.
bool is_display_driver(const char* driver) {
    if (driver == nullptr) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    return chosen != nullptr && chosen[0] != '\0';
}

// The largest whole factor by which the screen fits the desktop's usable area, at least 1.
int scale_factor(int display) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 && SDL_GetDisplayBounds(display, &usable) != 0) {
        return 1;
    }
    return std::max(1, std::min(usable.w / screen_width_px, usable.h / screen_height_px));
}

// Without WAYLAND_DISPLAY there is no compositor to find, and SDL's Wayland probe would only
// print a complaint about XDG_RUNTIME_DIR on standard error. Unless the user chose drivers, try
// every other driver, in SDL's own order.
void skip_wayland_without_compositor() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    if ((chosen != nullptr && chosen[0] != '\0') || (wayland_display != nullptr && wayland_display[0] != '\0')) {
        return;
    }
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name == nullptr || std::strcmp(name, "wayland") == 0) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

SDL_Renderer* create_renderer(SDL_Window* window) {
    // No SDL_RENDERER_PRESENTVSYNC: presenting must never wait for the display.
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) return renderer;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The icon's pixels stay the caller's; SDL copies them into the window.
void set_icon(SDL_Window* window, const Picture& icon) {
    const auto pixel_count = static_cast<std::size_t>(icon.width_px) * static_cast<std::size_t>(icon.height_px);
    if (icon.width_px <= 0 || icon.height_px <= 0 || icon.rgb.size() != pixel_count) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon.rgb.data()), icon.width_px, icon.height_px, 32,
        icon.width_px * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<Window> Window::open(std::string_view title, const WindowOptions& options) {
    // Hints are read when SDL starts or when the renderer and textures are made.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM are ours (terminal.h)
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    skip_wayland_without_compositor();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    std::unique_ptr<Window> window(new Window);  // from here on its destructor stops the video
    if (!is_display_driver(SDL_GetCurrentVideoDriver()) || SDL_GetNumVideoDisplays() < 1) return nullptr;

    const int factor = options.scale > 0 ? options.scale : scale_factor(0);
    window->window_ = SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, screen_width_px * factor,
                                       screen_height_px * factor,
                                       SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (window->window_ == nullptr) return nullptr;
    SDL_SetWindowMinimumSize(window->window_, screen_width_px, screen_height_px);
    set_icon(window->window_, options.icon);
    window->renderer_ = create_renderer(window->window_);
    if (window->renderer_ == nullptr) return nullptr;
    SDL_RenderSetIntegerScale(window->renderer_, SDL_TRUE);
    SDL_RenderSetLogicalSize(window->renderer_, screen_width_px, screen_height_px);

    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window->window_);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        window->refresh_interval_us_ = 1'000'000 / mode.refresh_rate;
    }
    SDL_StartTextInput();
    if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);  // as toggle_fullscreen does
    window->repaint();
    return window;
}

Window::~Window() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::present(const Picture& picture) {
    const auto pixel_count = static_cast<std::size_t>(picture.width_px) * static_cast<std::size_t>(picture.height_px);
    if (picture.width_px <= 0 || picture.height_px <= 0 || picture.rgb.size() != pixel_count) return;
    picture_ = picture;
    upload();
    repaint();
}

bool Window::upload() {
    if (picture_.width_px == 0) return false;
    if (texture_ == nullptr || texture_width_px_ != picture_.width_px || texture_height_px_ != picture_.height_px) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     picture_.width_px, picture_.height_px);
        if (texture_ == nullptr) return false;
        texture_width_px_ = picture_.width_px;
        texture_height_px_ = picture_.height_px;
        SDL_RenderSetLogicalSize(renderer_, picture_.width_px, picture_.height_px);
    }
    return SDL_UpdateTexture(texture_, nullptr, picture_.rgb.data(),
                             picture_.width_px * static_cast<int>(sizeof(std::uint32_t))) == 0;
}

void Window::repaint() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void Window::reload() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    upload();
    repaint();
}

void Window::toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The program takes no mouse input: in fullscreen the pointer only stands in the picture.
    SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
    repaint();
}

void Window::set_title(std::string_view title) {
    // X11 converts the title by the C library's character type, which stays "C" in this program
    // and would lose every character beyond ASCII (the title's dash, a folder's name).
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
    SDL_SetWindowTitle(window_, std::string(title).c_str());
    std::setlocale(LC_CTYPE, previous.c_str());
}

}  // namespace platform::sdl
