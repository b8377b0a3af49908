// The lab task: the variants' elements, the check of a model, the options, the record and the
// task's screens from the variant prompt to the summary, on the headless back-end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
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
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "study/curve_points.h"
#include "study/grafik.h"
#include "study/task.h"
#include "study/task_check.h"
#include "study/task_texts.h"
#include "support/menu_screen.h"
#include "support/program_run.h"

namespace {

using model::ElementKind;
using model::Formulas;
using model::ParameterSet;
using platform::headless::Snapshot;
namespace colour = platform::colour;

// The two keys of the table's digest: the built-in one and a lab's.
constexpr const char* lab_key = "kpi-2027";

// FNV-1a, 64 bits: a digest of a text, to compare tables of many lines.
std::uint64_t digest(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3u;
    }
    return h;
}

// The fields of a CSV line without quoted fields.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The table the teacher gets is the one the labs handed out: a change of the derivation would
// give every student of every lab another element. The same digests are required of the page's
// and the Windows program's tables (tests/web/task.test.mjs, tests/windows/wine_test.py).
TEST(TaskVariants, TheTableOfBothKeysIsTheOneHandedOut) {
    const std::string builtin = study::task_answers(1, 999, model::default_task_key);
    const std::string lab = study::task_answers(1, 999, lab_key);
    EXPECT_EQ(lines_of(builtin).size(), 1000u);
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
        int count[3] = {};
        for (int v = model::first_variant; v <= model::last_variant; ++v) {
            const model::TaskElement e = model::task_element(v, key);
            const ParameterSet& p = e.parameters;
            SCOPED_TRACE(std::string(key) + " variant " + std::to_string(v));
            ++count[static_cast<int>(e.kind)];
            ASSERT_EQ(model::classify_element(p.T1, p.T2), e.kind);
            EXPECT_TRUE(p.Q == -4.0f || p.Q == -3.5f || p.Q == -3.0f) << p.Q;
            EXPECT_GE(p.K, 0.5f);
            EXPECT_LE(p.K, 2.0f);
            EXPECT_GE(std::fabs(p.Xk - p.Xn), 1.0f);
            EXPECT_LE(std::fabs(p.Xn), 1.0f);
            switch (e.kind) {
                case ElementKind::first_order: EXPECT_TRUE(p.T1 >= 0.5f && p.T1 <= 2.5f && p.T2 == 0.0f); break;
                case ElementKind::second_order: EXPECT_TRUE(p.T2 >= 0.2f && p.T2 <= 1.0f && p.T1 >= 2.5f * p.T2 && p.T1 <= 2.5f); break;
                case ElementKind::damped: EXPECT_TRUE(p.T2 >= 0.5f && p.T2 <= 1.5f && p.T1 >= 0.5f * p.T2 && p.T1 <= 1.6f * p.T2); break;
            }
            for (const Formulas formulas : {Formulas::original, Formulas::exact}) {
                const model::OutputLevels levels = model::output_levels(p);
                const double step = static_cast<double>(levels.Yk) - levels.Yn;
                const std::vector<study::CurvePoint> points = study::curve_points(plot, p, formulas);
                for (const study::CurvePoint& point : points) {
                    if (point.t < p.Q) continue;
                    ASSERT_TRUE(point.row >= 0 && point.row <= plot.ym) << "t " << point.t << " row " << point.row;
                }
                EXPECT_LE(std::fabs(points.back().yt - levels.Yk), 0.05 * std::fabs(step));
            }
        }
        for (const int c : count) EXPECT_GE(c, 250) << key;
    }
}

TEST(TaskVariants, KeysAreToldApartByTheirDigests) {
    EXPECT_EQ(model::key_digest(lab_key).size(), 8u);
    EXPECT_NE(model::key_digest(lab_key), model::key_digest(model::default_task_key));
    EXPECT_EQ(model::key_digest(lab_key), model::key_digest(std::string(lab_key)));
    EXPECT_EQ(model::key_digest(lab_key).find(lab_key), std::string::npos);
}

// A first-order element with its step from 0 to 1 at Q = -4, T1 = 1.
ParameterSet first_order_element() {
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
        if (std::isinf(c.percent)) {
            EXPECT_TRUE(std::isinf(percent)) << c.what;
        } else {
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
        EXPECT_EQ(study::within_tolerance(c.deviation, c.tolerance), c.accepted) << c.deviation << " " << c.tolerance;
    }
}

