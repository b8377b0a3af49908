/*
 * Compares two pictures of the same size row by row and gives the rectangles that cover every
 * changed pixel. Both overloads of changed_areas pass their pixels to one template, which gathers
 * changed rows into bands, from top to bottom, and merges the bands into a single box when there
 * are too many.
 */
#include "platform/changed_areas.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Whether two rows of `bytes` bytes are equal, eight bytes at a time where they can be.
bool same_bytes(const void* a, const void* b, std::size_t bytes) {
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    std::size_t at = 0;
    for (; at + 8 <= bytes; at += 8) {
        // Copying into words avoids any alignment demand on the rows.
        std::uint64_t wa = 0, wb = 0;
        std::memcpy(&wa, pa + at, 8);
        std::memcpy(&wb, pb + at, 8);
        if (wa != wb) return false;
    }
    return std::memcmp(pa + at, pb + at, bytes - at) == 0;
}

template <typename Pixel>
void find_changed_areas(const Pixel* shown, const Pixel* next, int width, int height, std::vector<Area>& areas) {
    areas.clear();
    const auto row_bytes = static_cast<std::size_t>(width) * sizeof(Pixel);
    // A bottom above the top means that no band is open yet.
    int band_left = 0, band_right = 0, band_top = 0, band_bottom = -1;  // rows band_top..band_bottom
    const auto close_band = [&] {
        if (band_bottom >= band_top) {
            areas.push_back({band_left, band_top, band_right - band_left + 1, band_bottom - band_top + 1});
        }
    };
    for (int y = 0; y < height; ++y) {
        const Pixel* old_row = &shown[static_cast<std::ptrdiff_t>(y) * width];
        const Pixel* new_row = &next[static_cast<std::ptrdiff_t>(y) * width];
        if (same_bytes(old_row, new_row, row_bytes)) continue;
        // Neither scan checks bounds: the row is known to differ, so a differing pixel stops both.
        // This needs a Pixel whose == agrees with its bytes.
        int left = 0;
        while (old_row[left] == new_row[left]) ++left;
        int right = width - 1;
        while (old_row[right] == new_row[right]) --right;
        // Rows 3 and 5 changed give a distance of 2; if joined, the area also covers unchanged row
        // 4.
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
        // Edges are exclusive and kept apart from the width, since box.x may move left: x 10,
        // width 5 with x 2, width 4 gives x 2, width 13.
        int right = box.x + box.width, bottom = box.y + box.height;
        for (const Area& a : areas) {
            box.x = std::min(box.x, a.x);
            right = std::max(right, a.x + a.width);
            bottom = std::max(bottom, a.y + a.height);
        }
        box.width = right - box.x;
        box.height = bottom - box.y;
        areas.assign(1, box);
    }
}

}  // namespace

std::vector<Area> changed_areas(const Picture& shown, const Picture& next) {
    std::vector<Area> areas;
    find_changed_areas(shown.rgb.data(), next.rgb.data(), next.width_px, next.height_px, areas);
    return areas;
}

void changed_areas(std::span<const std::uint8_t> shown, std::span<const std::uint8_t> next, int width_px,
                   std::vector<Area>& areas) {
    // The height follows from the size of next, so width_px must not be 0 and shown must be as
    // long.
    find_changed_areas(shown.data(), next.data(), width_px, static_cast<int>(next.size()) / width_px, areas);
}

}  // namespace platform
