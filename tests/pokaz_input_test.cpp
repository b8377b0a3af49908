// The study run with input that is not what a prompt expects, values beyond what the plot can
// show, more re-entries than the screen has rows, and keys pressed while a curve is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/study_run.h"

namespace {

using namespace study_run;

// The first-order example: T1 = 1, T2 = 0, K = 1, Xn = 0, Xk = 1, Q = 0 passes (302, 139) and
// ends at (504, 121) in the plot area.
bool shows_first_order_example(const Snapshot& s) {
    return s.pixel(plot_left + 302, plot_top + 139) == magenta && s.pixel(plot_left + 504, plot_top + 121) == magenta;
}

// --- Answers that are not numbers ---------------------------------------------------------

class BadCounts : public StudyRun, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(StudyRun, BadCounts,
                         ::testing::Values("abc\r", "-\r", "+\r", "x 5\r", ",5\r", "   \rx\r", "\rN=\r",
                                           "abc\rx\r"));

// The rest of the offending line is thrown away and the prompt stands again on row 5 of a fresh
// screen, as after a refused count; the count typed there is taken as usual, and the legend that
// follows is the very picture that a count typed at once gives.
TEST_P(BadCounts, AskAgainOnAFreshScreenAndLeaveTheLegendWhole) {
    const auto again = type(std::string("x") + GetParam());
    const auto legend = type("1\r");
    type("\x1b");
    run();
    const Snapshot asked_again = look(again);
    const Snapshot after_bad_count = look(legend);
    EXPECT_TRUE(asked_again.has_console_text(5, 0, without_line_ends(count_prompt)));
    EXPECT_TRUE(blank_but_rows(asked_again, {5}));
    EXPECT_EQ(asked_again.cursor_row, 5);
    EXPECT_EQ(asked_again.cursor_column, 20);

    SetUp();
    const auto direct_legend = type("x1\r");
    type("\x1b");
    run();
    const Snapshot& direct = look(direct_legend);
    EXPECT_TRUE(after_bad_count.pixels == direct.pixels);
    EXPECT_EQ(after_bad_count.cursor_row, direct.cursor_row);
    EXPECT_EQ(after_bad_count.cursor_column, direct.cursor_column);
}

struct BadParameter {
    const char* lines;     // typed at the first prompt of the key q
    const char* prompt;    // the prompt that stands again
    int row;               // on this row
    const char* rest;      // what is typed there: the first-order example from then on
};

void PrintTo(const BadParameter& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.lines)); }

class BadParameters : public StudyRun, public ::testing::WithParamInterface<BadParameter> {};

// "1 0 x 5" throws the 5 away with the x: K is 1, typed later, and the curve is the example's.
INSTANTIATE_TEST_SUITE_P(StudyRun, BadParameters,
                         ::testing::Values(BadParameter{"abc\r", "T1=", 13, "1 0 1 0 1 0\r"},
                                           BadParameter{"inf\r", "T1=", 13, "1 0 1 0 1 0\r"},
                                           BadParameter{"   \rx\r", "T1=", 14, "1 0 1 0 1 0\r"},
                                           BadParameter{"1 -\r", "T2=", 14, "0 1 0 1 0\r"},
                                           BadParameter{"1 0 x 5\r", "K=", 14, "1 0 1 0\r"}));

// A prompt that was printed behind another one, because the numbers came from an earlier line,
// stands again at the start of the next row too.
TEST_P(BadParameters, AskAgainOnTheNextRowAndGoOn) {
    const BadParameter c = GetParam();
    type("x1\rq");
    const auto again = type(c.lines);
    const auto curve = type(c.rest);
    type("\x1b");
    run();
    const Snapshot& s = look(again);
    EXPECT_TRUE(s.has_console_text(c.row, 0, c.prompt)) << s.console_text(c.row, 0, 20);
    EXPECT_EQ(s.cursor_row, c.row);
    EXPECT_EQ(s.cursor_column, static_cast<int>(std::string(c.prompt).size()));
    EXPECT_TRUE(shows_first_order_example(look(curve)));
}

