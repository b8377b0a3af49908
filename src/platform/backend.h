// What the platform core needs of the machine it runs on: a Backend (the window, its keys and
// the clock) and a Terminal (the one the program was started from, and the end of the process).
// The back-ends are folders of platform/: the SDL window (sdl/), the Win32 window (win32/), the
// page (web/) and an in-memory one for tests (headless/). The screen memory, the console, the key
// buffer, the palette and the timed notices (timed_notice.h) live in the core and are the same for
// all.
//
// A new back-end writes the seven calls of Backend (the calls marked optional below may be left
// out) and turns a ScreenState into pixels with compose_picture (platform/picture.h) when it
// needs them; the program's composition root (src/app/) makes it, with a Terminal (usually the
// host's, platform/host/host.h), and attaches both (machine.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/language.h"
#include "platform/screen_words.h"

namespace platform {

class Screen;
class TextScreen;

enum class Mode { terminal, graphics, text };

// Whether leaving the program now would lose a student's study in progress.
enum class Leaving { harmless, loses_study };

// A place on the text grid: the console cursor. None when row is negative.
struct TextCursor {
    int row = -1;
    int column = -1;
};

// What is on the screen now, handed to the back-end. Nothing is composed into RGB until a
// back-end asks for it with compose_picture. The references are valid only during the call the
// state is handed to: a back-end that repaints later keeps a picture of its own, not the state.
struct ScreenState {
    Mode mode;
    const Screen& screen;    // 640 x 480 palette indices and the background colour
    const TextScreen& text;  // 80 x 25 cells
    TextCursor cursor;       // the console cursor (on the text screen it shows, blinking)
    bool blink_visible;      // the phase of blinking cells and of the text screen's cursor
};

// How a wait of the back-end ended. On quit (the user closed the window) the core ends the
// program as exit(0) does; a back-end never ends it itself.
enum class WaitResult {
    done,  // a key came, the deadline passed, or the wait returned early
    quit,  // the user asked to end the program (closed the window)
};

// The core calls these from one thread. Keys go into the core's KeyQueue with push(), which drops
// a key while the queue is full (keyboard.h): a back-end hands over what it has and drops nothing
// of its own.
class Backend {
public:
    virtual ~Backend() = default;

    // false when no usable display is there. After close_window the core may open the window
    // again (closegraph, then initgraph), and a back-end must allow that.
    virtual bool open_window(std::string_view title) = 0;
    virtual void close_window() = 0;
    // Shows the state now (never waits for the display's refresh) and keeps it for repaints.
    // Called only while the window is open.
    virtual void present(const ScreenState& state) = 0;
    // Hands over every key waiting, then sleeps until a key arrives or the clock reaches
    // deadline_us (no deadline when negative). May return early; the core calls it again.
    [[nodiscard]] virtual WaitResult wait_for_input(std::int64_t deadline_us, KeyQueue& keys) = 0;
    // Hands over every key waiting and keeps the window live until the clock reaches deadline_us
    // (a deadline in the past: only hand over keys). May return early; the core calls it again.
    [[nodiscard]] virtual WaitResult pause_until(std::int64_t deadline_us, KeyQueue& keys) = 0;
    virtual std::int64_t now_us() = 0;               // a steady clock
    virtual std::int64_t refresh_interval_us() = 0;  // the display's refresh period
    // Optional: called once each time the program starts waiting for a key, after present().
    virtual void input_wait_begins(const ScreenState&) {}
    // Optional: told each time leaving starts or stops losing a study (a page then asks before
    // it is closed or reloaded). Harmless until told otherwise.
    virtual void leaving_changes(Leaving) {}
    // Optional: what a picture saved now is to say it shows (platform::set_picture_description).
    virtual void picture_description_changed(std::string_view) {}
    // Optional: a message of the program's own for its user, now (a record that cannot be
    // appended to): on standard error, and for a while in the title and over the picture, as a
    // saved picture's message is shown. Called only while the window is open.
    virtual void tell(const Bilingual& /*message*/) {}
    // Optional: the window's title from now on, in place of the one open_window was given (which
    // a message in the title gives way to when its time is up). Called only while it is open.
    virtual void title_changes(std::string_view /*title*/) {}
    // Optional: the screen's words (screen_words.h) when the program starts waiting for a key
    // and they changed since they were last handed over; called before input_wait_begins.
    virtual void screen_words_changed(const ScreenWords&) {}
};

// The terminal the program was started from, used while no window is open, and the process end.
// Only the core calls exit (platform::exit), after it has closed the window.
class Terminal {
public:
    virtual ~Terminal() = default;

    virtual void write(std::string_view bytes) = 0;
    virtual int getch() = 0;                          // one key or byte, no echo; 26 at the end of input
    [[noreturn]] virtual void exit(int status) = 0;   // ends the process (tests: the program run)
};

}  // namespace platform
