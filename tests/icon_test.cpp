// The program's icon: transparent outside its rounded square, the plot's colours inside.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/icon.h"

namespace {

std::uint32_t at(const platform::Picture& p, int x, int y) {
    return p.rgb[static_cast<std::size_t>(y * p.width_px + x)];
}

int count(const platform::Picture& p, std::uint32_t argb) {
    int n = 0;
    for (const std::uint32_t v : p.rgb) n += v == argb;
    return n;
}

TEST(Icon, EverySizeShowsTheCurveOnThePlotInItsRoundedSquare) {
    for (const int size : {48, 64, 128, 256}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const platform::Picture icon = app::icon_picture(size);
        ASSERT_EQ(icon.width_px, size);
        ASSERT_EQ(icon.height_px, size);
        ASSERT_EQ(icon.rgb.size(), static_cast<std::size_t>(size * size));
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
            EXPECT_EQ(at(icon, x, y) >> 24, 0u) << "corner " << x << "," << y;
        }
        EXPECT_EQ(at(icon, size / 2, size * 7 / 8), 0xFF000000u);  // the black below the plot
        EXPECT_GT(count(icon, 0xFFAA00AA), size * size / 100);   // the magenta curve
        EXPECT_GT(count(icon, 0xFFFFFFFF), size * size / 100);   // the white frame and axes
        // The yellow ticks, thinner than two pixels at the small sizes: blended with black.
        int yellowish = 0;
        for (const std::uint32_t v : icon.rgb) {
            yellowish += ((v >> 16) & 0xFF) > 0x60 && ((v >> 16) & 0xFF) == ((v >> 8) & 0xFF) && (v & 0xFF) < ((v >> 8) & 0xFF) / 2;
        }
        EXPECT_GT(yellowish, 0);
    }
}

TEST(Icon, TheSvgDrawsTheSameShapes) {
    const std::string svg = app::icon_svg();
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg;
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    for (const char* colour : {"#000000", "#FFFFFF", "#FFFF55", "#AA00AA"}) {
        EXPECT_NE(svg.find(colour), std::string::npos) << colour;
    }
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

}  // namespace
