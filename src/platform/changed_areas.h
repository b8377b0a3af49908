// Where a new picture differs from the one shown, so that a back-end hands the display only that
// part: the window scales it into its surface, the page writes it into its canvas.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/picture.h"

namespace platform {

// A rectangle of picture pixels.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Area&, const Area&) = default;
};

// The rectangles in which `next` differs from `shown`, both of the same size: one for each band
// of differing rows, as wide as the differences in it. Bands fewer than `joined_gap_rows` rows
// apart are joined, and more than `most_areas` bands become their bounding box. Empty when the
// pictures are equal.
std::vector<Area> changed_areas(const Picture& shown, const Picture& next);
// The same for two frames of palette indices, `width_px` a row, into `areas` (whose room is kept
// from call to call).
void changed_areas(std::span<const std::uint8_t> shown, std::span<const std::uint8_t> next, int width_px,
                   std::vector<Area>& areas);

inline constexpr int joined_gap_rows = 8;
inline constexpr std::size_t most_areas = 8;

}  // namespace platform
