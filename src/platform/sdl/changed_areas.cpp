/*
 * Compares two pictures row by row in one downward pass, widening an open band while differing
 * rows lie close together and storing it when the next one lies too far below.
 */
#include "platform/sdl/changed_areas.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

std::vector<Area> changed_areas(const Picture& shown, const Picture& next) {
    std::vector<Area> areas;
    const int width = next.width_px;
    const auto row_bytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    // A bottom above the top means no band is open, so close_band then adds nothing.
    int band_left = 0, band_right = 0, band_top = 0, band_bottom = -1;  // rows band_top..band_bottom
    const auto close_band = [&] {
        if (band_bottom >= band_top) {
            areas.push_back({band_left, band_top, band_right - band_left + 1, band_bottom - band_top + 1});
        }
    };
    for (int y = 0; y < next.height_px; ++y) {
        const std::uint32_t* old_row = &shown.rgb[static_cast<std::size_t>(y) * width];
        const std::uint32_t* new_row = &next.rgb[static_cast<std::size_t>(y) * width];
        if (std::memcmp(old_row, new_row, row_bytes) == 0) continue;
        // The rows are known to differ, so both scans stop inside the row without a bounds check.
        int left = 0;
        while (old_row[left] == new_row[left]) ++left;
        int right = width - 1;
        while (old_row[right] == new_row[right]) --right;
        // With band_bottom at 10, row 18 still joins (7 equal rows between); row 19 starts a new
        // band.
        if (band_bottom >= band_top && y - band_bottom <= joined_gap_rows) {
            band_left = std::min(band_left, left);
            band_right = std::max(band_right, right);
        } else {
            close_band();
            band_left = left;
            band_right = right;
            band_top = y;
        }
        band_bottom = y;
    }
    close_band();
    if (areas.size() > most_areas) {
        Area box = areas.front();
        int right = box.x + box.width, bottom = box.y + box.height;
        // right and bottom are exclusive edges. Bands were stored top to bottom, so the first
        // one's y is already the smallest.
        for (const Area& a : areas) {
            box.x = std::min(box.x, a.x);
            right = std::max(right, a.x + a.width);
            bottom = std::max(bottom, a.y + a.height);
        }
        box.width = right - box.x;
        box.height = bottom - box.y;
        areas.assign(1, box);
    }
    return areas;
}

}  // namespace platform::sdl
