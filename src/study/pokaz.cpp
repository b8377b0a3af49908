#include "study/pokaz.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/measure.h"
#include "model/response.h"
#include "platform/machine.h"

#include "menu/menu_picture.h"
#include "model/parameters.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/screen_words.h"
#include "study/curve_points.h"
#include "study/curve_table.h"
#include "study/entry.h"
#include "study/grafik.h"
#include "study/lab_texts.h"
#include "study/legend.h"

namespace study {

namespace {

namespace colour = platform::colour;
namespace code = platform::code;

// The set before anything was typed: the first-order step from 0 to 1 at t = 0 with T1 = 1 and
// K = 1, so that a first request that asks for nothing still shows a whole curve.
model::ParameterSet starting_values() {
    model::ParameterSet parameters;
    parameters.T1 = 1.0f;
    parameters.T2 = 0.0f;
    parameters.K = 1.0f;
    parameters.Xn = 0.0f;
    parameters.Xk = 1.0f;
    parameters.Q = 0.0f;
    return parameters;
}

// Takes one whole key: a key without a character code gives 0 and then its scan code, and both
// are read here, so that the number read that follows does not see the scan code as a letter.
void wait_for_any_key() {
    if (platform::getch() == 0) platform::getch();
}

// The screen cleared, every drawing setting at its default, the viewport the whole screen and
// the console cursor at row 0, column 0.
void reset_screen() {
    platform::restorecrtmode();
    platform::setgraphmode(platform::getgraphmode());
}

struct IntroductionLine {
    int y_px;
    const char* text;
};

constexpr std::array<IntroductionLine, 8> introduction_lines{{
    {40, "Динамiчна характеристика перетворювачiв iнформацii"},
    {50, "В залежностi вiд вiдношення Т1 i Т2 результатом буде вiдповiдний графiк"},
    {60, "При Т1!=0 i Т2==0 графiком буде проста аперiодична ланка першого порядку"},
    {70, "При Т1/Т2>=2 графiк -- проста аперiодична ланка 2-го порядку"},
    {80, "При Т1/Т2<2 -- проста аперiодична ланка 2-го порядку з затухаючим "},
    {90, "перехiдним процесом."},
    {100, "N- Це кiлькicть повторних запитiв для дослiдження залежностi   "},
    {110, "вигляду графiка вiд змўни того чи iншого параметра."},
}};

// Leaves the screen black with the console cursor at row 0, column 0, where the request count
// prompt expects it.
void introduction() {
    platform::cleardevice();
    platform::setgraphmode(platform::getgraphmode());
    platform::setbkcolor(colour::yellow);
    platform::setfillstyle(platform::solid_fill, colour::white);
    platform::bar(30, 15, platform::getmaxx() - 30, platform::getmaxy() - 15);
    platform::setcolor(colour::red);
    for (const IntroductionLine& line : introduction_lines) platform::outtextxy(35, line.y_px, line.text);
    platform::set_screen_name({"The introduction to the study", "Вступ до дослідження"});
    wait_for_any_key();
    platform::cleardevice();
    platform::setbkcolor(colour::black);
}

// The number of requests. A count of 7 or more is refused, as often as it is typed, and asked
// again on a fresh screen; an answer that is not a number is thrown away with the rest of its
// line and asked again on a fresh screen too, so that the prompt always stands on row 5, where
// the legend leaves room for it. 0 and less are accepted and run no request. The answer leaves
// the cursor on row 6, where the first request begins.
std::int16_t request_count() {
    for (;;) {
        std::int16_t N = 0;  // stays 0 when the input has ended for good: no request is run
        platform::set_screen_name({"The study: the number of requests", "Дослідження: кількість запитів"});
        platform::printf("\n\n\n\n\nКiлькiсть запитiв N=");
        if (platform::scanf("%d", &N) == 0) {
            platform::discard_line();
            reset_screen();
            continue;
        }
        if (N <= 6) return N;
        platform::setcolor(colour::red);
        platform::outtextxy(50, 100, "Параметрiв всього шiсть!");
        platform::setcolor(colour::lightgreen);
        platform::outtextxy(50, 120, "Будь-ласка повторiть.");
        wait_for_any_key();
        reset_screen();
    }
}

// The colours of a request's earlier curves when they are kept (the newest is MAGENTA): none is
// the background, the frame's and the axes' WHITE, the ticks' YELLOW, the grid's DARKGRAY or the
// numbers' LIGHTGRAY. With all of them taken, the oldest curve goes.
constexpr std::array<int, 7> kept_colours{colour::lightgreen, colour::lightcyan, colour::lightred, colour::lightblue,
                                          colour::lightmagenta, colour::cyan, colour::brown};

// A curve of the request that is on the plot, its colour once it is no longer the newest, and the
// console row of the prompt whose answer drew it (-1 when it had none), as it stood when the
// console had scrolled `scrolls` times, with what that row shows in the legend: the investigated
// parameter and its value, "T1=1".
struct ShownCurve {
    DrawnCurve drawn;
    int kept_colour;
    int prompt_row;
    std::uint64_t scrolls;
    std::string legend;
};

// The curves of one request: each new one drawn, with the earlier ones kept when the lab keeps
// them, measured, written to the terminal and the record, and named for saved pictures.
class Request {
public:
    Request(const LabOptions& lab, const Parameter* investigated) : lab_(lab), investigated_(investigated) {}
    ~Request() { platform::set_picture_description(""); }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    void draw(const model::ParameterSet& parameters, int prompt_row) {
        const PlotStyle style = take(parameters, prompt_row);
        grafik(parameters, style);
        tell();
    }

