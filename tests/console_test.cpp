// The console on the graphics screen: text at the cursor, line input and number reads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/colours.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"

namespace {

using namespace platform;

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc = &headless::start_graphics();
    }
    headless::Headless* pc = nullptr;
};

TEST_F(ConsoleTest, PrintfWritesWholeCellsAtTheCursor) {
    setfillstyle(1, 4);
    bar(0, 0, 639, 479);
    platform::printf("\n\n\n\n\nКiлькiсть запитiв N=");
    EXPECT_EQ(cursor_row(), 5);
    EXPECT_EQ(cursor_column(), 20);
    const headless::Snapshot s = headless::snapshot_now();
    EXPECT_TRUE(s.has_console_text(5, 0, "Кiлькiсть запитiв N=")) << s.console_text(5, 0, 20);
    EXPECT_EQ(s.pixel(0, 80), 0);        // the cell's background is written too
    EXPECT_EQ(s.pixel(159, 95), 0);      // the last cell's bottom-right pixel
    EXPECT_EQ(s.pixel(160, 80), 4);      // beyond the text: untouched
    EXPECT_EQ(s.pixel(0, 79), 4);
}

TEST_F(ConsoleTest, LineEndsReturnsAndTabsMoveTheCursor) {
    struct Case {
        const char* text;
        int row, column;
    } cases[] = {
        {"ab\n", 1, 0},   {"abc\r", 0, 0},  {"\t", 0, 8},      {"abcdefgh\t", 0, 16},
        {"\n\t\t\t ", 1, 25}, {"a\tb", 0, 9}, {"\t\t\t\t\t\t\t\t\t\t", 1, 0},
    };
    for (const Case& c : cases) {
        headless::start_graphics();
        platform::printf("%s", c.text);
        EXPECT_EQ(cursor_row(), c.row) << c.text;
        EXPECT_EQ(cursor_column(), c.column) << c.text;
    }
}

TEST_F(ConsoleTest, ModeChangesHomeTheCursorAndClearingTheScreenLeavesIt) {
    platform::printf("\n\nabc");
    cleardevice();
    EXPECT_EQ(cursor_row(), 2);
    EXPECT_EQ(cursor_column(), 3);
    setviewport(130, 130, 634, 474, 1);
    clearviewport();
    EXPECT_EQ(cursor_row(), 2);
    setgraphmode(getgraphmode());
    EXPECT_EQ(cursor_row(), 0);
    EXPECT_EQ(cursor_column(), 0);
    platform::printf("\n");
    restorecrtmode();
    EXPECT_EQ(cursor_row(), 0);
}

TEST_F(ConsoleTest, PastTheLastRowTheScreenScrollsUpOneTextRow) {
    setfillstyle(1, 9);
    bar(300, 0, 310, 15);      // on text row 0
    bar(300, 464, 310, 479);   // on text row 29
    for (int i = 0; i < 29; ++i) platform::printf("\n");
    platform::printf("last");
    EXPECT_EQ(cursor_row(), 29);
    platform::printf("\n");
    EXPECT_EQ(cursor_row(), 29);
    EXPECT_EQ(current_screen().index_at(305, 448), 9);  // row 29 moved to row 28
    EXPECT_EQ(current_screen().index_at(305, 470), 0);  // the new bottom row is blank
    EXPECT_EQ(current_screen().index_at(305, 5), 0);    // row 0 left the screen
    for (int i = 0; i < 1000; ++i) platform::printf("line %d\n", i);  // many more: no harm
    pc->type("x");
    getch();
    EXPECT_TRUE(pc->last_snapshot().has_console_text(28, 0, "line 999"));
}