// The count reads the 5 and leaves the x, which the first prompt then finds.
TEST_F(StudyRun, TextLeftBehindTheCountMeetsTheFirstPrompt) {
    type("x5x\r");
    const auto again = type("q");
    type("1 0 1 0 1 0\r\x1b\x1b");
    run();
    const Snapshot& s = look(again);
    EXPECT_TRUE(s.has_console_text(12, 0, "T1="));
    EXPECT_TRUE(s.has_console_text(13, 0, "T1="));
    EXPECT_EQ(s.cursor_row, 13);
    EXPECT_EQ(s.cursor_column, 3);
}

TEST_F(StudyRun, ReentryAsksAgainOnTheNextRow) {
    type("x1\rq1\r0\r1\r0\r1\r0\r");
    type("\r");
    const auto again = type("abc\r");
    const auto curve = type("0\r");
    type("\x1b");
    run();
    EXPECT_TRUE(look(again).has_console_text(18, 0, "Q=abc"));
    EXPECT_TRUE(look(again).has_console_text(19, 0, "Q="));
    EXPECT_TRUE(shows_first_order_example(look(curve)));
}

// --- Decimal commas ---------------------------------------------------------------------------

// A request typed with decimal commas, one answer a line and then several on one line, re-entry
// included, shows the curves of the same request typed with points, and its prompts each wait
// for their own answer: no comma is read as the end of a number.
TEST_F(StudyRun, ARequestTypedWithDecimalCommasShowsTheCurvesOfDecimalPoints) {
    const auto request = [&](const std::string& first, const std::string& rest, const std::string& again) {
        SetUp();
        type("x1\rp");
        const auto t2 = type(first + "\r");
        const auto curve = type(rest + "\r");
        const auto moved = type("\r" + again + "\r");
        type("\x1b");
        run();
        EXPECT_TRUE(look(t2).has_console_text(13, 0, "K=")) << look(t2).console_text(13, 0, 10);
        EXPECT_EQ(look(t2).cursor_row, 13);
        EXPECT_TRUE(shows_curve(look(curve)));
        return std::pair{plot_area(look(curve)), plot_area(look(moved))};
    };
    const auto points = request("2.5", "1.5 0.25 1.75 0.5 0.75", "0.625");
    const auto commas = request("2,5", "1,5 0,25 1,75 0,5 0,75", "0,625");
    EXPECT_TRUE(commas.first == points.first);
    EXPECT_TRUE(commas.second == points.second);
    EXPECT_TRUE(commas.second != commas.first);  // the re-entered T2 changed the curve
}

// --- Values the plot cannot show --------------------------------------------------------------

class Unrepresentable : public StudyRun, public ::testing::WithParamInterface<const char*> {};

// Beyond the float range a number becomes infinity; products of huge values overflow; 0 for
// both time constants and K = infinity with Xn = 0 give curves that are not numbers at all.
INSTANTIATE_TEST_SUITE_P(StudyRun, Unrepresentable,
                         ::testing::Values("1e39 1e39 1e39 1e39 1e39 1e39", "-1e39 -1e39 -1e39 -1e39 -1e39 -1e39",
                                           "1e39 0 1 0 1 0", "1 1e39 1 0 1 0", "1 0 1e39 0 1 0",
                                           "1 0 1 -1e39 1 0", "1 0 1 0 1e39 0", "0 0 0 0 0 0",
                                           "1e-60 1e-60 1 0 1 0", "3e38 1e-38 3e38 3e38 -3e38 0",
                                           "1 0 1 0 1000 0", "1 0 1 0 -1000 0"));

// The program keeps running whatever is typed: the plot is drawn, nothing strays out of it, and
// Enter and Esc still act.
TEST_P(Unrepresentable, TheRunGoesOn) {
    type("x1\rq");
    const auto first = type(std::string(GetParam()) + "\r");
    const auto second = type("\r1e39\r");
    const auto third = type("\r-1e39\r");
    type("\x1b");
    run();
    for (const auto k : {first, second, third}) {
        const Snapshot& s = look(k);
        EXPECT_EQ(s.pixel(plot_left, plot_top), white);
        EXPECT_EQ(s.pixel(plot_right, plot_bottom), white);
        EXPECT_EQ(count_of(s, 0, 0, 639, plot_top - 1, magenta) + count_of(s, 0, plot_top, plot_left - 1, 479, magenta), 0);
    }
}

