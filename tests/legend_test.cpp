// The legend and the choice of the investigated parameter: the thirteen legend texts at their
// points and colours, the alignment of the table, and the choice key with its caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "study/legend.h"
#include "support/menu_screen.h"
#include "support/study_screen.h"

namespace {

using platform::Key;
using namespace study_screen;
using study::Dani;
using study::Vubir;

// x and y are the top left pixel of the first character cell; the text is kept as UTF-8 and
// converted to code page 866 where its width is needed.
struct Text {
    int x, y;
    const char* text;
    int colour;
};

// Serves both as the list of expected texts and as the mask of cells that the blank check skips,
// so a changed entry changes both checks. Each text must end by x = 639, or its mask would run on
// into the next pixel row.
const std::vector<Text> legend = {
    {70, 5, "Динамiчна характеристика перетворювачiв iнформацii", white},
    {70, 20, "T1 i Т2 -- сталi часу;              |якщо T1!=0 && T2=0- 1-го порядку", yellow},
    {70, 30, "К       -- коефiцiэнт передачi;     |якщо T1/T2>=2     - 2-го порядку ", yellow},
    {70, 40, "Xn      -- початкове значення x(t); |якщо T1/T2<2      - затухаючa", yellow},
    {70, 50, "Xk      -- кiнцеве значення x(t);   |", yellow},
    {70, 60, "Q       -- момент часу;             |", yellow},
    {0, 100, "Виберiть дослiджуваний параметр.", yellow},
    {0, 110, "Вказанiй клавiшi вiдповiдаэ свiй параметр.", yellow},
    {5, 120, "Q -> Q;  W -> Xk;", lightblue},
    {5, 130, "E -> Xn; R -> K;", lightblue},
    {5, 140, "P -> T2; O -> T1;", lightblue},
    {5, 150, "Enter -> Select;", lightblue},
    {5, 160, "Esc   -> Exit;", lightblue},
};

// 15 characters with the trailing space, so it fills x = 0 to 119; the blank check to its right
// starts at 8 * 15 = 120 and has to change with this text.
const std::string lead = "Ви дослiджуэте ";

// True when nothing but the legend's text cells holds a colour other than 0 in the rectangle.
bool blank_outside_legend(const Snapshot& s, int left, int top, int right, int bottom) {
    // One flag per screen pixel, row by row: the point (70, 5) has the index 5 * 640 + 70 = 3270.
    std::vector<bool> in_text(640 * 480, false);
    for (const Text& t : legend) {
        // The size is taken after the conversion because a Cyrillic letter is two bytes in UTF-8
        // but one in code page 866. "Q -> Q;  W -> Xk;" has 17 characters, so it masks 136 pixels,
        // x = 5 to 140.
        const int width = static_cast<int>(platform::cp866::from_utf8(t.text).size()) * 8;
        for (int y = t.y; y < t.y + 8; ++y)
            for (int x = t.x; x < t.x + width; ++x) in_text[static_cast<std::size_t>(y * 640 + x)] = true;
    }
    // Both bounds are inclusive. Pixels inside a text cell are skipped whatever their colour, so
    // the texts themselves need shows_text8.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (!in_text[static_cast<std::size_t>(y * 640 + x)] && s.pixel(x, y) != 0) return false;
    return true;
}

TEST(Dani, DrawsTheThirteenTextsAtTheirPointsAndColoursAndNothingElse) {
    start_graphics();
    platform::printf("\n\n\n\n\nN=3");  // the request count prompt on console row 5 stays
    Dani();
    const Snapshot s = platform::headless::snapshot_now();
    for (const Text& t : legend) {
        EXPECT_TRUE(shows_text8(s, t.x, t.y, t.text, t.colour)) << t.y << ": " << t.text;
    }
    // A console row is 16 pixels high, so row 5 covers y = 80 to 95; the two rectangles leave out
    // just that band, which holds the prompt.
    EXPECT_TRUE(blank_outside_legend(s, 0, 0, 639, 79));    // above console row 5
    EXPECT_TRUE(blank_outside_legend(s, 0, 96, 639, 479));  // below it
    EXPECT_TRUE(s.has_console_text(5, 0, "N=3"));
    EXPECT_EQ(platform::getcolor(), lightblue);
    menu_screen::save_if_failed(s, "legend_texts");
}

TEST(Dani, TheYellowTableLinesUpInTheFixedWidthFont) {
    start_graphics();
    Dani();
    const Snapshot s = platform::headless::snapshot_now();
    // The columns are written out here instead of being taken from the legend table, so a space
    // lost in both the program and the table still fails.
    for (int y = 20; y <= 60; y += 10) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(shows_text8(s, 70 + 8 * 8, y, "--", yellow));   // the 9th character
        EXPECT_TRUE(shows_text8(s, 70 + 36 * 8, y, "|", yellow));   // the 37th: x = 358
    }
    // Only the first three rows have a condition to the right of the bar; its dash is the 56th
    // character, at x = 70 + 440 = 510.
    for (int y = 20; y <= 40; y += 10) EXPECT_TRUE(shows_text8(s, 70 + 55 * 8, y, "-", yellow)) << y;
    menu_screen::save_if_failed(s, "legend_table");
}