    // The table of all the request's curves in place of the plot, until any key; then the plot
    // as it was.
    void show_table() {
        const platform::KeptWords plot_words = platform::keep_viewport_words();
        const std::vector<std::uint8_t> plot = take_table();
        wait_for_any_key();
        give_back_plot(plot);
        platform::give_back_words(plot_words);
    }

private:
    // The new curve among those shown, its legend row in its colour and the earlier ones' in theirs,
    // and what the plot is to show. Kept out of draw, which waits while the curve grows: the
    // page's program unwinds and rewinds every function that waits, at a cost for each call in it.
    [[gnu::noinline]] PlotStyle take(const model::ParameterSet& parameters, int prompt_row) {
        // The legend's rows are the prompts' rows. An answer that came from a line typed before
        // leaves its prompt on a row that other prompts share and the next would write over: the
        // next prompt goes to a row of its own. The row is counted as it stood before that line
        // end, which may scroll the console.
        const std::uint64_t scrolls = platform::console_scrolls();
        if (lab_.overlay && prompt_row >= 0 && platform::cursor_row() == prompt_row) platform::printf("\n");
        std::string legend;
        if (investigated_ != nullptr) legend = std::string(investigated_->prompt) + value_text(parameters.*investigated_->value);
        const ShownCurve curve{{parameters, lab_.formulas, characteristics(parameters)}, no_colour, prompt_row, scrolls,
                               legend};
        if (!lab_.overlay) {
            gone_.insert(gone_.end(), shown_.begin(), shown_.end());
            shown_.clear();
        }
        if (shown_.size() > kept_colours.size()) {
            show_legend(shown_.front(), colour::lightgray);
            gone_.push_back(shown_.front());
            shown_.erase(shown_.begin());
        }
        if (!shown_.empty()) shown_.back().kept_colour = free_colour();
        PlotStyle style{.formulas = lab_.formulas,
                        .grid = lab_.grid,
                        .time_scale_px = lab_.time_scale_px,
                        .value_scale_px = lab_.value_scale_px};
        for (const ShownCurve& earlier : shown_) style.earlier.push_back({earlier.drawn.parameters, earlier.kept_colour});
        if (lab_.measure) {
            style.markers = markers_of(curve.drawn, lab_.definitions);
            style.measured = measured_lines(curve.drawn);
        }
        if (lab_.overlay) {
            for (const ShownCurve& earlier : shown_) show_legend(earlier, earlier.kept_colour);
            show_legend(curve, colour::magenta);
        }
        shown_.push_back(curve);
        return style;
    }

    // The drawn curve to the terminal, the description of pictures and the record (which may
    // quote the description).
    [[gnu::noinline]] void tell() const {
        const DrawnCurve& drawn = shown_.back().drawn;
        if (lab_.measure) platform::write_terminal_line(measured_terminal_line(drawn));
        describe(shown_);
        if (lab_.record) lab_.record(drawn);
        if (lab_.samples) lab_.samples(drawn);
    }

    // What a saved picture says it shows, and what a screen reader is told (the plot's curves,
    // or the table when `table` is set).
    void describe(const std::vector<ShownCurve>& curves, bool table = false) const {
        std::vector<DrawnCurve> drawn;
        for (const ShownCurve& s : curves) drawn.push_back(s.drawn);
        platform::set_picture_description(picture_description(drawn));
        platform::set_screen_name(table ? platform::Bilingual{"The table of the request's curves",
                                                              "Таблиця кривих запиту"}
                                        : plot_name(drawn, lab_.measure));
    }

    // Keeps the plot area's pixels and draws the table there: the curves no longer on the plot in
    // the console's LIGHTGRAY, those on it in their colours.
    [[gnu::noinline]] std::vector<std::uint8_t> take_table() const {
        const PlotLayout plot = layout();
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y <= plot.ym; ++y)
            for (int x = 0; x <= plot.xm; ++x) pixels.push_back(static_cast<std::uint8_t>(platform::getpixel(x, y)));
        std::vector<TableRow> rows;
        std::vector<ShownCurve> all = gone_;
        for (const ShownCurve& s : gone_) rows.push_back({s.drawn, colour::lightgray, s.legend});
        for (const ShownCurve& s : shown_) {
            rows.push_back({s.drawn, s.kept_colour == no_colour ? colour::magenta : s.kept_colour, s.legend});
            all.push_back(s);
        }
        const int colour_before = platform::getcolor();
        draw_curve_table(plot, rows);
        platform::setcolor(colour_before);
        describe(all, true);
        return pixels;
    }

