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
    SdlBackend(const WindowSettings& settings, Host& host)
        : settings_(settings),
          host_(host),
          notices_(settings.language, {.title = [this](const std::string& title) { window_->set_title(title); },
                                       .picture = [this](const Picture& picture) { window_->present(picture); }}) {}

    bool open_window(std::string_view title) override {
        window_ = Window::open(title, settings_, &host_);
        if (window_ == nullptr) {
            report_no_display(settings_.language);
            return false;
        }
        end_program_when_display_lost(host_, settings_.language);
        pass_over_lost_pictures(window_->sdl_window());
        notices_.window_opened(title, settings_.notices, now_us());
        return true;
    }

    // SDL stops with the window; the next open_window starts it again.
    void close_window() override {
        window_.reset();
        SDL_Quit();
    }

    // The notice, while one stands, goes over a copy of the picture; the picture itself is kept
    // for PrintScreen.
    void present(const ScreenState& state) override {
        if (window_) notices_.presented(compose_picture(state));
    }

    // Sleeps in SDL's event wait, which blocks on the display connection: no polling. A message
    // that stands wakes it when its time is up.
    WaitResult wait_for_input(std::int64_t deadline_us, KeyQueue& keys) override {
        if (!window_) {
            if (deadline_us >= 0) sleep_until_us(deadline_us);
            return WaitResult::done;
        }
        if (handle_pending(keys) == WaitResult::quit) return WaitResult::quit;
        while (keys.empty()) {
            if (window_) notices_.advance(now_us());
            if (deadline_us >= 0 && now_us() >= deadline_us) return WaitResult::done;
            const std::int64_t wake_us = notices_.wake_us(deadline_us);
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
        host_.report(printable(message.in(settings_.language)));
        notices_.add({NoticeKind::told, message, message}, now_us());
    }

    void title_changes(std::string_view title) override { notices_.window_title_changes(title); }

private:
    // Handles the events waiting; stops at a request to quit, leaving the rest unhandled.
    WaitResult handle_pending(KeyQueue& keys) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (handle(event, keys) == WaitResult::quit) return WaitResult::quit;
        }
        if (took_lost_picture()) window_->repaint_resized();
        if (window_) notices_.advance(now_us());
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
            if (!event.repeat && notices_.picture().width_px > 0) save_picture();
            break;
        case KeyAction::none:
            break;
        }
    }

    // The picture without the notice: what was presented last. The line goes to standard error
    // too.
    void save_picture() {
        const CaptureResult result =
            host_.save_capture(settings_.captures_dir, notices_.picture(), saved_picture_texts(settings_.software));
        host_.report(printable(result.message.in(settings_.language)));
        notices_.show_now({NoticeKind::capture, result.message, result.notice}, now_us());
    }

    const WindowSettings settings_;
    Host& host_;
    std::unique_ptr<Window> window_;
    TimedNotices notices_;  // with the picture presented last
    // The modifiers held as of the last key event handled. Text goes by these, not by
    // SDL_GetModState(), which already knows of the keys released in events still queued.
    std::uint16_t modifiers_ = KMOD_NONE;
};

}  // namespace

std::unique_ptr<Backend> make_backend(const WindowSettings& settings, Host& host) {
    return std::make_unique<SdlBackend>(settings, host);
}

}  // namespace platform::sdl
