/*
 * Chooses tick spacing for a plot and draws the dotted grid, the tick numbers, the tick strokes
 * and a block of text lines around the curves. tick_steps is the one source of the spacing, so
 * dots, numbers and strokes agree on their units. The grid and the numbers walk the ticks through
 * two templates that pass each position to a lambda, while the strokes are tested one column per
 * call. The text block goes to the corner that scores lowest against the axes, the title and the
 * curves' points. Nothing is kept between calls.
 */
#include "study/plot_marks.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/graphics.h"

namespace study {
namespace {

constexpr int glyph_px = 8;
constexpr int steps[] = {1, 2, 5, 10};
constexpr int dot_spacing_px = 3;
constexpr int line_height_px = 10;
constexpr int margin_px = 4;

// Each character of the UTF-8 text takes one cell.
int text_width_px(std::string_view utf8) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte Cyrillic
    // letter counts once and takes 8 px, not 16.
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; })) *
           glyph_px;
}

// The smallest step whose neighbouring marks are at least `min_gap_px` apart.
int step_for(int scale_px, int min_gap_px) {
    // The first fit wins, so the table must stay in ascending order. At 10 px a unit and a 32 px
    // gap, steps 1 and 2 give 10 and 20 px, and 5 is chosen with 50 px.
    for (int step : steps) {
        if (step * scale_px >= min_gap_px) return step;
    }
    return steps[std::size(steps) - 1];
}

bool overlaps(Box a, Box b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The ticks' columns and rows through the plot's one mapping, every `step` units from the
// crossing point outwards, both ways, those in the area; `each` gets the position and the count
// of steps from 0.
template <typename Each>
void each_time_tick(const PlotLayout& plot, int step, Each each) {
    // The division rounds down and the 1 makes up for the remainder, which covers the area from a
    // crossing point anywhere inside it. The scale must not be 0.
    const int reach = plot.xm / (step * plot.mx) + 1;
    for (int k = -reach; k <= reach; ++k) {
        const double at = column_of_time(plot, k * step);
        // The range is tested before the cast, because -0.5 would truncate to 0 and pass as a
        // column of the area.
        if (at >= 0 && at <= plot.xm) each(static_cast<int>(at), k);
    }
}
template <typename Each>
void each_value_tick(const PlotLayout& plot, int step, Each each) {
    const int reach = plot.ym / (step * plot.my) + 1;
    for (int k = reach; k >= -reach; --k) {
        const double at = row_of_value(plot, k * step);
        if (at >= 0 && at <= plot.ym) each(static_cast<int>(at), k);
    }
}

void text(int x, int y, const std::string& s) { platform::outtextxy(x, y, s); }

}  // namespace

TickSteps tick_steps(const PlotLayout& plot) {
    // The widest time number, "-" and the digits of the largest time shown, and a blank.
    const int widest_time = static_cast<int>(std::to_string(-(static_cast<int>(plot.xc) / plot.mx)).size());
    // With xc = 100 and 10 px a unit the widest number is "-10": three characters and a blank need
    // 32 px, so the time step is 5. Value numbers stack vertically and need only a glyph's height
    // plus 4 px.
    return {step_for(plot.mx, (widest_time + 1) * glyph_px), step_for(plot.my, glyph_px + 4)};
}

void draw_grid_and_numbers(const PlotLayout& plot, Box keep_clear) {
    const TickSteps s = tick_steps(plot);
    const int xc = static_cast<int>(plot.xc), yc = static_cast<int>(plot.yc);

    each_time_tick(plot, s.time_step, [&](int x, int k) {
        if (k == 0) return;
        // Starting at the remainder puts the dots in phase with the time axis: for yc = 100 they
        // fall on rows 1, 4, ... 100.
        for (int y = yc % dot_spacing_px; y <= plot.ym; y += dot_spacing_px) platform::putpixel(x, y, grid_colour);
    });
    each_value_tick(plot, s.value_step, [&](int y, int k) {
        if (k == 0) return;
        for (int x = xc % dot_spacing_px; x <= plot.xm; x += dot_spacing_px) platform::putpixel(x, y, grid_colour);
    });

    // The numbers come after the whole grid so that no dot is drawn over a digit. This colour is
    // still current on return.
    platform::setcolor(numbers_colour);
    each_time_tick(plot, s.time_step, [&](int x, int k) {
        const std::string number = std::to_string(k * s.time_step);
        const int width = text_width_px(number);
        // 0 stands right of the value axis; the others are centred under their ticks and kept
        // inside the frame.
        const int left = k == 0 ? x + 3 : std::clamp(x - width / 2 + 1, 2, plot.xm - 1 - width);
        text(left, yc + 5, number);
    });
    each_value_tick(plot, s.value_step, [&](int y, int k) {
        if (k == 0) return;
        const std::string number = std::to_string(k * s.value_step);
        const Box box{xc - 5 - text_width_px(number), y - 3, xc - 5, y + 4};
        // A number too near the top or bottom edge is left out rather than shifted, since a
        // shifted one would no longer stand level with its tick.
        if (box.top < 2 || box.bottom > plot.ym - 2 || overlaps(box, keep_clear)) return;
        text(box.left, box.top, number);
    });
}

