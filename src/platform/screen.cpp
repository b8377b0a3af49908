/*
 * Draws lines, boxes, ellipses and text as colour numbers, one byte a pixel, into a frame in
 * memory. Shapes break down into single pixels or horizontal runs, which are shifted from viewport
 * to screen coordinates and cut to the clip rectangle before they are stored. Clearing and
 * scrolling store directly, so their rectangles must already lie on the screen. Each of these
 * operations that stores pixels raises the change count.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/font.h"

namespace platform {

namespace {

// One end of an axis-aligned range, kept inside [lo, hi].
long long clamp_ll(long long v, long long lo, long long hi) { return std::clamp(v, lo, hi); }

}  // namespace

void Screen::reset() {
    pixels_.fill(0);
    background_ = 0;
    colour_ = colour::white;
    fill_pattern_ = solid_fill;
    fill_colour_ = colour::white;
    viewport_ = whole_screen;
    clip_ = true;
    x_ = y_ = 0;
    // The count goes on rising instead of returning to 0, so whoever holds an earlier value still
    // sees a difference.
    touch();
}

// A rectangle that is inverted or reaches off the screen is ignored whole: viewport, clip flag and
// position stay as they were. clear_viewport relies on this, as it fills viewport_ without
// clipping.
void Screen::set_viewport(Rect r, bool clip) {
    if (r.left < 0 || r.top < 0 || r.right >= width || r.bottom >= height || r.left > r.right ||
        r.top > r.bottom) {
        return;
    }
    viewport_ = r;
    clip_ = clip;
    x_ = y_ = 0;
}

// With a viewport from x = 100 to 199, left -5 and right 20 become 95 and 120, then 100 to 120;
// with clipping off, 95 to 120 stays. The corners may come in either order, and `out` is left
// untouched when the result is false.
bool Screen::clip_to_viewport(long long left, long long top, long long right, long long bottom,
                              Rect& out) const {
    const Rect limit = clip_rect();
    left += viewport_.left;
    right += viewport_.left;
    top += viewport_.top;
    bottom += viewport_.top;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max<long long>(left, limit.left);
    top = std::max<long long>(top, limit.top);
    right = std::min<long long>(right, limit.right);
    bottom = std::min<long long>(bottom, limit.bottom);
    if (left > right || top > bottom) return false;
    out = Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
               static_cast<int>(bottom)};
    return true;
}

// Needs left <= right: the run length is cast to an unsigned size, and a negative one would turn
// huge.
void Screen::fill_span_rect(Rect r, std::uint8_t colour) {
    for (int y = r.top; y <= r.bottom; ++y) {
        std::memset(&pixels_[offset_of(r.left, y)], colour, static_cast<size_t>(r.right - r.left + 1));
    }
    touch();
}

void Screen::plot(long long x, long long y, std::uint8_t colour) {
    Rect r;
    if (!clip_to_viewport(x, y, x, y, r)) return;
    pixels_[offset_of(r.left, r.top)] = colour;
    touch();
}

void Screen::hline(long long x1, long long x2, long long y, std::uint8_t colour) {
    Rect r;
    if (clip_to_viewport(x1, y, x2, y, r)) fill_span_rect(r, colour);
}

void Screen::clear_viewport() {
    fill_span_rect(viewport_, 0);
    x_ = y_ = 0;
}

void Screen::clear_device() {
    fill_span_rect(whole_screen, 0);
    x_ = y_ = 0;
}

void Screen::put_pixel(int x, int y, int colour) { plot(x, y, static_cast<std::uint8_t>(colour & 15)); }

int Screen::get_pixel(int x, int y) const {
    long long sx = static_cast<long long>(x) + viewport_.left;
    long long sy = static_cast<long long>(y) + viewport_.top;
    // Clipping plays no part in reading: a point outside the viewport still gives its pixel, and
    // one off the screen gives 0.
    if (sx < 0 || sy < 0 || sx >= width || sy >= height) return 0;
    return pixels_[offset_of(sx, sy)];
}

// The pixels of a line are those of its major axis steps, the minor coordinate rounded to the
// nearest pixel; both end points are drawn. Only the steps whose major coordinate lies inside
// the clip rectangle are visited, so huge coordinates cost no more than short lines.
void Screen::line(int x1, int y1, int x2, int y2) {
    const std::uint8_t colour = static_cast<std::uint8_t>(colour_);
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) {
        plot(x1, y1, colour);
        return;
    }
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const long long major_start = x_major ? x1 : y1;
    const long long major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
    const long long minor_start = x_major ? y1 : x1;
    const long long minor_delta = x_major ? dy : dx;

    const Rect limit = clip_rect();
    const long long origin = x_major ? viewport_.left : viewport_.top;
    const long long lo = (x_major ? limit.left : limit.top) - origin;
    const long long hi = (x_major ? limit.right : limit.bottom) - origin;
    // Steps i in [0, n] whose major coordinate major_start + i * major_step lies in [lo, hi].
    long long i_first = major_step > 0 ? lo - major_start : major_start - hi;
    long long i_last = major_step > 0 ? hi - major_start : major_start - lo;
    // A line that ends before the range gets i_first = n, and plot then drops that one step; a
    // line that starts beyond it gets i_last = -1 and draws nothing.
    i_first = clamp_ll(i_first, 0, n);
    i_last = clamp_ll(i_last, -1, n);
    if (i_last < 0 || i_first > i_last) return;
    for (long long i = i_first; i <= i_last; ++i) {
        // Adding n before dividing by 2n rounds i * |minor_delta| / n to the nearest, halves away
        // from the start. From (0, 0) to (4, 2), n is 4 and steps 0 to 4 give offsets 0, 1, 1, 2,
        // 2. The product can pass 64 bits when both deltas are near 2^32, hence the wider type.
        __int128 scaled = static_cast<__int128>(2) * i * (minor_delta < 0 ? -minor_delta : minor_delta) + n;
        long long offset = static_cast<long long>(scaled / (2 * static_cast<__int128>(n)));
        long long minor = minor_start + (minor_delta < 0 ? -offset : offset);
        long long major = major_start + i * major_step;
        if (x_major) {
            plot(major, minor, colour);
        } else {
            plot(minor, major, colour);
        }
    }
}

// The position moves to the given end even when clipping hides the line.
void Screen::line_to(int x, int y) {
    line(x_, y_, x, y);
    x_ = x;
    y_ = y;
}

void Screen::rectangle(int left, int top, int right, int bottom) {
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
}

void Screen::bar(int left, int top, int right, int bottom) {
    Rect r;
    if (!clip_to_viewport(left, top, right, bottom, r)) return;
    // Pattern 0 paints colour 0; every other pattern number paints the plain fill colour.
    fill_span_rect(r, fill_pattern_ == 0 ? 0 : static_cast<std::uint8_t>(fill_colour_));
}

// Row dy of the ellipse reaches out to cx +- half_width(dy). The outline of a row runs from just
// beyond the row further out to the row's own end, so that it stays closed where the edge is
// flat (at the top and bottom).
void Screen::fill_ellipse(int cx, int cy, int rx, int ry) {
    // Negative radii count by their size; they are widened first, since the lowest int has no
    // positive counterpart.
    const long long arx = std::llabs(static_cast<long long>(rx));
    const long long ary = std::llabs(static_cast<long long>(ry));
    auto half_width = [&](long long dy) -> long long {
        if (dy < -ary || dy > ary) return -1;
        if (ary == 0) return arx;
        // Measured at the pixel's outer edge, so that the top and bottom rows are short flat
        // runs rather than single pixels.
        const double f = static_cast<double>(dy) / (static_cast<double>(ary) + 0.5);
        return static_cast<long long>(std::floor(static_cast<double>(arx) * std::sqrt(std::max(0.0, 1.0 - f * f)) + 0.5));
    };
    const Rect limit = clip_rect();
    // Rows outside the clip rectangle are skipped here, so a huge radius visits no more rows than
    // the screen has.
    const long long first = std::max<long long>(-ary, limit.top - viewport_.top - static_cast<long long>(cy));
    const long long last = std::min<long long>(ary, limit.bottom - viewport_.top - static_cast<long long>(cy));
    const std::uint8_t fill = fill_pattern_ == 0 ? 0 : static_cast<std::uint8_t>(fill_colour_);
    const std::uint8_t outline = static_cast<std::uint8_t>(colour_);
    for (long long dy = first; dy <= last; ++dy) {
        const long long y = static_cast<long long>(cy) + dy;
        const long long w = half_width(dy);
        hline(cx - w, cx + w, y, fill);
        // With both radii 2, rows 0, 1 and 2 have half-widths 2, 2 and 1. Row 1 gets outer 1 and
        // inner 2, so just its two end pixels are outlined. Beyond row 2 there is no row: outer is
        // -1, inner 0, and the whole row becomes outline.
        const long long outer = half_width(dy < 0 ? dy - 1 : dy + 1);
        const long long inner = std::min(outer + 1, w);
        hline(cx - w, cx - inner, y, outline);
        hline(cx + inner, cx + w, y, outline);
    }
}

void Screen::text8(int x, int y, std::string_view cp866) {
    const std::uint8_t colour = static_cast<std::uint8_t>(colour_);
    long long left = x;
    for (const char byte : cp866) {
        const auto code = static_cast<unsigned char>(byte);
        auto glyph = font::glyph8(code);
        for (int row = 0; row < font::small_height_px; ++row) {
            const std::uint8_t bits = glyph[static_cast<size_t>(row)];
            for (int col = 0; col < font::cell_width_px; ++col) {
                // The highest bit is the leftmost pixel. Clear bits draw nothing, so what lies
                // behind the letter stays.
                if (bits & (0x80 >> col)) plot(left + col, static_cast<long long>(y) + row, colour);
            }
        }
        left += font::cell_width_px;
    }
}

void Screen::scroll_up(Rect area, int rows_px) {
    const int area_height = area.bottom - area.top + 1;
    rows_px = std::clamp(rows_px, 0, area_height);
    const auto span = static_cast<size_t>(area.right - area.left + 1);
    // Going from the top down reads each row before it is overwritten. In rows 10 to 19 moved by
    // 4, rows 10 to 15 take 14 to 19, and the loop below clears 16 to 19.
    for (int y = area.top; y + rows_px <= area.bottom; ++y) {
        std::memmove(&pixels_[static_cast<size_t>(y * width + area.left)],
                     &pixels_[static_cast<size_t>((y + rows_px) * width + area.left)], span);
    }
    for (int y = area.bottom - rows_px + 1; y <= area.bottom; ++y) {
        std::memset(&pixels_[static_cast<size_t>(y * width + area.left)], 0, span);
    }
    touch();
}

std::uint32_t Screen::rgb_of(std::uint8_t index) const {
    // Index 0 is looked up through the background colour at this moment, so set_background changes
    // what stored zeros show without a rewrite of the frame.
    return standard_palette[static_cast<std::size_t>(index == 0 ? background_ : (index & 15))];
}

}  // namespace platform
