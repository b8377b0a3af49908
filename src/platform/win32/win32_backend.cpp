#include "platform/win32/win32_backend.h"

// windows.h first: the other Windows headers build on its types.
#include <windows.h>

#include <timeapi.h>

#include <algorithm>
#include <string>

#include "platform/language.h"
#include "platform/machine.h"
#include "platform/picture.h"
#include "platform/win32/window.h"

namespace platform::win32 {
namespace {

// How long the title says what became of a picture.
constexpr std::int64_t title_message_us = 3'000'000;
// How often a wait looks whether a window that can be lost without a message is still there.
constexpr DWORD lost_window_look_ms = 500;
// How long the title says a message of the program's own (a record that cannot be appended to).
constexpr std::int64_t told_message_us = 6'000'000;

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
    Win32Backend(const WindowSettings& settings, Host& host) : settings_(settings), host_(host) {}
    ~Win32Backend() override { close_window(); }

    bool open_window(std::string_view title) override {
        title_ = title;
        window_ = Window::open(title, settings_);
        if (window_ == nullptr) return false;
        // Sleeps of the pace end within a millisecond of their deadline, not at the next 15.6 ms tick.
        timer_period_set_ = timeBeginPeriod(1) == TIMERR_NOERROR;
        if (!settings_.notice_at_start.english.empty()) {
            show_message(settings_.notice_at_start, settings_.notice_at_start, title_message_us);
        } else if (!settings_.notice.empty()) {
            show_message(verbatim(settings_.notice), verbatim(settings_.notice), title_message_us);
        }
        return true;
    }

    void close_window() override {
        window_.reset();
        if (timer_period_set_) timeEndPeriod(1);
        timer_period_set_ = false;
    }

    // The notice, while there is one, goes over a copy of the picture; the picture itself is
    // kept for PrintScreen.
    void present(const ScreenState& state) override {
        if (!window_) return;
        picture_ = compose_picture(state);
        show_picture();
    }

    // Sleeps until a message arrives for the window or the deadline (or the end of a message in
    // the title) comes: no polling.
    WaitResult wait_for_input(std::int64_t deadline_us, KeyQueue& keys) override {
        if (handle_pending(keys) == WaitResult::quit) return WaitResult::quit;
        while (keys.empty()) {
            if (deadline_us >= 0 && now_us() >= deadline_us) return WaitResult::done;
            std::int64_t wake_us = deadline_us;
            if (title_message_until_us_ > 0 && (wake_us < 0 || title_message_until_us_ < wake_us)) {
                wake_us = title_message_until_us_;
            }
            sleep_until(wake_us);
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
        if (window_) show_message(message, message, told_message_us);
    }

    void title_changes(std::string_view title) override {
        title_ = title;
        if (window_ && title_message_until_us_ == 0) window_->set_title(title_);
    }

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
            } else if (picture_.width_px > 0) {
                save_picture();
            }
        }
        restore_title_when_due();
        return window_->close_requested() ? WaitResult::quit : WaitResult::done;
    }

    // The picture without the notice: what was presented last.
    void save_picture() {
        const CaptureResult result = host_.save_capture(settings_.captures_dir, picture_, saved_picture_texts(settings_.software));
        show_message(result.message, result.notice, title_message_us);
    }

    // For a while the title says what became of the picture, and the notice over the picture
    // says it too, in the user's language.
    void show_message(const Bilingual& line, const Bilingual& notice, std::int64_t for_us) {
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
    bool timer_period_set_ = false;
};

}  // namespace

std::unique_ptr<Backend> make_backend(const WindowSettings& settings, Host& host) {
    return std::make_unique<Win32Backend>(settings, host);
}

}  // namespace platform::win32