app::Options parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "dynchar");
    return app::parse_options(static_cast<int>(arguments.size()), arguments.data());
}

TEST(TaskOptions, TheCommandLineTakesTheTask) {
    struct Case {
        std::vector<const char*> arguments;
        bool task;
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
    EXPECT_EQ(app::lab_options(parse({"--task"})).task->key, model::default_task_key);
    EXPECT_FALSE(app::lab_options(parse({"--grid"})).task.has_value());
    EXPECT_EQ(app::window_title(parse({"--task", "3", "--grid"})), "dynchar (grid, task)");

    const app::Options answers = parse({"--task-answers", "3-30", "--task-key", "kpi"});
    EXPECT_EQ(answers.action, app::Action::task_answers);
    EXPECT_EQ(answers.answers_first, 3);
    EXPECT_EQ(answers.answers_last, 30);
    EXPECT_EQ(app::task_key(answers), "kpi");
    EXPECT_EQ(parse({"--task-answers", "7"}).answers_last, 7);
}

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
        o.task = !c.task;
        if (std::string_view(c.name) != "task") o.task = c.task;
        const std::optional<std::string_view> value = c.value ? std::optional<std::string_view>(c.value) : std::nullopt;
        EXPECT_EQ(app::apply_setting(o, c.name, value, c.source), "") << c.name;
        EXPECT_EQ(o.task, c.task) << c.name;
        EXPECT_EQ(o.task_variant, c.variant) << c.name;
        EXPECT_EQ(o.task_key, c.key) << c.name;
    }
    app::Options o;
    EXPECT_NE(app::apply_setting(o, "task", "0", app::Source::settings_file), "");
    EXPECT_NE(app::apply_setting(o, "task-tolerance", "25", app::Source::page_address), "");
    EXPECT_NE(app::apply_setting(o, "task-key", std::nullopt, app::Source::settings_file), "");
    EXPECT_NE(app::apply_setting(o, "task-answers", "1-3", app::Source::page_address), "");
    EXPECT_NE(app::apply_setting(o, "task-answers", "1-3", app::Source::settings_file), "");
}

// The program prints the table and ends, without a display.
TEST(TaskOptions, TheProgramPrintsTheAnswerTable) {
    const program_run::ProgramRun run = program_run::run({"--task-answers", "1-30", "--task-key", lab_key});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, study::task_answers(1, 30, lab_key));
    EXPECT_EQ(lines_of(run.out).size(), 31u);
    EXPECT_EQ(run.err, "");
}

// --- The task on the screen ------------------------------------------------------------------

constexpr const char* variant_refusal = "Номер варiанта -- цiле вiд 1 до 999!";
constexpr const char* refusal_green = "Будь-ласка повторiть.";
constexpr const char* accepted_text = "Прийнято: у межах допуску.";
constexpr const char* refused_text = "Не прийнято: поза допуском.";

// The plot area, (130, 130) to (634, 474), row by row.
std::vector<std::uint8_t> plot_area(const Snapshot& s) {
    std::vector<std::uint8_t> pixels;
    for (int y = 130; y <= 474; ++y)
        for (int x = 130; x <= 634; ++x) pixels.push_back(s.pixel(x, y));
    return pixels;
}

int count_of(const Snapshot& s, int colour) {
    int count = 0;
    for (int y = 130; y <= 474; ++y)
        for (int x = 130; x <= 634; ++x) count += s.pixel(x, y) == colour;
    return count;
}

