// The 80 x 25 text screen: attributes, blink bits, and printf sharing the cursor with cprintf.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"

namespace {

using namespace platform;

// Starts every test on an empty text screen in the normal attribute, with the cursor at the top
// left, reached by way of graphics mode. The tests then write through cprintf and printf and read
// the cells back, or compose a picture of the screen.
class TextModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc = &headless::start_graphics();
        restorecrtmode();
        clrscr();
        textmode(bw80);
    }
    // The reference is to the live screen, so a later write to the cell shows through it.
    static const Cell& cell(int row, int column) { return current_text_screen().at(row, column); }
    headless::Headless* pc = nullptr;
};

TEST_F(TextModeTest, TextcolorSetsForegroundAndBlinkAndKeepsTheBackground) {
    struct Case {
        int colour;
        int foreground;
        bool blinks;
    } cases[] = {{7, 7, false}, {143, 15, true}, {5, 5, false}, {10, 10, false}, {128 + 4, 4, true}, {31, 15, false}};
    // 143 is 128 + 15: blink and foreground 15. 31 is 16 + 15: the 16 falls away and does not
    // reach the background.
    for (const Case& c : cases) {
        textcolor(c.colour);
        cprintf("X");
        // The cursor has already moved past the X, and each case writes one cell further along row
        // 0.
        const Cell& written = cell(0, cursor_column() - 1);
        EXPECT_EQ(written.attribute.foreground(), c.foreground) << c.colour;
        EXPECT_EQ(written.attribute.blinks(), c.blinks) << c.colour;
        EXPECT_EQ(written.attribute.background(), 0) << c.colour;
    }
}

TEST_F(TextModeTest, PrintfMovesTheSharedCursorAndKeepsTheColoursOnTheScreen) {
    textcolor(143);
    cprintf("КУРСОВА");
    // The line end goes to column 0 of the next row; the two tabs then stop at columns 8 and 16.
    platform::printf("\n\t\t");
    EXPECT_EQ(cursor_row(), 1);
    EXPECT_EQ(cursor_column(), 16);
    textcolor(5);
    cprintf("ab");
    platform::printf("\r ");  // a blank written by printf keeps the cell's colours
    EXPECT_EQ(cell(1, 0).code, ' ');
    EXPECT_EQ(cell(1, 0).attribute.foreground(), 7);  // not the current colour 5
    EXPECT_EQ(cell(1, 16).attribute.foreground(), 5);
    EXPECT_EQ(cell(0, 0).code, 0x8A);  // К in code page 866
    // The seven letters fill columns 0 to 6, so column 7 was never written and does not blink.
    EXPECT_TRUE(cell(0, 6).attribute.blinks());
    EXPECT_FALSE(cell(0, 7).attribute.blinks());
}

TEST_F(TextModeTest, CprintfDoesNotTurnALineEndIntoColumnZero) {
    platform::printf("\t");
    // After the tab, a stands in column 8; the line end moves down a row but keeps column 9, where
    // b goes.
    cprintf("a\nb");
    EXPECT_EQ(cell(0, 8).code, 'a');
    EXPECT_EQ(cell(1, 9).code, 'b');
    EXPECT_EQ(cursor_row(), 1);
    EXPECT_EQ(cursor_column(), 10);
}

TEST_F(TextModeTest, TextmodeClearsAndRestoresTheNormalAttribute) {
    textcolor(143);
    cprintf("zz");
    textmode(bw80);
    EXPECT_EQ(cell(0, 0).code, ' ');
    EXPECT_EQ(cursor_row(), 0);
    // No textcolor call comes between, so this letter shows that textmode dropped 143.
    cprintf("q");
    EXPECT_EQ(cell(0, 0).attribute.value, normal_attribute.value);
}

TEST_F(TextModeTest, BlinkingCellsAlternateAtTwoHertzInTheWindow) {
    textcolor(143);
    cprintf("\xDB");  // a full block: every pixel is foreground
    textcolor(7);
    cprintf("\xDB");
    // The last field is the blink phase; the empty one before it leaves the cursor out.
    const Picture on = compose_picture(ScreenState{Mode::text, current_screen(), current_text_screen(), {}, true});
    const Picture off = compose_picture(ScreenState{Mode::text, current_screen(), current_text_screen(), {}, false});
    EXPECT_EQ(on.width_px, 640);
    EXPECT_EQ(on.height_px, 400);
    // Cells are 8 x 16 pixels, so in pixel row 4, x = 3 lies in the first cell and x = 11 in the
    // second.
    EXPECT_EQ(on.rgb[4 * 640 + 3], 0xFFFFFFu);
    EXPECT_EQ(off.rgb[4 * 640 + 3], 0x000000u);     // the blinking cell shows its background
    EXPECT_EQ(off.rgb[4 * 640 + 11], 0xAAAAAAu);    // the steady one stays
}

TEST_F(TextModeTest, TheCursorBlinksAsAnUnderlineInTheCellsColour) {
    platform::printf("\n\t");
    textcolor(5);
    cprintf("ab");  // the cursor now stands at row 1, column 10
    const TextCursor cursor{cursor_row(), cursor_column()};
    const Picture on = compose_picture(ScreenState{Mode::text, current_screen(), current_text_screen(), cursor, true});
    const Picture off = compose_picture(ScreenState{Mode::text, current_screen(), current_text_screen(), cursor, false});
    const auto at = [](const Picture& p, int x, int y) { return p.rgb[static_cast<size_t>(y * 640 + x)]; };
    // Column 10 starts at x = 80, and row 1 covers y from 16 to 31, so the underline takes its
    // last two lines, 30 and 31. The colour is the cell's own 7, not the current 5.
    EXPECT_EQ(at(on, 80, 30), 0xAAAAAAu);   // bottom rows of cell (1, 10): the normal attribute's colour
    EXPECT_EQ(at(on, 87, 31), 0xAAAAAAu);
    EXPECT_EQ(at(on, 80, 29), 0x000000u);   // above the underline: the blank cell
    EXPECT_EQ(at(off, 80, 30), 0x000000u);  // the other phase: no cursor
    EXPECT_EQ(at(on, 88, 31), 0x000000u);   // the next cell has none
}

TEST_F(TextModeTest, SetgraphmodeBringsTheGraphicsScreenBackCleared) {
    cprintf("text");
    setgraphmode(getgraphmode());
    EXPECT_EQ(current_mode(), Mode::graphics);
    EXPECT_EQ(current_screen().index_at(0, 0), 0);
    EXPECT_EQ(cursor_row(), 0);
}

TEST_F(TextModeTest, PastTheLastRowTheTextScreenScrolls) {
    cprintf("top");
    for (int i = 0; i < 24; ++i) platform::printf("\n");
    cprintf("bottom");
    // The 24 line ends above reached the last row, 24. This one scrolls by one: "bottom" moves up
    // to row 23, "top" leaves the screen, and the cursor stays on row 24.
    platform::printf("\n");
    EXPECT_EQ(cursor_row(), 24);
    EXPECT_EQ(cell(23, 0).code, 'b');
    EXPECT_EQ(cell(0, 0).code, ' ');
}

}  // namespace
