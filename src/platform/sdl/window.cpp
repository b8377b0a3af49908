#include "platform/sdl/window.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/environment.h"
#include "platform/graphics.h"
#include "platform/outside_text.h"
#include "platform/sdl/display_loss.h"

namespace platform::sdl {
namespace {

// How long the window may take to appear, and to go in or out of fullscreen at the user's
// request (which a window manager on a loaded machine can take seconds to do).
constexpr std::chrono::seconds appear_limit{5}, fullscreen_limit{30};

// SDL falls back to these drivers when no display is there; they show nothing to anybody.
bool is_display_driver(const char* driver) {
    if (driver == nullptr) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    return !environment("SDL_VIDEODRIVER").empty();
}

// The desktop's usable area (without its panels), else the whole display; nullopt when SDL
// cannot tell.
std::optional<SDL_Rect> desktop_area(int display) {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0 && SDL_GetDisplayBounds(display, &area) != 0) {
        return std::nullopt;
    }
    return area;
}

// The room a window has on the desktop, its frame (the window manager's title bar and borders)
// taken off. SDL knows the frame only once the window is shown; before, it counts as none.
struct Room {
    SDL_Rect desktop{};
    int frame_left_px = 0, frame_top_px = 0, frame_right_px = 0, frame_bottom_px = 0;
    int width_px() const { return desktop.w - frame_left_px - frame_right_px; }
    int height_px() const { return desktop.h - frame_top_px - frame_bottom_px; }
};

std::optional<Room> room_on_desktop(SDL_Window* window, int display) {
    const std::optional<SDL_Rect> area = desktop_area(display);
    if (!area) return std::nullopt;
    Room room{*area};
    if (window != nullptr &&
        SDL_GetWindowBordersSize(window, &room.frame_top_px, &room.frame_left_px, &room.frame_bottom_px,
                                 &room.frame_right_px) != 0) {
        room.frame_left_px = room.frame_top_px = room.frame_right_px = room.frame_bottom_px = 0;
    }
    return room;
}

// The largest whole factor by which the screen, with the window's frame, fits the room; at least 1.
int scale_factor(const Room& room) {
    return std::max(1, std::min(room.width_px() / screen_width_px, room.height_px() / screen_height_px));
}

// The window's size for the factor: at most the room, at least 640 x 480.
std::pair<int, int> size_in_room(const Room& room, int factor) {
    return {std::clamp(screen_width_px * factor, screen_width_px, std::max(screen_width_px, room.width_px())),
            std::clamp(screen_height_px * factor, screen_height_px, std::max(screen_height_px, room.height_px()))};
}

// Without WAYLAND_DISPLAY there is no compositor to find, and SDL's Wayland probe would only
// print a complaint about XDG_RUNTIME_DIR on standard error. Unless the user chose drivers, try
// every other driver, in SDL's own order.
void skip_wayland_without_compositor() {
    if (!environment("SDL_VIDEODRIVER").empty() || !environment("WAYLAND_DISPLAY").empty()) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name == nullptr || std::strcmp(name, "wayland") == 0) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// The way the window is painted: the window surface, unless the user names a render driver or
// the video driver has none (SDL 2's Wayland driver, for one).
std::unique_ptr<Painter> make_painter(SDL_Window* window, Scaling scaling) {
    if (environment("SDL_RENDER_DRIVER").empty()) {
        if (auto painter = make_surface_painter(window, scaling)) return painter;
    }
    return make_renderer_painter(window, scaling);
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

std::unique_ptr<Window> Window::open(std::string_view title, const WindowSettings& settings, Host* host) {
    // Hints are read when SDL starts, when the window surface or the renderer is made, and when
    // textures are made.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM are the host's
    // The window surface as the display's own image: SDL's default backs it with a renderer,
    // which without a GPU is Mesa's software OpenGL, costing as much as drawing the whole window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    skip_wayland_without_compositor();
    // A display that does not answer, or a window manager that never maps the window, would
    // keep SDL waiting here for ever.
    const DisplayDeadline deadline(host, Message::window_did_not_appear, settings.language, appear_limit);
    pass_over_late_wakeups();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    std::unique_ptr<Window> window(new Window);  // from here on its destructor stops the video
    window->host_ = host;
    window->language_ = settings.language;
    if (!is_display_driver(SDL_GetCurrentVideoDriver()) || SDL_GetNumVideoDisplays() < 1) return nullptr;

    // A factor asked for that is too large for the desktop gives a window as large as the desktop,
    // centred on it: made at the full size, it would stand off the screen's top-left corner.
    const std::optional<Room> first_room = room_on_desktop(nullptr, 0);
    const int first_factor = settings.scale > 0 ? settings.scale : first_room ? scale_factor(*first_room) : 1;
    const auto [width_px, height_px] = first_room ? size_in_room(*first_room, first_factor)
                                                  : std::pair{screen_width_px * first_factor, screen_height_px * first_factor};
    window->window_ = SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width_px, height_px,
                                       SDL_WINDOW_RESIZABLE | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (window->window_ == nullptr) return nullptr;
    if (!settings.fullscreen) window->fit_frame_on_desktop(settings.scale);
    SDL_SetWindowMinimumSize(window->window_, screen_width_px, screen_height_px);
    window->keep_size_within_limits();
    set_icon(window->window_, settings.icon);
    window->painter_ = make_painter(window->window_, settings.scaling);
    if (window->painter_ == nullptr) return nullptr;

    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window->window_);
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        window->refresh_interval_us_ = 1'000'000 / mode.refresh_rate;
    }
    SDL_StartTextInput();
    if (settings.fullscreen) SDL_ShowCursor(SDL_DISABLE);  // as toggle_fullscreen does
    window->repaint();
    return window;
}

