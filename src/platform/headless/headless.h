// The in-memory back-end: the same screen, console, text screen and keys as the window, with
// scripted keys and a virtual clock, for tests. Nothing here waits for real time.
//
//   auto& pc = platform::headless::attach();
//   pc.type("6\r");              // keys, handed over one at a time when the program waits
//   app::main();
//   pc.snapshots()[0].pixel(300, 115);
//
// When the program waits for a key and the script has none left, KeysExhausted is thrown with
// a message that says so (and where the last screen was saved), so a test never hangs.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/picture.h"
#include "platform/text_screen.h"
#include "platform/timed_notice.h"
#include "platform/window_settings.h"

namespace platform::headless {

// What the screen held when the program began to wait for a key.
struct Snapshot {
    Mode mode = Mode::terminal;
    std::vector<std::uint8_t> pixels;       // 640 x 480 palette indices of the graphics screen
    int background = 0;                     // the colour that index 0 shows
    std::array<Cell, TextScreen::columns * TextScreen::rows> cells{};  // the text screen
    int cursor_row = 0;                     // the console cursor
    int cursor_column = 0;
    std::int64_t time_us = 0;               // on the virtual clock
    std::size_t keys_before = 0;            // how many scripted keys had been handed over
    std::string title;                      // the window's title, a notice's while one stands
    std::string notice;                     // the notice over the picture; none when empty

    std::uint8_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y * 640 + x)]; }
    const Cell& cell(int row, int column) const { return cells[static_cast<size_t>(row * TextScreen::columns + column)]; }
    // The text of `count` cells of the text screen from (row, column), as UTF-8.
    std::string text(int row, int column, int count) const;
    // True when the console text `text` (UTF-8) stands in the graphics screen's cells from
    // (row, column): each cell's 8 x 16 pixels are its glyph in colour 7 on colour 0.
    bool has_console_text(int row, int column, std::string_view text) const;
    // The same cells read back as UTF-8, for messages: a cell is read as the first code whose
    // glyph it shows (Latin before Cyrillic where they look alike), or as U+FFFD.
    std::string console_text(int row, int column, int count) const;
    // True when `text` (UTF-8) stands at (x, y) in the 8 x 8 font in `colour`: every glyph pixel
    // of the text has that colour.
    bool has_text8(int x, int y, std::string_view text, int colour) const;
    // What the window showed, composed only now; the text screen in the blink phase asked for
    // (its visible phase unless told).
    Picture picture(bool blink_visible = true) const;
};

struct KeysExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// exit() of the program under test.
struct ProgramExit {
    int status;
};

struct Options {
    bool display = true;       // false: initgraph finds no display
    // Writes the last screen to `failure_png` when the keys run out (none when either is empty).
    std::string failure_png;
    bool (*write_png)(const std::string& path, const Picture& picture) = nullptr;
    // What a window back-end would be made with: the start's notices and their language are
    // shown as a window's are, on the virtual clock.
    WindowSettings window;
    // How far the virtual clock moves each time it is read: what the work between two pauses
    // costs (none unless told, so that a pause is the only thing that takes time).
    std::int64_t clock_read_us = 0;
};

class Headless : public Backend {
public:
    explicit Headless(Options options) : options_(std::move(options)), notices_(options_.window.language, {}) {}

    // --- The script ---
    // Characters, one key each: "\r" is Enter, "\x1b" Esc, "\b" Backspace; UTF-8 letters give
    // their code page 866 codes.
    void type(std::string_view utf8);
    void press(Key key) { script_.push_back(key); }
    void press(std::initializer_list<Key> keys) { script_.insert(script_.end(), keys); }
    // A key that arrives when the virtual clock reaches time_ms, whatever the program is doing.
    void press_at(std::int64_t time_ms, Key key);
    // The user closes the window when the virtual clock reaches time_ms, or, when the program
    // waits for a key before then with no scripted key left, at that wait.
    void quit_at(std::int64_t time_ms) { quit_at_us_ = time_ms * 1000; }
    // Lines that the terminal reads before a window is open; at their end the terminal's input
    // is over.
    void terminal_input(std::string_view bytes) { terminal_in_.append(bytes); }

    // --- What happened ---
    const std::vector<Snapshot>& snapshots() const { return snapshots_; }
    const Snapshot& last_snapshot() const;
    const std::string& terminal_output() const { return terminal_out_; }
    std::size_t keys_left() const { return script_.size() + timed_.size(); }
    bool window_open() const { return window_open_; }
    std::size_t windows_opened() const { return windows_opened_; }
    std::int64_t pause_us() const { return pause_us_; }  // virtual time spent in pauses

    // --- Backend ---
    bool open_window(std::string_view title) override;
    void close_window() override { window_open_ = false; }
    // Nothing is composed: a test asks for a snapshot's picture when it needs one.
    void present(const ScreenState&) override {}
    // Hands over the keys due by the virtual clock, or moves the clock on to the next timed key,
    // or hands over the next scripted key; throws KeysExhausted when there is none. quit once
    // the time of quit_at has come.
    WaitResult wait_for_input(std::int64_t deadline_us, KeyQueue& keys) override;
    // Moves the virtual clock on to the deadline (or to the time of quit_at, and then quit) and
    // hands over the keys due by then.
    WaitResult pause_until(std::int64_t deadline_us, KeyQueue& keys) override;
    void input_wait_begins(const ScreenState& state) override;
    std::int64_t now_us() override {
        now_us_ += options_.clock_read_us;
        return now_us_;
    }
    std::int64_t refresh_interval_us() override { return 16'667; }

    // What the window's title shows now: a notice's while one stands, else the window's own (the
    // last title_changes, or open_window's).
    std::string window_title() const { return window_open_ ? notices_.title() : title_; }
    // The window's own title, under any notice that stands: open_window's, or the last title_changes.
    const std::string& own_window_title() const { return title_; }
    // Every message the program told its user (Backend::tell), in English, in order.
    const std::vector<std::string>& told() const { return told_; }
    void tell(const Bilingual& message) override;
    void title_changes(std::string_view title) override;

private:
    friend class HeadlessTerminal;
    struct TimedKey {
        std::int64_t time_us;
        Key key;
    };
    void deliver_timed(KeyQueue& keys);
    void advance_notices() { notices_.advance(now_us_); }
    bool quit_due() const;

    Options options_;
    std::deque<Key> script_;
    std::deque<TimedKey> timed_;
    std::string terminal_in_;
    std::string terminal_out_;
    std::vector<Snapshot> snapshots_;
    std::size_t handed_over_ = 0;
    std::int64_t now_us_ = 0;
    std::int64_t pause_us_ = 0;
    std::int64_t quit_at_us_ = -1;  // none when negative
    bool window_open_ = false;
    std::size_t windows_opened_ = 0;
    std::string title_;
    std::vector<std::string> told_;
    TimedNotices notices_;
};

// Attaches a fresh headless back-end to the platform, with its terminal, and returns it.
Headless& attach(Options options = {});
// The same for a back-end made by the caller (one that watches more than Headless does).
Headless& attach(std::unique_ptr<Headless> backend);
// Attaches a fresh headless back-end and enters graphics as the program's start does
// (initgraph with driver 0).
Headless& start_graphics(Options options = {});
// The screen as it is now: the record that a wait for a key makes, for drawings that return
// without waiting.
Snapshot snapshot_now();

}  // namespace platform::headless
