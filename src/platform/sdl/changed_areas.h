// Where a new picture differs from the one the window shows, so that only that part is scaled
// and handed to the display.
#pragma once

#include <vector>

#include "platform/picture.h"

namespace platform::sdl {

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

inline constexpr int joined_gap_rows = 8;
inline constexpr std::size_t most_areas = 8;

}  // namespace platform::sdl
