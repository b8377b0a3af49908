#include "platform/win32/win32_backend.h"

// windows.h first: the other Windows headers build on its types.
#include <windows.h>

#include <timeapi.h>

#include <algorithm>
#include <string>

#include "platform/language.h"
#include "platform/machine.h"
#include "platform/outside_text.h"
#include "platform/picture.h"
#include "platform/win32/window.h"

namespace platform::win32 {
namespace {

// How often a wait looks whether a window that can be lost without a message is still there.
constexpr DWORD lost_window_look_ms = 500;

std::int64_t counter_frequency() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER value{};
        QueryPerformanceFrequency(&value);
        return value.QuadPart;
    }();
    return frequency;
}

std::int64_t counter_now_us() {
    LARGE_INTEGER value{};
    QueryPerformanceCounter(&value);
    const std::int64_t frequency = counter_frequency();
    return value.QuadPart / frequency * 1'000'000 + value.QuadPart % frequency * 1'000'000 / frequency;
}

class Win32Backend final : public Backend {
public:
    Win32Backend(const WindowSettings& settings, Host& host)
        : settings_(settings),
          host_(host),
          notices_(settings.language, {.title = [this](const std::string& title) { window_->set_title(title); },
                                       .picture = [this](const Picture& picture) { window_->present(picture); }}) {}
    ~Win32Backend() override { close_window(); }

    bool open_window(std::string_view title) override {
        window_ = Window::open(title, settings_);
        if (window_ == nullptr) return false;
        // Sleeps of the pace end within a millisecond of their deadline, not at the next 15.6 ms tick.
        timer_period_set_ = timeBeginPeriod(1) == TIMERR_NOERROR;
        notices_.window_opened(title, settings_.notices, now_us());
        return true;
    }

    void close_window() override {
        window_.reset();
        if (timer_period_set_) timeEndPeriod(1);
        timer_period_set_ = false;
    }

    // The notice, while one stands, goes over a copy of the picture; the picture itself is kept
    // for PrintScreen.
    void present(const ScreenState& state) override {
        if (window_) notices_.presented(compose_picture(state));
    }

    // Sleeps until a message arrives for the window or the deadline (or the end of the notice that
    // stands) comes: no polling.
    WaitResult wait_for_input(std::int64_t deadline_us, KeyQueue& keys) override {
        if (handle_pending(keys) == WaitResult::quit) return WaitResult::quit;
        while (keys.empty()) {
            if (deadline_us >= 0 && now_us() >= deadline_us) return WaitResult::done;
            sleep_until(notices_.wake_us(deadline_us));
            if (handle_pending(keys) == WaitResult::quit) return WaitResult::quit;
        }
        return WaitResult::done;
    }

    // The window stays live: its messages are handled as they come, between the sleeps.
    WaitResult pause_until(std::int64_t deadline_us, KeyQueue& keys) override {
        if (handle_pending(keys) == WaitResult::quit) return WaitResult::quit;
        for (std::int64_t now = now_us(); now < deadline_us; now = now_us()) {
            sleep_until(deadline_us);
            if (handle_pending(keys) == WaitResult::quit) return WaitResult::quit;
        }
        return WaitResult::done;
    }

    std::int64_t now_us() override { return counter_now_us(); }

    std::int64_t refresh_interval_us() override {
        return window_ ? window_->refresh_interval_us() : 1'000'000 / 60;
    }

    void tell(const Bilingual& message) override {
        host_.report(printable(message.in(settings_.language)));
        notices_.add({NoticeKind::told, message, message}, now_us());
    }

    void title_changes(std::string_view title) override { notices_.window_title_changes(title); }

private:
    // Until the clock reaches wake_us (no limit when negative) or a message arrives. A wait is
    // rounded up to whole milliseconds, so that it never ends before its deadline and never spins.
    void sleep_until(std::int64_t wake_us) {
        DWORD timeout_ms = INFINITE;
        if (wake_us >= 0) {
            const std::int64_t remaining_us = wake_us - now_us();
            if (remaining_us <= 0) return;
            timeout_ms = static_cast<DWORD>(std::min<std::int64_t>((remaining_us + 999) / 1000, 24 * 3'600'000));
        }
        if (window_) {
            // A window that can be lost without a message is looked at twice a second.
            if (window_->may_be_lost_silently()) timeout_ms = std::min<DWORD>(timeout_ms, lost_window_look_ms);
            MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        } else if (timeout_ms != INFINITE) {
            Sleep(timeout_ms);
        }
    }

    // Handles the messages that arrived; quit once the window was asked to close.
    WaitResult handle_pending(KeyQueue& keys) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!window_) return WaitResult::done;
        for (const Input& input : window_->take_inputs()) {
            if (input.kind == Input::Kind::key) {
                keys.push(input.key);  // a full buffer drops the key, as the PC's does
            } else if (notices_.picture().width_px > 0) {
                save_picture();
            }
        }
        notices_.advance(now_us());
        return window_->close_requested() ? WaitResult::quit : WaitResult::done;
    }

    // The picture without the notice: what was presented last. The line goes to standard error
    // too, where there is one.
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
    bool timer_period_set_ = false;
};

}  // namespace

std::unique_ptr<Backend> make_backend(const WindowSettings& settings, Host& host) {
    return std::make_unique<Win32Backend>(settings, host);
}

}  // namespace platform::win32
