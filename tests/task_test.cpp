// The lab task: the variants' elements, the check of a model, the options and the record's
// lines. Its screens are tested in task_screen_test.cpp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/record_file.h"
#include "model/response.h"
#include "model/variant.h"
#include "study/curve_points.h"
#include "study/task_check.h"
#include "study/task_texts.h"
#include "support/csv_lines.h"
#include "support/program_run.h"

namespace {

using model::ElementKind;
using model::Formulas;
using model::ParameterSet;
using csv_lines::fields_of;
using csv_lines::lines_of;

// The two keys of the table's digest: the built-in one and a lab's.
constexpr const char* lab_key = "kpi-2027";

// FNV-1a, 64 bits: a digest of a text, to compare tables of many lines.
std::uint64_t digest(const std::string& text) {
    // The hash starts from the published 64-bit offset basis, so an empty text gives this
    // constant.
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would sign-extend and flip the upper 56 bits
        // too; the cast keeps the digest the same on every platform.
        h ^= static_cast<unsigned char>(c);
        // The product wraps modulo 2^64, which unsigned arithmetic defines. The byte goes in
        // before the multiplication: that order is what makes it FNV-1a, and swapping the two
        // gives other digests.
        h *= 0x100000001b3u;
    }
    return h;
}

// The table the teacher gets is the one the labs handed out: a change of the derivation would
// give every student of every lab another element. The page's and the Windows program's tables
// must be this one, line for line (tests/web/task.test.mjs, tests/windows/wine_test.py).
TEST(TaskVariants, TheTableOfBothKeysIsTheOneHandedOut) {
    const std::string builtin = study::task_answers(1, 999, model::default_task_key);
    const std::string lab = study::task_answers(1, 999, lab_key);
    // 999 variants and the header line.
    EXPECT_EQ(lines_of(builtin).size(), 1000u);
    // A failure prints the digest found in hex, in the same form as the constant it is compared
    // with.
    EXPECT_EQ(digest(builtin), 0xa325639ebe06d9e6u) << std::hex << digest(builtin);
    EXPECT_EQ(digest(lab), 0x3f7000691e8db66eu) << std::hex << digest(lab);
    EXPECT_NE(builtin, lab);
    EXPECT_EQ(lines_of(builtin)[0], "variant,kind,T1,T2,K,Xn,Xk,Q");
}

// Every kind for at least a quarter of the variants; each element of its kind, within the ranges
// stated, and its curve readable: inside the plot from the step on and settled within 5 % of the
// step by the plot's end, with both formulas.
TEST(TaskVariants, KindsAreSpreadAndEveryCurveIsReadable) {
    const study::PlotLayout plot = study::plot_layout();
    for (const char* key : {model::default_task_key.data(), lab_key}) {
        // Indexed by the numeric value of ElementKind, so the three kinds must stay 0, 1 and 2; a
        // fourth kind would write past the end.
        int count[3] = {};
        for (int v = model::first_variant; v <= model::last_variant; ++v) {
            const model::TaskElement e = model::task_element(v, key);
            const ParameterSet& p = e.parameters;
            SCOPED_TRACE(std::string(key) + " variant " + std::to_string(v));
            ++count[static_cast<int>(e.kind)];
            // Asserted, not expected: the ranges in the switch below mean something only when the
            // kind agrees with T1 and T2.
            ASSERT_EQ(model::classify_element(p.T1, p.T2), e.kind);
            // Exact comparison of floats is right here, as -4, -3.5 and -3 have exact binary
            // forms.
            EXPECT_TRUE(p.Q == -4.0f || p.Q == -3.5f || p.Q == -3.0f) << p.Q;
            EXPECT_GE(p.K, 0.5f);
            EXPECT_LE(p.K, 2.0f);
            EXPECT_GE(std::fabs(p.Xk - p.Xn), 1.0f);
            EXPECT_LE(std::fabs(p.Xn), 1.0f);
            switch (e.kind) {
                case ElementKind::first_order: EXPECT_TRUE(p.T1 >= 0.5f && p.T1 <= 2.5f && p.T2 == 0.0f); break;
                // The ranges of T1 / T2 do not meet: at least 2.5 here, 0.5 to 1.6 for the damped
                // kind, so no element lies near the border between the two. With T2 = 1 this line
                // leaves T1 = 2.5 alone; with T2 = 0.2 it allows 0.5 to 2.5.
                case ElementKind::second_order: EXPECT_TRUE(p.T2 >= 0.2f && p.T2 <= 1.0f && p.T1 >= 2.5f * p.T2 && p.T1 <= 2.5f); break;
                case ElementKind::damped: EXPECT_TRUE(p.T2 >= 0.5f && p.T2 <= 1.5f && p.T1 >= 0.5f * p.T2 && p.T1 <= 1.6f * p.T2); break;
            }
            for (const Formulas formulas : {Formulas::original, Formulas::exact}) {
                const model::OutputLevels levels = model::output_levels(p);
                // Signed: a step down, with Xk below Xn, makes it negative, hence the fabs in the
                // bound below.
                const double step = static_cast<double>(levels.Yk) - levels.Yn;
                const std::vector<study::CurvePoint> points = study::curve_points(plot, p, formulas);
                for (const study::CurvePoint& point : points) {
                    if (point.t < p.Q) continue;
                    // An assertion, so that the first point outside the plot ends the test instead
                    // of reporting each further point of the curve. Both the top row 0 and the row
                    // plot.ym count as inside.
                    ASSERT_TRUE(point.row >= 0 && point.row <= plot.ym) << "t " << point.t << " row " << point.row;
                }
                // The last point stands for the settled value: with a step from 0 to 2 it must end
                // between 1.9 and 2.1.
                EXPECT_LE(std::fabs(points.back().yt - levels.Yk), 0.05 * std::fabs(step));
            }
        }
        // A quarter of 999 is 249.75, so 250 is the least whole count that satisfies it. The
        // counts start again for each key, so a good spread with one key cannot hide a poor one
        // with the other.
        for (const int c : count) EXPECT_GE(c, 250) << key;
    }
}

