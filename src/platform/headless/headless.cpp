/*
 * Runs the program without a window or real time: keys come from a script or a timed list, and the
 * clock is a counter that pauses, waits and clock reads move on. At the start of an input wait
 * input_wait_begins records a Snapshot, and wait_for_input then supplies a key, reports quit or
 * throws. The Snapshot methods read the recorded pixels and cells back by comparing them with the
 * font's glyphs. attach must come first, since it hands the back-end and its terminal to the
 * platform.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/cp866.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/screen.h"
#include "platform/utf8.h"

namespace platform::headless {

namespace {

constexpr int width = Screen::width;

// Compares all 128 pixels of the cell, background included, so text in colours other than 7 on 0
// does not match. pixel() checks no bounds: callers must pass a cell that lies on the screen.
bool cell_shows(const Snapshot& s, int row, int column, std::uint8_t code) {
    auto glyph = font::glyph16(code);
    for (int y = 0; y < font::large_height_px; ++y) {
        for (int x = 0; x < font::cell_width_px; ++x) {
            const std::uint8_t want = (glyph[static_cast<size_t>(y)] & (0x80 >> x)) ? 7 : 0;
            if (s.pixel(column * 8 + x, row * 16 + y) != want) return false;
        }
    }
    return true;
}

}  // namespace

std::string Snapshot::text(int row, int column, int count) const {
    std::string out;
    for (int i = 0; i < count && column + i < TextScreen::columns; ++i) {
        append_utf8(out, cp866::to_unicode(cell(row, column + i).code));
    }
    return out;
}

bool Snapshot::has_console_text(int row, int column, std::string_view utf8) const {
    const std::string codes = cp866::from_utf8(utf8);
    // The pixel screen holds 30 rows of 16 pixels and 80 columns of 8. Text that would run past
    // the right edge gives false and is not wrapped.
    if (row < 0 || row >= 30 || column < 0 || column + static_cast<int>(codes.size()) > 80) return false;
    for (size_t i = 0; i < codes.size(); ++i) {
        if (!cell_shows(*this, row, column + static_cast<int>(i), static_cast<std::uint8_t>(codes[i]))) return false;
    }
    return true;
}

std::string Snapshot::console_text(int row, int column, int count) const {
    std::string out;
    for (int i = 0; i < count && column + i < 80; ++i) {
        char32_t shown = 0xFFFD;
        // Starts at 32 and wraps, so codes 0-31 are tried last (256 & 255 is 0). A blank cell is
        // thus read as a space before any other code with an empty glyph.
        for (int code = 32; code < 256 + 32; ++code) {
            const auto c = static_cast<std::uint8_t>(code & 255);
            if (cell_shows(*this, row, column + i, c)) {
                shown = c == 0 || c == 255 ? U' ' : cp866::to_unicode(c);
                break;
            }
        }
        append_utf8(out, shown);
    }
    return out;
}

// Only the lit pixels of each glyph are compared, so what lies between the strokes does not
// matter. x and y are screen coordinates, not viewport ones, and a lit pixel off the screen gives
// false.
bool Snapshot::has_text8(int x, int y, std::string_view utf8, int colour) const {
    const std::string codes = cp866::from_utf8(utf8);
    for (size_t i = 0; i < codes.size(); ++i) {
        auto glyph = font::glyph8(static_cast<std::uint8_t>(codes[i]));
        for (int row = 0; row < font::small_height_px; ++row) {
            for (int col = 0; col < font::cell_width_px; ++col) {
                if (!(glyph[static_cast<size_t>(row)] & (0x80 >> col))) continue;
                const int px = x + static_cast<int>(i) * 8 + col;
                const int py = y + row;
                if (px < 0 || py < 0 || px >= width || py >= Screen::height) return false;
                if (pixel(px, py) != colour) return false;
            }
        }
    }
    return true;
}

Picture Snapshot::picture(bool blink_visible) const {
    auto screen = std::make_unique<Screen>();
    for (int y = 0; y < Screen::height; ++y) {
        for (int x = 0; x < width; ++x) screen->set_index(x, y, pixel(x, y));
    }
    // The recorded pixels are palette indices, so the colour that index 0 shows has to be restored
    // separately.
    screen->set_background(background);
    TextScreen text;
    for (int r = 0; r < TextScreen::rows; ++r) {
        for (int c = 0; c < TextScreen::columns; ++c) text.set(r, c, cell(r, c));
    }
    return compose_picture(ScreenState{mode, *screen, text, TextCursor{cursor_row, cursor_column}, blink_visible});
}

void Headless::type(std::string_view utf8) {
    for (const char byte : cp866::from_utf8(utf8)) {
        const auto code = static_cast<unsigned char>(byte);
        // The local `code` does not hide code::enter: a name before :: is looked up only among
        // namespaces and types.
        script_.push_back(Key::character(code == '\n' ? code::enter : code));
    }
}

// Keeps timed_ sorted by time, so that the other methods need only look at its front. The <= puts
// a key after those already set for the same moment, in the order of the calls.
void Headless::press_at(std::int64_t time_ms, Key key) {
    TimedKey timed{time_ms * 1000, key};
    auto it = timed_.begin();
    while (it != timed_.end() && it->time_us <= timed.time_us) ++it;
    timed_.insert(it, timed);
}

const Snapshot& Headless::last_snapshot() const {
    if (snapshots_.empty()) throw std::logic_error("the program never waited for a key");
    return snapshots_.back();
}

bool Headless::open_window(std::string_view title) {
    if (!options_.display) return false;
    title_ = std::string(title);
    window_open_ = true;
    ++windows_opened_;
    notices_.window_opened(title, options_.window.notices, now_us_);
    return true;
}

void Headless::deliver_timed(KeyQueue& keys) {
    while (!timed_.empty() && timed_.front().time_us <= now_us_) {
        keys.push(timed_.front().key);
        timed_.pop_front();
    }
}

bool Headless::quit_due() const { return quit_at_us_ >= 0 && now_us_ >= quit_at_us_; }

WaitResult Headless::pause_until(std::int64_t deadline_us, KeyQueue& keys) {
    // A pause stops at the quit time: at 1 s, with quit at 2 s and a deadline of 5 s, it lasts 1 s
    // and returns quit. The max keeps the clock from going back when the quit time has already
    // passed.
    if (quit_at_us_ >= 0 && deadline_us >= quit_at_us_) deadline_us = std::max(now_us_, quit_at_us_);
    if (deadline_us > now_us_) {
        pause_us_ += deadline_us - now_us_;
        now_us_ = deadline_us;
    }
    deliver_timed(keys);
    advance_notices();
    return quit_due() ? WaitResult::quit : WaitResult::done;
}

// The order decides which input wins: due timed keys, a due quit, keys already queued, the next
// timed key before the quit time, and only then the script. So a key timed for 500 ms comes before
// a scripted one, and the clock jumps to it. The deadline is ignored.
WaitResult Headless::wait_for_input(std::int64_t /*deadline_us*/, KeyQueue& keys) {
    deliver_timed(keys);
    if (quit_due()) return WaitResult::quit;
    if (!keys.empty()) return WaitResult::done;
    if (!timed_.empty() && (quit_at_us_ < 0 || timed_.front().time_us < quit_at_us_)) {
        now_us_ = timed_.front().time_us;
        deliver_timed(keys);
        advance_notices();
        return WaitResult::done;
    }
    if (quit_at_us_ >= 0 && script_.empty()) {
        now_us_ = std::max(now_us_, quit_at_us_);
        return WaitResult::quit;
    }
    if (script_.empty()) {
        std::string message = "the program waits for a key, but the script has none left (after " +
                              std::to_string(handed_over_) + " keys)";
        if (!options_.failure_png.empty() && options_.write_png != nullptr && !snapshots_.empty()) {
            // Removed first, so that a failed write does not leave an older picture under this
            // name.
            std::remove(options_.failure_png.c_str());
            if (options_.write_png(options_.failure_png, snapshots_.back().picture())) {
                message += "; the screen it shows is in " + options_.failure_png;
            }
        }
        throw KeysExhausted(message);
    }
    // One scripted key a wait, so that the screen between two keys gets its own snapshot. Timed
    // keys are not counted in handed_over_.
    keys.push(script_.front());
    script_.pop_front();
    ++handed_over_;
    return WaitResult::done;
}