Window::~Window() {
    painter_.reset();  // the renderer goes before its window
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::present(Picture picture) {
    const auto pixel_count = static_cast<std::size_t>(picture.width_px) * static_cast<std::size_t>(picture.height_px);
    if (picture.width_px <= 0 || picture.height_px <= 0 || picture.rgb.size() != pixel_count) return;
    if (picture.width_px == picture_.width_px && picture.height_px == picture_.height_px) {
        const std::vector<Area> changed = changed_areas(picture_, picture);
        picture_ = std::move(picture);
        painter_->paint(picture_, changed);
    } else {
        picture_ = std::move(picture);
        painter_->repaint(picture_);
    }
}

void Window::repaint() { painter_->repaint(picture_); }

void Window::repaint_resized() {
    painter_->forget_painted();
    painter_->repaint(picture_);
}

void Window::fit_frame_on_desktop(int scale) {
    SDL_PumpEvents();
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    const std::optional<Room> room = room_on_desktop(window_, display);
    if (!room) return;
    const auto [width_px, height_px] = size_in_room(*room, scale > 0 ? scale : scale_factor(*room));
    int shown_width_px = 0, shown_height_px = 0;
    SDL_GetWindowSize(window_, &shown_width_px, &shown_height_px);
    if (width_px == shown_width_px && height_px == shown_height_px) return;
    SDL_SetWindowSize(window_, width_px, height_px);
    // SDL places the window's inside; the frame goes around it, and the whole is centred.
    SDL_SetWindowPosition(window_,
                          room->desktop.x + (room->width_px() - width_px) / 2 + room->frame_left_px,
                          room->desktop.y + (room->height_px() - height_px) / 2 + room->frame_top_px);
}

void Window::keep_size_within_limits() {
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    const int largest_width_px = std::max(screen_width_px, bounds.w);
    const int largest_height_px = std::max(screen_height_px, bounds.h);
    SDL_SetWindowMaximumSize(window_, largest_width_px, largest_height_px);
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return;
    int width_px = 0, height_px = 0;
    SDL_GetWindowSize(window_, &width_px, &height_px);
    const int kept_width_px = std::clamp(width_px, screen_width_px, largest_width_px);
    const int kept_height_px = std::clamp(height_px, screen_height_px, largest_height_px);
    if (kept_width_px != width_px || kept_height_px != height_px) SDL_SetWindowSize(window_, kept_width_px, kept_height_px);
}

void Window::toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    {
        const DisplayDeadline deadline(host_, Message::window_manager_did_not_change_the_window, language_,
                                       fullscreen_limit);
        SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // The program takes no mouse input: in fullscreen the pointer only stands in the picture.
    SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
    repaint_resized();
}

void Window::set_title(std::string_view title) {
    // X11 converts the title by the C library's character type, which stays "C" in this program
    // and would lose every character beyond ASCII (the title's dash, a folder's name).
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
    SDL_SetWindowTitle(window_, printable(title, longest_title_characters).c_str());
    std::setlocale(LC_CTYPE, previous.c_str());
}

}  // namespace platform::sdl