TEST(TaskVariants, KeysAreToldApartByTheirDigests) {
    EXPECT_EQ(model::key_digest(lab_key).size(), 8u);
    EXPECT_NE(model::key_digest(lab_key), model::key_digest(model::default_task_key));
    // The same text in another buffer gives the same digest: the characters count, not the
    // pointer.
    EXPECT_EQ(model::key_digest(lab_key), model::key_digest(std::string(lab_key)));
    // The key and its digest are both eight characters long, so this could fail only if the digest
    // were the key itself.
    EXPECT_EQ(model::key_digest(lab_key).find(lab_key), std::string::npos);
    // The digests a record holds stay those of earlier versions for the same keys.
    EXPECT_EQ(model::key_digest(model::default_task_key), "dbb072a4");
    EXPECT_EQ(model::key_digest(lab_key), "9614c965");
}

// A first-order element with its step from 0 to 1 at Q = -4, T1 = 1.
ParameterSet first_order_element() {
    // T2 and Xn are not set here: the first-order kind and the step from 0 rest on the defaults of
    // ParameterSet.
    ParameterSet p;
    p.T1 = 1.0f;
    p.K = 1.0f;
    p.Xk = 1.0f;
    p.Q = -4.0f;
    return p;
}

TEST(TaskCheck, TheDeviationIsTheLargestDifferenceInPercentOfTheStep) {
    const study::PlotLayout plot = study::plot_layout();
    const ParameterSet element = first_order_element();
    ParameterSet half = element;
    half.K = 0.5f;  // half the element's curve: the difference is largest at the plot's end, t = 5.04
    ParameterSet none = element;
    none.T1 = 0.0f;  // T1 = T2 = 0: no element, no curve
    struct Case {
        const char* what;
        ParameterSet model;
        Formulas formulas;
        // The time since the step at the plot's end is 5.04 + 4 = 9.04, and T1 = 1, so half the
        // gain leaves 50 * (1 - base^-9.04). The original formulas take 2.71 for e: that gives
        // about 49.99391, the exact ones 49.99407.
        double percent;
    } cases[] = {
        {"the element itself", element, Formulas::original, 0.0},
        {"the element itself, exact", element, Formulas::exact, 0.0},
        {"half the gain", half, Formulas::original, 50.0 * (1.0 - std::pow(2.71, -9.04))},
        {"half the gain, exact", half, Formulas::exact, 50.0 * (1.0 - std::exp(-9.04))},
        {"no element", none, Formulas::original, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        const double percent = study::deviation_percent(plot, element, c.model, c.formulas);
        // Infinity has its own check because the difference of two infinities is NaN, which no
        // tolerance can measure.
        if (std::isinf(c.percent)) {
            EXPECT_TRUE(std::isinf(percent)) << c.what;
        } else {
            // The bound of 1e-4 is tight on purpose: the results with 2.71 and with e differ by
            // about 1.7e-4, so a mix-up of the two formulas still fails.
            EXPECT_NEAR(percent, c.percent, 1e-4) << c.what;
        }
    }
}

TEST(TaskCheck, TheToleranceIncludesItsBound) {
    struct Case {
        double deviation;
        int tolerance;
        bool accepted;
    } cases[] = {
        {0.0, 1, true}, {5.0, 5, true}, {5.0001, 5, false}, {19.9, 20, true}, {20.5, 20, false},
        {std::numeric_limits<double>::infinity(), 20, false}, {std::numeric_limits<double>::quiet_NaN(), 20, false},
    };
    for (const Case& c : cases) {
        // 20.5 against 20 shows that the deviation is not cut to a whole number first. NaN must be
        // refused: every ordered comparison with it is false, so a check written as "not greater
        // than" would accept it.
        EXPECT_EQ(study::within_tolerance(c.deviation, c.tolerance), c.accepted) << c.deviation << " " << c.tolerance;
    }
}

// Taken by value, since the program's name goes in front as argv[0]. Unlike the argv of main, the
// array has no null pointer after its last argument, so the count alone marks the end.
app::Options parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "dynchar");
    return app::parse_options(static_cast<int>(arguments.size()), arguments.data());
}