class TaskRun : public ::testing::Test {
protected:
    // Called again by a test that runs the task more than once: everything starts afresh.
    void SetUp() override {
        typed_ = 0;
        looked_at_ = nullptr;
        attempts.clear();
        name_ = std::string("task_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        pc = &platform::headless::start_graphics({.display = true, .failure_png = menu_screen::failure_png(name_ + "_keys")});
    }
    void TearDown() override {
        if (looked_at_ != nullptr) menu_screen::save_if_failed(*looked_at_, name_);
    }
    std::size_t type(std::string_view ascii) {
        pc->type(ascii);
        return typed_ += ascii.size();
    }
    // Runs the task with the script, which it must read whole.
    void run(study::TaskOptions task, Formulas formulas = Formulas::original) {
        task.record = [this](const study::TaskAttempt& a) { attempts.push_back(a); };
        study::LabOptions lab{.formulas = formulas};
        lab.task = task;
        pc->type("~");
        study::zadacha(lab);
        EXPECT_EQ(pc->keys_left(), 1u) << "the task returned before reading all its keys";
    }
    const Snapshot& look(std::size_t key) {
        for (const Snapshot& s : pc->snapshots()) {
            if (s.keys_before == key) return *(looked_at_ = &s);
        }
        ADD_FAILURE() << "the task never waited for key " << key;
        return pc->last_snapshot();
    }

    platform::headless::Headless* pc = nullptr;
    std::vector<study::TaskAttempt> attempts;

private:
    std::size_t typed_ = 0;
    const Snapshot* looked_at_ = nullptr;
    std::string name_;
};

// Answers that are no variant are refused, each with the two lines, and asked for again on a
// fresh screen; a whole number from 1 to 999 starts the task.
TEST_F(TaskRun, TheVariantPromptRefusesWhatIsNoVariant) {
    const char* bad[] = {"abc\r", "0\r", "1000\r", "-5\r", "1.5\r", "1,5\r"};
    std::vector<std::size_t> refusals;
    for (const char* answer : bad) {
        refusals.push_back(type(answer));
        type("x");
    }
    const std::size_t task_screen = type("17\r");
    type("1 0 1\r\x1b ");
    run({});
    for (std::size_t i = 0; i < refusals.size(); ++i) {
        const Snapshot& s = look(refusals[i]);
        SCOPED_TRACE(bad[i]);
        EXPECT_TRUE(s.has_text8(50, 100, variant_refusal, colour::red));
        EXPECT_TRUE(s.has_text8(50, 120, refusal_green, colour::lightgreen));
        EXPECT_TRUE(s.has_console_text(5, 0, "Номер варiанта V="));
    }
    const Snapshot& task = look(task_screen);
    EXPECT_FALSE(task.has_text8(50, 100, variant_refusal, colour::red));
    const model::TaskElement e = model::task_element(17, model::default_task_key);
    EXPECT_TRUE(task.has_text8(70, 20, "Варiант 17.  Вхiд: Xn=" + study::shortest_number(e.parameters.Xn), colour::yellow));
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].variant, 17);
}

