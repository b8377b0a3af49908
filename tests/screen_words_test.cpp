// The screen in words, which the page reads to a screen reader: what the program writes and draws,
// the menu's selection, the names of the screens, and what goes when something is drawn over it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "menu/menu_picture.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/screen_words.h"
#include "study/lab.h"
#include "study/pokaz.h"

namespace {

using platform::ScreenWords;
using platform::keys::down;
using platform::keys::enter;
using platform::keys::esc;
using platform::keys::tab;

// A headless back-end that keeps every hand-over of the screen's words.
class WordsWatcher : public platform::headless::Headless {
public:
    WordsWatcher() : Headless(platform::headless::Options{}) {}
    void screen_words_changed(const ScreenWords& words) override { handed_over.push_back(words); }
    std::vector<ScreenWords> handed_over;
};

WordsWatcher& attach_watcher() {
    auto watcher = std::make_unique<WordsWatcher>();
    WordsWatcher& watching = *watcher;
    platform::headless::attach(std::move(watcher));
    return watching;
}

std::string lines_of(const ScreenWords& words) {
    std::string text;
    for (const auto& line : words.lines) text += (line.selected ? "* " : "") + line.text + "\n";
    return text;
}

// The first hand-over, from `from` on, with a line that holds `text` (and with the name, when
// one is given); -1 when none has.
int handed_over_with(const std::vector<ScreenWords>& all, const std::string& text, int from = 0,
                     const std::string& name = "") {
    for (int i = from; i < static_cast<int>(all.size()); ++i) {
        const ScreenWords& words = all[static_cast<std::size_t>(i)];
        if (!name.empty() && words.name.english != name) continue;
        for (const auto& line : words.lines) {
            if (line.text.find(text) != std::string::npos) return i;
        }
    }
    return -1;
}

std::string selected_of(const ScreenWords& words) {
    for (const auto& line : words.lines) {
        if (line.selected) return line.text;
    }
    return "";
}

// A study run through the program, told in words at each wait: each row is a text that must come,
// after the one above, with the screen's name at that hand-over.
TEST(ScreenWords, TheLessonComesInWordsInItsOrder) {
    WordsWatcher& pc = attach_watcher();
    pc.press(down);
    pc.press(platform::keys::up);
    pc.press(enter);
    pc.type(" 7\r ");       // the introduction's key, a count refused, the refusal's key
    pc.type("1\rq1 0 1 0 1 0\r");
    pc.press(esc);
    pc.press(esc);
    app::main();

    const struct {
        const char* text;
        const char* name;
    } expected[] = {
        {"Program", "The main menu: Program selected"},
        {"Titulka", "The main menu: Titulka selected"},
        {"Program", "The main menu: Program selected"},
        {"Динамічна характеристика перетворювачів інформаціі", "The introduction to the study"},
        {"Кількість запитів N=", "The study: the number of requests"},
        {"Параметрів всього шість!", "The study: the number of requests"},
        {"Будь-ласка повторіть.", "The study: the number of requests"},
        {"Кількість запитів N=1", "The study: the number of requests"},
        {"T1 і Т2 -- сталі часу; |якщо T1!=0 && T2=0- 1-го порядку", "The legend: choose the investigated parameter"},
        {"Ви досліджуэте", "The legend: choose the investigated parameter"},
        {"T1=1 0 1 0 1 0", "The legend: choose the investigated parameter"},
        {"Проста аперіодична ланка першого порядку",
         "A plot: first-order aperiodic element, T1=1 T2=0 K=1 Xn=0 Xk=1 Q=0"},
        {"Program", "The main menu: Program selected"},
    };
    int at = 0;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        at = handed_over_with(pc.handed_over, e.text, at, e.name);
        ASSERT_GE(at, 0) << "after: " << lines_of(pc.handed_over.back());
        const ScreenWords& words = pc.handed_over[static_cast<std::size_t>(at)];
        EXPECT_EQ(words.name.english, e.name) << lines_of(words);
        EXPECT_FALSE(words.name.ukrainian.empty());
    }
    // The menu says which item is marked, and nothing else is selected anywhere.
    EXPECT_EQ(selected_of(pc.handed_over[0]), "Program");
    EXPECT_EQ(selected_of(pc.handed_over[static_cast<std::size_t>(
                  handed_over_with(pc.handed_over, "Exit", 0, "The main menu: Titulka selected"))]),
              "Titulka");
    const int plot = handed_over_with(pc.handed_over, "Проста аперіодична");
    EXPECT_EQ(selected_of(pc.handed_over[static_cast<std::size_t>(plot)]), "");
    // The plot keeps the legend and the prompts beside it, in reading order.
    const std::string plot_text = lines_of(pc.handed_over[static_cast<std::size_t>(plot)]);
    EXPECT_LT(plot_text.find("Ви досліджуэте"), plot_text.find("T1=1 0 1 0 1 0")) << plot_text;
}

