#include "study/pokaz.h"

#include <array>
#include <cstdint>

#include "menu/menu_picture.h"
#include "model/parameters.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "study/entry.h"
#include "study/grafik.h"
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

// While a curve is shown: Enter asks for the investigated parameter again and draws the new
// curve, Esc ends the request, and every other code is ignored, each half of a key without a
// character code by itself. On the no-prompt path (no investigated parameter) Enter is ignored.
void review(const Parameter* investigated, model::ParameterSet& parameters, model::Formulas formulas) {
    for (;;) {
        const int A2 = platform::getch();
        if (A2 == code::esc) return;
        if (A2 == code::enter && investigated != nullptr) {
            reenter_parameter(*investigated, parameters);
            grafik(parameters, formulas);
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

void pokaz(model::Formulas formulas) {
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
        if (investigated != nullptr) enter_parameters(*investigated, parameters);
        grafik(parameters, formulas);
        review(investigated, parameters, formulas);
        end_of_request(N, ii);
    }
    reset_screen();
    platform::set_scroll_region(0, platform::getmaxx());
    menu::fon();
    menu::menu(1);
    platform::set_leaving(platform::Leaving::harmless);
}

}  // namespace study
