// The program entry and the main menu: the menu picture and its markers, the menu loop's keys,
// the end, and the start without a display (in process and as the real program).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "menu/menu_picture.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "support/menu_screen.h"
#include "support/program_run.h"

namespace {

using platform::Key;
using platform::headless::ProgramExit;
using menu_screen::marked_item;
using program_run::ProgramRun;

using platform::keys::down;
using platform::keys::enter;
using platform::keys::esc;
using platform::keys::up;
constexpr Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }


// --- The picture and the markers --------------------------------------------------------------

TEST(MenuPicture, StartUpShowsTheMenuWithProgramMarked) {
    auto& pc = platform::headless::attach(menu_screen::keeping_failures("menu_start"));
    pc.press(esc);
    app::main();
    ASSERT_EQ(pc.snapshots().size(), 1u);
    const auto& shown = pc.snapshots()[0];
    menu_screen::expect_menu_picture(shown);
    EXPECT_EQ(marked_item(shown), 1);
    EXPECT_NE(pc.window_title().find("dynchar"), std::string::npos) << pc.window_title();
    menu_screen::save_if_failed(shown, "menu_start");
}

// Each call erases all six marker places before it marks, so the table runs in one sequence,
// every row starting from the markers that the row above left.
TEST(MenuPicture, MenuMarksOneItemOrNoneAndLeavesTheFillRed) {
    auto& pc = platform::headless::start_graphics();
    ASSERT_EQ(platform::graphresult(), platform::grOk);
    menu::fon();
    const struct {
        std::int16_t t;
        int marked;
    } cases[] = {{1, 1}, {3, 3}, {2, 2}, {0, 0}, {1, 1}, {4, 0}, {2, 2}, {-1, 0}, {3, 3}, {32767, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("menu(" + std::to_string(c.t) + ")");
        platform::setfillstyle(1, 9);
        menu::menu(c.t);
        EXPECT_EQ(platform::current_screen().fill_colour(), menu_screen::red);
        pc.type("x");
        platform::getch();  // records what the screen shows
        const auto& shown = pc.last_snapshot();
        EXPECT_EQ(marked_item(shown), c.marked);
        menu_screen::expect_menu_picture(shown);
        menu_screen::save_if_failed(shown, "menu_markers");
    }
}

// --- The menu loop ----------------------------------------------------------------------------

// Runs the program with the keys and then Esc; returns the item marked after each key.
std::vector<int> marks_after(const std::vector<Key>& keys) {
    auto& pc = platform::headless::attach(menu_screen::keeping_failures("menu_loop"));
    for (Key k : keys) pc.press(k);
    pc.press(esc);
    app::main();
    std::vector<int> marks;
    for (size_t i = 1; i < pc.snapshots().size(); ++i) marks.push_back(marked_item(pc.snapshots()[i]));
    EXPECT_EQ(pc.keys_left(), 0u);
    return marks;
}

TEST(MenuLoop, KeysMoveTheSelectionByTheTable) {
    const struct {
        const char* what;
        std::vector<Key> keys;
        std::vector<int> marked;  // after each key
    } cases[] = {
        {"down walks and wraps to Program", {down, down, down, down}, {2, 3, 1, 2}},
        {"up wraps to Exit and walks", {up, up, up, up}, {3, 2, 1, 3}},
        {"capital H and P move like up and down", {ch('H'), ch('H'), ch('P'), ch('P'), ch('P')}, {3, 2, 3, 1, 2}},
        {"lower-case h and p only redraw", {down, ch('h'), ch('p'), ch('h')}, {2, 2, 2, 2}},
        {"other keys only redraw",
         {ch('x'), ch(' '), ch('1'), ch('\b'), ch('\t'), Key::character(26), Key::character(255), down,
          Key::extended(platform::scan::left), Key::extended(platform::scan::right),
          Key::extended(platform::scan::page_down), Key::extended(platform::scan::f1), ch('q')},
         {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}},
        {"a 0 followed by a 0 only redraws", {Key::extended(0), down, Key::extended(0)}, {1, 2, 2}},
        {"arrows and letters mixed", {down, ch('P'), up, ch('H'), ch('H'), down}, {2, 3, 2, 1, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(marks_after(c.keys), c.marked);
    }
}

// Keys that end the program; a further key stays unread, as nothing is waited for at the end.
TEST(MenuLoop, EscOnAnyItemAndEnterOnExitEndTheProgramAtOnce) {
    const struct {
        const char* what;
        std::vector<Key> keys;  // the last one ends the program
    } cases[] = {
        {"Esc on Program", {esc}},
        {"Esc on Titulka", {down, esc}},
        {"Esc on Exit", {up, esc}},
        {"Enter on Exit", {up, enter}},
        {"Enter on Exit after two downs", {down, down, enter}},
        // The 0 in front of a scan code is not kept: a scan code 27 acts as Esc, 13 as Enter.
        {"a scan code 27 is an Esc", {Key::extended(27)}},
        {"a scan code 13 on Exit is an Enter", {up, Key::extended(13)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& pc = platform::headless::attach(menu_screen::keeping_failures("menu_end"));
        for (Key k : c.keys) pc.press(k);
        pc.press(ch('x'));
        EXPECT_NO_THROW(app::main());
        EXPECT_EQ(pc.keys_left(), 1u);
        EXPECT_EQ(pc.snapshots().size(), c.keys.size());
        EXPECT_EQ(platform::current_mode(), platform::Mode::terminal);
        EXPECT_FALSE(pc.window_open());
        EXPECT_EQ(pc.terminal_output(), "");
    }
}

// The study run hands the screen back with the menu drawn and "Program" marked; the loop goes
// on from there. Here the run is its introduction and a request count of 0.
TEST(MenuLoop, AfterTheStudyRunProgramIsMarkedAndDownMarksTitulka) {
    auto& pc = platform::headless::attach(menu_screen::keeping_failures("menu_after_study"));
    pc.press(enter);
    pc.type("x0\r");
    pc.press({down, esc});
    app::main();
    const auto& s = pc.snapshots();
    ASSERT_GE(s.size(), 4u);
    const auto& back = s[s.size() - 2];
    EXPECT_EQ(back.keys_before, 4u);  // Enter, the introduction's key, "0" and Enter
    menu_screen::expect_menu_picture(back);
    EXPECT_EQ(marked_item(back), 1);
    EXPECT_EQ(marked_item(s.back()), 2);
    EXPECT_EQ(pc.keys_left(), 0u);
    menu_screen::save_if_failed(back, "menu_after_study");
}

// --- Without a display ------------------------------------------------------------------------

constexpr const char* failure_lines = "Graphics error: Graphics hardware not detected\nPress any key to halt:\n";

TEST(StartUpFailure, PrintsTwoLinesWaitsForOneKeyAndExitsWithOne) {
    for (const char* input : {"x", "\r", ""}) {  // "" is the end of input
        SCOPED_TRACE(std::string("terminal input \"") + input + "\"");
        auto& pc = platform::headless::attach({.display = false});
        pc.terminal_input(input);
        int status = -1;
        try {
            app::main();
        } catch (const ProgramExit& e) {
            status = e.status;
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(pc.terminal_output(), failure_lines);
        EXPECT_EQ(pc.windows_opened(), 0u);
        EXPECT_TRUE(pc.snapshots().empty());
    }
}

using program_run::Stdin;
using program_run::Stdout;
ProgramRun run_without_display(Stdin how, Stdout out_how = Stdout::pipe) { return program_run::run({}, how, out_how); }

TEST(StartUpFailure, TheProgramWithoutADisplayReadsOneKeyAndExitsWithOne) {
    const ProgramRun piped = run_without_display(Stdin::pipe_with_two_bytes);
    EXPECT_EQ(piped.out, failure_lines);
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.stdin_left, "y");

    const ProgramRun closed = run_without_display(Stdin::closed);
    EXPECT_EQ(closed.out, failure_lines);
    EXPECT_EQ(closed.status, 1);

    // Its two lines cannot be written; that does not end it (no death by SIGPIPE).
    const ProgramRun broken = run_without_display(Stdin::pipe_with_two_bytes, Stdout::pipe_closed_by_its_reader);
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.stdin_left, "y");
}

// Beside the two lines, one line on standard error says why.
TEST(StartUpFailure, StandardErrorSaysWhyThereIsNoDisplay) {
    const ProgramRun run = run_without_display(Stdin::pipe_with_two_bytes);
    EXPECT_EQ(run.out, failure_lines);
    EXPECT_EQ(run.err, "dynchar: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
}

// Under a Ukrainian locale that line is Ukrainian; the program's own two lines stay as they are.
TEST(StartUpFailure, StandardErrorSaysWhyInTheLocalesLanguage) {
    const ProgramRun run = program_run::run({}, Stdin::pipe_with_two_bytes, Stdout::pipe, {{"LANG", "uk_UA.UTF-8"}});
    EXPECT_EQ(run.out, failure_lines);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "dynchar: немає дисплея: не задано ні DISPLAY, ні WAYLAND_DISPLAY\n");
}

}  // namespace