// With a scroll region set, only its pixels move: the rows from its top row down, left of and
// including its right edge. Mode changes keep it.
TEST_F(ConsoleTest, PastTheLastRowOnlyTheScrollRegionMovesUp) {
    set_scroll_region(12, 129);
    setgraphmode(getgraphmode());
    setfillstyle(solid_fill, colour::lightblue);
    bar(0, 0, 639, 479);
    for (int i = 0; i < 29; ++i) platform::printf("\n");
    platform::printf("last");
    setfillstyle(solid_fill, colour::red);
    bar(100, 470, 140, 479);  // across the region's right edge, on the last row
    platform::printf("\n");
    EXPECT_EQ(cursor_row(), 29);
    const Screen& screen = current_screen();
    EXPECT_TRUE(headless::snapshot_now().has_console_text(28, 0, "last"));
    EXPECT_EQ(screen.index_at(129, 454), colour::red);        // moved up one row with its row
    EXPECT_EQ(screen.index_at(130, 454), colour::lightblue);  // beside the region: stays
    EXPECT_EQ(screen.index_at(130, 470), colour::red);
    EXPECT_EQ(screen.index_at(129, 470), colour::black);      // the region's new bottom row
    EXPECT_EQ(screen.index_at(0, 479), colour::black);
    EXPECT_EQ(screen.index_at(0, 191), colour::lightblue);    // above the region: stays
    EXPECT_EQ(screen.index_at(0, 192), colour::lightblue);    // its top row took the one below
    for (int i = 0; i < 40; ++i) platform::printf("line %d\n", i);
    EXPECT_EQ(screen.index_at(0, 191), colour::lightblue);
    EXPECT_EQ(screen.index_at(0, 192), colour::black);
    EXPECT_EQ(screen.index_at(639, 479), colour::lightblue);

    set_scroll_region(0, 639);  // the whole screen again
    platform::printf("\n");
    EXPECT_EQ(screen.index_at(639, 463), colour::lightblue);
    EXPECT_EQ(screen.index_at(639, 479), colour::black);
}

TEST_F(ConsoleTest, TypedLinesAreEchoedAndAnswerSeveralReadsInOrder) {
    pc->type("3 -2.5 1e2\r");
    std::int16_t n = 0;
    float a = 0, b = 0;
    platform::printf("N=");
    ASSERT_EQ(platform::scanf("%d", &n), 1);
    EXPECT_EQ(n, 3);
    const std::size_t waits_after_first = pc->snapshots().size();
    ASSERT_EQ(platform::scanf("%f", &a), 1);
    ASSERT_EQ(platform::scanf("%f", &b), 1);
    EXPECT_EQ(pc->snapshots().size(), waits_after_first);  // the later reads did not wait
    EXPECT_FLOAT_EQ(a, -2.5f);
    EXPECT_FLOAT_EQ(b, 100.0f);
    EXPECT_EQ(cursor_row(), 1);      // Enter moved to column 0 of the next row
    EXPECT_EQ(cursor_column(), 0);
    pc->type("x");
    getch();
    EXPECT_TRUE(pc->last_snapshot().has_console_text(0, 0, "N=3 -2.5 1e2"));
}

TEST_F(ConsoleTest, BackspaceErasesTypedCharactersButNotThePrompt) {
    platform::printf("T1=");
    pc->type("\b\b12\b\b\b7\r");
    float v = 0;
    ASSERT_EQ(platform::scanf("%f", &v), 1);
    EXPECT_FLOAT_EQ(v, 7.0f);
    const headless::Snapshot s = headless::snapshot_now();
    EXPECT_TRUE(s.has_console_text(0, 0, "T1=7 ")) << s.console_text(0, 0, 6);
}

TEST_F(ConsoleTest, BackspaceAtColumnZeroStaysOnItsRow) {
    platform::printf("\n\nabc\n");  // row 2 holds text; the line is typed at row 3, column 0
    pc->type("\b\b5\b\b6\r");
    std::int16_t n = 0;
    ASSERT_EQ(platform::scanf("%d", &n), 1);
    EXPECT_EQ(n, 6);
    const headless::Snapshot s = headless::snapshot_now();
    EXPECT_TRUE(s.has_console_text(2, 0, "abc"));
    EXPECT_TRUE(s.has_console_text(3, 0, "6 "));
    EXPECT_EQ(s.cursor_row, 4);
}

