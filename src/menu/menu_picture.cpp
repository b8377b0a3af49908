#include "menu/menu_picture.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/colours.h"
#include "platform/graphics.h"
#include "platform/screen_words.h"

namespace menu {

namespace {

// One menu item: a filled ellipse with its label, and a marker place on each side of it.
struct MenuItem {
    std::string_view label;
    int centre_y;      // the ellipse's centre row; the label's top row too
    int label_x;
};

constexpr int centre_x = 300;
constexpr int x_radius = 75;   // the ellipse spans x = 225 to 375
constexpr int y_radius = 20;

// Marker places are 21 x 11 pixels, corners included, centred on the ellipse's centre row, with
// four pixels of background between them and the ellipse.
constexpr int left_marker_left = 200, left_marker_right = 220;
constexpr int right_marker_left = 380, right_marker_right = 400;
constexpr int marker_half_height = 5;

// Items 1 "Program", 2 "Titulka" and 3 "Exit", top to bottom.
constexpr std::array<MenuItem, 3> items = {{
    {"Program", 115, 275},
    {"Titulka", 205, 270},
    {"Exit", 285, 285},
}};

namespace colour = platform::colour;
using platform::solid_fill;

void left_marker(const MenuItem& item) {
    platform::bar(left_marker_left, item.centre_y - marker_half_height, left_marker_right,
                  item.centre_y + marker_half_height);
}

void right_marker(const MenuItem& item) {
    platform::bar(right_marker_left, item.centre_y - marker_half_height, right_marker_right,
                  item.centre_y + marker_half_height);
}

}  // namespace

void fon() {
    platform::setbkcolor(colour::lightgreen);
    platform::setcolor(colour::yellow);
    platform::setfillstyle(solid_fill, colour::darkgray);
    // Each label comes after its ellipse, so that it stands on the ellipse's fill.
    for (const MenuItem& item : items) {
        platform::fillellipse(centre_x, item.centre_y, x_radius, y_radius);
        platform::outtextxy(item.label_x, item.centre_y, item.label);
    }
}

void menu(std::int16_t t) {
    // Erased in light green, the colour the background shows; from the bottom item up.
    platform::setfillstyle(solid_fill, colour::lightgreen);
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        left_marker(items[static_cast<std::size_t>(i)]);
        right_marker(items[static_cast<std::size_t>(i)]);
    }
    // The fill style stays solid red after the markers, whatever t is.
    platform::setfillstyle(solid_fill, colour::red);
    // For a screen reader the marked item is the selected one.
    if (t >= 1 && t <= static_cast<int>(items.size())) {
        const MenuItem& item = items[static_cast<std::size_t>(t - 1)];
        left_marker(item);
        right_marker(item);
        platform::select_drawn_text(item.label_x, item.centre_y);
        const std::string label(item.label);
        platform::set_screen_name({"The main menu: " + label + " selected", "Головне меню: вибрано " + label});
    } else {
        platform::select_no_text();
        platform::set_screen_name({"The main menu", "Головне меню"});
    }
}

}  // namespace menu