// Keys that change nothing on the screen hand nothing over, and the title page comes as its rows.
TEST(ScreenWords, OnlyChangesAreHandedOverAndTheTitlePageIsItsRows) {
    WordsWatcher& pc = attach_watcher();
    pc.type("xyz");
    pc.press(down);
    pc.press(enter);
    pc.type(" ");
    pc.press(esc);
    app::main();
    ASSERT_GE(pc.handed_over.size(), 3u);
    EXPECT_EQ(pc.handed_over[1].name.english, "The main menu: Titulka selected");
    const ScreenWords& title = pc.handed_over[2];
    EXPECT_EQ(title.name.english, "The title page of the course work");
    ASSERT_FALSE(title.lines.empty());
    EXPECT_EQ(title.lines.front().text, "Міністерство освіти і науки України");
    EXPECT_EQ(title.lines.front().top_px, 0);
    EXPECT_EQ(title.lines.back().text, "натисніть будь-яку клавішу");
    EXPECT_EQ(pc.handed_over.size(), 4u) << "the menu again, and nothing for the keys that changed nothing";
}

// The menu's marked item is the selected line, and none is when no item is marked.
TEST(ScreenWords, TheMenuSaysWhichItemIsMarked) {
    platform::headless::start_graphics();
    menu::fon();
    const struct {
        std::int16_t t;
        const char* selected;
        const char* name;
    } cases[] = {{2, "Titulka", "The main menu: Titulka selected"}, {3, "Exit", "The main menu: Exit selected"},
                 {0, "", "The main menu"}, {1, "Program", "The main menu: Program selected"}, {4, "", "The main menu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        menu::menu(c.t);
        const ScreenWords words = platform::screen_words();
        EXPECT_EQ(selected_of(words), c.selected);
        EXPECT_EQ(words.name.english, c.name);
        EXPECT_EQ(words.lines.size(), 3u) << "the markers take no label away";
    }
}

// What is drawn over a text takes it away; a console scrolls its rows; a text drawn again in
// its place is one text.
TEST(ScreenWords, DrawingOverTextsTakesThemAway) {
    platform::headless::start_graphics();
    auto texts = [] {
        std::vector<std::string> all;
        for (const auto& line : platform::screen_words().lines) all.push_back(line.text);
        return all;
    };
    platform::outtextxy(0, 0, "alpha");
    platform::outtextxy(100, 0, "beta");
    platform::outtextxy(0, 60, "gamma");
    platform::outtextxy(0, 60, "gamma");
    platform::printf("\n\n\n\n\n\nrow six");
    EXPECT_EQ(texts(), (std::vector<std::string>{"alpha beta", "gamma", "row six"}));

    platform::bar(100, 4, 103, 5);  // a corner of "beta": it can still be read
    EXPECT_EQ(texts(), (std::vector<std::string>{"alpha beta", "gamma", "row six"}));
    platform::bar(100, 0, 120, 7);  // most of it
    platform::setviewport(0, 90, 639, 479, 1);
    platform::clearviewport();      // rows 6 on: "row six" goes
    EXPECT_EQ(texts(), (std::vector<std::string>{"alpha", "gamma"}));

    platform::setviewport(0, 0, 639, 479, 1);
    platform::set_scroll_region(2, 639);
    platform::printf("\r\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nlast");  // to row 29
    platform::printf("\nnext");                                 // scrolls once
    const auto words = platform::screen_words().lines;
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[2].text, "last");
    EXPECT_EQ(words[2].top_px, 28 * 16);
    EXPECT_EQ(words[3].text, "next");
    EXPECT_EQ(words[0].text, "alpha") << "above the scroll region";
    EXPECT_EQ(words[1].top_px, 60 - 16) << "inside it, moved up a row";
    platform::cleardevice();
    EXPECT_TRUE(platform::screen_words().lines.empty());
}

