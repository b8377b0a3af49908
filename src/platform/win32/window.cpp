/*
 * Opens the window, keeps a back buffer as large as its client area and turns its messages into
 * inputs. Once open() has tied the HWND to the object, messages reach handle() through procedure()
 * as the owner's loop dispatches them; keys and picture requests wait in inputs_ for
 * take_inputs(), and a close request only sets a flag. present() scales what changed into the
 * buffer and copies it to the window, and WM_PAINT copies from the same buffer. make_buffer() must
 * run whenever the client or picture size changes, since it sets the placement the drawing relies
 * on. Nothing is locked: use one thread.
 */
#include "platform/win32/window.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/graphics.h"
#include "platform/host/win32/wide_text.h"
#include "platform/outside_text.h"
#include "platform/win32/resources.h"

namespace platform::win32 {
namespace {

// Where wine keeps the X window that shows a window; it takes it away when that X window is
// destroyed from outside (which it says in no message to the program).
constexpr const wchar_t* x11_window_property = L"__wine_x11_whole_window";

constexpr wchar_t class_name[] = L"dynchar";
// Used both to create the window and to compute its outer size; the two must agree, or the client
// area would miss the size asked for.
constexpr DWORD windowed_style = WS_OVERLAPPEDWINDOW;

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

// Null when the icon cannot be loaded; the class still registers then and Windows shows its
// default icon.
HICON load_icon(int size_px) {
    return static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(icon_resource), IMAGE_ICON, size_px, size_px,
                                         LR_DEFAULTCOLOR));
}

// The static runs the registration once and keeps its result, a failure included. Later windows
// reuse the class, since registering the same name again would fail.
bool register_class() {
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = DefWindowProcW;  // until the window's own is set, at its creation
        window_class.hInstance = instance();
        window_class.hIcon = load_icon(GetSystemMetrics(SM_CXICON));
        window_class.hIconSm = load_icon(GetSystemMetrics(SM_CXSMICON));
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.lpszClassName = class_name;
        return RegisterClassExW(&window_class) != 0;
    }();
    return registered;
}

// The size of a window whose client area is width x height pixels.
SIZE window_size_for(int width_px, int height_px) {
    RECT rect{0, 0, width_px, height_px};
    // Grows the rectangle outwards from the client area, so left and top turn negative and the
    // size has to be taken as differences. FALSE: the window has no menu.
    AdjustWindowRectEx(&rect, windowed_style, FALSE, 0);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// The desktop without its task bar, on the primary monitor.
RECT work_area() {
    // If the query fails, the area stays one unscaled screen at the origin.
    RECT area{0, 0, screen_width_px, screen_height_px};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// GetKeyState gives the state as of the message being handled, not of this instant, so a modifier
// released while messages queued up still counts for the key it was held with. The high bit means
// down.
bool key_held(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

Modifiers modifiers_now() { return {key_held(VK_CONTROL), key_held(VK_MENU)}; }

// Bit 30 of a key message's lParam says that the key was already down before it.
bool is_repeat(LPARAM flags) { return (flags & (1 << 30)) != 0; }

}  // namespace

std::unique_ptr<Window> Window::open(std::string_view title, const WindowSettings& settings) {
    if (!register_class()) return nullptr;
    std::unique_ptr<Window> window(new Window);
    window->scaling_ = settings.scaling;

    const RECT area = work_area();
    const int area_width_px = area.right - area.left, area_height_px = area.bottom - area.top;
    int factor = settings.scale;
    // Zero or less asks for the largest factor whose window, frame included, fits the work area.
    // On 1920 x 1040, factor 2 needs 1280 x 960 plus the frame and fits, while factor 3 needs 1920
    // x 1440 and ends the loop. Factor 1 stands even where it does not fit.
    if (factor <= 0) {
        factor = 1;
        for (int f = 2;; ++f) {
            const SIZE size = window_size_for(screen_width_px * f, screen_height_px * f);
            if (size.cx > area_width_px || size.cy > area_height_px) break;
            factor = f;
        }
    }
    // A factor asked for that is too large for the desktop gives a picture as large as the work
    // area, the window centred on it with its caption on the desktop.
    const int client_width_px = std::max(screen_width_px, std::min(screen_width_px * factor, area_width_px));
    // The screen's own size is the lower bound and wins over the work area. Factor 3 on a 1920 x
    // 1040 area gives a client of 1920 x 1040, not 1920 x 1440.
    const int client_height_px = std::max(screen_height_px, std::min(screen_height_px * factor, area_height_px));
    const SIZE size = window_size_for(client_width_px, client_height_px);
    const int width_px = size.cx, height_px = size.cy;
    const int left_px = area.left + (area_width_px - width_px) / 2;
    // With its frame the window can be taller than the area, and centring would then put the
    // caption above the top edge; the maximum keeps it reachable.
    const int top_px = std::max<int>(area.top, area.top + (area_height_px - height_px) / 2);

    const std::wstring wide_title = to_wide(title);
    window->window_ = CreateWindowExW(0, class_name, wide_title.c_str(), windowed_style, left_px, top_px, width_px,
                                      height_px, nullptr, nullptr, instance(), nullptr);
    if (window->window_ == nullptr) return nullptr;
    // The pointer is stored before the procedure is replaced, so handle() can be reached from the
    // first message on. The object lives on the heap and cannot be copied, so its address holds
    // after the unique_ptr is returned.
    SetWindowLongPtrW(window->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window.get()));
    SetWindowLongPtrW(window->window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::procedure));

    if (HDC dc = GetDC(window->window_)) {
        const int refresh_hz = GetDeviceCaps(dc, VREFRESH);
        // Windows reports 0 or 1 for the hardware's default rate, which is no frequency; the 60 Hz
        // interval then stays. 144 Hz gives 6944 microseconds. The rate is read once, at opening.
        if (refresh_hz > 1) window->refresh_interval_us_ = 1'000'000 / refresh_hz;
        ReleaseDC(window->window_, dc);
    }
    // Comes before the window is shown, so that the first WM_PAINT has a buffer to copy from.
    window->make_buffer();
    // Done while the window is still hidden, so the framed window does not flash up first.
    if (settings.fullscreen) window->toggle_fullscreen();
    ShowWindow(window->window_, SW_SHOWNORMAL);
    SetForegroundWindow(window->window_);
    UpdateWindow(window->window_);
    // Without the property here, as on Windows itself, the flag stays false and the window never
    // counts as silently lost.
    window->shown_through_x11_ = GetPropW(window->window_, x11_window_property) != nullptr;
    return window;
}

