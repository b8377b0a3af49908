// A whole study run through the headless back-end: the menu as the main loop leaves it, a key
// script, pokaz, and what the screen showed at each wait for a key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "menu/menu_picture.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "study/pokaz.h"
#include "menu_screen.h"
#include "plot_rect.h"

namespace study_run {

using platform::Key;
using platform::headless::Snapshot;

using platform::colour::black, platform::colour::red, platform::colour::magenta, platform::colour::white,
    platform::colour::yellow, platform::colour::lightgreen;
using platform::keys::down;
using platform::keys::f1;
using platform::keys::up;

inline constexpr const char* count_prompt = "\n\n\n\n\nКiлькiсть запитiв N=";
inline constexpr const char* refusal_red = "Параметрiв всього шiсть!";
inline constexpr const char* refusal_green = "Будь-ласка повторiть.";
inline constexpr const char* remaining_message = "\n\n\n\n\nЗалишилось запитiв N=%d\n";  // with N - (ii + 1) for %d
inline constexpr const char* introduction_title = "Динамiчна характеристика перетворювачiв iнформацii";  // also the legend's first line

// The plot area on the screen, both corners included.
inline constexpr int plot_left = plot_rect::left, plot_top = plot_rect::top, plot_right = plot_rect::right,
                     plot_bottom = plot_rect::bottom;

// The text without the line ends that lead it.
inline std::string without_line_ends(std::string_view text) {
    while (!text.empty() && text.front() == '\n') text.remove_prefix(1);
    return std::string(text);
}

inline std::string remaining(int count) {
    std::string text = without_line_ends(remaining_message);
    text = text.substr(0, text.find("%d")) + std::to_string(count);
    return text;
}

// The pixels of the plot area, row by row.
inline std::vector<std::uint8_t> plot_area(const Snapshot& s) {
    std::vector<std::uint8_t> pixels;
    for (int y = plot_top; y <= plot_bottom; ++y)
        for (int x = plot_left; x <= plot_right; ++x) pixels.push_back(s.pixel(x, y));
    return pixels;
}

inline int count_of(const Snapshot& s, int left, int top, int right, int bottom, int colour) {
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) count += s.pixel(x, y) == colour;
    return count;
}

// A curve stands in the plot area and nothing magenta outside it.
inline bool shows_curve(const Snapshot& s) {
    return count_of(s, plot_left, plot_top, plot_right, plot_bottom, magenta) > 0 &&
           count_of(s, 0, 0, 639, 479, magenta) == count_of(s, plot_left, plot_top, plot_right, plot_bottom, magenta);
}

// Every pixel outside the given console rows (16 pixels each) shows colour 0.
inline bool blank_but_rows(const Snapshot& s, std::initializer_list<int> rows) {
    for (int y = 0; y < 480; ++y) {
        bool kept = false;
        for (int row : rows) kept = kept || y / 16 == row;
        if (kept) continue;
        for (int x = 0; x < 640; ++x)
            if (s.pixel(x, y) != 0) return false;
    }
    return true;
}

class StudyRun : public ::testing::Test {
protected:
    // Called again by a test that runs the study more than once: everything starts afresh.
    void SetUp() override {
        typed = 0;
        looked_at = nullptr;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        png_name = "pokaz_" + name;
        for (char& c : png_name)
            if (c == '/') c = '_';
        pc = &platform::headless::start_graphics(menu_screen::keeping_failures(png_name + "_keys"));
        menu::fon();
        menu::menu(menu::item::program);
    }

    void TearDown() override {
        if (looked_at != nullptr) menu_screen::save_if_failed(*looked_at, png_name);
    }

    // Adds keys to the script and returns the number of keys typed so far: the index of the
    // wait that follows them.
    std::size_t type(std::string_view ascii) {
        pc->type(ascii);
        typed += ascii.size();
        return typed;
    }
    std::size_t press(Key key) {
        pc->press(key);
        return ++typed;
    }

    // Runs the study with the script and checks that it reads all of it, no key more, and hands
    // back the menu with "Program" marked.
    void run() {
        pc->type("~");
        study::pokaz();
        EXPECT_EQ(pc->keys_left(), 1u) << "the study run returned before reading all its keys";
        platform::getch();
        const Snapshot& menu = look(typed);
        menu_screen::expect_menu_picture(menu);
        EXPECT_EQ(menu_screen::marked_item(menu), 1);
    }

    // The screen when the program waited for key number `key` (from 0).
    const Snapshot& look(std::size_t key) {
        for (const Snapshot& s : pc->snapshots()) {
            if (s.keys_before == key) return *(looked_at = &s);
        }
        ADD_FAILURE() << "the program never waited for key " << key;
        static const Snapshot none = [] {
            Snapshot blank;
            blank.pixels.assign(640 * 480, 0);
            return blank;
        }();
        return none;
    }

    platform::headless::Headless* pc = nullptr;
    std::size_t typed = 0;
    const Snapshot* looked_at = nullptr;
    std::string png_name;
};

}  // namespace study_run
