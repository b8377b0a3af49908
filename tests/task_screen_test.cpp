// The lab task's screens on the headless back-end, from the variant prompt to the summary: the
// refusals, the element's curve as the answer table gives it, the attempts and their verdicts,
// the console's scrolling and what the attempts hand to the record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "model/variant.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "study/curve_points.h"
#include "study/grafik.h"
#include "study/task.h"
#include "study/task_texts.h"
#include "support/csv_lines.h"
#include "support/menu_screen.h"

namespace {

using model::Formulas;
using model::ParameterSet;
using csv_lines::fields_of;
using csv_lines::lines_of;
using platform::headless::Snapshot;
namespace colour = platform::colour;

// A lab's key.
constexpr const char* lab_key = "kpi-2027";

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

// An answer once accepted stays the task's answer when a later attempt is refused.
TEST_F(TaskRun, AnAcceptedAnswerStandsAfterARefusedAttempt) {
    const model::TaskElement e = model::task_element(42, lab_key);
    type("42\r");
    type(study::shortest_number(e.parameters.T1) + " " + study::shortest_number(e.parameters.T2) + " " +
         study::shortest_number(e.parameters.K) + "\r");
    type("\r3\r0\r0.25\r");
    const std::size_t summary = type("\x1b");
    type(" ");
    run({.key = lab_key, .tolerance_percent = 5});
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_TRUE(attempts[0].accepted);
    EXPECT_FALSE(attempts[1].accepted);
    EXPECT_TRUE(look(summary).has_console_text(5, 0, "Варiант 42, спроб: 2; вiдповiдь прийнято."));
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
