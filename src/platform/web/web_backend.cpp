#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/changed_areas.h"
#include "platform/keyboard.h"
#include "platform/language.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/screen.h"
#include "platform/timed_notice.h"

namespace platform::web {
namespace {

// How page.js hands over one key press (takeKey): a character typed, as its Unicode code point,
// or a key without a character of its own (Enter, the arrows, F1 ...) as key_flag | scan << 8 |
// code. -1 when no key is waiting.
constexpr int key_flag = 0x1000000;
// PrintScreen, which the page hands over among the keys; it never reaches the program as one.
constexpr int save_flag = 0x2000000;

// clang-format off
// 1 when the page's address holds the option, with or without a value.
EM_JS(int, page_address_has, (const char* name), {
    return Module.page.addressOptions().has(UTF8ToString(name)) ? 1 : 0;
});

// The address's options as name \x1f value pairs, each pair ended by \x1e, and its length in bytes.
EM_JS(int, page_address_options_length, (), {
    return lengthBytesUTF8(Module.page.addressOptionsText());
});
EM_JS(void, page_address_options, (char* out, int size), {
    stringToUTF8(Module.page.addressOptionsText(), out, size);
});

EM_JS(void, page_warn, (const char* line), {
    console.warn(UTF8ToString(line));
});

EM_JS(void, page_describe, (const char* keyword, const char* text), {
    Module.page.describePictures(UTF8ToString(keyword), UTF8ToString(text));
});

EM_JS(void, page_record, (const char* header, const char* line), {
    Module.page.record(UTF8ToString(header), UTF8ToString(line));
});
EM_JS(void, page_samples, (const char* header, const char* lines), {
    Module.page.samples(UTF8ToString(header), UTF8ToString(lines));
});

EM_JS(void, page_open, (const char* title), {
    Module.page.open(UTF8ToString(title));
});

// The picture as RGBA bytes, row by row, of which the area (left, top, width, height) has changed
// since the last one. The page keeps its view of the picture in the module's memory while the
// memory's buffer stays the same (its growth replaces the buffer).
EM_JS(void, page_present, (const std::uint8_t* rgba, int width_px, int height_px, int left_px, int top_px,
                           int area_width_px, int area_height_px), {
    Module.page.present(HEAPU8.buffer, rgba, width_px, height_px, left_px, top_px, area_width_px, area_height_px);
});

EM_JS(int, page_take_key, (), {
    return Module.page.takeKey();
});

// Returns when a key is waiting, or after timeout_ms (never when negative).
EM_ASYNC_JS(void, page_wait_for_key, (double timeout_ms), {
    await Module.page.keyOrTimeout(timeout_ms);
});

// Returns once the browser has shown a frame (in a hidden page, whose frames stop, after a
// while at the latest).
EM_ASYNC_JS(void, page_next_frame, (), {
    await Module.page.nextFrame();
});

// The picture as RGBA bytes, downloaded under the name.
EM_JS(void, page_save_picture, (const std::uint8_t* rgba, int width_px, int height_px, const char* name), {
    Module.page.savePicture(new Uint8ClampedArray(HEAPU8.buffer, rgba, width_px * height_px * 4), width_px, height_px,
                            UTF8ToString(name));
});

// 1 when the page speaks Ukrainian (the browser prefers it).
EM_JS(int, page_speaks_ukrainian, (), {
    return Module.page.language() === 'uk' ? 1 : 0;
});

EM_JS(void, page_log, (const char* line), {
    console.log(UTF8ToString(line));
});

EM_JS(void, page_input_wait_begins, (), {
    Module.page.inputWaitBegins();
});

// The screen's words for the page's text copy: each line a flag ("1" the selected one, else
// "0") and its text, ended by \x1e; and what the picture shows, in both languages.
EM_JS(void, page_screen_words, (const char* lines, const char* name_english, const char* name_ukrainian), {
    Module.page.screenWords(UTF8ToString(lines), UTF8ToString(name_english), UTF8ToString(name_ukrainian));
});

// A line for a screen reader, in the page's language: what a notice over the picture says.
EM_JS(void, page_announce, (const char* text), {
    Module.page.announce(UTF8ToString(text));
});

EM_JS(void, page_guard_leaving, (int study_in_progress), {
    Module.page.guardLeaving(study_in_progress !== 0);
});

// The page says that the program has ended and offers to start it again, in a module of its
// own: this one waits for ever and is dropped.
EM_ASYNC_JS(void, page_program_ended, (int status), {
    Module.page.programEnded(status);
    await new Promise(() => {});
});
// clang-format on

// The page's pixels are RGBA bytes in memory order: on WebAssembly, whose memory is
// little-endian, one value 0xAABBGGRR a pixel.
static_assert(std::endian::native == std::endian::little);

Area whole_of(const Picture& picture) { return Area{0, 0, picture.width_px, picture.height_px}; }
Rect rect_of(const Area& area) { return Rect{area.x, area.y, area.x + area.width - 1, area.y + area.height - 1}; }

// The area of the picture, as RGBA, into `rgba`, which holds the rest of the picture already.
void to_rgba(const Picture& picture, Area area, std::vector<std::uint32_t>& rgba) {
    rgba.resize(picture.rgb.size());
    for (int y = area.y; y < area.y + area.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width_px);
        const std::uint32_t* in = picture.rgb.data() + row;
        std::uint32_t* out = rgba.data() + row;
        for (int x = area.x; x < area.x + area.width; ++x) {
            const std::uint32_t rgb = in[x];
            out[x] = 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
        }
    }
}

// The graphics screen's palette indices as last composed, and the colours they showed: what
// tells which areas of the next picture have changed.
class ShownIndices {
public:
    // Forgets them: the next picture is composed whole.
    void forget() { known_ = false; }

