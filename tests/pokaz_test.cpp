// The study run as a student drives it: the introduction, the request count, the requests with
// their prompts, curves and re-entries, and the menu handed back with "Program" marked.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/study_run.h"

namespace {

using namespace study_run;

// The first-order example: T1 = 1, T2 = 0, K = 1, Xn = 0, Xk = 1, Q = 0 passes (302, 139) and
// ends at (504, 121) in the plot area.
bool shows_first_order_example(const Snapshot& s) {
    return s.pixel(plot_left + 302, plot_top + 139) == magenta && s.pixel(plot_left + 504, plot_top + 121) == magenta;
}

// The legend stands at the top of the screen while the choice key is awaited.
bool shows_legend(const Snapshot& s) { return s.has_text8(70, 5, introduction_title, white); }

// --- The introduction and the request count -------------------------------------------------

TEST_F(StudyRun, IntroductionThenTheCountPromptOnRowFiveOfABlackScreen) {
    const auto count = type("x");
    type("0\r");
    run();

    const Snapshot& intro = look(0);
    EXPECT_EQ(intro.background, yellow);
    EXPECT_EQ(intro.pixel(30, 15), white);      // the panel's corners, background just outside
    EXPECT_EQ(intro.pixel(609, 464), white);
    EXPECT_EQ(intro.pixel(29, 15), black);
    EXPECT_EQ(intro.pixel(30, 14), black);
    EXPECT_EQ(intro.pixel(610, 464), black);
    EXPECT_EQ(intro.pixel(609, 465), black);
    const std::array<const char*, 8> lines = {"Динамiчна характеристика перетворювачiв iнформацii", "В залежностi вiд вiдношення Т1 i Т2 результатом буде вiдповiдний графiк", "При Т1!=0 i Т2==0 графiком буде проста аперiодична ланка першого порядку", "При Т1/Т2>=2 графiк -- проста аперiодична ланка 2-го порядку", "При Т1/Т2<2 -- проста аперiодична ланка 2-го порядку з затухаючим ", "перехiдним процесом.", "N- Це кiлькicть повторних запитiв для дослiдження залежностi   ", "вигляду графiка вiд змўни того чи iншого параметра."};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(intro.has_text8(35, 40 + 10 * static_cast<int>(i), lines[i], red)) << lines[i];
    }

    const Snapshot& prompt = look(count);
    EXPECT_EQ(prompt.background, black);
    EXPECT_TRUE(prompt.has_console_text(5, 0, without_line_ends(count_prompt))) << prompt.console_text(5, 0, 30);
    EXPECT_TRUE(blank_but_rows(prompt, {5}));
    EXPECT_EQ(prompt.cursor_row, 5);
    EXPECT_EQ(prompt.cursor_column, 20);
}

// A key without a character code ends the introduction as a whole: its scan code does not reach
// the count (72 would be read as an H and the count refused as no number).
TEST_F(StudyRun, AnyWholeKeyEndsTheIntroduction) {
    for (const Key key : {platform::keys::enter, platform::keys::esc, Key::character(' '), up, down, f1}) {
        SetUp();
        press(key);
        const auto count = type("0\r");
        run();
        EXPECT_EQ(look(count - 2).cursor_column, 20) << int{key.code} << "/" << int{key.scan};
    }
}

