// The response plot, read on the screen after grafik returns: the first-order curve at its known
// rows, the frame, the axes and the ticks seen and clipped, the title of each kind, what covers
// what, second-order and damped curves, re-plots, and the animation.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "study/grafik.h"
#include "support/plot_screen.h"
#include "support/study_screen.h"

namespace {

using namespace plot_screen;
using study::grafik;
using study_screen::black, study_screen::magenta, study_screen::yellow, study_screen::white;

const model::ParameterSet first_order = set(1, 0, 1, 0, 1, 0);
const model::ParameterSet flat_zero = set(1, 0, 0, 0, 1, 0);  // K = 0: the value 0 everywhere, row 171

const std::vector<int> time_tick_columns = {2, 52, 102, 152, 202, 252, 302, 352, 402, 452};
const std::vector<int> value_tick_rows = {22, 72, 122, 172, 222, 272, 322};

using Grafik = PlotTest;

TEST_F(Grafik, DrawsTheWholeFirstOrderCurveOfTheEdgeCases) {
    grafik(first_order);
    struct Point { int column, row; };
    for (const Point p : {Point{177, 344}, Point{251, 172}, Point{253, 170}, Point{302, 139},
                          Point{402, 124}, Point{504, 121}}) {
        EXPECT_EQ(at(p.column, p.row), magenta) << p.column << ", " << p.row;
    }
    // The point of column 252 (t = 0, value 0) is row 171; the yellow tick of t = 0, drawn 47
    // columns later, covers it.
    EXPECT_EQ(at(252, 171), yellow);
    EXPECT_EQ(rows_of(251, magenta), std::vector<int>{172});
    EXPECT_EQ(rows_of(302, magenta), std::vector<int>{139});
    EXPECT_EQ(rows_of(504, magenta), std::vector<int>{121});
    // Below the frame up to column 176: nothing drawn there, and column 0's point (row 7727) only
    // set the position.
    EXPECT_TRUE(none_in_columns(0, 176, magenta));
    EXPECT_EQ(platform::current_screen().index_at(634, 251), magenta);
    EXPECT_EQ(pc->pause_us(), 505 * 2000);
}

// The work of every column (the clock moves on at each look at it) is taken out of its pause: the
// curve still takes its 505 x 2 ms.
TEST(GrafikPace, TheWorkBetweenThePausesCostsTheCurveNoTime) {
    auto& pc = platform::headless::start_graphics({.clock_read_us = 50});
    const std::int64_t start_us = pc.now_us();
    grafik(first_order);
    const std::int64_t took_us = pc.now_us() - start_us;
    EXPECT_GE(took_us, 505 * 2000);
    EXPECT_LE(took_us, 505 * 2000 + 20 * 50);
}

TEST_F(Grafik, ReturnsWithThePlotAreaAsViewportColourFiveAndThePositionAtTheLastPoint) {
    grafik(first_order);
    const platform::Rect v = platform::current_screen().viewport();
    EXPECT_EQ(v.left, 130);
    EXPECT_EQ(v.top, 130);
    EXPECT_EQ(v.right, 634);
    EXPECT_EQ(v.bottom, 474);
    EXPECT_TRUE(platform::current_screen().clipping());
    EXPECT_EQ(platform::getcolor(), magenta);
    EXPECT_EQ(platform::getx(), 504);
    EXPECT_EQ(platform::gety(), 121);
}

TEST_F(Grafik, ClearsAndDrawsOnlyThePlotArea) {
    platform::setfillstyle(1, 2);
    platform::bar(0, 0, 639, 479);
    grafik(flat_zero);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (!plot_rect::contains(x, y)) {
                ASSERT_EQ(platform::current_screen().index_at(x, y), 2) << x << ", " << y;
            }
    EXPECT_EQ(at(1, 1), black);
    EXPECT_EQ(at(503, 343), black);
}

TEST_F(Grafik, DrawsTheFrameOnTheAreasOutermostPixelsAndTheAxesAcrossIt) {
    grafik(flat_zero);
    for (const auto& [x, y] :
         {std::pair{0, 0}, {504, 0}, {0, 344}, {504, 344}, {100, 0}, {400, 344}, {0, 100}, {504, 300}}) {
        EXPECT_EQ(at(x, y), white) << x << ", " << y;
    }
    EXPECT_EQ(at(1, 1), black);
    EXPECT_EQ(at(503, 343), black);
    // The time axis on row 172 and the value axis on column 252, from frame to frame.
    for (int x : {1, 30, 248, 256, 480, 503}) EXPECT_EQ(at(x, 172), white) << x;
    for (int y : {1, 100, 168, 176, 300, 343}) EXPECT_EQ(at(252, y), white) << y;
    EXPECT_EQ(at(1, 173), black);
    EXPECT_EQ(at(251, 1), black);
    EXPECT_EQ(at(253, 343), black);
}

TEST_F(Grafik, DrawsTheTicksThatFallInsideTheAreaAndClipsTheOthers) {
    grafik(flat_zero);
    // Ten time-axis ticks, rows 169 to 175, t = -5 to +4; they cover the curve on row 171.
    for (int x : time_tick_columns) {
        SCOPED_TRACE(x);
        for (int y = 169; y <= 175; ++y) EXPECT_EQ(at(x, y), yellow) << y;
        EXPECT_EQ(at(x, 168), x == 252 ? white : black);  // above and below: the value axis or nothing
        EXPECT_EQ(at(x, 176), x == 252 ? white : black);
    }
    // None at t = +5 (column 502): its column, 549, lies beyond the area.
    EXPECT_EQ(rows_of(502, yellow), std::vector<int>{});
    EXPECT_EQ(at(502, 169), black);
    // Seven value-axis ticks, columns 249 to 255, +3 to -3; rows -28, 372 and 422 are clipped.
    for (int x : {249, 250, 251, 253, 254, 255}) EXPECT_EQ(rows_of(x, yellow), value_tick_rows) << x;
    // Column 252 crosses both: the value-axis ticks and the time-axis tick of t = 0.
    EXPECT_EQ(rows_of(252, yellow),
              (std::vector<int>{22, 72, 122, 169, 170, 171, 172, 173, 174, 175, 222, 272, 322}));
    for (int y : value_tick_rows) {
        EXPECT_EQ(at(248, y), y == 172 ? white : black) << y;
        EXPECT_EQ(at(256, y), y == 172 ? white : black) << y;
    }
    int yellow_pixels = 0;
    for (int y = 0; y <= last_row; ++y)
        for (int x = 0; x <= last_column; ++x) yellow_pixels += at(x, y) == yellow;
    EXPECT_EQ(yellow_pixels, 10 * 7 + 7 * 7 - 1);  // the ticks of t = 0 and value 0 share (252, 172)
}

struct Kind {
    const char* name;
    model::ParameterSet parameters;  // K = 0: a curve on row 171, clear of the title
    const char* title;
    int last_title_column;
};

TEST_F(Grafik, WritesTheTitleOfEachKindAtOneHundredOneHundredThirty) {
    const Kind kinds[] = {
        {"first order", set(1, 0, 0, 0, 1, 0), "Проста аперiодична ланка першого порядку", 419},
        {"second order", set(3, 1, 0, 0, 1, 0), "Проста аперiодична ланка другого порядку", 419},
        {"damped", set(1, 1, 0, 0, 1, 0), "Ланка з затухаючим перехiдним процесом", 403},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        grafik(k.parameters);
        const auto shown = platform::headless::snapshot_now();
        EXPECT_TRUE(shown.has_text8(area_left + 100, area_top + 130, k.title, white));
        for (int y = 129; y <= 138; ++y) {
            EXPECT_EQ(at(99, y), black) << y;
            EXPECT_EQ(at(k.last_title_column + 1, y), black) << y;
        }
        int white_in_last_cell = 0;
        for (int y = 130; y <= 137; ++y)
            for (int x = k.last_title_column - 7; x <= k.last_title_column; ++x) {
                white_in_last_cell += at(x, y) == white;
            }
        EXPECT_GT(white_in_last_cell, 0);
    }
}

// A flat curve crosses the value axis on one row: a tick on rows 22 to 122 was drawn before the
// curve reached the axis and is covered by it, a tick on rows 222 to 322 is drawn after it passed.
TEST_F(Grafik, DrawingOrderDecidesWhatCoversWhat) {
    struct Level { float value; int row; int colour_at_the_axis; };
    for (const Level level : {Level{0.98f, 122, magenta}, Level{-1.02f, 222, yellow}}) {
        SCOPED_TRACE(level.row);
        grafik(set(1, 0, 1, level.value, level.value, 0));
        for (int x = 249; x <= 255; ++x) EXPECT_EQ(at(x, level.row), level.colour_at_the_axis) << x;
        EXPECT_EQ(at(200, level.row), magenta);
        EXPECT_EQ(at(300, level.row), magenta);
    }
}

// The values the models give at t = 1, 2 and 5 (columns 302, 352, 502), and the rows they go to.
TEST_F(Grafik, DrawsTheSecondOrderAndTheDampedCurveThroughTheirValues) {
    struct Point { int column, row; };
    struct Curve { const char* name; model::ParameterSet parameters; std::vector<Point> points; };
    const Curve curves[] = {
        // f2: 0.212522, 0.454246, 0.825582; 0 to within rounding at t = 0
        {"second order", set(3, 1, 1, 0, 1, 0), {{302, 160}, {352, 148}, {502, 130}, {253, 171}}},
        // f3: 0.406083, 0.901536, 1.064085 (above Yk: the overshoot)
        {"damped", set(1, 1, 1, 0, 1, 0), {{302, 151}, {352, 126}, {502, 118}}},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.name);
        grafik(c.parameters);
        for (const Point p : c.points) EXPECT_EQ(at(p.column, p.row), magenta) << p.column << ", " << p.row;
        EXPECT_EQ(at(252, 171), yellow);
    }
}