    // The areas where the screen differs from the indices kept (changed_areas), which then hold
    // the screen: the whole screen where they are not known or the colours have changed, none
    // where nothing has.
    const std::vector<Area>& changed(const Screen& screen) {
        std::array<std::uint32_t, 16> colours{};
        for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = screen.rgb_of(static_cast<std::uint8_t>(i));
        const auto& now = screen.pixels();
        if (!known_ || colours != colours_) {
            areas_.assign(1, Area{0, 0, Screen::width, Screen::height});
            colours_ = colours;
            known_ = true;
        } else {
            changed_areas(indices_, now, Screen::width, areas_);
        }
        for (const Area& area : areas_) {
            for (int y = area.y; y < area.y + area.height; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * Screen::width + static_cast<std::size_t>(area.x);
                std::memcpy(indices_.data() + at, now.data() + at, static_cast<std::size_t>(area.width));
            }
        }
        return areas_;
    }

private:
    bool known_ = false;
    std::array<std::uint8_t, static_cast<std::size_t>(Screen::width) * Screen::height> indices_{};
    std::array<std::uint32_t, 16> colours_{};
    std::vector<Area> areas_;  // of the last call, kept for its room
};

// Hands over the keys the page holds; `save` is called for PrintScreen.
template <typename Save>
void take_keys(KeyQueue& keys, Save save) {
    for (int value = page_take_key(); value >= 0; value = page_take_key()) {
        if (value & save_flag) {
            save();
        } else if (value & key_flag) {
            keys.push(Key{static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF)});
        } else if (const std::optional<Key> key = typed_key(static_cast<char32_t>(value))) {
            keys.push(*key);
        }
    }
}

class WebBackend final : public Backend {
public:
    // The notices' times and texts are kept by TimedNotices; the picture with the notice over it
    // is drawn here, where the page takes changed areas alone. The page's title stays.
    WebBackend() : notices_(Language::english, {}) {}

    bool open_window(std::string_view title) override {
        page_open(std::string(title).c_str());
        notices_.window_opened(title, {}, now_us());
        return true;
    }

    void close_window() override {}

    // The notice, while there is one, goes over a copy of the picture; the picture itself is
    // kept for PrintScreen. On the graphics screen only the areas that have changed are composed,
    // in the picture kept, and handed to the page.
    void present(const ScreenState& state) override {
        if (state.mode == Mode::text) {
            shown_indices_.forget();
            picture_ = compose_picture(state);
            show_picture();
            return;
        }
        const std::vector<Area>& changed = shown_indices_.changed(state.screen);
        if (picture_.width_px != Screen::width || picture_.height_px != Screen::height) {
            picture_ = compose_picture(state);
            show_picture();
            return;
        }
        for (const Area& area : changed) compose_graphics_area(state.screen, rect_of(area), picture_);
        if (!notice_.empty()) {
            if (!changed.empty()) show_picture();  // the notice over the whole picture again
            return;
        }
        for (const Area& area : changed) show_picture(area);
    }

    WaitResult wait_for_input(std::int64_t deadline_us, KeyQueue& keys) override {
        take_keys(keys);
        if (!keys.empty()) return WaitResult::done;
        const std::int64_t wake_us = notices_.wake_us(deadline_us);
        const double timeout_ms = wake_us < 0 ? -1.0 : static_cast<double>(std::max<std::int64_t>(wake_us - now_us(), 0)) / 1000.0;
        page_wait_for_key(timeout_ms);
        take_keys(keys);
        return WaitResult::done;
    }

    // One frame at a time: the pauses that pass meanwhile return at once afterwards and draw
    // their columns, so a curve keeps its pace with a picture a frame.
    WaitResult pause_until(std::int64_t deadline_us, KeyQueue& keys) override {
        take_keys(keys);
        if (now_us() >= deadline_us) return WaitResult::done;
        page_next_frame();
        take_keys(keys);
        return WaitResult::done;
    }

    void input_wait_begins(const ScreenState&) override { page_input_wait_begins(); }

    void leaving_changes(Leaving leaving) override { page_guard_leaving(leaving == Leaving::loses_study ? 1 : 0); }

    void picture_description_changed(std::string_view text) override { describe_pictures("Description", text); }

    void screen_words_changed(const ScreenWords& words) override {
        std::string lines;
        for (const WordsLine& line : words.lines) lines += (line.selected ? "1" : "0") + line.text + "\x1e";
        page_screen_words(lines.c_str(), words.name.english.c_str(), words.name.ukrainian.c_str());
    }

