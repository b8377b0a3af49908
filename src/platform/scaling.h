// Where a picture stands in a window larger than itself, and how it is scaled there, for every
// window back-end: by the largest whole factor that fits, nearest-neighbour, centred between
// black borders (the default); or, with --sharp-fill, filling the window's height or width where
// no whole factor fills most of it, sharply: as if scaled up by the next whole factor,
// nearest-neighbour, and that scaled down linearly to the size, so that every picture pixel
// comes out the same size and only its edges are blended with its neighbours'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/picture.h"

namespace platform {

enum class Scaling {
    whole_factor,  // the largest whole factor that fits, at least 1
    sharp_fill,    // as whole_factor where that fills at least 80 % of the largest fit, else that fit, smoothly
};

// A rectangle of pixels: of a picture, or of a window.
struct PixelArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelArea&, const PixelArea&) = default;
};

// The picture's place in the window: its scaled image is `width_px` x `height_px` from
// (left_px, top_px), which are negative when the window is smaller than the picture.
struct Placement {
    int factor = 1;  // the whole factor; 0 when the picture is scaled smoothly (SmoothScaler)
    int left_px = 0;
    int top_px = 0;
    int width_px = 0;
    int height_px = 0;
    bool smooth() const { return factor == 0; }
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The share of the largest fit, in per cent, that the largest whole factor must fill to be kept
// with Scaling::sharp_fill; the page chooses its sizes by the same share.
inline constexpr int whole_factor_share_percent = 80;

// Where a picture of picture_width_px x picture_height_px stands in a window of
// window_width_px x window_height_px. Smoothly scaled, it keeps its shape to a pixel and fills
// the window's height or width; it is scaled smoothly only where that is more than one picture
// pixel a pixel.
Placement place_picture(int window_width_px, int window_height_px, int picture_width_px, int picture_height_px,
                        Scaling scaling);

// Scales pictures of one size to a larger size, sharply (see above). Each picture pixel's edges
// blend with its neighbour's over at most one pixel; pixels between two edges keep its colour
// exactly.
class SmoothScaler {
public:
    SmoothScaler() = default;
    // For pictures of picture_width_px x picture_height_px shown at width_px x height_px, each at
    // least the picture's.
    SmoothScaler(int picture_width_px, int picture_height_px, int width_px, int height_px);

    // Writes the pixels of `area` of the scaled picture (clipped to it), 0xRRGGBB ORed with
    // `high_bits`: its pixel (x, y) goes to out[(y - area.y) * pitch_px + x - area.x]. The
    // picture must have the size the scaler was made for.
    void scale(const Picture& picture, PixelArea area, std::uint32_t* out, std::ptrdiff_t pitch_px,
               std::uint32_t high_bits = 0) const;
    // The pixels of the scaled picture whose colours depend on the picture's pixels in
    // `picture_area`.
    PixelArea covering(PixelArea picture_area) const;

    int width_px() const { return static_cast<int>(columns_.size()); }
    int height_px() const { return static_cast<int>(rows_.size()); }
    // Whether the scaler was made for these sizes.
    bool scales(int picture_width_px, int picture_height_px, int width_px, int height_px) const {
        return picture_width_px == picture_width_px_ && picture_height_px == picture_height_px_ &&
               width_px == this->width_px() && height_px == this->height_px();
    }

private:
    // One scaled column or row: the picture's column or row `first` blended with the next by
    // `weight` 256ths (0: the first alone).
    struct Tap {
        int first = 0;
        std::uint32_t weight = 0;
    };
    static std::vector<Tap> taps(int picture_px, int scaled_px);

    int picture_width_px_ = 0;
    int picture_height_px_ = 0;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
};

}  // namespace platform
