#include "platform/scaling.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// a and b, 0xRRGGBB each, mixed by `weight` 256ths of b, each channel rounded; a itself for
// equal colours.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t red_blue = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight + 0x800080u) >> 8;
    const std::uint32_t green = ((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight + 0x008000u) >> 8;
    return (red_blue & 0xFF00FFu) | (green & 0x00FF00u);
}

}  // namespace

Placement place_picture(int window_width_px, int window_height_px, int picture_width_px, int picture_height_px,
                        Scaling scaling) {
    if (picture_width_px <= 0 || picture_height_px <= 0) return {};
    const int whole = std::max(1, std::min(window_width_px / picture_width_px, window_height_px / picture_height_px));
    const Placement by_whole_factor{whole, (window_width_px - picture_width_px * whole) / 2,
                                    (window_height_px - picture_height_px * whole) / 2, picture_width_px * whole,
                                    picture_height_px * whole};
    if (scaling == Scaling::whole_factor) return by_whole_factor;
    // whole >= 80 % of min(window_width / w, window_height / h), in whole numbers.
    const auto w = static_cast<long long>(picture_width_px), h = static_cast<long long>(picture_height_px);
    if (100 * whole * w >= whole_factor_share_percent * window_width_px ||
        100 * whole * h >= whole_factor_share_percent * window_height_px) {
        return by_whole_factor;
    }
    // The limiting side is filled; the other is rounded to the nearest pixel.
    int width_px = window_width_px, height_px = window_height_px;
    if (window_width_px * h <= window_height_px * w) {
        height_px = static_cast<int>((2 * h * window_width_px + w) / (2 * w));
    } else {
        width_px = static_cast<int>((2 * w * window_height_px + h) / (2 * h));
    }
    return {0, (window_width_px - width_px) / 2, (window_height_px - height_px) / 2, width_px, height_px};
}

SmoothScaler::SmoothScaler(int picture_width_px, int picture_height_px, int width_px, int height_px)
    : picture_width_px_(picture_width_px),
      picture_height_px_(picture_height_px),
      columns_(taps(picture_width_px, width_px)),
      rows_(taps(picture_height_px, height_px)) {}

// The picture's `picture_px` pixels, each `factor` pixels of the image scaled up, that image's
// factor * picture_px pixels sampled linearly at the centres of `scaled_px` pixels: scaled pixel
// s takes the image at u = (s + 1/2) * factor * picture_px / scaled_px - 1/2, a mix of image
// pixels floor(u) and floor(u) + 1, which are one picture pixel or two neighbours.
std::vector<SmoothScaler::Tap> SmoothScaler::taps(int picture_px, int scaled_px) {
    std::vector<Tap> result(static_cast<std::size_t>(std::max(0, scaled_px)));
    if (picture_px <= 0 || scaled_px <= 0) return result;
    const long long factor = scaled_px / picture_px + 1;
    const long long image_px = factor * picture_px;
    const long long denominator = 2LL * scaled_px;  // of u
    for (int s = 0; s < scaled_px; ++s) {
        const long long numerator = (2LL * s + 1) * image_px - scaled_px;
        Tap& tap = result[static_cast<std::size_t>(s)];
        if (numerator <= 0) continue;  // before the first image pixel's centre: the first pixel
        const long long image = numerator / denominator;
        const long long first = image / factor, next = (image + 1) / factor;
        tap.first = static_cast<int>(std::min<long long>(first, picture_px - 1));
        if (next == first || next >= picture_px) continue;
        const auto weight = static_cast<std::uint32_t>((numerator % denominator * 256 + denominator / 2) / denominator);
        if (weight == 256) {
            tap.first = static_cast<int>(next);
        } else {
            tap.weight = weight;
        }
    }
    return result;
}

void SmoothScaler::scale(const Picture& picture, PixelArea area, std::uint32_t* out, std::ptrdiff_t pitch_px,
                         std::uint32_t high_bits) const {
    const int first_x = std::max(0, area.x), end_x = std::min(width_px(), area.x + area.width);
    const int first_y = std::max(0, area.y), end_y = std::min(height_px(), area.y + area.height);
    if (first_x >= end_x || first_y >= end_y) return;
    const auto width = static_cast<std::size_t>(end_x - first_x);
    // Picture rows scaled across, the upper and the lower of the two each scaled row mixes;
    // consecutive scaled rows mostly take the same ones.
    std::vector<std::uint32_t> upper(width), lower(width);
    int upper_row = -1, lower_row = -1;
    const auto scale_row = [&](int row, std::vector<std::uint32_t>& line) {
        const std::uint32_t* in =
            &picture.rgb[static_cast<std::size_t>(row) * static_cast<std::size_t>(picture_width_px_)];
        for (std::size_t i = 0; i < width; ++i) {
            const Tap& tap = columns_[static_cast<std::size_t>(first_x) + i];
            const std::uint32_t colour = in[tap.first] & 0xFFFFFFu;
            line[i] = tap.weight == 0 ? colour : blend(colour, in[tap.first + 1] & 0xFFFFFFu, tap.weight);
        }
    };
    for (int y = first_y; y < end_y; ++y) {
        const Tap& tap = rows_[static_cast<std::size_t>(y)];
        if (upper_row != tap.first) {
            if (lower_row == tap.first) {
                std::swap(upper, lower);
                std::swap(upper_row, lower_row);
            } else {
                scale_row(tap.first, upper);
                upper_row = tap.first;
            }
        }
        std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y - area.y) * pitch_px + (first_x - area.x);
        if (tap.weight == 0) {
            for (std::size_t i = 0; i < width; ++i) row[i] = upper[i] | high_bits;
            continue;
        }
        if (lower_row != tap.first + 1) {
            scale_row(tap.first + 1, lower);
            lower_row = tap.first + 1;
        }
        for (std::size_t i = 0; i < width; ++i) row[i] = blend(upper[i], lower[i], tap.weight) | high_bits;
    }
}

PixelArea SmoothScaler::covering(PixelArea picture_area) const {
    // The scaled pixels whose taps reach into [first, end) of the picture: taps go up monotonically.
    const auto span = [](const std::vector<Tap>& taps, int first, int end) {
        const auto begin = std::partition_point(taps.begin(), taps.end(), [&](const Tap& tap) {
            return tap.first + (tap.weight == 0 ? 0 : 1) < first;
        });
        const auto stop = std::partition_point(begin, taps.end(), [&](const Tap& tap) { return tap.first < end; });
        return std::pair{static_cast<int>(begin - taps.begin()), static_cast<int>(stop - begin)};
    };
    const auto [x, width] = span(columns_, picture_area.x, picture_area.x + picture_area.width);
    const auto [y, height] = span(rows_, picture_area.y, picture_area.y + picture_area.height);
    if (width <= 0 || height <= 0) return {};
    return {x, y, width, height};
}

}  // namespace platform
