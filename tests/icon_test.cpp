// The program's icon: transparent outside its rounded square, the plot's colours inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// The SVG's shapes, read back from its text and drawn by SVG's rules (a stroke centred on its
// path, butt or round caps, the later shapes over the earlier), in user units.
struct SvgShape {
    enum { rounded_fill, square_stroke, polyline } kind;
    std::vector<std::pair<double, double>> points;  // a rectangle: its top-left corner
    double size = 0, radius = 0, width = 0;          // rectangles are squares here
    bool round = false;
    std::uint32_t rgb = 0;

    bool covers(double x, double y) const {
        if (kind == rounded_fill) {
            const auto [left, top] = points[0];
            const double dx = std::max({left + radius - x, 0.0, x - (left + size - radius)});
            const double dy = std::max({top + radius - y, 0.0, y - (top + size - radius)});
            return x >= left && x <= left + size && y >= top && y <= top + size && dx * dx + dy * dy <= radius * radius;
        }
        const double h = width / 2;
        if (kind == square_stroke) {
            const auto [left, top] = points[0];
            const bool outer = x >= left - h && x <= left + size + h && y >= top - h && y <= top + size + h;
            return outer && !(x > left + h && x < left + size - h && y > top + h && y < top + size - h);
        }
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const auto [ax, ay] = points[i];
            const auto [bx, by] = points[i + 1];
            const double vx = bx - ax, vy = by - ay;
            const double along = ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy);
            if (!round && (along < 0 || along > 1)) continue;
            const double s = std::clamp(along, 0.0, 1.0);
            if (std::hypot(x - (ax + s * vx), y - (ay + s * vy)) <= h) return true;
        }
        return false;
    }
};

std::string attribute(const std::string& element, const std::string& name) {
    const std::size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos) return {};
    const std::size_t begin = at + name.size() + 3;
    return element.substr(begin, element.find('"', begin) - begin);
}

std::vector<SvgShape> svg_shapes(const std::string& svg) {
    std::vector<SvgShape> shapes;
    for (std::size_t at = svg.find("<rect"); at != std::string::npos; at = svg.find("<rect", at + 1)) {
        const std::string element = svg.substr(at, svg.find("/>", at) - at);
        SvgShape shape{.kind = attribute(element, "fill") == "none" ? SvgShape::square_stroke : SvgShape::rounded_fill};
        shape.points = {{std::stod(attribute(element, "x")), std::stod(attribute(element, "y"))}};
        EXPECT_EQ(attribute(element, "width"), attribute(element, "height"));
        shape.size = std::stod(attribute(element, "width"));
        if (shape.kind == SvgShape::rounded_fill) shape.radius = std::stod(attribute(element, "rx"));
        const std::string paint = attribute(element, shape.kind == SvgShape::rounded_fill ? "fill" : "stroke");
        shape.rgb = static_cast<std::uint32_t>(std::stoul(paint.substr(1), nullptr, 16));
        if (shape.kind == SvgShape::square_stroke) shape.width = std::stod(attribute(element, "stroke-width"));
        shapes.push_back(shape);
    }
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
        const std::string element = svg.substr(at, svg.find("/>", at) - at);
        SvgShape shape{.kind = SvgShape::polyline};
        std::istringstream points(attribute(element, "points"));
        for (double x = 0, y = 0; points >> x && points.ignore(1) && points >> y;) shape.points.emplace_back(x, y);
        shape.width = std::stod(attribute(element, "stroke-width"));
        shape.round = attribute(element, "stroke-linecap") == "round";
        shape.rgb = static_cast<std::uint32_t>(std::stoul(attribute(element, "stroke").substr(1), nullptr, 16));
        shapes.push_back(shape);
    }
    return shapes;
}

// The SVG, drawn at 256 x 256 pixels by its own shapes, gives the icon's pixels: wherever the
// icon's pixel is wholly of one shape's colour, the SVG shows that colour at the pixel's centre,
// and each colour covers as many pixels in both.
TEST(Icon, TheSvgDrawsTheSameShapes) {
    const std::string svg = app::icon_svg();
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg;
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    const std::vector<SvgShape> shapes = svg_shapes(svg);
    ASSERT_EQ(shapes.size(), 9u) << svg;  // the square, the frame, two axes, four ticks, the curve

    const platform::Picture icon = app::icon_picture(256);
    std::map<std::uint32_t, int> in_icon, in_svg;
    int differing = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            std::optional<std::uint32_t> drawn;  // the SVG's colour here; nothing outside its square
            for (const SvgShape& shape : shapes) {
                if (shape.covers(x + 0.5, y + 0.5)) drawn = shape.rgb;
            }
            if (drawn) ++in_svg[*drawn];
            const std::uint32_t pixel = at(icon, x, y);
            if (pixel >> 24 != 0xFF) continue;  // the edge of a shape, blended
            const std::uint32_t rgb = pixel & 0xFFFFFF;
            if (rgb != 0x000000 && rgb != 0xFFFFFF && rgb != 0xFFFF55 && rgb != 0xAA00AA) continue;
            ++in_icon[rgb];
            differing += drawn != rgb;
        }
    }
    EXPECT_EQ(differing, 0);
    for (const auto& [rgb, pixels] : in_svg) {
        SCOPED_TRACE(rgb);
        EXPECT_GT(in_icon[rgb], 0);
        // Blended edges leave the icon fewer pixels of each colour than the SVG gives it.
        EXPECT_NEAR(in_icon[rgb], pixels, pixels / 5 + 300);
    }
    EXPECT_EQ(in_svg.size(), 4u);
}

}  // namespace