    std::int64_t now_us() override { return static_cast<std::int64_t>(emscripten_get_now() * 1000.0); }

    // A little less than a frame at 60 Hz, so that the jitter of the frames' times never puts a
    // picture off to the frame after.
    std::int64_t refresh_interval_us() override { return 15'000; }

private:
    void take_keys(KeyQueue& keys) {
        web::take_keys(keys, [this] { save_picture(); });
        show_notice_changes();
    }

    // The picture, or its area that has changed (of the same size as the last one shown).
    void show_picture(std::optional<Area> changed = std::nullopt) {
        if (picture_.width_px <= 0) return;
        Area area = changed && rgba_.size() == picture_.rgb.size() ? *changed : whole_of(picture_);
        if (notice_.empty()) {
            to_rgba(picture_, area, rgba_);
        } else {
            Picture shown = picture_;
            draw_notice(shown, notice_);
            area = whole_of(shown);
            to_rgba(shown, area, rgba_);
        }
        page_present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), picture_.width_px, picture_.height_px, area.x,
                     area.y, area.width, area.height);
    }

    // The picture shown, without the notice, as dynchar-YYYYMMDD-HHMMSS.png in the downloads;
    // the notice says so in the page's language.
    void save_picture() {
        if (picture_.width_px <= 0) return;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[64];
        std::strftime(stamp, sizeof stamp, "dynchar-%Y%m%d-%H%M%S", &local);
        // The page cannot look into the downloads: it counts the pictures of each second itself.
        pictures_in_second_ = stamp == last_stamp_ ? pictures_in_second_ + 1 : 1;
        last_stamp_ = stamp;
        const std::string name =
            std::string(stamp) + (pictures_in_second_ > 1 ? "-" + std::to_string(pictures_in_second_) : "") + ".png";
        std::vector<std::uint32_t> rgba;
        to_rgba(picture_, whole_of(picture_), rgba);
        page_save_picture(reinterpret_cast<const std::uint8_t*>(rgba.data()), picture_.width_px, picture_.height_px,
                          name.c_str());
        const Bilingual notice = message(Message::picture_saved_to_the_downloads, {verbatim(name)});
        const Language language = page_speaks_ukrainian() != 0 ? Language::ukrainian : Language::english;
        notices_.set_language(language);
        notices_.show_now({NoticeKind::capture, {}, notice}, now_us());
        page_announce(notice.in(language).c_str());
        show_notice_changes();
    }

    // The notice standing now over the picture, where it is another than the one shown.
    void show_notice_changes() {
        notices_.advance(now_us());
        std::string text = notices_.picture_text();
        if (text == notice_) return;
        notice_ = std::move(text);
        show_picture();
    }

    Picture picture_;  // presented last, without the notice
    std::string last_stamp_;      // the name of the last picture saved, without -N and .png
    int pictures_in_second_ = 0;  // how many were saved under that name
    TimedNotices notices_;
    std::string notice_;  // drawn over the picture now; empty when none stands
    ShownIndices shown_indices_;
    std::vector<std::uint32_t> rgba_;  // the picture shown (with the notice), as the page takes it
};

class WebTerminal final : public Terminal {
public:
    void write(std::string_view bytes) override {
        line_.append(bytes);
        for (auto end = line_.find('\n'); end != std::string::npos; end = line_.find('\n')) {
            page_log(line_.substr(0, end).c_str());
            line_.erase(0, end + 1);
        }
    }

    int getch() override { return 26; }

    [[noreturn]] void exit(int status) override {
        page_program_ended(status);
        std::abort();  // page_program_ended never returns
    }

private:
    std::string line_;
};

}  // namespace

bool address_has(std::string_view name) { return page_address_has(std::string(name).c_str()) != 0; }

std::vector<std::pair<std::string, std::string>> address_options() {
    std::string text(static_cast<std::size_t>(page_address_options_length()) + 1, '\0');
    page_address_options(text.data(), static_cast<int>(text.size()));
    text.pop_back();
    std::vector<std::pair<std::string, std::string>> options;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\x1e', start), text.size());
        const std::string pair = text.substr(start, end - start);
        const std::size_t split = pair.find('\x1f');
        options.emplace_back(pair.substr(0, split), split == std::string::npos ? "" : pair.substr(split + 1));
        start = end + 1;
    }
    return options;
}

void warn(std::string_view line) { page_warn(std::string(line).c_str()); }

void describe_pictures(std::string_view keyword, std::string_view text) {
    page_describe(std::string(keyword).c_str(), std::string(text).c_str());
}

void record(std::string_view header, std::string_view line) {
    page_record(std::string(header).c_str(), std::string(line).c_str());
}

void samples(std::string_view header, std::string_view lines) {
    page_samples(std::string(header).c_str(), std::string(lines).c_str());
}

std::unique_ptr<Backend> make_backend() { return std::make_unique<WebBackend>(); }
std::unique_ptr<Terminal> make_terminal() { return std::make_unique<WebTerminal>(); }

}  // namespace platform::web
