// The Win32 window that shows the pictures: the 640 x 480 screen scaled by the largest whole
// factor that fits the window, nearest-neighbour, on black where the window has another shape
// (with --sharp-fill, filling a window that no whole factor fills well, smoothly:
// platform/scaling.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/picture.h"
#include "platform/scaling.h"
#include "platform/win32/key_map.h"
#include "platform/window_settings.h"

namespace platform::win32 {

// What the window procedure received for the program, in order.
struct Input {
    enum class Kind { key,
                      save_picture } kind = Kind::key;
    Key key{};
};

class Window {
public:
    // Opens and shows the window, or nullptr when Windows would not make it. The settings' scale,
    // scaling and fullscreen apply; the icon is the program's icon resource.
    static std::unique_ptr<Window> open(std::string_view title, const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the picture now, at the cost of the part that differs from the picture shown, and
    // keeps it for the repaints Windows asks for. A 640 x 400 text screen is centred in the same
    // window.
    void present(Picture picture);
    void toggle_fullscreen();  // the whole monitor, without a frame, and back
    void set_title(std::string_view title);

    // What arrived since the last call, and whether the window was asked to close, or is gone:
    // destroyed, or (under wine) its X window destroyed by another program, of which wine tells
    // the program nothing.
    std::vector<Input> take_inputs();
    bool close_requested() const { return close_requested_ || lost_x11_window(); }
    // Whether the window can be lost without a message, so that a wait must look now and then.
    bool may_be_lost_silently() const { return shown_through_x11_; }

    const Picture& shown() const { return picture_; }
    std::int64_t refresh_interval_us() const { return refresh_interval_us_; }

private:
    Window() = default;
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void key_down(WPARAM virtual_key, LPARAM flags);
    void make_buffer();  // a back buffer of the client's size, the whole picture scaled into it
    void scale_into_buffer(int x, int y, int width, int height);
    void show_buffer(const RECT& area);
    RECT client_area_of(int x, int y, int width, int height) const;

    HWND window_ = nullptr;
    HDC buffer_dc_ = nullptr;  // the back buffer: a DIB section of the client's size
    HBITMAP buffer_ = nullptr;
    HGDIOBJ previous_bitmap_ = nullptr;
    std::uint32_t* buffer_pixels_ = nullptr;
    int buffer_width_px_ = 0;
    int buffer_height_px_ = 0;
    // Where the picture stands in the buffer, and how it is scaled there.
    Scaling scaling_ = Scaling::whole_factor;
    Placement at_;
    SmoothScaler scaler_;  // while at_ is smooth
    int factor_ = 1;
    int left_px_ = 0;
    int top_px_ = 0;

    Picture picture_;
    std::vector<Input> inputs_;
    CharacterDecoder characters_;
    bool lost_x11_window() const;

    bool close_requested_ = false;
    bool shown_through_x11_ = false;  // wine shows it as an X window of its own
    bool fullscreen_ = false;
    WINDOWPLACEMENT windowed_placement_{sizeof(WINDOWPLACEMENT)};
    LONG_PTR windowed_style_ = 0;
    std::int64_t refresh_interval_us_ = 1'000'000 / 60;
};

}  // namespace platform::win32
