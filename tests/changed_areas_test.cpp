// Where a new picture differs from the one shown: the part the window paints again.
#include "platform/changed_areas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

namespace platform {
// GoogleTest finds this through the argument's namespace, so it has to stand in platform; failures
// then show areas readably.
void PrintTo(const Area& a, std::ostream* out) { *out << a.width << " x " << a.height << " at (" << a.x << ", " << a.y << ")"; }
}  // namespace platform

namespace {

using platform::Picture;
using platform::Area;
using platform::changed_areas;

Picture blank(int width_px, int height_px) {
    // The vector's elements start at 0, so two blank pictures of one size are equal.
    return Picture{width_px, height_px, std::vector<std::uint32_t>(static_cast<std::size_t>(width_px * height_px))};
}

struct ChangeCase {
    const char* name;
    std::vector<std::pair<int, int>> changed_pixels;  // (x, y) in a 640 x 480 picture
    // Compared as a whole vector, so the order counts: here from the top band down.
    std::vector<Area> areas;
};

TEST(ChangedAreas, CoverEachBandOfChangedRowsAsWideAsItsChanges) {
    // Areas are x, y, width, height with both ends counted: rows 10 to 18 are 9 high, columns 5 to
    // 12 are 8 wide. The last case has nine bands, one over the limit, so a single box spans
    // columns 1 to 600 and rows 0 to 160.
    const std::vector<ChangeCase> cases = {
        {"nothing changed", {}, {}},
        {"one pixel", {{7, 9}}, {{7, 9, 1, 1}}},
        {"the corners of a row", {{0, 479}, {639, 479}}, {{0, 479, 640, 1}}},
        {"the first and last pixel", {{0, 0}, {639, 479}}, {{0, 0, 1, 1}, {639, 479, 1, 1}}},
        {"a band of rows, widest in its middle", {{10, 100}, {5, 101}, {12, 102}}, {{5, 100, 8, 3}}},
        {"rows 8 apart join", {{3, 10}, {4, 18}}, {{3, 10, 2, 9}}},
        {"rows 9 apart stay apart", {{3, 10}, {4, 19}}, {{3, 10, 1, 1}, {4, 19, 1, 1}}},
        {"more than 8 bands become their bounding box",
         {{1, 0}, {2, 20}, {3, 40}, {4, 60}, {5, 80}, {6, 100}, {7, 120}, {8, 140}, {600, 160}},
         {{1, 0, 600, 161}}},
    };
    const Picture shown = blank(640, 480);
    const std::vector<std::uint8_t> shown_indices(640 * 480);
    // Shared by all cases, so each call must replace the previous case's areas, not add to them.
    std::vector<Area> areas;
    for (const ChangeCase& c : cases) {
        Picture next = shown;
        std::vector<std::uint8_t> next_indices = shown_indices;
        for (const auto& [x, y] : c.changed_pixels) {
            next.rgb[next.offset_of(x, y)] = 0xAA0000;
            next_indices[static_cast<std::size_t>(y * 640 + x)] = 4;
        }
        EXPECT_EQ(changed_areas(shown, next), c.areas) << c.name;
        changed_areas(shown_indices, next_indices, 640, areas);
        EXPECT_EQ(areas, c.areas) << c.name << ", in palette indices";
    }
}

}  // namespace
