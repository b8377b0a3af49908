// The exact mode as the program shows it: chosen on the command line, handed through the menu
// and the study run to the plot, named in the window's title, and drawing the true curves on
// the same screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "platform/headless/headless.h"
#include "study/grafik.h"
#include "support/plot_screen.h"
#include "support/study_screen.h"

namespace {

using model::Formulas;
using namespace plot_screen;
using study::grafik;
using study_screen::magenta;
using ExactPlot = PlotTest;

app::Options parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "dynchar");
    return app::parse_options(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ExactOption, ChoosesTheTrueStepResponses) {
    EXPECT_EQ(parse({}).formulas, Formulas::original);
    EXPECT_EQ(parse({"--scale", "2"}).formulas, Formulas::original);
    const app::Options exact = parse({"--exact", "--fullscreen"});
    EXPECT_EQ(exact.action, app::Action::run);
    EXPECT_EQ(exact.formulas, Formulas::exact);
    EXPECT_TRUE(exact.fullscreen);
    EXPECT_EQ(parse({"--exact=yes"}).error.english, "--exact takes no value");
    EXPECT_NE(std::string(app::usage_text(app::MessageLanguage::english, {})).find("\n  --exact "), std::string::npos);
}

TEST(ExactMode, TheWindowsTitleSaysSoOnlyInTheExactMode) {
    auto& original = platform::headless::attach();
    original.type("\x1b");
    app::main();
    EXPECT_EQ(original.window_title(), "dynchar");

    auto& exact = platform::headless::attach();
    exact.type("\x1b");
    const app::Options options = parse({"--exact"});
    app::main(app::lab_options(options), app::window_title(options));
    EXPECT_EQ(exact.window_title(), "dynchar (exact)");
}

// The topmost and bottommost magenta rows of every column of the area ({-1, -1} for none).
struct Extent {
    int top = -1, bottom = -1;
};
std::vector<Extent> magenta_extents() {
    std::vector<Extent> extents(last_column + 1);
    for (int x = 0; x <= last_column; ++x) {
        const std::vector<int> rows = rows_of(x, magenta);
        if (!rows.empty()) extents[static_cast<std::size_t>(x)] = {rows.front(), rows.back()};
    }
    return extents;
}

// The first-order curve is the same in both modes but for the base of the exponential: from the
// step on, every column of the exact curve lies within a row of the original one, and every pixel
// that is not the curve's (title, frame, axes, ticks) is the same.
TEST_F(ExactPlot, FirstOrderCurveOfTheExactModeAgreesWithTheOriginalToARow) {
    const model::ParameterSet first_order = set(1, 0, 1, 0, 1, 0);
    grafik(first_order, Formulas::original);
    const std::vector<Extent> original = magenta_extents();
    const platform::headless::Snapshot original_screen = platform::headless::snapshot_now();
    grafik(first_order, Formulas::exact);
    const std::vector<Extent> exact = magenta_extents();
    const platform::headless::Snapshot exact_screen = platform::headless::snapshot_now();

    for (int x = 252; x <= last_column; ++x) {
        const Extent o = original[static_cast<std::size_t>(x)], e = exact[static_cast<std::size_t>(x)];
        EXPECT_LE(std::abs(o.top - e.top), 1) << "column " << x;
        EXPECT_LE(std::abs(o.bottom - e.bottom), 1) << "column " << x;
    }
    int differences_besides_the_curve = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int o = original_screen.pixel(x, y), e = exact_screen.pixel(x, y);
            if (o != magenta && e != magenta) differences_besides_the_curve += o != e;
        }
    }
    EXPECT_EQ(differences_besides_the_curve, 0);
    EXPECT_EQ(pc->pause_us(), 2 * 505 * 2000) << "the same pace";
}

// T1 = 1, T2 = 2 (Damped, the same title): the true element swings slowly, with a period of about
// 13 s, and rises smoothly past Xk (row 121) to about 1.32 at the right edge; the original
// formulas draw a fast oscillation between about -0.37 and 2.31. The rows are those of the
// textbook curve and of the original one at these columns.
TEST_F(ExactPlot, DampedCurveOfTheExactModeIsTheSlowSwingOfTheElement) {
    // The title of the kind, seen whole with K = 0 (the curve on row 171, clear of it).
    grafik(set(1, 2, 0, 0, 1, 0), Formulas::exact);
    EXPECT_TRUE(platform::headless::snapshot_now().has_text8(230, 260, "Ланка з затухаючим перехiдним процесом",
                                                              study_screen::white));

    const model::ParameterSet slow = set(1, 2, 1, 0, 1, 0);
    grafik(slow, Formulas::exact);
    struct Point { int column, row; };
    for (const Point p : {Point{302, 165}, Point{352, 151}, Point{402, 134}, Point{452, 117}, Point{504, 105}}) {
        EXPECT_EQ(at(p.column, p.row), magenta) << p.column << ", " << p.row;
    }
    const std::vector<Extent> exact = magenta_extents();
    // From column 254: the value axis' column 252 shows no magenta, the tick of t = 0 covers it.
    for (int x = 254; x <= last_column; ++x) {
        EXPECT_LE(exact[static_cast<std::size_t>(x)].top, exact[static_cast<std::size_t>(x - 1)].top)
            << "the curve falls back at column " << x;
    }

    grafik(slow, Formulas::original);
    for (const Point p : {Point{277, 56}, Point{352, 91}, Point{504, 152}}) {
        EXPECT_EQ(at(p.column, p.row), magenta) << p.column << ", " << p.row;
    }
}

// The mode goes from the menu through the study run to every plot: one request of T1 = 1,
// T2 = 2 from the menu, with T2 investigated, then a new T2 of 1 after Enter.
TEST(ExactMode, IsHandedFromTheMenuToEveryCurveOfTheStudyRun) {
    for (const Formulas formulas : {Formulas::original, Formulas::exact}) {
        auto& pc = platform::headless::attach();
        // Program, the introduction, one request, T2 investigated: T1 K Xn Xk Q, then T2.
        pc.type("\rx1\rp1\r1\r0\r1\r0\r2\r");
        const std::size_t first_curve = 17;
        pc.type("\r1\r");
        const std::size_t second_curve = 20;
        pc.type("\x1b\x1b");
        app::main({.formulas = formulas});
        const auto& snapshots = pc.snapshots();
        const auto at_wait = [&](std::size_t keys, int column, int row) -> int {
            for (const auto& s : snapshots) {
                if (s.keys_before == keys) return s.pixel(area_left + column, area_top + row);
            }
            ADD_FAILURE() << "no wait after " << keys << " keys";
            return -1;
        };
        const bool exact = formulas == Formulas::exact;
        EXPECT_EQ(at_wait(first_curve, 504, exact ? 105 : 152), magenta) << "exact: " << exact;
        // T1 = T2 = 1: the original curve ends at 1.060630 (row 118), the true one at 1.071084 (row 117).
        EXPECT_EQ(at_wait(second_curve, 504, exact ? 117 : 118), magenta) << "exact: " << exact;
    }
}

}  // namespace