// --- Many re-entries ----------------------------------------------------------------------------

// Past the last row (29) the console moves the rows below the choice caption up one row, so each
// further prompt stands on row 29 too; the plot is drawn afresh each time.
TEST_F(StudyRun, MoreReentriesThanTheScreenHasRows) {
    type("x1\rw");
    const auto first = type("1\r0\r1\r0\r0\r1\r");
    std::vector<std::size_t> asked;
    for (int i = 0; i < 25; ++i) {
        asked.push_back(type("\r"));
        type("1\r");
    }
    const auto last = typed;
    type("\x1b");
    run();
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const Snapshot& s = look(asked[i]);
        const int row = std::min(18 + static_cast<int>(i), 29);
        EXPECT_TRUE(s.has_console_text(row, 0, "Xk=")) << "re-entry " << i << ": " << s.console_text(row, 0, 10);
        EXPECT_EQ(s.cursor_row, row);
        EXPECT_EQ(s.cursor_column, 3);
    }
    const Snapshot& s = look(last);
    EXPECT_TRUE(s.has_console_text(28, 0, "Xk=1"));
    EXPECT_EQ(s.cursor_row, 29);
    EXPECT_TRUE(plot_area(s) == plot_area(look(first)));
}

// The legend (rows 0 to 11) and the plot area stay as a fresh request shows them, whatever the
// number of re-entries: only the rows below the choice caption scroll, and only left of the
// plot area. The newest prompts stay at the bottom.
TEST_F(StudyRun, FortyReentriesLeaveTheLegendAndThePlotWhole) {
    type("x1\rw");
    const auto fresh = type("1\r0\r1\r0\r0\r1\r");
    for (int i = 0; i < 40; ++i) type(i % 2 == 0 ? "\r2\r" : "\r1\r");
    const auto last = typed;
    type("\x1b");
    run();
    const Snapshot& before = look(fresh);
    const Snapshot& after = look(last);
    const auto legend_rows = [](const Snapshot& s) {
        return std::vector<std::uint8_t>(s.pixels.begin(), s.pixels.begin() + 640 * 192);
    };
    EXPECT_TRUE(legend_rows(after) == legend_rows(before));
    EXPECT_TRUE(plot_area(after) == plot_area(before));
    EXPECT_TRUE(shows_first_order_example(after));
    for (int row = 12; row <= 28; ++row) {
        const char* answer = row % 2 == 0 ? "Xk=1" : "Xk=2";  // the last answer, 1, on row 28
        EXPECT_TRUE(after.has_console_text(row, 0, answer)) << row << ": " << after.console_text(row, 0, 10);
    }
    EXPECT_EQ(after.cursor_row, 29);
    EXPECT_EQ(after.cursor_column, 0);
}

// --- Long answers ------------------------------------------------------------------------------

// Everything but the prompts' region (the rows from 12 down, left of the plot area at x = 130).
std::vector<std::uint8_t> outside_prompt_region(const Snapshot& s) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (y < 192 || x >= plot_left) pixels.push_back(s.pixel(x, y));
    return pixels;
}

// The longest answer (126 characters) on the bottom row wraps within the prompts' region, 16
// columns wide, scrolling it, and Backspace takes it back the same way: the legend, the plot, its
// frame and everything right of x = 130 stay as they were before the answer, pixel for pixel,
// also after the next curve. A Tab's blank cells wrap and go back the same way.
class LongAnswers : public StudyRun, public ::testing::WithParamInterface<std::string> {};
INSTANTIATE_TEST_SUITE_P(StudyRun, LongAnswers,
                         ::testing::Values(std::string(126, '7'), std::string("1\t2\t") + std::string(60, '3') + "\t\t4"));

