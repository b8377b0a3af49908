// Where the picture stands in a window, and its smooth scaling where no whole factor fills the
// window well: every picture pixel the same size, its edges blended, the window's height or
// width filled.
#include "platform/scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

namespace platform {
void PrintTo(const Placement& p, std::ostream* out) {
    *out << "factor " << p.factor << ", " << p.width_px << " x " << p.height_px << " at (" << p.left_px << ", "
         << p.top_px << ")";
}
}  // namespace platform

namespace {

using platform::Picture;
using platform::PixelArea;
using platform::Placement;
using platform::Scaling;
using platform::SmoothScaler;

constexpr std::uint32_t white = 0xFFFFFF, black = 0x000000;

TEST(PlacePicture, KeepsTheWholeFactorUnlessNoneFillsEightyPercentWithSharpFill) {
    struct Case {
        int window_width_px, window_height_px, picture_height_px;
        Scaling scaling;
        Placement expected;
    };
    for (const Case& c : {
             // By default the largest whole factor, centred, whatever the window.
             Case{1366, 768, 480, Scaling::whole_factor, {1, 363, 144, 640, 480}},
             Case{3840, 2160, 480, Scaling::whole_factor, {4, 640, 120, 2560, 1920}},
             Case{3840, 2160, 400, Scaling::whole_factor, {5, 320, 80, 3200, 2000}},
             Case{600, 400, 480, Scaling::whole_factor, {1, -20, -40, 640, 480}},  // smaller than the picture
             // Smoothly where the whole factor gives under 80 % of the largest fit: the height filled.
             Case{1366, 768, 480, Scaling::sharp_fill, {0, 171, 0, 1024, 768}},
             Case{1536, 864, 480, Scaling::sharp_fill, {0, 192, 0, 1152, 864}},
             Case{1280, 800, 480, Scaling::sharp_fill, {0, 106, 0, 1067, 800}},  // 1066.67 rounded
             Case{1366, 768, 400, Scaling::sharp_fill, {0, 68, 0, 1229, 768}},   // the text screen
             Case{1080, 1920, 480, Scaling::sharp_fill, {0, 0, 555, 1080, 810}},  // upright: the width
             Case{820, 615, 480, Scaling::sharp_fill, {0, 0, 0, 820, 615}},  // the whole factor: 78 %
             Case{1081, 1920, 480, Scaling::sharp_fill, {0, 0, 554, 1081, 811}},  // 810.75 rounded
             Case{1079, 1920, 480, Scaling::sharp_fill, {0, 0, 555, 1079, 809}},  // 809.25 rounded
             // A whole factor filling 80 % or more, or a window no larger, stays as it is.
             Case{1920, 1080, 480, Scaling::sharp_fill, {2, 320, 60, 1280, 960}},
             Case{2880, 1800, 480, Scaling::sharp_fill, {3, 480, 180, 1920, 1440}},  // exactly 80 %
             Case{1280, 960, 480, Scaling::sharp_fill, {2, 0, 0, 1280, 960}},
             Case{640, 480, 480, Scaling::sharp_fill, {1, 0, 0, 640, 480}},
             Case{790, 590, 480, Scaling::sharp_fill, {1, 75, 55, 640, 480}},
             Case{600, 400, 480, Scaling::sharp_fill, {1, -20, -40, 640, 480}},
         }) {
        EXPECT_EQ(platform::place_picture(c.window_width_px, c.window_height_px, 640, c.picture_height_px, c.scaling),
                  c.expected)
            << c.window_width_px << " x " << c.window_height_px << ", picture 640 x " << c.picture_height_px;
    }
}

// Stripes one picture pixel wide: white and black columns (`across` columns) or rows.
enum class Across { columns, rows };
Picture stripes(int width_px, int height_px, Across across) {
    Picture picture{width_px, height_px, std::vector<std::uint32_t>(static_cast<std::size_t>(width_px * height_px))};
    for (int y = 0; y < height_px; ++y) {
        for (int x = 0; x < width_px; ++x) {
            const bool even = (across == Across::columns ? x : y) % 2 == 0;
            picture.rgb[picture.offset_of(x, y)] = even ? white : black;
        }
    }
    return picture;
}

std::vector<std::uint32_t> scaled(const SmoothScaler& scaler, const Picture& picture) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(scaler.width_px() * scaler.height_px()), 0xDEADBEEF);
    scaler.scale(picture, {0, 0, scaler.width_px(), scaler.height_px()}, out.data(), scaler.width_px());
    return out;
}