bool Window::lost_x11_window() const {
    return shown_through_x11_ && GetPropW(window_, x11_window_property) == nullptr;
}

Window::~Window() {
    if (window_ != nullptr) {
        // DestroyWindow sends WM_DESTROY before it returns. With the pointer cleared, procedure()
        // gives that message to the default handling and not to an object being destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (buffer_dc_ != nullptr) {
        // A bitmap cannot be deleted while it is selected into a device context, so the context's
        // first bitmap goes back in before buffer_ is deleted below.
        SelectObject(buffer_dc_, previous_bitmap_);
        DeleteDC(buffer_dc_);
    }
    if (buffer_ != nullptr) DeleteObject(buffer_);
}

// Windows calls a plain function, so the object is found through the window's user data. It is
// null once the destructor has cleared it.
LRESULT CALLBACK Window::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    return self->handle(message, wparam, lparam);
}

LRESULT Window::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    // The default handling would destroy the window at once; here it stays usable until the owner,
    // having seen close_requested(), deletes the object.
    case WM_CLOSE:
        close_requested_ = true;  // the program ends at its next look at the window
        return 0;
    case WM_DESTROY:
        close_requested_ = true;  // destroyed by another hand than the destructor's
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint marks the area as painted, so it is called even without a buffer; otherwise
        // Windows would keep sending WM_PAINT. Buffer and client area share coordinates, so the
        // same rectangle serves as source and target.
        BeginPaint(window_, &paint);
        if (buffer_dc_ != nullptr) {
            BitBlt(paint.hdc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                   paint.rcPaint.bottom - paint.rcPaint.top, buffer_dc_, paint.rcPaint.left, paint.rcPaint.top,
                   SRCCOPY);
        }
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the back buffer covers the whole client area
    case WM_SIZE:
        // A minimized window has an empty client area, and the old buffer is kept for its return.
        // Otherwise the whole client is invalidated, because a new size can move or rescale the
        // picture, not just uncover an edge.
        if (wparam != SIZE_MINIMIZED) {
            make_buffer();
            InvalidateRect(window_, nullptr, FALSE);
        }
        return 0;
    case WM_GETMINMAXINFO: {
        const SIZE smallest = window_size_for(screen_width_px, screen_height_px);
        auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
        // Dragging the border cannot make the client area smaller than the unscaled screen.
        limits->ptMinTrackSize = {smallest.cx, smallest.cy};
        return 0;
    }
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
        // The new size brings a WM_SIZE, which rebuilds the buffer. In fullscreen the suggested
        // rectangle is ignored, as it would take the window off the monitor's full area.
        if (!fullscreen_) {
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_SETCURSOR:
        // The program takes no mouse input: in fullscreen the pointer only stands in the picture.
        if (fullscreen_ && LOWORD(lparam) == HTCLIENT) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    // Returning 0 loses no text: the message loop calls TranslateMessage before dispatching, so
    // the WM_CHAR is already posted.
    case WM_KEYDOWN:
        key_down(wparam, lparam);
        return 0;
    case WM_SYSKEYDOWN:
        if (wparam == VK_F4) break;  // Alt+F4 closes the window, as everywhere
        key_down(wparam, lparam);
        return 0;  // no menu mode for Alt or F10: they would swallow the next keys
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (translate_key_up(static_cast<unsigned>(wparam)) == KeyAction::save_screenshot) {
            inputs_.push_back({Input::Kind::save_picture, {}});
        }
        // Not passed on, since the default handling of a released Alt or F10 starts the menu mode.
        return 0;
    case WM_CHAR:
        if (const std::optional<Key> key = characters_.take(static_cast<char16_t>(wparam), modifiers_now())) {
            inputs_.push_back({Input::Kind::key, *key});
        }
        return 0;
    case WM_SYSCHAR:
        return 0;  // Alt with a letter types nothing and rings no bell
    default:
        break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

// Keys and picture requests share one queue, so their order is kept; fullscreen switches at once,
// inside the message. Repeats of a held key count as presses, but a held Alt+Enter must not flip
// the window back and forth, nor a held Ctrl+F5 save a row of pictures.
void Window::key_down(WPARAM virtual_key, LPARAM flags) {
    const KeyDown down = translate_key_down(static_cast<unsigned>(virtual_key), modifiers_now());
    switch (down.action) {
    case KeyAction::key:
        inputs_.push_back({Input::Kind::key, down.key});
        break;
    case KeyAction::toggle_fullscreen:
        if (!is_repeat(flags)) toggle_fullscreen();
        break;
    case KeyAction::save_screenshot:
        if (!is_repeat(flags)) inputs_.push_back({Input::Kind::save_picture, {}});
        break;
    case KeyAction::none:
        break;
    }
}

// Hands the queue over and leaves an empty one, so an input is delivered once.
std::vector<Input> Window::take_inputs() { return std::exchange(inputs_, {}); }

// Redraws everything: the bitmap is replaced only when the client size changed, but the black
// ground, the placement and the picture are done anew each time. An empty client area, or a bitmap
// that cannot be made, leaves the former buffer and its sizes as they were.
void Window::make_buffer() {
    RECT client{};
    GetClientRect(window_, &client);
    const int width_px = client.right - client.left, height_px = client.bottom - client.top;
    if (width_px <= 0 || height_px <= 0) return;
    if (width_px != buffer_width_px_ || height_px != buffer_height_px_ || buffer_ == nullptr) {
        if (buffer_dc_ == nullptr) buffer_dc_ = CreateCompatibleDC(nullptr);
        if (buffer_dc_ == nullptr) return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_px;
        // With 32 bits a pixel the rows have no padding either, so pixel (x, y) is at y * width +
        // x, as the drawing code assumes.
        info.bmiHeader.biHeight = -height_px;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* pixels = nullptr;
        HBITMAP bitmap = CreateDIBSection(buffer_dc_, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
        if (bitmap == nullptr) return;
        // Selecting the new bitmap releases the old one, which only then can be deleted. The first
        // time, what comes out is the context's own bitmap, kept for the destructor.
        HGDIOBJ previous = SelectObject(buffer_dc_, bitmap);
        if (buffer_ != nullptr) {
            DeleteObject(buffer_);
        } else {
            previous_bitmap_ = previous;
        }
        buffer_ = bitmap;
        buffer_pixels_ = static_cast<std::uint32_t*>(pixels);
        buffer_width_px_ = width_px;
        buffer_height_px_ = height_px;
    }
    // GDI may still hold back copies that read this bitmap; they must finish before the program
    // writes to its memory directly.
    GdiFlush();
    std::fill_n(buffer_pixels_, static_cast<std::size_t>(buffer_width_px_) * static_cast<std::size_t>(buffer_height_px_),
                0u);
    if (picture_.width_px <= 0) return;
    at_ = place_picture(buffer_width_px_, buffer_height_px_, picture_.width_px, picture_.height_px, scaling_);
    factor_ = std::max(1, at_.factor);
    left_px_ = at_.left_px;
    top_px_ = at_.top_px;
    // The scaler is rebuilt only when it was made for other sizes, and before scale_into_buffer(),
    // which asks it which pixels to write.
    if (at_.smooth() && !scaler_.scales(picture_.width_px, picture_.height_px, at_.width_px, at_.height_px)) {
        scaler_ = SmoothScaler(picture_.width_px, picture_.height_px, at_.width_px, at_.height_px);
    }
    scale_into_buffer(0, 0, picture_.width_px, picture_.height_px);
}

// Each picture row becomes `factor_` equal buffer rows. Picture pixels whose block would not lie
// wholly in the buffer (a monitor smaller than the picture) are left out. Smoothly scaled, the
// scaled pixels that the area touches are written.
void Window::scale_into_buffer(int x, int y, int width, int height) {
    if (at_.smooth()) {
        const PixelArea scaled = scaler_.covering({x, y, width, height});
        if (buffer_pixels_ == nullptr || scaled.width <= 0) return;
        // Widened before the multiplication, and counted in pixels, as buffer_pixels_ is a pointer
        // to 32-bit values.
        const std::ptrdiff_t first_px =
            static_cast<std::ptrdiff_t>(top_px_ + scaled.y) * buffer_width_px_ + left_px_ + scaled.x;
        scaler_.scale(picture_, scaled, buffer_pixels_ + first_px, buffer_width_px_);
        return;
    }
    int first_x = x, end_x = x + width, first_y = y, end_y = y + height;
    while (first_x < end_x && left_px_ + first_x * factor_ < 0) ++first_x;
    while (end_x > first_x && left_px_ + end_x * factor_ > buffer_width_px_) --end_x;
    while (first_y < end_y && top_px_ + first_y * factor_ < 0) ++first_y;
    while (end_y > first_y && top_px_ + end_y * factor_ > buffer_height_px_) --end_y;
    // For example, a 640-pixel picture at factor 1 with left_px_ -10 in a buffer 620 wide keeps
    // columns 10 to 629. When nothing is left, or there is no buffer, nothing is written.
    if (first_x >= end_x || first_y >= end_y || buffer_pixels_ == nullptr) return;
    const auto row_px = static_cast<std::size_t>(end_x - first_x) * static_cast<std::size_t>(factor_);
    for (int row = first_y; row < end_y; ++row) {
        std::uint32_t* out = buffer_pixels_ + static_cast<std::ptrdiff_t>(top_px_ + row * factor_) * buffer_width_px_ +
                             left_px_ + first_x * factor_;
        const std::uint32_t* in = &picture_.rgb[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture_.width_px)];
        std::uint32_t* written = out;
        for (int column = first_x; column < end_x; ++column) {
            // BI_RGB leaves the top byte unused; the mask clears it.
            written = std::fill_n(written, factor_, in[column] & 0xFFFFFFu);
        }
        // The first buffer row is built pixel by pixel and then copied below itself: factor 3
        // makes two copies.
        for (int copy = 1; copy < factor_; ++copy) std::copy_n(out, row_px, out + copy * buffer_width_px_);
    }
}

// Must follow the same arithmetic as scale_into_buffer(), or changed pixels would stay unshown. At
// factor 2 with left_px_ 320 and top_px_ 60, the picture pixel (10, 5) covers 340 to 342 across
// and 70 to 72 down, ends excluded. It is not clipped to the buffer.
RECT Window::client_area_of(int x, int y, int width, int height) const {
    if (at_.smooth()) {
        const PixelArea scaled = scaler_.covering({x, y, width, height});
        return {left_px_ + scaled.x, top_px_ + scaled.y, left_px_ + scaled.x + scaled.width,
                top_px_ + scaled.y + scaled.height};
    }
    return {left_px_ + x * factor_, top_px_ + y * factor_, left_px_ + (x + width) * factor_,
            top_px_ + (y + height) * factor_};
}

// Copies straight to the window without waiting for a WM_PAINT. If no device context is to be had,
// the buffer still holds the picture for the next repaint.
void Window::show_buffer(const RECT& area) {
    HDC dc = GetDC(window_);
    if (dc == nullptr) return;
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, buffer_dc_, area.left, area.top,
           SRCCOPY);
    ReleaseDC(window_, dc);
}