TEST_P(LongAnswers, StayInThePromptRegionOnTheBottomRow) {
    const std::string answer = GetParam();
    type("x1\rw");
    type("1\r0\r1\r0\r0\r1\r");
    for (int i = 0; i < 12; ++i) type("\r1\r");  // the re-entry prompts reach row 29
    const auto asked = type("\r");
    const auto answered = type(answer);
    const auto erased = type(std::string(answer.size(), '\b'));
    const auto redrawn = type("1\r");
    type("\x1b");
    run();
    const Snapshot& before = look(asked);
    ASSERT_TRUE(before.has_console_text(29, 0, "Xk=")) << before.console_text(29, 0, 10);
    const Snapshot& full = look(answered);
    EXPECT_TRUE(outside_prompt_region(full) == outside_prompt_region(before));
    EXPECT_EQ(full.cursor_row, 29);
    EXPECT_LE(full.cursor_column, 16);
    if (answer.find('\t') == std::string::npos) {
        // 13 characters behind the prompt, then 16 a row, and the last alone: the prompt went up
        // 8 rows.
        EXPECT_TRUE(full.has_console_text(21, 0, "Xk=7777777777777")) << full.console_text(21, 0, 20);
        EXPECT_TRUE(full.has_console_text(28, 0, std::string(16, '7'))) << full.console_text(28, 0, 20);
        EXPECT_TRUE(full.has_console_text(29, 0, "7 ")) << full.console_text(29, 0, 20);
    }
    const Snapshot& empty = look(erased);
    EXPECT_TRUE(outside_prompt_region(empty) == outside_prompt_region(before));
    EXPECT_EQ(empty.cursor_column, 3);
    EXPECT_TRUE(empty.has_console_text(empty.cursor_row, 0, "Xk=" + std::string(13, ' ')));
    const Snapshot& next = look(redrawn);
    EXPECT_TRUE(outside_prompt_region(next) == outside_prompt_region(before));
}

// An answer on the first prompt's row that is longer than the region is wide goes on in the
// next row; the legend and the caption above stay whole.
TEST_F(StudyRun, ALongFirstAnswerWrapsBelowItsPrompt) {
    const auto chosen = type("x1\rw");
    type("0.100000000000001\r");
    const auto curve = type("0\r1\r0\r0\r1\r");
    type("\x1b");
    run();
    const Snapshot& s = look(curve);
    EXPECT_TRUE(s.has_console_text(12, 0, "T1=0.10000000000")) << s.console_text(12, 0, 20);
    EXPECT_TRUE(s.has_console_text(13, 0, "0001 ")) << s.console_text(13, 0, 20);
    EXPECT_TRUE(s.has_console_text(14, 0, "T2=0")) << s.console_text(14, 0, 20);
    // The legend and the caption: the rows above the plot, and left of it down to the prompts.
    const auto legend = [](const Snapshot& shot) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < (y < plot_top ? 640 : plot_left); ++x) pixels.push_back(shot.pixel(x, y));
        return pixels;
    };
    EXPECT_TRUE(legend(s) == legend(look(chosen)));
}

// --- Keys pressed while a curve is drawn ------------------------------------------------------

// Keys wait in the buffer while a curve is drawn and are read afterwards, in order: Enter, the
// new Q and its Enter, and a key that the review ignores. The program waits for a key only at
// the introduction and after the second curve.
TEST_F(StudyRun, KeysPressedDuringACurveAreReadAfterItInOrder) {
    for (const char c : std::string("x1\rq1\r0\r1\r0\r1\r0\r")) pc->press_at(0, Key::character(static_cast<std::uint8_t>(c)));
    for (const char c : std::string("\r1\rz")) pc->press_at(500, Key::character(static_cast<std::uint8_t>(c)));
    press(platform::keys::esc);
    run();
    const auto& shots = pc->snapshots();
    ASSERT_EQ(shots.size(), 3u);  // the introduction, the review of the second curve, the menu
    const Snapshot& review = shots[1];
    EXPECT_GE(review.time_us, 2 * 1'010'000);
    EXPECT_TRUE(review.has_console_text(17, 0, "Q=0"));
    EXPECT_TRUE(review.has_console_text(18, 0, "Q=1")) << review.console_text(18, 0, 10);
    EXPECT_EQ(review.pixel(plot_left + 352, plot_top + 139), magenta);  // the step moved to t = 1
}

}  // namespace