void draw_scaled_ticks(const PlotLayout& plot, int xi) {
    const TickSteps s = tick_steps(plot);
    const int xc = static_cast<int>(plot.xc), yc = static_cast<int>(plot.yc);
    const int time_px = s.time_step * plot.mx, value_px = s.value_step * plot.my;
    // The remainder is also 0 at whole negative multiples, so ticks left of the value axis are
    // found too.
    if ((xi - xc) % time_px == 0) platform::line(xi, yc - 3, xi, yc + 3);
    const int row = xi - 77;
    if (row >= 0 && row <= plot.ym && (row - yc) % value_px == 0) platform::line(xc - 3, row, xc + 3, row);
}

// Where draw_measured_lines puts the lines.
static Box measured_lines_box(const PlotLayout& plot, const std::vector<std::string>& lines,
                              const std::vector<std::vector<CurvePoint>>& curves, Box title) {
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, text_width_px(line));
    // Lines are 10 px apart but glyphs 8 px high, so the last line's 2 px gap is dropped: three
    // lines take 28 px.
    const int height = static_cast<int>(lines.size()) * line_height_px - 2;
    const int left = margin_px, right = plot.xm - margin_px - width;
    const int top = margin_px, bottom = plot.ym - margin_px - height;
    const Box candidates[] = {
        {left, top, left + width, top + height},
        {right, bottom, right + width, bottom + height},
        {right, top, right + width, top + height},
        {left, bottom, left + width, bottom + height},
    };
    const int xc = static_cast<int>(plot.xc), yc = static_cast<int>(plot.yc);
    // The value axis with its numbers left of it, and the time axis with its numbers below.
    const Box value_axis{xc - 5 - 4 * glyph_px, 0, xc + 4, plot.ym};
    const Box time_axis{0, yc - 4, plot.xm, yc + 14};
    // Outweighs the crossings, which add at most 1 per curve and column, so a blocked corner wins
    // only when the others are blocked as well.
    constexpr long in_the_way = 1'000'000;
    Box best = candidates[0];
    long best_cost = -1;
    for (const Box& box : candidates) {
        long cost = 0;
        for (const Box& clear : {value_axis, time_axis, title}) cost += overlaps(box, clear) ? in_the_way : 0;
        for (const std::vector<CurvePoint>& points : curves) {
            // Each step looks at the segment from column x - 1 to x, hence the start at 1 or
            // later.
            for (int x = std::max(box.left, 1); x <= box.right && x < static_cast<int>(points.size()); ++x) {
                const double a = points[static_cast<std::size_t>(x - 1)].row, b = points[static_cast<std::size_t>(x)].row;
                if (std::isnan(a) || std::isnan(b)) continue;
                // Compares the segment's whole span of rows, with 2 px to spare, so a steep
                // segment from row 0 to row 40 counts against a box on rows 4 to 32 though neither
                // end is inside.
                cost += std::min(a, b) <= box.bottom + 2 && std::max(a, b) >= box.top - 2;
            }
        }
        // The strict comparison leaves a tie with the earlier candidate, so the order of the
        // corners is their preference.
        if (best_cost < 0 || cost < best_cost) {
            best = box;
            best_cost = cost;
        }
    }
    return best;
}

void draw_measured_lines(const PlotLayout& plot, const std::vector<std::string>& lines,
                         const std::vector<std::vector<CurvePoint>>& curves, Box title) {
    const Box box = measured_lines_box(plot, lines, curves, title);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text(box.left, box.top + static_cast<int>(i) * line_height_px, lines[i]);
    }
}

}  // namespace study