// --- The choice ---------------------------------------------------------------------------------

struct Choice {
    std::string name;
    Key key;
    int code;                // what Vubir returns
    const char* caption;     // drawn at (0, 180) below the lead at (0, 170); nullptr: nothing drawn
};

// Each row yields two choices with the same caption, one for each keyboard layout.
struct ParameterKey {
    char key;
    int code;
    int ukrainian_code;  // the letter on the same key in the Ukrainian layout, code page 866
    const char* caption;
};

const std::vector<ParameterKey> parameter_keys = {
    {'q', 113, 0xA9, " параметр Q"},   // й
    {'w', 119, 0xE6, " параметр Xk"},  // ц
    {'e', 101, 0xE3, " параметр Xn"},  // у
    {'r', 114, 0xAA, " параметр K"},   // к
    {'p', 112, 0xA7, " параметр T2"},  // з
    {'o', 111, 0xE9, " параметр T1"},  // щ
};

// Builds 21 choices: two for each of the six parameter keys, then nine keys that return their code
// but draw no caption.
std::vector<Choice> choices() {
    std::vector<Choice> all;
    for (const ParameterKey& p : parameter_keys) {
        all.push_back({p.caption, Key::character(static_cast<std::uint8_t>(p.key)), p.code, p.caption});
        // These codes lie above 127 and are expected back as positive numbers: 0xA9 must come back
        // as 169, not as a negative char.
        all.push_back({std::string("Ukrainian") + p.caption, Key::character(static_cast<std::uint8_t>(p.ukrainian_code)),
                       p.ukrainian_code, p.caption});
    }
    all.push_back({"Esc", Key::character(27), 27, nullptr});
    all.push_back({"Enter", Key::character(13), 13, nullptr});
    all.push_back({"capital Q", Key::character('Q'), 81, nullptr});
    all.push_back({"capital O", Key::character('O'), 79, nullptr});
    // In code page 866 the capitals have codes of their own, 0x89 against 0xA9 for the small
    // letter, so they match no parameter key.
    all.push_back({"capital Й", Key::character(0x89), 0x89, nullptr});
    all.push_back({"capital Щ", Key::character(0x99), 0x99, nullptr});
    all.push_back({"е, the Ukrainian t", Key::character(0xA5), 0xA5, nullptr});
    all.push_back({"x", Key::character('x'), 120, nullptr});
    // An extended key is read as a 0 followed by its scan code; the single read in Vubir gets the
    // 0.
    all.push_back({"arrow down", Key::extended(platform::scan::down), 0, nullptr});
    return all;
}

TEST(Vubir, ReturnsTheCodeAndCaptionsOnlyTheLowerCaseParameterKeysOfBothLayouts) {
    for (const Choice& c : choices()) {
        SCOPED_TRACE(c.name);
        auto& pc = start_graphics();
        Dani();
        // A colour that is neither yellow nor the lightblue left by Dani, so the yellow expected
        // below must have been set by Vubir, even for keys without a caption.
        platform::setcolor(3);
        pc.press(c.key);  // one key only: a second wait would throw KeysExhausted
        EXPECT_EQ(Vubir(), c.code);
        EXPECT_EQ(platform::getcolor(), yellow);
        const Snapshot s = platform::headless::snapshot_now();
        if (c.caption != nullptr) {
            EXPECT_TRUE(shows_text8(s, 0, 170, lead, yellow));
            EXPECT_TRUE(shows_text8(s, 0, 180, c.caption, yellow));
            EXPECT_TRUE(menu_screen::all_of(s, 0, 188, 639, 479, black));
            EXPECT_TRUE(menu_screen::all_of(s, 8 * 15, 170, 639, 177, black));
            // The caption's width varies: " параметр Q" is 11 characters and ends at x = 87, "
            // параметр Xk" is 12 and ends at x = 95. The check starts at the next pixel.
            EXPECT_TRUE(menu_screen::all_of(s, 8 * static_cast<int>(platform::cp866::from_utf8(c.caption).size()),
                                            180, 639, 187, black));
        } else {
            // The last legend text starts at y = 160 and is 8 pixels high, so 168 is the first row
            // below it.
            EXPECT_TRUE(menu_screen::all_of(s, 0, 168, 639, 479, black));
        }
        EXPECT_TRUE(shows_text8(s, 5, 160, "Esc   -> Exit;", lightblue));  // the legend is left as it was
        menu_screen::save_if_failed(s, "vubir_" + c.name);
    }
}

TEST(Vubir, LeavesTheScanCodeOfAnArrowForTheNextRead) {
    auto& pc = start_graphics();
    pc.press(Key::extended(platform::scan::up));
    EXPECT_EQ(Vubir(), 0);
    // 72 is the scan code of the up arrow. It is still waiting because Vubir read just the leading
    // 0.
    EXPECT_EQ(platform::getch(), 72);
}

}  // namespace