void Window::present(Picture picture) {
    const auto pixel_count = static_cast<std::size_t>(picture.width_px) * static_cast<std::size_t>(picture.height_px);
    // A picture with no area, or whose pixel count does not match its size, is ignored and the
    // former one stays; the loops below index by that size.
    if (picture.width_px <= 0 || picture.height_px <= 0 || picture.rgb.size() != pixel_count) return;
    // Pictures of different sizes cannot be compared pixel by pixel, and the placement changes as
    // well, so the whole buffer is redrawn and shown.
    if (picture.width_px != picture_.width_px || picture.height_px != picture_.height_px || buffer_pixels_ == nullptr) {
        picture_ = std::move(picture);
        make_buffer();
        show_buffer({0, 0, buffer_width_px_, buffer_height_px_});
        return;
    }
    // The one rectangle that holds every difference: a curve's column, a typed character.
    int first_x = picture.width_px, end_x = 0, first_y = picture.height_px, end_y = 0;
    for (int y = 0; y < picture.height_px; ++y) {
        const std::uint32_t* now = &picture.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width_px)];
        const std::uint32_t* before = &picture_.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width_px)];
        int x = 0;
        while (x < picture.width_px && now[x] == before[x]) ++x;
        // Past this line the row has a difference at x, so the search from the right needs no
        // bound: it stops at x at the latest.
        if (x == picture.width_px) continue;
        int last = picture.width_px - 1;
        while (now[last] == before[last]) --last;
        // Differences at columns 100 to 107 of row 40 and at column 90 of row 55 give columns 90
        // to 107 and rows 40 to 55, an area of 18 x 16. Rows are visited downwards, so end_y needs
        // no maximum.
        first_x = std::min(first_x, x);
        end_x = std::max(end_x, last + 1);
        first_y = std::min(first_y, y);
        end_y = y + 1;
    }
    // Stored before the scaling, which reads picture_. With no difference found, first_x is still
    // the width and end_x 0, and nothing is drawn.
    picture_ = std::move(picture);
    if (first_x >= end_x) return;
    GdiFlush();
    scale_into_buffer(first_x, first_y, end_x - first_x, end_y - first_y);
    show_buffer(client_area_of(first_x, first_y, end_x - first_x, end_y - first_y));
}

