// Rows of curve points that do not fit a signed 16-bit pixel coordinate.
//
// A curve point's row is its single-precision yj truncated toward zero, a whole number that can
// lie anywhere in the float range (or be an infinity, for a value beyond it). Rows that fit 16
// bits are used as they are. Others are limited, segment by segment, so that the pixels the line
// draws inside the area are exactly those the line to the unlimited row would draw there: the
// visible picture is the curve cut at the frame.
#pragma once

#include <cstdint>

namespace study {

struct SegmentRows {
    std::int16_t from;
    std::int16_t to;
};

// The rows of a segment from column x to column x + 1, as line() is to get them, when the
// area spans rows 0 to `last_row` (at most 15000) and a line between neighbouring
// columns draws each row in the column of the end it is nearer to. When both rows fit 16 bits
// they come back unchanged. Otherwise, and only then, one row or both are moved along the line:
// - when the line passes the middle of its rows inside the area, or within 1000 rows of it, both
//   ends move towards that middle by the same amount, which keeps the row where the line steps
//   to its second column;
// - otherwise every row of the line inside the area is nearer to one end, and the rows are
//   limited to a band around the area so that they still are, and the line still reaches as far
//   into the area.
// Callers must not pass a NaN.
SegmentRows limit_segment_rows(double from_row, double to_row, int last_row);

// The row of a point that starts the curve, or starts it again after a gap, for moveto: limited
// to the 16-bit range. The segment from it may start elsewhere (see limit_segment_rows).
std::int16_t limit_row(double row);

}  // namespace study
