#include "study/task.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "model/variant.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "study/entry.h"
#include "study/grafik.h"
#include "study/task_check.h"
#include "study/task_texts.h"

namespace study {
namespace {

namespace colour = platform::colour;
namespace code = platform::code;

// The screen cleared, every drawing setting at its default, the console cursor at row 0.
void reset_screen() {
    platform::restorecrtmode();
    platform::setgraphmode(platform::getgraphmode());
}

void wait_for_any_key() {
    if (platform::getch() == 0) platform::getch();
}

// The variant, from 1 to 999. An answer that is no whole number of that range is refused in the
// style of the request count's refusal and asked again on a fresh screen; the rest of the line
// it was typed on is thrown away. 0 when the input has ended for good.
int ask_variant() {
    for (;;) {
        float V = 0.0f;
        platform::printf("\n\n\n\n\nНомер варiанта V=");
        const int result = platform::scanf("%f", &V);
        if (result < 0) return 0;
        platform::discard_line();
        if (result == 1 && V >= model::first_variant && V <= model::last_variant && V == std::floor(V)) {
            return static_cast<int>(V);
        }
        platform::setcolor(colour::red);
        platform::outtextxy(50, 100, "Номер варiанта -- цiле вiд 1 до 999!");
        platform::setcolor(colour::lightgreen);
        platform::outtextxy(50, 120, "Будь-ласка повторiть.");
        wait_for_any_key();
        reset_screen();
    }
}

// The colours of the two curves.
constexpr int element_colour = colour::magenta;
constexpr int model_colour = colour::lightgreen;

// Where the verdict of an attempt stands: two lines above the plot.
constexpr int verdict_x = 70, verdict_y = 70;

// The task above the plot and the legend of the curves and keys on its left.
void draw_task_texts(const model::TaskElement& element, int tolerance_percent) {
    platform::setcolor(colour::white);
    platform::outtextxy(70, 5, "Визначте ланку за ii перехiдною характеристикою");
    platform::setcolor(colour::yellow);
    const std::string given = "Варiант " + std::to_string(element.variant) + ".  Вхiд: Xn=" +
                              tenths_text(element.Xn_tenths) + ", Xk=" + tenths_text(element.Xk_tenths) +
                              ", стрибок у момент Q=" + tenths_text(element.Q_tenths);
    platform::outtextxy(70, 20, given.c_str());
    platform::outtextxy(70, 30, "Знайдiть за кривою вид ланки, T1, T2 i K;");
    platform::outtextxy(70, 40, "введiть iх злiва: крива моделi ляже поверх.");
    const std::string tolerance = "Допуск: вiдхилення до " + std::to_string(tolerance_percent) + " % вiд стрибка.";
    platform::outtextxy(70, 50, tolerance.c_str());
    platform::setcolor(element_colour);
    platform::outtextxy(0, 100, "Невiдома ланка");
    platform::setcolor(model_colour);
    platform::outtextxy(0, 110, "Ваша модель");
    platform::setcolor(colour::lightblue);
    platform::outtextxy(5, 150, "Enter -> Again;");
    platform::outtextxy(5, 160, "Esc   -> Exit;");
}

// The attempt's deviation and whether it is accepted, in place of the last attempt's.
void draw_verdict(const TaskAttempt& attempt) {
    const int x = platform::getx(), y = platform::gety();
    platform::setviewport(0, 0, platform::getmaxx(), platform::getmaxy(), 1);
    platform::setfillstyle(platform::solid_fill, colour::black);
    platform::bar(verdict_x, verdict_y, platform::getmaxx(), verdict_y + 17);
    std::string deviation = "Спроба " + std::to_string(attempt.attempt) + ": ";
    if (std::isfinite(attempt.deviation_percent)) {
        char number[32];
        std::snprintf(number, sizeof number, "%.2f", attempt.deviation_percent);
        deviation += "вiдхилення " + std::string(number) + " % вiд стрибка";
    } else {
        deviation += "крива моделi не визначена";
    }
    platform::setcolor(colour::white);
    platform::outtextxy(verdict_x, verdict_y, deviation.c_str());
    platform::setcolor(attempt.accepted ? colour::lightgreen : colour::lightred);
    platform::outtextxy(verdict_x, verdict_y + 10, attempt.accepted ? "Прийнято: у межах допуску." : "Не прийнято: поза допуском.");
    // Back to the plot, as grafik left it.
    const PlotLayout plot = plot_layout();
    platform::setviewport(plot.x1, plot.y1, plot.x2, plot.y2, 1);
    platform::moveto(x, y);
}

// Enter: another attempt; Esc: the end. Every other code is ignored.
bool another_attempt() {
    for (;;) {
        const int key = platform::getch();
        if (key == code::enter) return true;
        if (key == code::esc) return false;
    }
}

void run_task(const LabOptions& lab, const TaskOptions& task, int variant) {
    const std::string key = task.key.empty() ? std::string(model::default_task_key) : task.key;
    const model::TaskElement element = model::task_element(variant, key);
    const std::string digest = model::key_digest(key);
    reset_screen();
    draw_task_texts(element, task.tolerance_percent);
    PlotStyle style{.formulas = lab.formulas,
                    .grid = true,
                    .time_scale_px = lab.time_scale_px,
                    .value_scale_px = lab.value_scale_px,
                    .title = "Невiдома ланка варiанта " + std::to_string(variant),
                    .colour = element_colour};
    const std::string description = "lab task, variant " + std::to_string(variant) + ", key " + digest;
    platform::set_picture_description(description);
    grafik(element.parameters, style);

    // From row 0 of the fresh screen to the first prompt's row, below the legend of the keys.
    for (int row = 0; row < first_prompt_row; ++row) platform::printf("\n");
    int attempts = 0;
    bool accepted = false;
    do {
        // The step is the element's; nothing else of it goes into the model.
        model::ParameterSet model = element.parameters;
        model.T1 = model.T2 = model.K = 0.0f;
        ask("T1=", &model.T1);
        ask("T2=", &model.T2);
        ask("K=", &model.K);
        // Answers typed on one line leave the last prompts behind the first: the next attempt
        // begins on the row below them.
        platform::printf(platform::cursor_column() != 0 ? "\n" : "\r");
        const double deviation =
            deviation_percent(plot_layout(lab.time_scale_px, lab.value_scale_px), element.parameters, model, lab.formulas);
        const TaskAttempt attempt{.variant = variant,
                                  .key_digest = digest,
                                  .attempt = ++attempts,
                                  .model = model,
                                  .deviation_percent = deviation,
                                  .tolerance_percent = task.tolerance_percent,
                                  .accepted = within_tolerance(deviation, task.tolerance_percent)};
        accepted = accepted || attempt.accepted;
        PlotStyle attempt_style = style;
        attempt_style.earlier = {{element.parameters, element_colour}};
        attempt_style.colour = model_colour;
        grafik(model, attempt_style);
        draw_verdict(attempt);
        platform::set_picture_description(description + ", attempt " + std::to_string(attempts) + ": T1=" +
                                          shortest_number(model.T1) + " T2=" + shortest_number(model.T2) +
                                          " K=" + shortest_number(model.K));
        if (task.record) task.record(attempt);
    } while (another_attempt());

    platform::set_picture_description("");
    reset_screen();
    platform::printf("\n\n\n\n\nВарiант %d, спроб: %d; вiдповiдь %s.\n", variant, attempts,
                     accepted ? "прийнято" : "не прийнято");
    platform::printf("Натиснiть будь-яку клавiшу.");
    wait_for_any_key();
}

}  // namespace

void zadacha(const LabOptions& lab) {
    // Past the last row the console moves only the prompts, left of the plot.
    platform::set_scroll_region(first_prompt_row, plot_left_px - 1);
    const int variant = lab.task->variant != 0 ? lab.task->variant : ask_variant();
    if (variant != 0) {
        // The attempts are the student's work until the task ends.
        platform::set_leaving(platform::Leaving::loses_study);
        run_task(lab, *lab.task, variant);
        platform::set_leaving(platform::Leaving::harmless);
    }
    platform::set_scroll_region(0, platform::getmaxx());
}

}  // namespace study