void Window::toggle_fullscreen() {
    if (!fullscreen_) {
        MONITORINFO monitor{sizeof(MONITORINFO)};
        // On failure nothing has been changed yet, and the window stays as it is.
        if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
        GetWindowPlacement(window_, &windowed_placement_);
        windowed_style_ = GetWindowLongPtrW(window_, GWL_STYLE);
        // Set before the calls below, because they send messages to handle() while they run, and
        // those must see the new state.
        fullscreen_ = true;
        SetWindowLongPtrW(window_, GWL_STYLE, (windowed_style_ & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP);
        const RECT& whole = monitor.rcMonitor;
        // A changed style takes effect on the frame only with SWP_FRAMECHANGED. rcMonitor includes
        // the task bar's strip, unlike the work area.
        SetWindowPos(window_, HWND_TOP, whole.left, whole.top, whole.right - whole.left, whole.bottom - whole.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
        fullscreen_ = false;
        SetWindowLongPtrW(window_, GWL_STYLE, windowed_style_);
        // Brings back position and size, and the maximized state if there was one; the call after
        // it moves nothing and only has the frame recomputed.
        SetWindowPlacement(window_, &windowed_placement_);
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    // Resizing normally has rebuilt the buffer through WM_SIZE already; this also covers a switch
    // that leaves the client size the same, and then reuses the bitmap.
    make_buffer();
    InvalidateRect(window_, nullptr, FALSE);
}

void Window::set_title(std::string_view title) {
    // Windows copies the text, so the temporary wide string need only last for the call.
    SetWindowTextW(window_, to_wide(printable(title, longest_title_characters)).c_str());
}

}  // namespace platform::win32