struct CountCase {
    const char* typed;
    int requests;  // -1: refused
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class Counts : public StudyRun, public ::testing::WithParamInterface<CountCase> {};

// Counts beyond the 16-bit range are limited to it, not wrapped: 65539 would wrap to 3.
INSTANTIATE_TEST_SUITE_P(StudyRun, Counts,
                         ::testing::Values(CountCase{"0", 0}, CountCase{"-3", 0}, CountCase{"-70000", 0},
                                           CountCase{"1", 1}, CountCase{"3", 3}, CountCase{"6", 6},
                                           CountCase{"7", -1}, CountCase{"70000", -1}, CountCase{"65539", -1}),
                         [](const auto& instance) {
                             std::string name = instance.param.typed;
                             return name[0] == '-' ? "minus" + name.substr(1) : name;
                         });

TEST_P(Counts, RunThatManyRequestsOrRefuseOrEndAtOnce) {
    const CountCase c = GetParam();
    type("x");
    const auto answered = type(std::string(c.typed) + "\r");
    if (c.requests < 0) {
        const auto fresh = type("x");
        type("0\r");
        run();
        const Snapshot& refused = look(answered);
        EXPECT_TRUE(refused.has_text8(50, 100, refusal_red, red));
        EXPECT_TRUE(refused.has_text8(50, 120, refusal_green, lightgreen));
        const Snapshot& again = look(fresh);
        EXPECT_EQ(again.background, black);
        EXPECT_TRUE(again.has_console_text(5, 0, without_line_ends(count_prompt)));
        EXPECT_TRUE(blank_but_rows(again, {5}));
        EXPECT_EQ(again.cursor_row, 5);
        EXPECT_EQ(again.cursor_column, 20);
        return;
    }
    std::vector<std::size_t> legends;
    for (int i = 0; i < c.requests; ++i) {
        legends.push_back(typed);
        type("\r\x1b");
    }
    run();
    if (c.requests == 0) {
        for (const Snapshot& s : pc->snapshots()) EXPECT_FALSE(shows_legend(s)) << "at key " << s.keys_before;
    }
    for (int i = 0; i < c.requests; ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        const Snapshot& legend = look(legends[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(shows_legend(legend));
        const std::string row5 = i == 0 ? without_line_ends(count_prompt) + c.typed : remaining(c.requests - i);
        EXPECT_TRUE(legend.has_console_text(5, 0, row5)) << legend.console_text(5, 0, 30);
        EXPECT_EQ(legend.cursor_row, 6);
    }
}

TEST_F(StudyRun, EscOnTheSecondLegendEndsTheRunAtOnce) {
    type("x3\r");
    const auto second = type("\r\x1b");
    type("\x1b");
    run();
    EXPECT_TRUE(look(second).has_console_text(5, 0, remaining(2)));
}

// --- The prompts ------------------------------------------------------------------------------

struct EntryCase {
    const char* name;
    Key key;
    std::array<const char*, 6> prompts;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class Entry : public StudyRun, public ::testing::WithParamInterface<EntryCase> {};

constexpr std::array<const char*, 6> q_prompts{"T1=", "T2=", "K=", "Xn=", "Xk=", "Q="};
constexpr std::array<const char*, 6> w_prompts{"T1=", "T2=", "K=", "Xn=", "Q=", "Xk="};
constexpr std::array<const char*, 6> e_prompts{"T1=", "T2=", "K=", "Xk=", "Q=", "Xn="};
constexpr std::array<const char*, 6> r_prompts{"T1=", "T2=", "Xn=", "Xk=", "Q=", "K="};
constexpr std::array<const char*, 6> p_prompts{"T1=", "K=", "Xn=", "Xk=", "Q=", "T2="};
constexpr std::array<const char*, 6> o_prompts{"T2=", "K=", "Xn=", "Xk=", "Q=", "T1="};

// The Latin keys, and the letters the same keys type in the Ukrainian layout (code page 866):
// й q, ц w, у e, к r, з p, щ o.
INSTANTIATE_TEST_SUITE_P(StudyRun, Entry,
                         ::testing::Values(EntryCase{"q", Key::character('q'), q_prompts},
                                           EntryCase{"w", Key::character('w'), w_prompts},
                                           EntryCase{"e", Key::character('e'), e_prompts},
                                           EntryCase{"r", Key::character('r'), r_prompts},
                                           EntryCase{"p", Key::character('p'), p_prompts},
                                           EntryCase{"o", Key::character('o'), o_prompts},
                                           EntryCase{"ua_q", Key::character(0xA9), q_prompts},
                                           EntryCase{"ua_w", Key::character(0xE6), w_prompts},
                                           EntryCase{"ua_e", Key::character(0xE3), e_prompts},
                                           EntryCase{"ua_r", Key::character(0xAA), r_prompts},
                                           EntryCase{"ua_p", Key::character(0xA7), p_prompts},
                                           EntryCase{"ua_o", Key::character(0xE9), o_prompts}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The six prompts stand on rows 12 to 17, one answer each; Enter after the curve asks for the
// investigated parameter alone, on the next free row each time.
TEST_P(Entry, SixPromptsInTheKeysOrderThenReentryOnTheNextFreeRow) {
    const EntryCase c = GetParam();
    type("x1\r");
    std::array<std::size_t, 6> asked{};
    press(c.key);
    for (std::size_t i = 0; i < 6; ++i) {
        asked[i] = typed;
        type(std::to_string(i + 1) + "\r");
    }
    const auto curve = typed;
    const auto reentry1 = type("\r");
    const auto curve1 = type("7\r");
    const auto reentry2 = type("\r");
    const auto curve2 = type("8\r");
    type("\x1b");
    run();

    for (std::size_t i = 0; i < 6; ++i) {
        const Snapshot& s = look(asked[i]);
        const int row = 12 + static_cast<int>(i);
        EXPECT_TRUE(s.has_console_text(row, 0, c.prompts[i])) << c.prompts[i] << " on row " << row << ": " << s.console_text(row, 0, 10);
        EXPECT_EQ(s.cursor_row, row);
        EXPECT_EQ(s.cursor_column, static_cast<int>(std::string(c.prompts[i]).size()));
    }
    const Snapshot& shown = look(curve);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(shown.has_console_text(12 + static_cast<int>(i), 0, c.prompts[i] + std::to_string(i + 1)));
    }
    EXPECT_EQ(shown.cursor_row, 18);
    EXPECT_EQ(shown.cursor_column, 0);
    EXPECT_EQ(shown.pixel(plot_left, plot_top), white);  // the frame of the plot
    const std::string last = c.prompts[5];
    EXPECT_TRUE(look(reentry1).has_console_text(18, 0, last));
    EXPECT_EQ(look(reentry1).cursor_column, static_cast<int>(last.size()));
    EXPECT_TRUE(look(curve1).has_console_text(18, 0, last + "7"));
    EXPECT_TRUE(look(reentry2).has_console_text(19, 0, last));
    EXPECT_TRUE(look(curve2).has_console_text(19, 0, last + "8"));
    EXPECT_EQ(look(curve2).cursor_row, 20);
}

// All answers come from one stream: numbers typed on one line answer the prompts that follow,
// which are printed behind one another without waiting.
TEST_F(StudyRun, NumbersOnOneLineAnswerSeveralPrompts) {
    type("x1\rw");
    const auto curve = type("1 0 1 0 0 1\r");
    type("\x1b");
    run();
    const Snapshot& s = look(curve);
    EXPECT_TRUE(s.has_console_text(12, 0, "T1=1 0 1 0 0 1"));
    EXPECT_TRUE(s.has_console_text(13, 0, "T2=K=Xn=Q=Xk=")) << s.console_text(13, 0, 20);
    EXPECT_TRUE(shows_first_order_example(s));

    SetUp();
    type("x1\rw");
    const auto k = type("1 0\r");
    const auto curve2 = type("1 0 0 1\r");
    type("\x1b");
    run();
    EXPECT_TRUE(look(k).has_console_text(13, 0, "T2=K="));
    EXPECT_EQ(look(k).cursor_column, 5);
    EXPECT_TRUE(look(curve2).has_console_text(13, 0, "T2=K=1 0 0 1"));
    EXPECT_TRUE(look(curve2).has_console_text(14, 0, "Xn=Q=Xk="));
    EXPECT_TRUE(shows_first_order_example(look(curve2)));
}

// --- The values and the review ------------------------------------------------------------------

// The first request may ask for nothing: its curve comes from the starting values, the
// first-order example. Enter then asks nothing either, and only Esc ends the request. A capital
// letter takes this path in both alphabets: Q, and Й on the same key of the Ukrainian layout.
TEST_F(StudyRun, TheFirstRequestWithoutPromptsShowsTheStartingValues) {
    for (const Key capital : {Key::character('Q'), Key::character(0x89)}) {
        SetUp();
        type("x1\r");
        const auto curve = press(capital);
        const auto after_enter = type("\r");
        type("\x1b");
        run();
        const Snapshot& s = look(curve);
        EXPECT_TRUE(shows_curve(s));
        EXPECT_TRUE(shows_first_order_example(s));
        EXPECT_EQ(count_of(s, 0, 192, plot_left - 1, 479, black), plot_left * (480 - 192));  // no prompt
        EXPECT_TRUE(look(after_enter).pixels == s.pixels);
        EXPECT_EQ(look(after_enter).cursor_row, s.cursor_row);
    }
}

// Typed values stay in force from one request to the next, re-entries included: the no-prompt
// path of the second request and a third request that types the same values show the curve
// that the first one showed last.
TEST_F(StudyRun, ValuesStayFromOneRequestToTheNext) {
    type("x3\rq");
    const auto first = type("1\r0\r1\r0\r1\r0\r");
    const auto moved = type("\r1\r");
    type("\x1b");
    const auto second = type("Q");
    type("\x1b");
    type("w");
    const auto third = type("1\r0\r1\r0\r1\r1\r");
    type("\x1b");
    run();
    EXPECT_TRUE(shows_first_order_example(look(first)));
    EXPECT_TRUE(shows_curve(look(moved)));
    EXPECT_TRUE(plot_area(look(moved)) != plot_area(look(first)));  // Q = 1 moves the step
    EXPECT_TRUE(plot_area(look(second)) == plot_area(look(moved)));
    EXPECT_TRUE(plot_area(look(third)) == plot_area(look(moved)));
}

// After a curve only Enter and Esc act; each half of a key without a character code is a key of
// its own, so a 0 followed by 13 asks again and a 0 followed by 27 ends the request.
TEST_F(StudyRun, TheReviewIgnoresEveryKeyButEnterAndEsc) {
    type("x1\rw");
    const auto curve = type("1\r0\r1\r0\r0\r1\r");
    std::vector<std::size_t> ignored;
    for (const char c : std::string("a5 QHP\b\t")) ignored.push_back(type(std::string(1, c)));
    for (const Key key : {up, down, f1, Key::extended(28), Key::extended(1)}) ignored.push_back(press(key));
    const auto reentry = press(Key::extended(13));
    type("1\r");
    press(Key::extended(27));
    run();
    const Snapshot& shown = look(curve);
    EXPECT_TRUE(shows_first_order_example(shown));
    for (const std::size_t k : ignored) {
        EXPECT_TRUE(look(k).pixels == shown.pixels) << "after key " << k;
        EXPECT_EQ(look(k).cursor_row, 18);
    }
    EXPECT_TRUE(look(reentry).has_console_text(18, 0, "Xk="));
}

}  // namespace