TEST(TaskOptions, TheCommandLineTakesTheTask) {
    struct Case {
        std::vector<const char*> arguments;
        bool task;
        // 0 stands for no variant given; real variants start at 1. In the case of --task before
        // --grid, the next option is not taken as the variant.
        int variant;
    } cases[] = {
        {{"--task"}, true, 0},
        {{"--task", "17"}, true, 17},
        {{"--task=999"}, true, 999},
        {{"--task", "--grid"}, true, 0},
        {{"--task", "5", "--task-key", "kpi", "--task-tolerance", "20"}, true, 5},
    };
    for (const Case& c : cases) {
        const app::Options o = parse(c.arguments);
        EXPECT_EQ(o.action, app::Action::run) << c.arguments[0];
        EXPECT_EQ(o.task, c.task);
        EXPECT_EQ(o.task_variant, c.variant);
    }
    const app::Options o = parse({"--task", "5", "--task-key", "kpi", "--task-tolerance", "20"});
    const study::LabOptions lab = app::lab_options(o);
    ASSERT_TRUE(lab.task.has_value());
    EXPECT_EQ(lab.task->key, "kpi");
    EXPECT_EQ(lab.task->tolerance_percent, 20);
    // Without --task-key the built-in key is filled in by lab_options.
    EXPECT_EQ(app::lab_options(parse({"--task"})).task->key, model::default_task_key);
    EXPECT_FALSE(app::lab_options(parse({"--grid"})).task.has_value());
    EXPECT_EQ(app::window_title(parse({"--task", "3", "--grid"})), "dynchar (grid, task)");

    const app::Options answers = parse({"--task-answers", "3-30", "--task-key", "kpi"});
    EXPECT_EQ(answers.action, app::Action::task_answers);
    EXPECT_EQ(answers.answers_first, 3);
    EXPECT_EQ(answers.answers_last, 30);
    EXPECT_EQ(app::task_key(answers), "kpi");
    // A single number is a range of one variant.
    EXPECT_EQ(parse({"--task-answers", "7"}).answers_last, 7);
}

// The cases sit just outside the limits: variants 1 to 999, tolerances 1 to 20, a key neither
// empty nor with a space, and a range in rising order.
TEST(TaskOptions, BadValuesAreRefused) {
    const std::vector<std::vector<const char*>> refused = {
        {"--task", "0"}, {"--task=1000"}, {"--task=x"}, {"--task=1.5"},
        {"--task-tolerance", "0"}, {"--task-tolerance", "21"},
        {"--task-key", ""}, {"--task-key", "two words"},
        {"--task-answers", "30-1"}, {"--task-answers", "0-3"}, {"--task-answers", "1-1000"}, {"--task-answers", "a-b"},
        {"--task-answers"},
    };
    for (const auto& arguments : refused) {
        const app::Options o = parse(arguments);
        // The last case has no second argument, so the message must check the size before it reads
        // one.
        EXPECT_EQ(o.action, app::Action::refuse) << arguments[0] << " " << (arguments.size() > 1 ? arguments[1] : "");
        EXPECT_FALSE(o.error.ukrainian.empty());
    }
}

