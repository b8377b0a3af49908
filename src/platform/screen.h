// The screen memory of graphics mode: 640 x 480 palette indices, the drawing state, and every
// primitive. All primitives go through one translate-and-clip step (clip_to_viewport), so
// nothing is ever written outside the frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/colours.h"
#include "platform/graphics.h"

namespace platform {

struct Rect {
    int left, top, right, bottom;  // both corners included
};

class Screen {
public:
    static constexpr int width = screen_width_px;
    static constexpr int height = screen_height_px;
    static constexpr Rect whole_screen{0, 0, width - 1, height - 1};

    Screen() { reset(); }

    // Everything to the defaults of a fresh graphics mode, the frame cleared.
    void reset();

    // --- State ---
    void set_background(int colour) { background_ = colour & 15; }
    int background() const { return background_; }
    void set_colour(int colour) { colour_ = colour & 15; }
    int colour() const { return colour_; }
    void set_fill(int pattern, int colour) { fill_pattern_ = pattern; fill_colour_ = colour & 15; }
    int fill_colour() const { return fill_colour_; }
    void set_viewport(Rect screen_rect, bool clip);
    Rect viewport() const { return viewport_; }
    bool clipping() const { return clip_; }
    void move_to(int x, int y) { x_ = x; y_ = y; }
    int x() const { return x_; }
    int y() const { return y_; }

    // --- Drawing, in viewport coordinates ---
    void clear_viewport();
    void clear_device();
    void put_pixel(int x, int y, int colour);
    int get_pixel(int x, int y) const;
    void line(int x1, int y1, int x2, int y2);
    void line_to(int x, int y);
    void rectangle(int left, int top, int right, int bottom);
    void bar(int left, int top, int right, int bottom);
    void fill_ellipse(int cx, int cy, int rx, int ry);
    // `cp866` holds one code page 866 code per character.
    void text8(int x, int y, std::string_view cp866);

    // --- Screen memory, in screen coordinates ---
    // The drawing operations above count their change (changes()); of these, fill_span_rect and
    // scroll_up count theirs, and set_index counts none: a caller that sets pixels one by one
    // calls touch() once when it is done.
    std::uint8_t index_at(int x, int y) const { return pixels_[offset_of(x, y)]; }
    const std::array<std::uint8_t, width * height>& pixels() const { return pixels_; }
    // Fills a screen rectangle with a colour index. Callers must do clipping.
    void fill_span_rect(Rect r, std::uint8_t colour);
    // One pixel, uncounted. Callers must do clipping.
    void set_index(int x, int y, std::uint8_t colour) { pixels_[offset_of(x, y)] = colour; }
    // Moves the pixels of the screen rectangle `area` up by `rows_px` within it, filling its
    // bottom `rows_px` rows with colour 0; the rest of the picture stays. Callers must do clipping.
    void scroll_up(Rect area, int rows_px);
    // The RGB colour that an index shows now (index 0 shows the background colour).
    std::uint32_t rgb_of(std::uint8_t index) const;

    // Counts every change of the frame, so that the window knows when to show it again.
    std::uint64_t changes() const { return changes_; }
    void touch() { ++changes_; }

    // The part of the viewport-relative rectangle that may be drawn, in screen coordinates;
    // false when nothing is left.
    bool clip_to_viewport(long long left, long long top, long long right, long long bottom,
                          Rect& out) const;

private:
    // The place of the screen pixel (x, y) in pixels_, for a pixel on the screen.
    static std::size_t offset_of(long long x, long long y) { return static_cast<std::size_t>(y * width + x); }
    // Where drawing may go, in screen coordinates: the viewport with clipping on, else the screen.
    Rect clip_rect() const { return clip_ ? viewport_ : whole_screen; }
    void plot(long long x, long long y, std::uint8_t colour);  // viewport coords, clipped
    void hline(long long x1, long long x2, long long y, std::uint8_t colour);

    std::array<std::uint8_t, width * height> pixels_{};
    int background_ = 0;
    int colour_ = colour::white;
    int fill_pattern_ = solid_fill;
    int fill_colour_ = colour::white;
    Rect viewport_ = whole_screen;
    bool clip_ = true;
    int x_ = 0, y_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace platform