namespace {

// Copies the pixels and cells, so later drawing does not alter the record. The title and notice
// stay empty unless the caller fills them.
Snapshot capture(const ScreenState& state, std::int64_t time_us, std::size_t keys_before) {
    Snapshot s;
    s.mode = state.mode;
    s.pixels.assign(state.screen.pixels().begin(), state.screen.pixels().end());
    s.background = state.screen.background();
    for (int r = 0; r < TextScreen::rows; ++r) {
        for (int c = 0; c < TextScreen::columns; ++c) {
            s.cells[static_cast<size_t>(r * TextScreen::columns + c)] = state.text.at(r, c);
        }
    }
    s.cursor_row = state.cursor.row;
    s.cursor_column = state.cursor.column;
    s.time_us = time_us;
    s.keys_before = keys_before;
    return s;
}

}  // namespace

void Headless::input_wait_begins(const ScreenState& state) {
    Snapshot s = capture(state, now_us_, handed_over_);
    s.title = window_title();
    s.notice = notices_.picture_text();
    snapshots_.push_back(std::move(s));
}

// The terminal of a headless run: what is written is kept, keys come from the script first and
// then from the terminal's input, and exit ends the program run with ProgramExit.
class HeadlessTerminal final : public Terminal {
public:
    explicit HeadlessTerminal(Headless& pc) : pc_(pc) {}