// Across the 1366 x 768 laptop's fill (1.6 pixels a picture pixel), 1920 x 1080 at 125 % (1.8),
// a 1280 x 800 laptop (1.667), and an upright phone's width (1.6875): the stripes, measured
// where their brightness crosses its middle as a browser test would, are all about as wide as
// a picture pixel is scaled, and the first and last scaled pixels are the picture's own.
TEST(SmoothScaler, GivesEveryColumnAndRowOfPicturePixelsTheSameWidth) {
    struct Case {
        int width_px, height_px;  // the scaled picture's
    };
    for (const Case& c : {Case{1024, 768}, Case{1152, 864}, Case{1067, 800}, Case{1080, 810}}) {
        const SmoothScaler scaler(640, 480, c.width_px, c.height_px);
        ASSERT_EQ(scaler.width_px(), c.width_px);
        ASSERT_EQ(scaler.height_px(), c.height_px);
        for (const Across across : {Across::columns, Across::rows}) {
            const auto name = [&] {
                return std::to_string(c.width_px) + " x " + std::to_string(c.height_px) +
                       (across == Across::columns ? ", columns" : ", rows");
            };
            const std::vector<std::uint32_t> out = scaled(scaler, stripes(640, 480, across));
            const int length = across == Across::columns ? c.width_px : c.height_px;
            const double pixel_size = static_cast<double>(length) / (across == Across::columns ? 640 : 480);
            const auto brightness = [&](int i) {
                const std::size_t at = across == Across::columns
                                           ? static_cast<std::size_t>(c.height_px / 2 * c.width_px + i)
                                           : static_cast<std::size_t>(i * c.width_px + c.width_px / 2);
                return static_cast<double>(out[at] & 0xFF);
            };
            std::vector<double> edges;
            for (int i = 1; i < length; ++i) {
                const double a = brightness(i - 1), b = brightness(i);
                if ((a < 128) != (b < 128)) edges.push_back(i - 1 + (128 - a) / (b - a));
            }
            EXPECT_EQ(brightness(0), 255) << name();
            EXPECT_EQ(brightness(length - 1), 0) << name();  // the 640th or 480th, black
            ASSERT_EQ(edges.size(), across == Across::columns ? 639U : 479U) << name();
            for (std::size_t i = 1; i < edges.size(); ++i) {
                const double width = edges[i] - edges[i - 1];
                EXPECT_NEAR(width, pixel_size, 0.5) << name() << ": stripe " << i;
                if (i >= 2) {
                    const double before = edges[i - 1] - edges[i - 2];
                    EXPECT_LT(std::max(width, before) / std::min(width, before), 1.5) << name() << ": stripe " << i;
                }
            }
        }
    }
}

// A picture of one colour scales to that colour exactly, and the high bits asked for are set.
TEST(SmoothScaler, KeepsAPlainColourExactly) {
    const SmoothScaler scaler(640, 400, 1229, 768);
    const Picture plain{640, 400, std::vector<std::uint32_t>(640 * 400, 0xA85400)};
    std::vector<std::uint32_t> out(1229 * 768);
    scaler.scale(plain, {0, 0, 1229, 768}, out.data(), 1229, 0xFF000000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint32_t p) { return p == 0xFFA85400; }));
}

// What a window paints again when part of the picture changes: the scaled pixels covering the
// changed area, scaled from the new picture, make the same image as the new picture scaled whole.
TEST(SmoothScaler, ACoveringAreaScaledAgainGivesTheWholeNewPicture) {
    const SmoothScaler scaler(640, 480, 1024, 768);
    const Picture before = stripes(640, 480, Across::columns);
    for (const PixelArea changed : {PixelArea{0, 0, 1, 1}, PixelArea{639, 479, 1, 1}, PixelArea{320, 240, 1, 1},
                                    PixelArea{100, 50, 100, 50}, PixelArea{0, 479, 640, 1}}) {
        Picture after = before;
        for (int y = changed.y; y < changed.y + changed.height; ++y) {
            for (int x = changed.x; x < changed.x + changed.width; ++x) {
                after.rgb[after.offset_of(x, y)] = 0x5454FC;
            }
        }
        std::vector<std::uint32_t> out = scaled(scaler, before);
        const PixelArea area = scaler.covering(changed);
        ASSERT_GT(area.width, 0);
        ASSERT_GT(area.height, 0);
        scaler.scale(after, area, &out[static_cast<std::size_t>(area.y * 1024 + area.x)], 1024);
        EXPECT_EQ(out, scaled(scaler, after)) << changed.width << " x " << changed.height << " at (" << changed.x
                                              << ", " << changed.y << ")";
    }
}

}  // namespace