// An undamped swing between the levels 0 and 5 (T1 = 0 leaves f3 without decay): the curve rises
// above the frame, is cut at its top line and comes back into the area.
TEST_F(Grafik, ACurveThatLeavesTheAreaIsCutAtTheFrameAndShowsAgainWhereItComesBack) {
    grafik(set(0, 1, 2.5f, 0, 1, 0));
    EXPECT_EQ(at(0, 86), magenta);
    EXPECT_EQ(at(36, 0), magenta);
    EXPECT_TRUE(none_in_columns(37, 153, magenta));
    EXPECT_EQ(at(154, 0), magenta);
    EXPECT_EQ(at(100, 0), white);
    EXPECT_FALSE(rows_of(200, magenta).empty());
    EXPECT_TRUE(none_in_columns(351, 467, magenta));
    EXPECT_EQ(at(504, 86), magenta);
}

TEST_F(Grafik, ReplottingGivesTheIdenticalPictureAndAnotherValueLeavesNoTraceOfTheFirstCurve) {
    grafik(first_order);
    const auto first = platform::current_screen().pixels();
    grafik(first_order);
    EXPECT_TRUE(platform::current_screen().pixels() == first);

    grafik(set(1, 0, 1, 0, -2, 0));  // a new value of Xk
    const auto replotted = platform::current_screen().pixels();
    study_screen::start_graphics();
    grafik(set(1, 0, 1, 0, -2, 0));
    EXPECT_TRUE(platform::current_screen().pixels() == replotted);
    EXPECT_FALSE(replotted == first);
}