TEST_F(ConsoleTest, ReadsSkipBlankLinesAndCyrillicIsEchoedAsItsGlyph) {
    pc->type("\r   \r ї 5\r");
    std::int16_t n = 0;
    EXPECT_EQ(platform::scanf("%d", &n), 0);  // "ї" is no number: nothing is taken
    platform::discard_line();
    pc->type("  8\r");
    ASSERT_EQ(platform::scanf("%d", &n), 1);
    EXPECT_EQ(n, 8);
    pc->type("x");
    getch();
    EXPECT_TRUE(pc->last_snapshot().has_console_text(2, 0, " ї 5"));
}

TEST_F(ConsoleTest, WhatIsNotANumberStaysUntilItsLineIsDiscarded) {
    const char* not_numbers[] = {"abc\r", "-\r", "+ 5\r", ".\r", "e5\r"};
    for (const char* text : not_numbers) {
        pc->type(text);
        float v = 42;
        EXPECT_EQ(platform::scanf("%f", &v), 0) << text;
        EXPECT_EQ(platform::scanf("%f", &v), 0) << text;  // still there, no new line was read
        EXPECT_FLOAT_EQ(v, 42.0f);
        platform::discard_line();
    }
    pc->type("1.5x 2\r");
    float v = 0;
    ASSERT_EQ(platform::scanf("%f", &v), 1);  // the number at the front, the rest is kept
    EXPECT_FLOAT_EQ(v, 1.5f);
    EXPECT_EQ(platform::scanf("%f", &v), 0);
}

TEST_F(ConsoleTest, NumbersBeyondTheirRangeAreLimitedNotWrapped) {
    struct Case {
        const char* typed;
        std::int16_t value;
    } ints[] = {{"70000\r", 32767}, {"-70000\r", -32768}, {"65539\r", 32767}, {"32767\r", 32767},
                {"-32768\r", -32768}, {"007\r", 7}, {"12.9\r", 12}};
    for (const Case& c : ints) {
        pc->type(c.typed);
        std::int16_t n = 0;
        ASSERT_EQ(platform::scanf("%d", &n), 1) << c.typed;
        EXPECT_EQ(n, c.value) << c.typed;
        platform::discard_line();
    }
    pc->type("1e39 -1e39 1e-50 3.4e38\r");
    float a = 0, b = 0, c = 1, d = 0;
    ASSERT_EQ(platform::scanf("%f", &a), 1);
    ASSERT_EQ(platform::scanf("%f", &b), 1);
    ASSERT_EQ(platform::scanf("%f", &c), 1);
    ASSERT_EQ(platform::scanf("%f", &d), 1);
    EXPECT_EQ(a, std::numeric_limits<float>::infinity());
    EXPECT_EQ(b, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(c, 0.0f);
    EXPECT_FLOAT_EQ(d, 3.4e38f);
}

struct TypedLine {
    const char* line;
    std::vector<float> values;  // what "%f" reads take from it, in order
    bool used_up;               // false: what follows the values is no number
};

void PrintTo(const TypedLine& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.line)); }

class FloatReads : public ConsoleTest, public ::testing::WithParamInterface<TypedLine> {};

// A comma between two digits is the decimal point, as Ukrainian writes decimals; blanks still
// separate numbers, and a comma anywhere else ends a number or is none.
INSTANTIATE_TEST_SUITE_P(
    ConsoleTest, FloatReads,
    ::testing::Values(TypedLine{"0,5", {0.5f}, true}, TypedLine{"0.5", {0.5f}, true},
                      TypedLine{"1,5e-3", {1.5e-3f}, true}, TypedLine{"-2,25E+2", {-225.0f}, true},
                      TypedLine{"+12,0", {12.0f}, true}, TypedLine{"1,5 2,5 3", {1.5f, 2.5f, 3.0f}, true},
                      TypedLine{"1, 5", {1.0f}, false}, TypedLine{",5", {}, false}, TypedLine{"5,", {5.0f}, false},
                      TypedLine{"-,5", {}, false}, TypedLine{"1,5,3", {1.5f}, false}, TypedLine{"1.5,3", {1.5f}, false},
                      TypedLine{"1,,5", {1.0f}, false}, TypedLine{"1,e5", {1.0f}, false},
                      TypedLine{"1.e5", {1e5f}, true}, TypedLine{"1,5x", {1.5f}, false},
                      // an exponent without digits is no part of the number, and ends the reads there
                      TypedLine{"2e", {2.0f}, false}, TypedLine{"2e 3", {2.0f}, false},
                      TypedLine{"2e+ 3", {2.0f}, false}));

