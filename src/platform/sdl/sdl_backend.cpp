#include "platform/sdl/sdl_backend.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/environment.h"
#include "platform/machine.h"
#include "platform/messages.h"
#include "platform/outside_text.h"
#include "platform/picture.h"
#include "platform/sdl/display_loss.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/window.h"

namespace platform::sdl {
namespace {

// The longest sleep of a pause between looks at the window, so that a close is seen at once.
constexpr std::int64_t pause_slice_us = 5'000;
// How long the title says what became of a picture.
constexpr std::int64_t title_message_us = 3'000'000;
// How long the title says what the start had to say (a settings line left out ...).
constexpr std::int64_t notice_us = 6'000'000;

std::int64_t monotonic_now_us() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
}

void sleep_until_us(std::int64_t wake_us) {
    const timespec wake{static_cast<time_t>(wake_us / 1'000'000),
                        static_cast<long>(wake_us % 1'000'000) * 1'000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
}

bool is_set(const char* variable) { return !environment(variable).empty(); }

// One line on standard error beside the two lines the program prints on the terminal: why no
// window could open. Without drivers chosen by the user, SDL falls back to a driver that shows
// nothing and its error text then tells nothing, so the display variables are named instead.
void report_no_display(Language language) {
    Bilingual why;
    if (is_set("SDL_VIDEODRIVER")) {
        const char* error = SDL_GetError();
        why = error != nullptr && error[0] != '\0' ? verbatim(error) : message(Message::sdl_found_no_display);
    } else if (!is_set("DISPLAY") && !is_set("WAYLAND_DISPLAY")) {
        why = message(Message::no_display_variables);
    } else {
        std::string displays;
        for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
            if (is_set(variable)) displays += " " + std::string(variable) + "=" + std::string(environment(variable));
        }
        why = message(Message::cannot_connect_to, {verbatim(displays)});
    }
    const Bilingual line = message(Message::no_display, {why});
    std::fprintf(stderr, "%s\n", printable(line.in(language)).c_str());
}

class SdlBackend final : public Backend {
public:
    SdlBackend(const WindowSettings& settings, Host& host) : settings_(settings), host_(host) {}

    bool open_window(std::string_view title) override {
        title_ = title;
        window_ = Window::open(title, settings_, &host_);
        if (window_ == nullptr) {
            report_no_display(settings_.language);
            return false;
        }
        end_program_when_display_lost(host_, settings_.language);
        pass_over_lost_pictures(window_->sdl_window());
        if (!settings_.notice_at_start.english.empty()) {
            show_message(settings_.notice_at_start, settings_.notice_at_start, title_message_us);
        } else if (!settings_.notice.empty()) {
            // The program's own start wrote it to standard error already.
            show_message(verbatim(settings_.notice), verbatim(settings_.notice), notice_us, Echo::no);
        }
        return true;
    }

    // SDL stops with the window; the next open_window starts it again.
    void close_window() override {
        window_.reset();
        SDL_Quit();
    }

    // The notice, while there is one, goes over a copy of the picture; the picture itself is
    // kept for PrintScreen.
    void present(const ScreenState& state) override {
        if (!window_) return;
        picture_ = compose_picture(state);
        show_picture();
    }

    // Sleeps in SDL's event wait, which blocks on the display connection: no polling. A message
    // in the title wakes it when its time is up.
    WaitResult wait_for_input(std::int64_t deadline_us, KeyQueue& keys) override {
        if (!window_) {
            if (deadline_us >= 0) sleep_until_us(deadline_us);
            return WaitResult::done;
        }
        if (handle_pending(keys) == WaitResult::quit) return WaitResult::quit;
        while (keys.empty()) {
            restore_title_when_due();
            if (deadline_us >= 0 && now_us() >= deadline_us) return WaitResult::done;
            std::int64_t wake_us = deadline_us;
            if (title_message_until_us_ > 0 && (wake_us < 0 || title_message_until_us_ < wake_us)) {
                wake_us = title_message_until_us_;
            }
            SDL_Event event;
            if (wake_us < 0) {
                if (!SDL_WaitEvent(&event)) return WaitResult::done;
            } else {
                const std::int64_t remaining_us = std::max<std::int64_t>(0, wake_us - now_us());
                const auto timeout_ms = static_cast<int>(std::min<std::int64_t>((remaining_us + 999) / 1000, 1'000'000));
                if (!SDL_WaitEventTimeout(&event, timeout_ms)) continue;
            }
            if (handle(event, keys) == WaitResult::quit || handle_pending(keys) == WaitResult::quit) {
                return WaitResult::quit;
            }
        }
        return WaitResult::done;
    }