    void write(std::string_view bytes) override { pc_.terminal_out_.append(bytes); }

    // Timed keys are not consulted here. The terminal's input is handed over as raw bytes, without
    // conversion to code page 866, and once it is used up each call returns end_of_input.
    int getch() override {
        if (!pc_.script_.empty()) {
            const Key key = pc_.script_.front();
            pc_.script_.pop_front();
            ++pc_.handed_over_;
            return key.code;
        }
        if (pc_.terminal_in_.empty()) return code::end_of_input;
        const auto byte = static_cast<unsigned char>(pc_.terminal_in_.front());
        pc_.terminal_in_.erase(0, 1);
        return byte;
    }

    // ProgramExit does not derive from std::exception, so a handler for that type does not catch
    // it.
    [[noreturn]] void exit(int status) override { throw ProgramExit{status}; }

private:
    Headless& pc_;
};

Headless& attach(std::unique_ptr<Headless> backend) {
    // Taken before the move, since `backend` is null afterwards; the object itself stays where it
    // is.
    Headless& ref = *backend;
    platform::attach(std::move(backend), std::make_unique<HeadlessTerminal>(ref));
    return ref;
}

Headless& attach(Options options) { return attach(std::make_unique<Headless>(std::move(options))); }

Headless& start_graphics(Options options) {
    Headless& pc = attach(std::move(options));
    std::int16_t driver = detect, mode = 0;
    initgraph(&driver, &mode, "");
    return pc;
}

// Reading the time through now_us() moves the virtual clock on when clock_read_us is set.
// keys_before is 0 here, whatever was handed over.
Snapshot snapshot_now() { return capture(current_state(), attached_backend().now_us(), 0); }

void Headless::tell(const Bilingual& message) {
    told_.push_back(message.english);
    notices_.add({NoticeKind::told, message, message}, now_us());
}

void Headless::title_changes(std::string_view title) {
    // title_ keeps the window's own title, while notices_ needs it too because window_title() asks
    // there while the window is open.
    title_ = std::string(title);
    notices_.window_title_changes(title);
}

}  // namespace platform::headless