TEST(TaskOptions, TheSettingsAndThePageTakeTheTask) {
    struct Case {
        const char* name;
        const char* value;  // nullptr: none
        app::Source source;
        bool task;
        int variant;
        const char* key;
    } cases[] = {
        {"task", nullptr, app::Source::settings_file, true, 0, ""},
        {"task", "17", app::Source::page_address, true, 17, ""},
        {"task", "yes", app::Source::settings_file, true, 0, ""},
        {"task", "no", app::Source::page_address, false, 0, ""},
        {"task-key", "kpi-2027", app::Source::page_address, false, 0, "kpi-2027"},
        {"task-key", "no", app::Source::page_address, false, 0, "no"},
    };
    for (const Case& c : cases) {
        app::Options o;
        // The flag starts as the opposite of what is expected, so a setting that leaves it alone
        // fails the test.
        o.task = !c.task;
        // For task-key the flag starts at the expected value instead: setting a key must not
        // switch the task on.
        if (std::string_view(c.name) != "task") o.task = c.task;
        // A string_view must not be built from a null pointer, so the missing value is sorted out
        // first.
        const std::optional<std::string_view> value = c.value ? std::optional<std::string_view>(c.value) : std::nullopt;
        // An empty text means accepted; otherwise the text returned is the error.
        EXPECT_EQ(app::apply_setting(o, c.name, value, c.source), "") << c.name;
        EXPECT_EQ(o.task, c.task) << c.name;
        EXPECT_EQ(o.task_variant, c.variant) << c.name;
        EXPECT_EQ(o.task_key, c.key) << c.name;
    }
    app::Options o;
    EXPECT_NE(app::apply_setting(o, "task", "0", app::Source::settings_file), "");
    EXPECT_NE(app::apply_setting(o, "task-tolerance", "25", app::Source::page_address), "");
    // A key needs a value, while task may stand without one.
    EXPECT_NE(app::apply_setting(o, "task-key", std::nullopt, app::Source::settings_file), "");
    // The answer table is refused from both sources, the page's address and the settings file.
    EXPECT_NE(app::apply_setting(o, "task-answers", "1-3", app::Source::page_address), "");
    EXPECT_NE(app::apply_setting(o, "task-answers", "1-3", app::Source::settings_file), "");
}

// The program prints the table and ends, without a display.
TEST(TaskOptions, TheProgramPrintsTheAnswerTable) {
    const program_run::ProgramRun run = program_run::run({"--task-answers", "1-30", "--task-key", lab_key});
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole output must match the library's table byte for byte, line ends included.
    EXPECT_EQ(run.out, study::task_answers(1, 30, lab_key));
    EXPECT_EQ(lines_of(run.out).size(), 31u);
    EXPECT_EQ(run.err, "");
}

// The record: one line an attempt, the header once, and nothing of the element but what the
// student typed.
TEST(TaskRecord, LinesHoldTheAttemptsAndNotTheElement) {
    const model::TaskElement e = model::task_element(7, lab_key);
    ParameterSet model = e.parameters;
    // 9.5 and 7.25 lie outside the ranges the elements are drawn from (T1 and K up to 2.5 and 2),
    // so they cannot be mistaken for the element's own values in the line.
    model.T1 = 9.5f;
    model.T2 = 0.0f;
    model.K = 7.25f;
    const study::TaskAttempt attempt{.variant = 7,
                                     .key_digest = model::key_digest(lab_key),
                                     .attempt = 3,
                                     .model = model,
                                     .deviation_percent = 12.3456,
                                     .tolerance_percent = 5,
                                     .accepted = false};
    const std::string line = study::task_record_line(attempt, Formulas::exact, "2027-01-03 10:00:00");
    // Of the model just T1, T2 and K are written, not Q, Xn or Xk, which were copied from the
    // element. The deviation is rounded to two decimals: 12.3456 becomes 12.35.
    EXPECT_EQ(line, "2027-01-03 10:00:00,task,exact," + model::key_digest(lab_key) + ",7,3,9.5,0,7.25,12.35,5,no");
    EXPECT_EQ(fields_of(line).size(), fields_of(study::task_record_header()).size());
    EXPECT_EQ(line.find(lab_key), std::string::npos);

    study::TaskAttempt infinite = attempt;
    infinite.deviation_percent = std::numeric_limits<double>::infinity();
    // Field 9, counted from 0, is the deviation. An infinite one is left blank, but its commas
    // stay, so the later columns do not shift.
    EXPECT_EQ(fields_of(study::task_record_line(infinite, Formulas::original, ""))[9], "");

    const std::string path = (std::filesystem::temp_directory_path() / ("dynchar-task-" + std::to_string(getpid()))).string();
    // A file left by an earlier process with the same number would be appended to and spoil the
    // comparison.
    std::filesystem::remove(path);
    EXPECT_EQ(app::append_line(path, study::task_record_header(), line), "");
    // The second call finds the file already there and must add the line without another header.
    EXPECT_EQ(app::append_line(path, study::task_record_header(), line), "");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    EXPECT_EQ(text.str(), study::task_record_header() + "\n" + line + "\n" + line + "\n");
}

}  // namespace
