// Where the response plot stands on the 640 x 480 screen, as the tests expect it: the one place
// the tests name it.
#pragma once

namespace plot_rect {

// The area's corners on the screen, both included.
inline constexpr int left = 130, top = 130, right = 634, bottom = 474;
// Its last column and row in viewport coordinates, which start at (left, top).
inline constexpr int last_column = right - left, last_row = bottom - top;

inline constexpr bool contains(int x, int y) { return x >= left && x <= right && y >= top && y <= bottom; }

}  // namespace plot_rect