// A plot (what is drawn in a viewport) is read after what stands beside it, and keeps the texts
// beside it that reach into it by a few pixels.
TEST(ScreenWords, APlotIsReadAfterWhatStandsBesideIt) {
    platform::headless::start_graphics();
    platform::outtextxy(5, 130, "E -> Xn; R -> K;");  // x = 5 to 132
    platform::setviewport(130, 130, 639, 479, 1);
    platform::clearviewport();
    platform::outtextxy(100, 0, "title");
    platform::outtextxy(2, 20, "values");
    platform::setviewport(0, 0, 639, 479, 1);
    platform::outtextxy(5, 140, "P -> T2; O -> T1;");
    platform::printf("\n\n\n\n\n\n\n\n\n\n\n\nT1=1");
    std::vector<std::string> order;
    for (const auto& line : platform::screen_words().lines) order.push_back(line.text);
    EXPECT_EQ(order, (std::vector<std::string>{"E -> Xn; R -> K;", "P -> T2; O -> T1;", "T1=1", "title", "values"}));
}

// The Latin i of the program's texts is read as the Ukrainian letter only where it stands for it.
TEST(ScreenWords, LatinIIsReadAsUkrainianInUkrainianWordsOnly) {
    platform::headless::start_graphics();
    const struct {
        const char* drawn;
        const char* read;
    } cases[] = {
        {"Динамiчна характеристика", "Динамічна характеристика"},
        {"T1 i Т2 -- сталi часу", "T1 і Т2 -- сталі часу"},
        {"ксi=0.5 wн=2", "ксі=0.5 wн=2"},
        {"Enter -> Select;  Exit", "Enter -> Select; Exit"},
        {"Titulka i Program", "Titulka i Program"},
        {"ICI Iнститут", "ICI Інститут"},
    };
    for (const auto& c : cases) {
        platform::cleardevice();
        platform::outtextxy(10, 10, c.drawn);
        ASSERT_EQ(platform::screen_words().lines.size(), 1u);
        EXPECT_EQ(platform::screen_words().lines[0].text, c.read);
    }
}

// The table of the curves stands in the plot's place until a key; then the plot's words are back.
TEST(ScreenWords, TheTableOfCurvesGivesThePlotsWordsBack) {
    WordsWatcher& pc = attach_watcher();
    platform::initgraph(nullptr, nullptr, "");
    pc.type(" 1\rq2 0 1 0 1 0\r");
    pc.press(tab);
    pc.type(" ");
    pc.press(esc);
    study::pokaz(study::LabOptions{.measure = true});
    const int table = handed_over_with(pc.handed_over, "Характеристики кривих запиту");
    ASSERT_GE(table, 1);
    EXPECT_EQ(pc.handed_over[static_cast<std::size_t>(table)].name.english, "The table of the request's curves");
    const ScreenWords& plot = pc.handed_over[static_cast<std::size_t>(table - 1)];
    const ScreenWords& back = pc.handed_over[static_cast<std::size_t>(table + 1)];
    EXPECT_EQ(lines_of(back), lines_of(plot));
    EXPECT_EQ(back.name, plot.name);
    EXPECT_NE(plot.name.english.find("time to 63.2 % 2"), std::string::npos) << plot.name.english;
    EXPECT_NE(plot.name.ukrainian.find("t63=2"), std::string::npos) << plot.name.ukrainian;
}

}  // namespace