// The reads go on until one finds no number: in the line itself, or in the line "x" typed after
// it once the line is used up.
TEST_P(FloatReads, GiveTheseValues) {
    const TypedLine c = GetParam();
    pc->type(std::string(c.line) + "\rx\r");
    std::vector<float> values;
    float v = 0;
    while (platform::scanf("%f", &v) == 1) values.push_back(v);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(pc->keys_left() == 0, c.used_up) << "the line after it was typed";
}

// A count is a whole number: its read stops at a comma, as at a point, and leaves the rest,
// which is no float either.
TEST_F(ConsoleTest, IntegerReadsStopAtAComma) {
    pc->type("3,5\r");
    std::int16_t n = 0;
    ASSERT_EQ(platform::scanf("%d", &n), 1);
    EXPECT_EQ(n, 3);
    float v = 0;
    EXPECT_EQ(platform::scanf("%f", &v), 0);
}

TEST_F(ConsoleTest, KeysWithoutACharacterAndControlKeysAreNotTyped) {
    pc->press({Key::character('4'), Key::extended(scan::left), platform::keys::esc, Key::character(1),
               Key::character('2'), platform::keys::enter});
    std::int16_t n = 0;
    ASSERT_EQ(platform::scanf("%d", &n), 1);
    EXPECT_EQ(n, 42);
}

// A Tab is a blank between numbers: it writes blank cells up to the next column that is a
// multiple of 8, over whatever stood there, and Backspace takes all of them back at once.
TEST_F(ConsoleTest, ATypedTabIsABlankUpToTheNextTabStop) {
    setfillstyle(solid_fill, colour::red);
    bar(0, 0, 639, 47);  // rows 0 to 2: what the blank cells cover
    platform::printf("Xk=");
    pc->type("1\t2\r");
    float a = 0, b = 0;
    ASSERT_EQ(platform::scanf("%f", &a), 1);
    ASSERT_EQ(platform::scanf("%f", &b), 1);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);

    platform::printf("Xk=");
    pc->type("1\t\b2\t\t\b\r");
    ASSERT_EQ(platform::scanf("%f", &a), 1);
    EXPECT_FLOAT_EQ(a, 12.0f);

    platform::printf("%76s", "");  // a Tab in the last columns of a row goes on to the next one
    pc->type("\t5\b\b3\r");
    std::int16_t n = 0;
    ASSERT_EQ(platform::scanf("%d", &n), 1);
    EXPECT_EQ(n, 3);

    const headless::Snapshot s = headless::snapshot_now();
    EXPECT_TRUE(s.has_console_text(0, 0, "Xk=1    2")) << s.console_text(0, 0, 10);
    EXPECT_EQ(s.pixel(80, 0), colour::red);  // behind the line: untouched
    EXPECT_TRUE(s.has_console_text(1, 0, "Xk=12           ")) << s.console_text(1, 0, 20);
    EXPECT_EQ(s.pixel(16 * 8, 16), colour::red);  // the cells of a Tab taken back stay blank, and no more
    EXPECT_TRUE(s.has_console_text(2, 76, "3   "));
    EXPECT_EQ(s.cursor_row, 3);
}

TEST_F(ConsoleTest, AFormatThatDoesNotFitTheVariableReadsNothing) {
    std::int16_t n = 0;
    float f = 0;
    EXPECT_EQ(platform::scanf("%f", &n), 0);
    EXPECT_EQ(platform::scanf("%d", &f), 0);
    EXPECT_EQ(pc->snapshots().size(), 0u);  // no line was asked for
}

}  // namespace
