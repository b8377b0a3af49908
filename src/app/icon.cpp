/*
 * Keeps one drawing in user units and renders it twice. icon_picture asks colour_at about a grid
 * of points in each pixel and averages the answers, while icon_svg writes the same shapes as SVG
 * elements. Both read the constants below and lines(), so a change of geometry reaches both. The
 * painting order is shared too: background, frame, then the lines as listed, later ones on top.
 */
#include "app/icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/colours.h"

namespace app {

namespace {

// The drawing, in user units of a 256 x 256 square. The colours are the plot's.
constexpr double canvas = 256.0;
constexpr std::uint32_t black = platform::standard_palette[platform::colour::black];
constexpr std::uint32_t white = platform::standard_palette[platform::colour::white];
constexpr std::uint32_t yellow = platform::standard_palette[platform::colour::yellow];
constexpr std::uint32_t magenta = platform::standard_palette[platform::colour::magenta];

struct Point {
    double x, y;
};

// A rounded square filled, the plot's frame, and lines: the later ones cover the earlier.
struct RoundedSquare {
    double left, top, size, radius;
};
struct Frame {
    double left, top, size, width;  // the stroke is centred on the square's edge
};
enum class Caps { butt, round };  // a round line has round ends and round joins
struct Line {
    std::vector<Point> points;
    double width;
    Caps caps;
    std::uint32_t rgb;
};

constexpr RoundedSquare background{8, 8, 240, 40};
constexpr Frame frame{36, 36, 184, 8};
// y grows downwards, as in SVG, so the time axis at 184 lies near the bottom of the frame.
constexpr double time_axis_y = 184, value_axis_x = 72;

double round_to_tenth(double v) { return std::round(v * 10.0) / 10.0; }

// A second-order element with damping 0.3: it overshoots and settles at 1. The points are
// rounded to a tenth of a unit, so that the SVG and the pixels draw the same line.
std::vector<Point> curve_points() {
    // Starts left of the value axis at value 0, so the curve shows a flat piece before the step at
    // x = 72.
    std::vector<Point> points{{44, time_axis_y}};
    constexpr double zeta = 0.3, omega = 0.1;  // per user unit along the time axis
    const double omega_d = omega * std::sqrt(1 - zeta * zeta);
    for (double x = value_axis_x; x <= 212.0; x += 4.0) {
        const double t = x - value_axis_x;
        // At t = 0 this gives 0, the point (72, 184). The final value 1 lies at 184 - 96 = 88, and
        // the peak of about 1.37 near y = 52, inside the frame.
        const double y = 1 - std::exp(-zeta * omega * t) *
                                 (std::cos(omega_d * t) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(omega_d * t));
        points.push_back({x, round_to_tenth(time_axis_y - 96 * y)});
    }
    return points;
}

std::vector<Line> lines() {
    std::vector<Line> all;
    all.push_back({{{frame.left, time_axis_y}, {frame.left + frame.size, time_axis_y}}, 6, Caps::butt, white});
    all.push_back({{{value_axis_x, frame.top}, {value_axis_x, frame.top + frame.size}}, 6, Caps::butt, white});
    // Ticks at 104, 136, 168 and 200: steps of 32 from the value axis at 72.
    for (double x = 104; x <= 200; x += 32) {
        all.push_back({{{x, time_axis_y - 12}, {x, time_axis_y + 12}}, 6, Caps::butt, yellow});
    }
    // Last in the list, so that the curve covers the axes and ticks.
    all.push_back({curve_points(), 14, Caps::round, magenta});
    return all;
}

// dx and dy measure how far the point lies outside the inner square that joins the centres of the
// corner circles; both are 0 in its middle. At (10, 128) dx is 38 and dy 0, inside; at (10, 10)
// both are 38 and 2888 > 1600, outside the rounding.
bool inside(const RoundedSquare& r, double x, double y) {
    const double dx = std::max({r.left + r.radius - x, 0.0, x - (r.left + r.size - r.radius)});
    const double dy = std::max({r.top + r.radius - y, 0.0, y - (r.top + r.size - r.radius)});
    return x >= r.left && x <= r.left + r.size && y >= r.top && y <= r.top + r.size &&
           dx * dx + dy * dy <= r.radius * r.radius;
}

// With width 8 the stroke covers 4 units on either side of the edge: from 32 to 224 outside, less
// the open square from 40 to 216.
bool inside(const Frame& f, double x, double y) {
    const double h = f.width / 2;
    const bool outer = x >= f.left - h && x <= f.left + f.size + h && y >= f.top - h && y <= f.top + f.size + h;
    const bool inner = x > f.left + h && x < f.left + f.size - h && y > f.top + h && y < f.top + f.size - h;
    return outer && !inner;
}

bool inside(const Line& line, double x, double y) {
    const double h = line.width / 2;
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
        const Point a = line.points[i], b = line.points[i + 1];
        // A quick rejection: a point farther than h from the segment's box cannot lie within h of
        // the segment.
        if (x < std::min(a.x, b.x) - h || x > std::max(a.x, b.x) + h || y < std::min(a.y, b.y) - h ||
            y > std::max(a.y, b.y) + h) {
            continue;
        }
        const double vx = b.x - a.x, vy = b.y - a.y;
        const double length2 = vx * vx + vy * vy;
        // The projection on the segment, 0 at a and 1 at b. Two equal points would divide by zero,
        // hence the test.
        const double along = length2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / length2 : 0.0;
        if (line.caps == Caps::butt && (along < 0 || along > 1)) continue;
        // Past an end the nearest point is the end itself, which gives round lines their caps and,
        // where two segments meet, their joins.
        const double s = std::clamp(along, 0.0, 1.0);
        const double dx = x - (a.x + s * vx), dy = y - (a.y + s * vy);
        if (dx * dx + dy * dy <= h * h) return true;
    }
    return false;
}

// The colour at a point, or nothing (transparent) outside the rounded square.
bool colour_at(const std::vector<Line>& all, double x, double y, std::uint32_t& rgb) {
    if (!inside(background, x, y)) return false;
    rgb = inside(frame, x, y) ? white : black;
    for (const Line& line : all) {
        // No early exit: the last line that holds the point decides.
        if (inside(line, x, y)) rgb = line.rgb;
    }
    return true;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The buffer holds "#", six digits and the final zero, so the value must not exceed 0xFFFFFF.
std::string colour(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
    return text;
}

}  // namespace

platform::Picture icon_picture(int size_px) {
    platform::Picture picture{.width_px = size_px, .height_px = size_px,
                              .rgb = std::vector<std::uint32_t>(static_cast<std::size_t>(size_px) * static_cast<std::size_t>(size_px))};
    const std::vector<Line> all = lines();
    constexpr int samples = 4;  // per pixel and direction
    // User units per pixel, 4 for a 64 pixel icon; the samples of its first pixel then lie at 0.5,
    // 1.5, 2.5 and 3.5.
    const double unit = canvas / size_px;
    for (int py = 0; py < size_px; ++py) {
        for (int px = 0; px < size_px; ++px) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    std::uint32_t rgb = 0;
                    if (!colour_at(all, (px + (sx + 0.5) / samples) * unit, (py + (sy + 0.5) / samples) * unit, rgb)) continue;
                    ++covered;
                    r += (rgb >> 16) & 0xFF;
                    g += (rgb >> 8) & 0xFF;
                    b += rgb & 0xFF;
                }
            }
            std::uint32_t argb = 0;
            if (covered > 0) {
                // Divided by the covered samples, not by all 16, so an edge pixel keeps its full
                // colour and only alpha tells the coverage: 8 of 16 give 127.5, rounded to 128.
                const auto channel = [covered](double sum) { return static_cast<std::uint32_t>(std::lround(sum / covered)); };
                const auto alpha = static_cast<std::uint32_t>(std::lround(255.0 * covered / (samples * samples)));
                argb = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
            }
            picture.rgb[static_cast<std::size_t>(py) * static_cast<std::size_t>(size_px) + static_cast<std::size_t>(px)] = argb;
        }
    }
    return picture;
}

std::string icon_svg() {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    svg += "  <rect x=\"" + number(background.left) + "\" y=\"" + number(background.top) + "\" width=\"" +
           number(background.size) + "\" height=\"" + number(background.size) + "\" rx=\"" + number(background.radius) +
           "\" fill=\"" + colour(black) + "\"/>\n";
    svg += "  <rect x=\"" + number(frame.left) + "\" y=\"" + number(frame.top) + "\" width=\"" + number(frame.size) +
           "\" height=\"" + number(frame.size) + "\" fill=\"none\" stroke=\"" + colour(white) + "\" stroke-width=\"" +
           number(frame.width) + "\"/>\n";
    for (const Line& line : lines()) {
        svg += "  <polyline points=\"";
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            svg += (i > 0 ? " " : "") + number(line.points[i].x) + "," + number(line.points[i].y);
        }
        svg += "\" fill=\"none\" stroke=\"" + colour(line.rgb) + "\" stroke-width=\"" + number(line.width) + "\"";
        // Butt ends are SVG's default and need no attribute.
        if (line.caps == Caps::round) svg += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        svg += "/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace app
