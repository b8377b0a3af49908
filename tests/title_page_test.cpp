// The title page: every text at its place in its colour, the cursor behind the prompt, and the
// menu that any key brings back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/cp866.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "platform/text_screen.h"
#include "support/menu_screen.h"

namespace {

using platform::Key;
using platform::headless::Snapshot;
using menu_screen::marked_item;

using platform::keys::down;
using platform::keys::enter;
using platform::keys::esc;
using platform::keys::up;


// The page's texts where their first visible character stands. The `blanks` in front of it
// belong to the text and carry its colour.
struct PageText {
    int row, column;
    std::uint8_t attribute;   // 143: white, blinking
    int blanks;
    const char* text;
};
const PageText page[] = {
    {0, 21, 7, 21, "Мiнiстерство освiти i науки України"},
    {1, 15, 7, 15, "Велдорський державний технiчний унiверситет"},
    {2, 21, 7, 21, "Кафедра Фаргельдiки"},
    {6, 32, 143, 0, "КУРСОВА РОБОТА"},
    {7, 17, 7, 1, "з курсу:\"Програмування та алгоритмiчнi мови\""},
    {8, 18, 7, 2, "на тему:\" Вiдображення динамiчних характеристик"},
    {9, 25, 7, 0, "перетворювачiв iнформацii \""},
    {15, 48, 5, 0, "Виконав студент першого курсу"},
    {16, 48, 5, 0, "ОРДИВАЛ"},
    {17, 48, 5, 0, "групи ТРОНД-4"},
    {18, 48, 5, 0, "Дармостюк"},
    {22, 32, 10, 0, "ВЕЛДОР 2002"},
    {23, 26, 143, 2, "натиснiть будь-яку клавiшу"},
};

constexpr int prompt_row = 23, prompt_end_column = 52;

// The whole 80 x 25 screen: each text's cells, its blanks included, in its colour; every other
// cell a blank, light gray on black.
void expect_title_page(const Snapshot& s) {
    ASSERT_EQ(s.mode, platform::Mode::text);
    std::array<platform::Cell, 80 * 25> expected{};
    for (const PageText& t : page) {
        const std::string codes = std::string(static_cast<size_t>(t.blanks), ' ') + platform::cp866::from_utf8(t.text);
        const int first = t.column - t.blanks;
        for (size_t i = 0; i < codes.size(); ++i) {
            expected[static_cast<size_t>(t.row * 80 + first) + i] =
                platform::Cell{static_cast<std::uint8_t>(codes[i]), platform::Attribute{t.attribute}};
        }
    }
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            const platform::Cell& want = expected[static_cast<size_t>(row * 80 + column)];
            const platform::Cell& got = s.cell(row, column);
            if (got.code != want.code || got.attribute.value != want.attribute.value) {
                ADD_FAILURE() << "row " << row << ", column " << column << ": code " << int(got.code)
                              << " attribute " << int(got.attribute.value) << ", want code " << int(want.code)
                              << " attribute " << int(want.attribute.value) << "\n  the row shows \""
                              << s.text(row, 0, 80) << "\"";
                return;
            }
        }
    }
    EXPECT_EQ(s.cursor_row, prompt_row);
    EXPECT_EQ(s.cursor_column, prompt_end_column);
}

// Runs the program: down to "Titulka", Enter, then the keys.
const platform::headless::Headless& run_with(std::initializer_list<Key> keys, const std::string& name) {
    auto& pc = platform::headless::attach(menu_screen::keeping_failures(name));
    pc.press({down, enter});
    pc.press(keys);
    app::main();
    return pc;
}

TEST(TitlePage, ShowsEveryTextAtItsPlaceInItsColour) {
    const auto& pc = run_with({enter, esc}, "title_page");
    ASSERT_GE(pc.snapshots().size(), 3u);
    const Snapshot& shown = pc.snapshots()[2];
    // The texts one by one first, for a readable message when one is off.
    for (const PageText& t : page) {
        EXPECT_EQ(shown.text(t.row, t.column, static_cast<int>(platform::cp866::from_utf8(t.text).size())), t.text);
        EXPECT_EQ(shown.cell(t.row, t.column).attribute.value, t.attribute) << t.text;
    }
    expect_title_page(shown);
    EXPECT_TRUE(shown.cell(6, 32).attribute.blinks());
    EXPECT_EQ(shown.cell(6, 32).attribute.foreground(), 15);
    menu_screen::save_if_failed(shown, "title_page");
}

// Any key leaves the page; the menu comes back with "Titulka" marked, and the scan code of a
// key without a character code is read by the menu as its next key.
TEST(TitlePage, AnyKeyBringsBackTheMenuWithTitulkaMarked) {
    const struct {
        const char* what;
        Key key;
        int marked;  // in the menu that comes back
    } cases[] = {
        {"Enter", enter, 2},
        {"Esc", esc, 2},
        {"a letter", Key::character('x'), 2},
        {"a Cyrillic letter", Key::character(0xE4), 2},
        {"down", down, 3},
        {"up", up, 1},
        {"left", Key::extended(platform::scan::left), 2},
        {"right", Key::extended(platform::scan::right), 2},
        {"F1", Key::extended(platform::scan::f1), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& pc = run_with({c.key, esc}, "title_page_left");
        ASSERT_EQ(pc.snapshots().size(), 4u);  // the menu, the page, the menu again, then Esc
        EXPECT_EQ(pc.snapshots()[2].mode, platform::Mode::text);
        const Snapshot& back = pc.snapshots()[3];
        menu_screen::expect_menu_picture(back);
        EXPECT_EQ(marked_item(back), c.marked);
        EXPECT_EQ(pc.keys_left(), 0u);
        EXPECT_EQ(platform::current_mode(), platform::Mode::terminal);
        menu_screen::save_if_failed(back, "title_page_left");
    }
}

TEST(TitlePage, ComesBackIdenticalAndTheMenuGoesOnFromTitulka) {
    // Page, Esc, page again (the same whole screen), Enter, then down: "Exit" is marked and
    // Enter ends the program.
    const auto& pc = run_with({esc, enter, enter, down, enter}, "title_page_again");
    const auto& s = pc.snapshots();
    ASSERT_EQ(s.size(), 7u);
    expect_title_page(s[2]);
    EXPECT_EQ(marked_item(s[3]), 2);
    expect_title_page(s[4]);
    EXPECT_EQ(marked_item(s[5]), 2);
    EXPECT_EQ(marked_item(s[6]), 3);
    EXPECT_EQ(pc.keys_left(), 0u);
}

}  // namespace
