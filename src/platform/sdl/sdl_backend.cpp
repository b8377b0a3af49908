#include "platform/sdl/sdl_backend.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/console.h"
#include "platform/picture.h"
#include "platform/png_file.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/terminal.h"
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

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(const WindowSettings& settings) : settings_(settings) { install_signal_handlers(); }

    bool open_window(std::string_view title) override {
        window_ = Window::open(title, settings_);
        return window_ != nullptr;
    }

    void close_window() override { window_.reset(); }

    void present(const ScreenState& state) override {
        if (window_) window_->present(compose_picture(state));
    }

    // Sleeps in SDL's event wait, which blocks on the display connection: no polling.
    void wait_for_input(std::int64_t deadline_us, KeyQueue& keys) override {
        if (!window_) {
            if (deadline_us >= 0) sleep_until_us(deadline_us);
            return;
        }
        handle_pending(keys);
        while (keys.empty()) {
            SDL_Event event;
            if (deadline_us < 0) {
                if (!SDL_WaitEvent(&event)) return;
            } else {
                const std::int64_t remaining_us = deadline_us - now_us();
                if (remaining_us <= 0) return;
                const auto timeout_ms = static_cast<int>(std::min<std::int64_t>((remaining_us + 999) / 1000, 1'000'000));
                if (!SDL_WaitEventTimeout(&event, timeout_ms)) continue;
            }
            handle(event, keys);
            handle_pending(keys);
        }
    }

    // Sleeps in short slices, looking at the window's events between them.
    void pause_until(std::int64_t deadline_us, KeyQueue& keys) override {
        if (!window_) {
            if (deadline_us >= 0) sleep_until_us(deadline_us);
            return;
        }
        handle_pending(keys);
        for (std::int64_t now = now_us(); now < deadline_us; now = now_us()) {
            sleep_until_us(std::min(deadline_us, now + pause_slice_us));
            handle_pending(keys);
        }
    }

    std::int64_t now_us() override { return monotonic_now_us(); }

    std::int64_t refresh_interval_us() override {
        return window_ ? window_->refresh_interval_us() : 1'000'000 / 60;
    }

private:
    void handle_pending(KeyQueue& keys) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, keys);
    }

    void handle(const SDL_Event& event, KeyQueue& keys) {
        switch (event.type) {
        case SDL_QUIT:
            platform::exit(0);  // a close request ends the program as exit(0) does
        case SDL_WINDOWEVENT:
            handle_window_event(event.window);
            break;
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
    }

    void handle_window_event(const SDL_WindowEvent& event) {
        switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            platform::exit(0);  // a close request ends the program as exit(0) does
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            window_->repaint();
            break;
        default:
            break;
        }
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
            if (!event.repeat && window_->shown().width_px > 0) {
                write_timestamped_png(".", "dynchar", window_->shown());
            }
            break;
        case KeyAction::none:
            break;
        }
    }

    WindowSettings settings_;
    std::unique_ptr<Window> window_;
    // The modifiers held as of the last key event handled. Text goes by these, not by
    // SDL_GetModState(), which already knows of the keys released in events still queued.
    std::uint16_t modifiers_ = KMOD_NONE;
};

}  // namespace

std::unique_ptr<Backend> make_backend(const WindowSettings& settings) {
    return std::make_unique<SdlBackend>(settings);
}

}  // namespace platform::sdl
