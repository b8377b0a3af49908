#include "study/markers.h"

#include <cmath>

#include "model/measure.h"
#include "model/response.h"
#include "platform/cp866.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "study/lab_texts.h"
#include "study/plot_marks.h"

namespace study {
namespace {

namespace colour = platform::colour;
using Outcome = model::StepCharacteristics::Outcome;

constexpr int dot_spacing_px = 2;  // the grid's dots are 3 apart: the markers' read as others
constexpr int cross_gap_px = 2;    // the cross leaves the point itself to the curve
constexpr int cross_arm_px = 3;

// The curve of a set in parts of the step, at a time after the step.
class StepShare {
public:
    explicit StepShare(const DrawnCurve& curve)
        : response_(curve.parameters, curve.formulas), levels_(model::output_levels(curve.parameters)),
          Q_(curve.parameters.Q) {}

    double value_at(double elapsed) const { return response_.at(static_cast<float>(Q_ + elapsed)); }
    double share_at(double elapsed) const { return (value_at(elapsed) - levels_.Yn) / step(); }
    double value_of_share(double share) const { return levels_.Yn + share * step(); }
    double step() const { return static_cast<double>(levels_.Yk) - levels_.Yn; }
    double Q() const { return Q_; }

    // The first time after the step at which the curve reaches `share`, looked for in 50 parts of
    // `scale` up to 50 scales and then halved to a millionth of it; NaN when it does not.
    double time_to(double share, double scale) const {
        const double dt = scale / 50.0;
        for (int i = 1; i <= 2500; ++i) {
            if (share_at(i * dt) < share) continue;
            double low = (i - 1) * dt, high = i * dt;
            while (high - low > scale * 1e-6) ((share_at((low + high) / 2.0) < share) ? low : high) = (low + high) / 2.0;
            return (low + high) / 2.0;
        }
        return std::nan("");
    }

private:
    model::StepResponse response_;
    model::OutputLevels levels_;
    double Q_;
};

// Only the background and the grid take a marker's pixel.
bool free_pixel(const PlotLayout& plot, int x, int y) {
    if (x < 1 || y < 1 || x >= plot.xm || y >= plot.ym) return false;
    const int c = platform::getpixel(x, y);
    return c == colour::black || c == grid_colour;
}

void mark(const PlotLayout& plot, int x, int y, int colour) {
    if (free_pixel(plot, x, y)) platform::putpixel(x, y, colour);
}

// The text in the 8 x 8 font with its top-left corner at (left, top), on free pixels only.
void label(const PlotLayout& plot, int left, int top, const std::string& text, int colour) {
    int x = left;
    for (const char byte : platform::cp866::from_utf8(text)) {
        const auto code = static_cast<std::uint8_t>(byte);
        const auto glyph = platform::font::glyph8(code);
        for (int row = 0; row < platform::font::small_height_px; ++row)
            for (int bit = 0; bit < platform::font::cell_width_px; ++bit)
                if (glyph[static_cast<std::size_t>(row)] & (0x80 >> bit)) mark(plot, x + bit, top + row, colour);
        x += platform::font::cell_width_px;
    }
}

void draw_point(const PlotLayout& plot, const MarkedPoint& point) {
    const double column = column_of_time(plot, point.t), row = row_of_value(plot, point.value);
    if (!(column >= 0 && column <= plot.xm && row >= 0 && row <= plot.ym)) return;
    const int x = static_cast<int>(column), y = static_cast<int>(row);
    for (int d = cross_gap_px; d <= cross_arm_px; ++d) {
        mark(plot, x - d, y, marker_colour);
        mark(plot, x + d, y, marker_colour);
        mark(plot, x, y - d, marker_colour);
        mark(plot, x, y + d, marker_colour);
    }
    // Down (or up) to the time axis, where the point's time is read.
    const int yc = static_cast<int>(plot.yc), towards = yc > y ? 1 : -1;
    for (int at = y + towards * (cross_arm_px + dot_spacing_px); (yc - at) * towards > 0; at += towards * dot_spacing_px)
        mark(plot, x, at, marker_colour);
    if (point.label.empty()) return;
    const int width = static_cast<int>(platform::cp866::from_utf8(point.label).size()) * platform::font::cell_width_px;
    const int left = x + cross_arm_px + 2 + width < plot.xm ? x + cross_arm_px + 2 : x - cross_arm_px - 2 - width;
    const int top = y - cross_arm_px - platform::font::small_height_px >= 1 ? y - cross_arm_px - platform::font::small_height_px
                                                                             : y + cross_arm_px + 1;
    label(plot, left, top, point.label, marker_colour);
}

void draw_band(const PlotLayout& plot, const SettlingBand& band) {
    const double from = column_of_time(plot, band.from_t);
    const int first = std::isfinite(from) && from > 1 ? static_cast<int>(std::fmin(from, plot.xm)) : 1;
    for (double value : {band.low, band.high}) {
        const double row = row_of_value(plot, value);
        if (!(row >= 0 && row <= plot.ym)) continue;
        for (int x = first; x < plot.xm; x += dot_spacing_px) mark(plot, x, static_cast<int>(row), band_colour);
    }
}

}  // namespace

Markers markers_of(const DrawnCurve& curve, const model::Definitions& definitions) {
    const model::StepCharacteristics& c = curve.measured;
    Markers markers;
    if (c.outcome != Outcome::measured) return markers;
    const StepShare u(curve);
    auto add = [&](double elapsed, double value, std::string text) {
        if (std::isfinite(elapsed) && std::isfinite(value)) markers.points.push_back({u.Q() + elapsed, value, std::move(text)});
    };
    if (c.kind == model::ElementKind::first_order) add(c.level_time, u.value_of_share(model::first_order_level), symbol::level_time);
    if (std::isfinite(c.rise_time)) {
        const double from = definitions.rise_from_percent / 100.0, to = definitions.rise_to_percent / 100.0;
        const double start = u.time_to(from, c.rise_time);
        add(start, u.value_of_share(from), "");
        add(start + c.rise_time, u.value_of_share(to), symbol::rise);
    }
    if (std::isfinite(c.peak_time)) {
        const double peak = u.value_at(c.peak_time);
        add(c.peak_time, peak, symbol::peak + " " + plot_number(peak));
    }
    // The first band, the one the settling time tр5 (or its own band's) is measured in.
    const double settling_band_percent = definitions.settling_band_percent;
    const double settling = c.settling_5;
    if (std::isfinite(settling)) {
        add(settling, u.value_at(settling), settling_symbol(settling_band_percent));
        const double steady = u.value_of_share(1.0), half_width = std::abs(u.step()) * settling_band_percent / 100.0;
        markers.band.push_back({steady - half_width, steady + half_width, u.Q()});
    }
    return markers;
}

void draw_markers(const PlotLayout& plot, const Markers& markers) {
    for (const MarkedPoint& point : markers.points) draw_point(plot, point);
    for (const SettlingBand& band : markers.band) draw_band(plot, band);
}

}  // namespace study