// The animation, watched at every pause: a back-end that reads a few pixels each time the plot
// pauses. Pause p comes before column p is drawn.
class PauseWatcher : public platform::headless::Headless {
public:
    struct Probe { int x, y; };  // screen coordinates
    explicit PauseWatcher(std::vector<Probe> probes) : Headless({}), probes_(std::move(probes)) {}
    platform::WaitResult pause_until(std::int64_t deadline_us, platform::KeyQueue& keys) override {
        std::vector<int> colours;
        for (const Probe p : probes_) colours.push_back(platform::current_screen().index_at(p.x, p.y));
        seen.push_back(colours);
        return Headless::pause_until(deadline_us, keys);
    }
    std::vector<std::vector<int>> seen;  // per pause, the colour of each probe

private:
    std::vector<PauseWatcher::Probe> probes_;
};

// The pause after which each probe first shows its colour, or -1.
int first_pause_showing(const PauseWatcher& w, std::size_t probe, int colour) {
    for (std::size_t p = 0; p < w.seen.size(); ++p)
        if (w.seen[p][probe] == colour) return static_cast<int>(p);
    return -1;
}

TEST(GrafikAnimation, PausesBeforeEachColumnAndAddsTheTicksAsTheCurveAdvances) {
    auto owned = std::make_unique<PauseWatcher>(std::vector<PauseWatcher::Probe>{
        {130, 130},   // 0: the frame's corner
        {382, 302},   // 1: the crossing of the axes
        {230, 261},   // 2: the title's first character
        {379, 152},   // 3: the value-axis tick of +3, row 22
        {379, 452},   // 4: the value-axis tick of -3, row 322
        {132, 299},   // 5: the time-axis tick of t = -5, column 2
        {432, 269},   // 6: the curve's point of column 302
    });
    PauseWatcher& watcher = *owned;
    platform::headless::attach(std::move(owned));
    std::int16_t driver = platform::detect, mode = 0;
    platform::initgraph(&driver, &mode, "");
    platform::cleardevice();
    grafik(first_order);

    ASSERT_EQ(watcher.seen.size(), 505u);
    EXPECT_EQ(first_pause_showing(watcher, 0, white), 0);
    EXPECT_EQ(first_pause_showing(watcher, 1, white), 0);
    EXPECT_EQ(first_pause_showing(watcher, 2, white), 0);
    EXPECT_EQ(first_pause_showing(watcher, 3, yellow), 100);  // drawn with column 99
    EXPECT_EQ(first_pause_showing(watcher, 4, yellow), 400);  // drawn with column 399
    EXPECT_EQ(first_pause_showing(watcher, 5, yellow), 50);   // drawn with column 49
    EXPECT_EQ(first_pause_showing(watcher, 6, magenta), 303);
    EXPECT_EQ(watcher.pause_us(), 505 * 2000);
}

}  // namespace
