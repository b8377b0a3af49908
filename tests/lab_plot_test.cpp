// What the lab options show on the plot: the scales, the numbered grid, the curves kept side by side
// with their prompts in their colours, and the measured values on the plot and the terminal.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "menu/menu_picture.h"
#include "platform/colours.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "study/grafik.h"
#include "study/lab_texts.h"
#include "study/pokaz.h"
#include "support/menu_screen.h"
#include "support/plot_screen.h"

namespace {

using namespace plot_screen;
namespace colour = platform::colour;
using LabPlot = PlotTest;
using study::grafik;
using platform::headless::Snapshot;

// A row of the value axis in viewport coordinates, for the value v at 50 rows a unit: the row the
// original formulas' curve takes, yc - (my v + 0.5) truncated, with yc = 172.
int row_of(double v, int my = 50) { return static_cast<int>(172 - (my * v + 0.5)); }

bool has(const std::vector<int>& rows, int row) {
    for (int r : rows)
        if (r == row) return true;
    return false;
}

TEST_F(LabPlot, TheTimeScaleStretchesTimeAndTheValueScaleValues) {
    // 25 columns a unit: the first-order curve of T1 = 1 reaches 1 - 1/2.71 (63 %) at t = 1, 25
    // columns right of the value axis, where the usual plot has it 50 columns right.
    grafik(set(1, 0, 1, 0, 1, 0), study::PlotStyle{.time_scale_px = 25});
    EXPECT_TRUE(has(rows_of(252 + 25, colour::magenta), row_of(1 - 1 / 2.71)));
    EXPECT_FALSE(has(rows_of(252 + 50, colour::magenta), row_of(1 - 1 / 2.71)));
    // The ticks follow the scale, every 2 units at 25 columns a unit (t = 2 at column 302), and
    // the value axis keeps its ticks of one unit (+1 on row 122).
    EXPECT_EQ(at(302, 170), colour::yellow);
    EXPECT_NE(at(277, 170), colour::yellow);
    EXPECT_EQ(at(250, 122), colour::yellow);

    // 25 rows a unit: the curve ends at half the height above the axis that it has at 50.
    grafik(set(1, 0, 1, 0, 1, 0), study::PlotStyle{.value_scale_px = 25});
    const double last = 1 - std::pow(2.71, -(504 - 252) / 50.0);
    EXPECT_TRUE(has(rows_of(504, colour::magenta), row_of(last, 25)));
    EXPECT_EQ(at(250, 172 - 25), colour::yellow);  // +1 on row 147
}

TEST_F(LabPlot, TheGridIsDottedBelowTheCurveAndTheTicksAreNumbered) {
    grafik(set(1, 0, 1, 0, 1, 0), study::PlotStyle{.grid = true});
    const Snapshot s = platform::headless::snapshot_now();
    // The dotted line of t = 2 (column 352), every third row from the axis, and nothing between.
    EXPECT_EQ(at(352, 100), colour::darkgray);
    EXPECT_EQ(at(352, 101), colour::black);
    // The curve covers the grid where they meet: at t = 1 (column 302) the curve's row.
    EXPECT_EQ(at(302, row_of(1 - 1 / 2.71)), colour::magenta);
    // The axes and the ticks stand as without the grid.
    EXPECT_EQ(at(252, 100), colour::white);
    EXPECT_EQ(at(302, 169), colour::yellow);
    // The numbers: "2" under the tick of t = 2, "1" left of the tick of +1, "0" right of the axis.
    EXPECT_TRUE(s.has_text8(130 + 352 - 3, 130 + 177, "2", colour::lightgray));
    EXPECT_TRUE(s.has_text8(130 + 252 - 13, 130 + 119, "1", colour::lightgray));
    EXPECT_TRUE(s.has_text8(130 + 252 - 13, 130 + 219, "-1", colour::lightgray) ||
                s.has_text8(130 + 252 - 21, 130 + 219, "-1", colour::lightgray));
    EXPECT_TRUE(s.has_text8(130 + 255, 130 + 177, "0", colour::lightgray));

    // Without the grid no pixel of the area is DARKGRAY or LIGHTGRAY.
    grafik(set(1, 0, 1, 0, 1, 0));
    for (int x = 0; x <= last_column; ++x) {
        ASSERT_TRUE(rows_of(x, colour::darkgray).empty() && rows_of(x, colour::lightgray).empty()) << x;
    }
}

TEST_F(LabPlot, NumbersFollowTheScaleAndNeverTouch) {
    for (int scale : {5, 10, 17, 25, 50}) {
        SCOPED_TRACE(scale);
        grafik(set(1, 0, 1, 0, 1, 0), study::PlotStyle{.grid = true, .time_scale_px = scale, .value_scale_px = scale});
        // Between two numbers under the time axis there is a column of the row band with none of
        // their pixels.
        int run = 0, longest = 0;
        for (int x = 0; x <= last_column; ++x) {
            bool inked = false;
            for (int y = 177; y < 185; ++y) inked = inked || at(x, y) == colour::lightgray;
            run = inked ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LE(longest, 4 * 8) << "numbers ran together";
        EXPECT_GT(longest, 0) << "no numbers";
    }
}

// A whole study run with the lab's options: one request investigating T2, three values.
class LabStudy : public ::testing::Test {
protected:
    void SetUp() override { pc = &platform::headless::start_graphics(menu_screen::keeping_failures("lab_keys")); }
    void TearDown() override {
        if (shown != nullptr) menu_screen::save_if_failed(*shown, "lab_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    // Types the request: T1 = 1, K = 1, Xn = 0, Xk = 1, Q = 0 and the values of T2, each a curve;
    // returns the screen after the last one. The prompt of the n-th value stands on row 16 + n.
    const Snapshot& study(const study::LabOptions& lab, const std::vector<std::string>& T2) {
        menu::fon();
        menu::menu(1);
        std::string keys = "x1\rp1\r1\r0\r1\r0\r" + T2[0] + "\r";
        for (std::size_t i = 1; i < T2.size(); ++i) keys += "\r" + T2[i] + "\r";
        pc->type(keys);
        pc->type("\x1b");
        study::pokaz(lab);
        for (const Snapshot& s : pc->snapshots()) {
            if (s.keys_before == keys.size()) shown = &s;
        }
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    // The colours of the glyph pixels of a console row left of the plot.
    static std::set<int> prompt_colours(const Snapshot& s, int row) {
        std::set<int> colours;
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = 0; x < 130; ++x)
                if (s.pixel(x, y) != 0) colours.insert(s.pixel(x, y));
        return colours;
    }

    static std::set<int> plot_colours(const Snapshot& s) {
        std::set<int> colours;
        for (int y = 131; y < 474; ++y)
            for (int x = 131; x < 634; ++x) colours.insert(s.pixel(x, y));
        return colours;
    }

    // Whether the text stands anywhere in the plot area, in the colour.
    static bool anywhere(const Snapshot& s, const std::string& text, int colour) {
        for (int y = 130; y < 475 - 8; ++y)
            for (int x = 130; x < 635; ++x)
                if (s.has_text8(x, y, text, colour)) return true;
        return false;
    }

    platform::headless::Headless* pc = nullptr;
    const Snapshot* shown = nullptr;
};

TEST_F(LabStudy, OverlayKeepsTheRequestsCurvesEachInItsColourWithItsPrompt) {
    const Snapshot& s = study({.overlay = true}, {"0.4", "1", "2"});
    EXPECT_EQ(prompt_colours(s, 17), std::set<int>{colour::lightgreen});  // T2=0.4, the oldest
    EXPECT_EQ(prompt_colours(s, 18), std::set<int>{colour::lightcyan});   // T2=1
    EXPECT_EQ(prompt_colours(s, 19), std::set<int>{colour::magenta});     // T2=2, the newest
    EXPECT_EQ(prompt_colours(s, 16), std::set<int>{colour::lightgray});   // Q=0 stays as it was
    const std::set<int> colours = plot_colours(s);
    for (int c : {colour::lightgreen, colour::lightcyan, colour::magenta}) EXPECT_TRUE(colours.count(c)) << c;
    EXPECT_EQ(platform::picture_description(), "") << "a finished request leaves no curve to describe";
}

TEST_F(LabStudy, WithoutOverlayAReEntryReplacesTheCurve) {
    const Snapshot& s = study({}, {"0.5", "1", "2"});
    for (int row : {17, 18, 19}) EXPECT_EQ(prompt_colours(s, row), std::set<int>{colour::lightgray});
    const std::set<int> colours = plot_colours(s);
    EXPECT_FALSE(colours.count(colour::lightgreen) || colours.count(colour::lightcyan));
}

TEST_F(LabStudy, WhenTheColoursRunOutTheOldestCurveGoes) {
    const Snapshot& s = study({.overlay = true}, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"});
    EXPECT_EQ(prompt_colours(s, 17), std::set<int>{colour::lightgray});  // the first curve's
    std::set<int> seen;
    for (int row = 18; row <= 25; ++row) {
        const std::set<int> c = prompt_colours(s, row);
        ASSERT_EQ(c.size(), 1u) << row;
        seen.insert(*c.begin());
    }
    EXPECT_EQ(seen.size(), 8u) << "eight curves, each in a colour of its own";
    EXPECT_TRUE(seen.count(colour::magenta));
    for (int taken : {colour::black, colour::white, colour::yellow, colour::darkgray, colour::lightgray}) {
        EXPECT_FALSE(seen.count(taken)) << taken;
    }
}

// Past the last row the prompts scroll up; their colours go with them.
TEST_F(LabStudy, ScrolledPromptsKeepTheirCurvesColours) {
    std::vector<std::string> values;
    for (int i = 1; i <= 15; ++i) values.push_back(std::to_string(i * 0.1));
    const Snapshot& s = study({.overlay = true}, values);
    // The newest answer's Enter scrolled it from the last row to the one above.
    EXPECT_EQ(prompt_colours(s, 28), std::set<int>{colour::magenta});
    std::set<int> seen;
    for (int row = 21; row <= 28; ++row) {
        const std::set<int> c = prompt_colours(s, row);
        ASSERT_EQ(c.size(), 1u) << row;
        seen.insert(*c.begin());
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(prompt_colours(s, 20), std::set<int>{colour::lightgray}) << "a curve that went keeps no colour";
}

TEST_F(LabStudy, MeasuredValuesStandOnThePlotAndOnTheTerminal) {
    const Snapshot& s = study({.formulas = model::Formulas::exact, .measure = true}, {"1"});
    const study::DrawnCurve curve{{.T1 = 1, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0}, model::Formulas::exact,
                                  model::measure({.T1 = 1, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0}, model::Formulas::exact)};
    const std::vector<std::string> lines = study::measured_lines(curve);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "s=16.3% tp=3.63 T=7.26");
    EXPECT_EQ(lines[1], "ts5=5.29 ts2=8.08 z=0.5 wn=1");
    for (const std::string& line : lines) EXPECT_TRUE(anywhere(s, line, colour::magenta)) << line;
    EXPECT_NE(pc->terminal_output().find("dynchar: exact, T1=1 T2=1 K=1 Xn=0 Xk=1 Q=0, damped: overshoot 16.3 %, "
                                         "peak time 3.62"),
              std::string::npos)
        << pc->terminal_output();
}

TEST_F(LabStudy, EveryCurveGoesToTheRecordAndIsNamedForPictures) {
    std::vector<study::DrawnCurve> recorded;
    std::vector<std::string> descriptions;
    study::LabOptions lab{.overlay = true};
    lab.record = [&](const study::DrawnCurve& c) {
        recorded.push_back(c);
        descriptions.push_back(platform::picture_description());
    };
    study(lab, {"0.5", "1"});
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].parameters.T2, 0.5f);
    EXPECT_EQ(recorded[1].parameters.T2, 1.0f);
    EXPECT_EQ(recorded[1].measured.kind, model::ElementKind::damped);
    EXPECT_NEAR(recorded[1].measured.overshoot_percent, 16.5, 0.1);  // the original formulas
    // The picture's description is set once the curve is drawn: the first curve is named by the
    // time the second is drawn, with the second.
    EXPECT_EQ(descriptions.size(), 2u);
    EXPECT_EQ(platform::picture_description(), "");
}

TEST(LabTexts, WordsStandWhereValuesDoNotExist) {
    const struct {
        model::ParameterSet set;
        std::string first_line;
    } cases[] = {
        {{.T1 = 0, .T2 = 0, .K = 1, .Xk = 1}, "T1=T2=0: не ланка цих видiв"},
        {{.T1 = 1, .T2 = 0, .K = 0, .Xk = 1}, "Yk=Yn: стрибка немаэ"},
        {{.T1 = 3, .T2 = -1, .K = 1, .Xk = 1}, "крива не визначена"},
        {{.T1 = -1, .T2 = 0, .K = 1, .Xk = 1}, "процес розбiгаэться"},
    };
    for (const auto& c : cases) {
        const study::DrawnCurve curve{c.set, model::Formulas::exact, model::measure(c.set, model::Formulas::exact)};
        EXPECT_EQ(study::measured_lines(curve), std::vector<std::string>{c.first_line});
    }
    const model::ParameterSet undamped{.T1 = 0, .T2 = 1, .K = 1, .Xk = 1};
    const study::DrawnCurve swing{undamped, model::Formulas::exact, model::measure(undamped, model::Formulas::exact)};
    EXPECT_TRUE(study::measured_lines(swing).back().starts_with("коливання не затухають"));
    EXPECT_NE(study::measured_terminal_line(swing).find("never settles: the oscillation does not decay"), std::string::npos);
}

}  // namespace