    // Sleeps in short slices, looking at the window's events between them.
    WaitResult pause_until(std::int64_t deadline_us, KeyQueue& keys) override {
        if (!window_) {
            if (deadline_us >= 0) sleep_until_us(deadline_us);
            return WaitResult::done;
        }
        if (handle_pending(keys) == WaitResult::quit) return WaitResult::quit;
        for (std::int64_t now = now_us(); now < deadline_us; now = now_us()) {
            sleep_until_us(std::min(deadline_us, now + pause_slice_us));
            if (handle_pending(keys) == WaitResult::quit) return WaitResult::quit;
        }
        return WaitResult::done;
    }

    std::int64_t now_us() override { return monotonic_now_us(); }

    std::int64_t refresh_interval_us() override {
        return window_ ? window_->refresh_interval_us() : 1'000'000 / 60;
    }

    void tell(const Bilingual& message) override {
        if (window_) show_message(message, message, notice_us);
    }

    void title_changes(std::string_view title) override {
        title_ = title;
        if (window_ && title_message_until_us_ == 0) window_->set_title(title_);
    }

private:
    // Handles the events waiting; stops at a request to quit, leaving the rest unhandled.
    WaitResult handle_pending(KeyQueue& keys) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (handle(event, keys) == WaitResult::quit) return WaitResult::quit;
        }
        if (took_lost_picture()) window_->repaint_resized();
        restore_title_when_due();
        return WaitResult::done;
    }

    // quit for a close request (SDL_QUIT, or the window's close button).
    WaitResult handle(const SDL_Event& event, KeyQueue& keys) {
        switch (event.type) {
        case SDL_QUIT:
            return WaitResult::quit;
        case SDL_WINDOWEVENT:
            return handle_window_event(event.window);
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            window_->repaint();
            break;
        case SDL_KEYDOWN:
            modifiers_ = event.key.keysym.mod;
            handle_key_down(event.key, keys);
            break;
        case SDL_KEYUP:
            modifiers_ = event.key.keysym.mod;
            break;
        case SDL_TEXTINPUT:
            // A full buffer drops the key, as the PC's does.
            for (const Key key : keys_from_text(event.text.text, modifiers_)) keys.push(key);
            break;
        default:
            break;
        }
        return WaitResult::done;
    }

    WaitResult handle_window_event(const SDL_WindowEvent& event) {
        switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return WaitResult::quit;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            window_->keep_size_within_limits();
            window_->repaint_resized();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            window_->repaint();
            break;
        default:
            break;
        }
        return WaitResult::done;
    }

    void handle_key_down(const SDL_KeyboardEvent& event, KeyQueue& keys) {
        const KeyDown down = translate_key_down(event.keysym.scancode, event.keysym.sym, event.keysym.mod);
        switch (down.action) {
        case KeyAction::key:
            keys.push(down.key);
            break;
        case KeyAction::toggle_fullscreen:
            if (!event.repeat) window_->toggle_fullscreen();
            break;
        case KeyAction::save_screenshot:
            if (!event.repeat && picture_.width_px > 0) save_picture();
            break;
        case KeyAction::none:
            break;
        }
    }

    // The picture without the notice: what was presented last.
    void save_picture() {
        const CaptureResult result = host_.save_capture(settings_.captures_dir, picture_, saved_picture_texts(settings_.software));
        show_message(result.message, result.notice, title_message_us);
    }

    // The line goes to standard error and, for a while, into the window's title, and the notice
    // over the picture shown, in the user's language.
    enum class Echo { yes, no };  // whether the line goes to standard error too
    void show_message(const Bilingual& line, const Bilingual& notice, std::int64_t for_us, Echo echo = Echo::yes) {
        if (echo == Echo::yes) std::fprintf(stderr, "%s\n", printable(line.in(settings_.language)).c_str());
        window_->set_title(line.in(settings_.language));
        notice_ = notice.in(settings_.language);
        title_message_until_us_ = now_us() + for_us;
        show_picture();
    }

    void show_picture() {
        if (picture_.width_px > 0) window_->present(with_notice(picture_, notice_));
    }

    void restore_title_when_due() {
        if (title_message_until_us_ == 0 || now_us() < title_message_until_us_) return;
        title_message_until_us_ = 0;
        if (!window_) return;
        window_->set_title(title_);
        notice_.clear();
        show_picture();
    }

    const WindowSettings settings_;
    Host& host_;
    std::string title_;
    // When the title shows a message and the notice is taken off the picture; 0 when neither.
    std::int64_t title_message_until_us_ = 0;
    std::string notice_;  // drawn over the picture while it is not empty
    Picture picture_;     // the picture presented last, without the notice
    std::unique_ptr<Window> window_;
    // The modifiers held as of the last key event handled. Text goes by these, not by
    // SDL_GetModState(), which already knows of the keys released in events still queued.
    std::uint16_t modifiers_ = KMOD_NONE;
};

}  // namespace

std::unique_ptr<Backend> make_backend(const WindowSettings& settings, Host& host) {
    return std::make_unique<SdlBackend>(settings, host);
}

}  // namespace platform::sdl