    [[gnu::noinline]] void give_back_plot(const std::vector<std::uint8_t>& pixels) const {
        const PlotLayout plot = layout();
        std::size_t i = 0;
        for (int y = 0; y <= plot.ym; ++y)
            for (int x = 0; x <= plot.xm; ++x) platform::putpixel(x, y, pixels[i++]);
        describe(shown_);
    }

    PlotLayout layout() const { return plot_layout(lab_.time_scale_px, lab_.value_scale_px); }

    model::StepCharacteristics characteristics(const model::ParameterSet& parameters) const {
        if (lab_.measure || lab_.record) return model::measure(parameters, lab_.formulas, lab_.definitions);
        model::StepCharacteristics c;
        c.kind = model::classify_element(parameters.T1, parameters.T2);
        if (parameters.T1 == 0.0f && parameters.T2 == 0.0f) c.outcome = model::StepCharacteristics::Outcome::no_element;
        return c;
    }

    // The first colour that no earlier curve holds; there are at most as many as colours.
    int free_colour() const {
        for (int c : kept_colours) {
            bool taken = false;
            for (const ShownCurve& s : shown_) taken = taken || s.kept_colour == c;
            if (!taken) return c;
        }
        return kept_colours.back();
    }

    static constexpr int no_colour = -1;  // the newest curve's: it is MAGENTA

    static std::string value_text(float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }

    // The prompt's row where it still stands on the screen, in the colour, showing the curve's
    // legend whatever else was typed or prompted on it.
    static void show_legend(const ShownCurve& curve, int colour) {
        if (curve.prompt_row < 0) return;
        const auto moved = static_cast<long long>(platform::console_scrolls() - curve.scrolls);
        const long long row = curve.prompt_row - moved;
        if (row >= first_prompt_row) platform::rewrite_console_row(static_cast<int>(row), plot_left_px - 1, curve.legend, colour);
    }

    const LabOptions& lab_;
    const Parameter* investigated_;  // nullptr on the no-prompt path
    std::vector<ShownCurve> shown_;  // oldest first
    std::vector<ShownCurve> gone_;   // the request's curves no longer on the plot, oldest first
};

// While a curve is shown: Enter asks for the investigated parameter again and draws the new
// curve, Esc ends the request, with --measure the table key shows the table of the request's
// curves until any key, and every other code is ignored, each half of a key without a
// character code by itself. On the no-prompt path (no investigated parameter) Enter is ignored.
void review(const Parameter* investigated, model::ParameterSet& parameters, Request& request, const LabOptions& lab) {
    for (;;) {
        const int A2 = platform::getch();
        if (A2 == code::esc) return;
        if (A2 == table_key && lab.measure) request.show_table();
        if (A2 == code::enter && investigated != nullptr) {
            const int row = reenter_parameter(*investigated, parameters);
            request.draw(parameters, row);
        }
    }
}

// The next request's legend is drawn on the fresh screen, below the message on row 5, with the
// cursor on row 6.
void end_of_request(std::int16_t N, std::int16_t ii) {
    platform::clearviewport();
    reset_screen();
    platform::printf("\n\n\n\n\nЗалишилось запитiв N=%d\n", N - (ii + 1));
}

}  // namespace

void pokaz(model::Formulas formulas) { pokaz(LabOptions{.formulas = formulas}); }

void pokaz(const LabOptions& lab) {
    model::ParameterSet parameters = starting_values();
    // Past the last row the console moves only the prompts: the rows from the first prompt's
    // down, left of the plot area. However many re-entries there are, the legend, the caption
    // and the plot stay whole, and the newest prompt stands at the bottom.
    platform::set_scroll_region(first_prompt_row, plot_left_px - 1);
    introduction();
    const std::int16_t N = request_count();
    // From the count on, the requests typed are the student's work until the menu is back.
    if (N > 0) platform::set_leaving(platform::Leaving::loses_study);
    for (std::int16_t ii = 0; ii < N; ++ii) {
        Dani();
        const int A = Vubir();
        if (A == code::esc) break;
        const Parameter* investigated = investigated_parameter(A);
        const int row = investigated != nullptr ? enter_parameters(*investigated, parameters) : -1;
        {
            Request request(lab, investigated);
            request.draw(parameters, row);
            review(investigated, parameters, request, lab);
        }
        end_of_request(N, ii);
    }
    reset_screen();
    platform::set_scroll_region(0, platform::getmaxx());
    menu::fon();
    menu::menu(menu::item::program);
    platform::set_leaving(platform::Leaving::harmless);
}

}  // namespace study
