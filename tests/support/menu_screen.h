// What the main menu shows, read from a snapshot: the picture and which item is marked.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/colours.h"
#include "platform/headless/headless.h"
#include "platform/host/posix/png_file.h"

namespace menu_screen {

using platform::headless::Snapshot;

using platform::colour::lightgreen, platform::colour::yellow, platform::colour::darkgray, platform::colour::red;

struct Item {
    const char* label;
    int centre_y;
    int label_x;
};
inline constexpr std::array<Item, 3> items = {{
    {"Program", 115, 275},
    {"Titulka", 205, 270},
    {"Exit", 285, 285},
}};

// True when every pixel of the rectangle (corners included) has the colour.
inline bool all_of(const Snapshot& s, int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (s.pixel(x, y) != colour) return false;
    return true;
}

// The item whose two marker places are red while the other four show light green: 1, 2 or 3;
// 0 when all six show light green; -1 for anything else (a half-drawn or mixed marker).
inline int marked_item(const Snapshot& s) {
    int marked = 0;
    for (int i = 0; i < 3; ++i) {
        const int cy = items[static_cast<size_t>(i)].centre_y;
        const auto both_places = [&](int colour) {
            return all_of(s, 200, cy - 5, 220, cy + 5, colour) && all_of(s, 380, cy - 5, 400, cy + 5, colour);
        };
        if (both_places(red)) {
            if (marked != 0) return -1;
            marked = i + 1;
        } else if (!both_places(lightgreen)) {
            return -1;
        }
    }
    return marked;
}

// The menu picture at the pixels a user looks at: the light green background, the three dark
// gray ellipses outlined in yellow with their yellow labels, and background just outside the
// marker places and the ellipses.
inline void expect_menu_picture(const Snapshot& s) {
    EXPECT_EQ(s.mode, platform::Mode::graphics);
    EXPECT_EQ(s.background, lightgreen);
    EXPECT_EQ(s.pixel(0, 0), 0);
    EXPECT_EQ(s.pixel(639, 479), 0);
    EXPECT_EQ(s.pixel(300, 40), 0);
    for (const Item& item : items) {
        const int cy = item.centre_y;
        SCOPED_TRACE(item.label);
        // The outline at the ends of both axes, background just beyond them.
        EXPECT_EQ(s.pixel(225, cy), yellow);
        EXPECT_EQ(s.pixel(375, cy), yellow);
        EXPECT_EQ(s.pixel(300, cy - 20), yellow);
        EXPECT_EQ(s.pixel(300, cy + 20), yellow);
        EXPECT_EQ(s.pixel(300, cy - 21), 0);
        EXPECT_EQ(s.pixel(300, cy + 21), 0);
        // Four pixels of background between the ellipse and each marker place.
        EXPECT_TRUE(all_of(s, 221, cy - 5, 224, cy + 5, 0));
        EXPECT_TRUE(all_of(s, 376, cy - 5, 379, cy + 5, 0));
        // Background one pixel outside the other edges of the 21 x 11 marker places.
        EXPECT_TRUE(all_of(s, 199, cy - 6, 221, cy - 6, 0));
        EXPECT_TRUE(all_of(s, 199, cy + 6, 221, cy + 6, 0));
        EXPECT_TRUE(all_of(s, 379, cy - 6, 401, cy - 6, 0));
        EXPECT_TRUE(all_of(s, 379, cy + 6, 401, cy + 6, 0));
        EXPECT_TRUE(all_of(s, 199, cy - 5, 199, cy + 5, 0));
        EXPECT_TRUE(all_of(s, 401, cy - 5, 401, cy + 5, 0));
        // The fill, beside and under the label, and around the label's cells.
        EXPECT_EQ(s.pixel(226, cy), darkgray);
        EXPECT_EQ(s.pixel(374, cy), darkgray);
        EXPECT_EQ(s.pixel(300, cy - 19), darkgray);
        EXPECT_EQ(s.pixel(300, cy + 19), darkgray);
        EXPECT_EQ(s.pixel(item.label_x - 1, cy + 3), darkgray);
        EXPECT_EQ(s.pixel(300, cy - 1), darkgray);
        EXPECT_TRUE(s.has_text8(item.label_x, cy, item.label, yellow)) << item.label;
    }
}

// Writes the snapshot to the failure folder when the running test has failed, so that what
// it saw can be looked at.
// Where a failing test leaves the picture called `name`; the folder is made if need be.
inline std::string failure_png(const std::string& name) {
    const std::filesystem::path dir = DYNCHAR_FAILURE_DIR;
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

// The PNG writer of the pictures a failing test leaves.
inline bool write_png(const std::string& path, const platform::Picture& picture) {
    return platform::posix::write_png(path, picture);
}

// A headless back-end's options that leave the last screen as the picture called `name` when the
// keys run out.
inline platform::headless::Options keeping_failures(const std::string& name) {
    return {.display = true, .failure_png = failure_png(name), .write_png = write_png};
}

inline void save_if_failed(const Snapshot& s, const std::string& name) {
    if (!::testing::Test::HasFailure()) return;
    const std::string file = failure_png(name);
    std::filesystem::remove(file);
    platform::posix::write_png(file, s.picture());
}

}  // namespace menu_screen
