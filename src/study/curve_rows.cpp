#include "study/curve_rows.h"

#include <algorithm>
#include <cmath>

namespace study {
namespace {

constexpr double int16_min = -32768.0;
constexpr double int16_max = 32767.0;

// How far beyond the area the middle of a segment's rows may lie and still be kept. Any width
// gives the same pixels; a wider one moves fewer of the rows that fit 16 bits, and with the
// area's last row at most 15000 the ends moved about a kept middle still fit.
constexpr double band_px = 1000.0;

bool fits(double row) { return row >= int16_min && row <= int16_max; }

// Callers must pass a row that fits.
std::int16_t pixel(double row) { return static_cast<std::int16_t>(row); }

// An infinite row lies beyond every row a float can hold.
double beyond_every_float(double row) { return std::isinf(row) ? std::copysign(1e39, row) : row; }

}  // namespace

SegmentRows limit_segment_rows(double from_row, double to_row, int last_row) {
    if (fits(from_row) && fits(to_row)) return {pixel(from_row), pixel(to_row)};
    const double from = beyond_every_float(from_row);
    const double to = beyond_every_float(to_row);
    const double ym = last_row;
    // Both rows are whole numbers, so the middle is a whole or a half row; with one of them
    // beyond 16 bits and the middle in the band, the line runs past both edges of the area by
    // more than `half`.
    const double middle = (from + to) / 2.0;
    if (middle >= -band_px && middle <= ym + band_px) {
        const double half = ym + band_px + (middle == std::floor(middle) ? 1.0 : 1.5);
        const double down = to > from ? 1.0 : -1.0;
        return {pixel(middle - down * half), pixel(middle + down * half)};
    }
    // Every row of the area that the line reaches is nearer to its upper end when the middle
    // lies below the band, nearer to its lower end when it lies above. The limited rows keep
    // the middle on that side of the area and the line's reach into the area.
    double upper = std::min(from, to);
    double lower = std::max(from, to);
    if (middle > ym + band_px) {
        upper = std::clamp(upper, -band_px, int16_max);
        lower = std::min(lower, int16_max);
    } else {
        lower = std::clamp(lower, int16_min, ym + band_px);
        upper = std::max(upper, int16_min);
    }
    return from <= to ? SegmentRows{pixel(upper), pixel(lower)} : SegmentRows{pixel(lower), pixel(upper)};
}

std::int16_t limit_row(double row) { return pixel(std::clamp(row, int16_min, int16_max)); }

}  // namespace study