// What the answer table says is what the task draws: the element's curve of each kind, in the
// plot as grafik draws the table's values with the task's style.
TEST_F(TaskRun, TheAnswerTableIsWhatTheTaskDraws) {
    // The first variants of each kind under the lab's key.
    const std::vector<std::string> table = lines_of(study::task_answers(1, 20, lab_key));
    std::vector<int> variants;
    for (const char* kind : {"first-order aperiodic", "second-order aperiodic", "damped"}) {
        for (std::size_t i = 1; i < table.size(); ++i) {
            if (fields_of(table[i])[1] == kind) {
                variants.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    ASSERT_EQ(variants.size(), 3u);
    for (const int variant : variants) {
        SCOPED_TRACE(table[static_cast<std::size_t>(variant)]);
        const std::vector<std::string> f = fields_of(table[static_cast<std::size_t>(variant)]);
        ParameterSet p;
        p.T1 = std::strtof(f[2].c_str(), nullptr);
        p.T2 = std::strtof(f[3].c_str(), nullptr);
        p.K = std::strtof(f[4].c_str(), nullptr);
        p.Xn = std::strtof(f[5].c_str(), nullptr);
        p.Xk = std::strtof(f[6].c_str(), nullptr);
        p.Q = std::strtof(f[7].c_str(), nullptr);
        platform::headless::Headless& reference = platform::headless::start_graphics({.display = true});
        reference.type(" ");
        study::grafik(p, study::PlotStyle{.formulas = Formulas::exact,
                                          .grid = true,
                                          .title = "Невiдома ланка варiанта " + std::to_string(variant)});
        platform::getch();
        const std::vector<std::uint8_t> expected = plot_area(reference.last_snapshot());
        EXPECT_GT(count_of(reference.last_snapshot(), colour::magenta), 300);

        SetUp();
        const std::size_t first_prompt = type("");
        type("1 0 1\r\x1b ");
        run({.variant = variant, .key = lab_key}, Formulas::exact);
        EXPECT_TRUE(plot_area(look(first_prompt)) == expected);
    }
}

// A study of the task by keys: a wrong model, refused, then the element's own values typed in
// one line with a decimal comma, accepted; Esc, and the summary counts both attempts.
TEST_F(TaskRun, FromTheVariantPromptToAnAcceptedAnswer) {
    const model::TaskElement e = model::task_element(42, lab_key);
    auto comma = [](float value) {
        std::string text = study::shortest_number(value);
        for (char& c : text)
            if (c == '.') c = ',';
        return text;
    };
    const std::string right = comma(e.parameters.T1) + " " + comma(e.parameters.T2) + " " + comma(e.parameters.K) + "\r";
    const std::size_t prompt = type("");
    const std::size_t first_prompt = type("42\r");
    const std::size_t first_verdict = type("3\r0\r0,25\r");
    type("a\r");  // keys other than Enter and Esc are ignored
    const std::size_t second_verdict = type(right);
    const std::size_t summary = type("\x1b");
    type(" ");
    run({.key = lab_key, .tolerance_percent = 5});

    EXPECT_TRUE(look(prompt).has_console_text(5, 0, "Номер варiанта V="));
    const Snapshot& asked = look(first_prompt);
    EXPECT_TRUE(asked.has_console_text(12, 0, "T1="));
    EXPECT_GT(count_of(asked, colour::magenta), 300);
    EXPECT_TRUE(asked.has_text8(0, 100, "Невiдома ланка", colour::magenta));

    const Snapshot& wrong = look(first_verdict);
    EXPECT_TRUE(wrong.has_console_text(12, 0, "T1=3"));
    EXPECT_TRUE(wrong.has_console_text(13, 0, "T2=0"));
    EXPECT_TRUE(wrong.has_console_text(14, 0, "K=0,25"));
    EXPECT_TRUE(wrong.has_text8(70, 80, refused_text, colour::lightred));
    EXPECT_GT(count_of(wrong, colour::lightgreen), 300);

    const Snapshot& right_one = look(second_verdict);
    EXPECT_TRUE(right_one.has_console_text(15, 0, "T1=" + comma(e.parameters.T1)));
    EXPECT_TRUE(right_one.has_text8(70, 70, "Спроба 2: вiдхилення 0.00 % вiд стрибка", colour::white));
    EXPECT_TRUE(right_one.has_text8(70, 80, accepted_text, colour::lightgreen));
    EXPECT_FALSE(right_one.has_text8(70, 80, refused_text, colour::lightred));
    // The model covers the element's curve wherever both are in the plot from the step on.
    EXPECT_GT(count_of(right_one, colour::lightgreen), 300);

    const Snapshot& end = look(summary);
    EXPECT_TRUE(end.has_console_text(5, 0, "Варiант 42, спроб: 2; вiдповiдь прийнято."));

    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[0].attempt, 1);
    EXPECT_FALSE(attempts[0].accepted);
    EXPECT_EQ(attempts[0].model.T1, 3.0f);
    EXPECT_EQ(attempts[0].model.Q, e.parameters.Q);
    EXPECT_EQ(attempts[1].attempt, 2);
    EXPECT_TRUE(attempts[1].accepted);
    EXPECT_EQ(attempts[1].deviation_percent, 0.0);
    EXPECT_EQ(attempts[1].key_digest, model::key_digest(lab_key));
}

// Attempts beyond the screen's last row scroll the prompts alone: the task above the plot, the
// legend on its left and the plot stay whole, and the newest prompt stands on the last row.
TEST_F(TaskRun, ManyAttemptsScrollThePromptsAlone) {
    const int count = 9;
    std::size_t last = 0;
    for (int i = 1; i <= count; ++i) last = type(std::to_string(i) + " 0 1\r" + (i < count ? "\r" : ""));
    type("\x1b ");
    run({.variant = 5});
    ASSERT_EQ(attempts.size(), static_cast<std::size_t>(count));
    const Snapshot& s = look(last);
    // Each attempt takes two rows, "T1=9 0 1" and "T2=K=", from row 12 on: the ninth filled the
    // last row, and the line end behind it scrolled the first attempt's first row away.
    EXPECT_TRUE(s.has_console_text(12, 0, "T2=K="));
    EXPECT_TRUE(s.has_console_text(13, 0, "T1=2 0 1"));
    EXPECT_TRUE(s.has_console_text(27, 0, "T1=" + std::to_string(count) + " 0 1"));
    EXPECT_TRUE(s.has_console_text(28, 0, "T2=K="));
    EXPECT_TRUE(s.has_text8(70, 5, "Визначте ланку за ii перехiдною характеристикою", colour::white));
    EXPECT_TRUE(s.has_text8(0, 100, "Невiдома ланка", colour::magenta));
    EXPECT_TRUE(s.has_text8(5, 160, "Esc   -> Exit;", colour::lightblue));
    EXPECT_TRUE(s.has_text8(70, 70, "Спроба " + std::to_string(count) + ": ", colour::white));
}

// Models at the formulas' limits draw what they can and are never accepted; the task goes on.
TEST_F(TaskRun, ModelsAtTheFormulasLimitsAreRefused) {
    const char* models[] = {"0 0 1\r", "1 0,5 1\r", "-1 -3 1\r", "1e30 1e-30 1e30\r", "0,001 0 -1e38\r"};
    std::vector<std::size_t> verdicts;
    for (const char* model : models) {
        verdicts.push_back(type(model));
        type("\r");
    }
    type("1 0 1\r\x1b ");
    run({.variant = 3}, Formulas::exact);
    ASSERT_EQ(attempts.size(), std::size(models) + 1);
    for (std::size_t i = 0; i < std::size(models); ++i) {
        SCOPED_TRACE(models[i]);
        EXPECT_FALSE(attempts[i].accepted);
        EXPECT_TRUE(look(verdicts[i]).has_text8(70, 80, refused_text, colour::lightred));
    }
    EXPECT_TRUE(std::isinf(attempts[0].deviation_percent));
    EXPECT_TRUE(look(verdicts[0]).has_text8(70, 70, "Спроба 1: крива моделi не визначена", colour::white));
}

// The record: one line an attempt, the header once, and nothing of the element but what the
// student typed.
TEST(TaskRecord, LinesHoldTheAttemptsAndNotTheElement) {
    const model::TaskElement e = model::task_element(7, lab_key);
    ParameterSet model = e.parameters;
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
    EXPECT_EQ(line, "2027-01-03 10:00:00,task,exact," + model::key_digest(lab_key) + ",7,3,9.5,0,7.25,12.35,5,no");
    EXPECT_EQ(fields_of(line).size(), fields_of(study::task_record_header()).size());
    EXPECT_EQ(line.find(lab_key), std::string::npos);

    study::TaskAttempt infinite = attempt;
    infinite.deviation_percent = std::numeric_limits<double>::infinity();
    EXPECT_EQ(fields_of(study::task_record_line(infinite, Formulas::original, ""))[9], "");

    const std::string path = (std::filesystem::temp_directory_path() / ("dynchar-task-" + std::to_string(getpid()))).string();
    std::filesystem::remove(path);
    EXPECT_EQ(app::append_record_line(path, study::task_record_header(), line), "");
    EXPECT_EQ(app::append_record_line(path, study::task_record_header(), line), "");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    EXPECT_EQ(text.str(), study::task_record_header() + "\n" + line + "\n" + line + "\n");
}

// The record of a whole task holds the student's values, never the element's T1, T2 and K.
TEST_F(TaskRun, TheRecordOfATaskHoldsNoHiddenValue) {
    const model::TaskElement e = model::task_element(42, lab_key);
    type("42\r4,4 0 4,4\r\x1b ");
    run({.key = lab_key});
    ASSERT_EQ(attempts.size(), 1u);
    const std::vector<std::string> f = fields_of(study::task_record_line(attempts[0], Formulas::original, "now"));
    const std::vector<std::string> header = fields_of(study::task_record_header());
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (header[i] == "T1" || header[i] == "K") {
            EXPECT_EQ(f[i], "4.4");
        }
        for (const float hidden : {e.parameters.T1, e.parameters.T2, e.parameters.K}) {
            if (hidden != 0.0f) {
                EXPECT_NE(f[i], study::shortest_number(hidden)) << header[i];
            }
        }
    }
}

}  // namespace
