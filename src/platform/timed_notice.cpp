#include "platform/timed_notice.h"

namespace platform {

std::int64_t notice_duration_us(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::start: return 6'000'000;
    case NoticeKind::capture: return 3'000'000;
    case NoticeKind::told: return 6'000'000;
    }
    return 0;
}

void TimedNotices::window_opened(std::string_view window_title, const std::vector<Notice>& start_notices,
                                 std::int64_t now_us) {
    window_title_ = std::string(window_title);
    if (!opened_before_) {
        for (const Notice& notice : start_notices) add(notice, now_us);
    }
    opened_before_ = true;
    // A title set again without need is not harmless: under X11 it changes the property's type.
    if (!queue_.empty() && shows_.title) shows_.title(title());
}

void TimedNotices::window_title_changes(std::string_view window_title) {
    if (window_title_ == window_title) return;
    window_title_ = std::string(window_title);
    if (queue_.empty() && opened_before_ && shows_.title) shows_.title(window_title_);
}

void TimedNotices::presented(Picture picture) {
    picture_ = std::move(picture);
    if (shows_.picture && picture_.width_px > 0) shows_.picture(with_notice(picture_, picture_text()));
}

void TimedNotices::add(const Notice& notice, std::int64_t now_us) {
    queue_.push_back(notice);
    if (queue_.size() == 1) {
        until_us_ = now_us + notice_duration_us(notice.kind);
        if (opened_before_) show_all();
    }
}

void TimedNotices::show_now(const Notice& notice, std::int64_t now_us) {
    if (!queue_.empty()) queue_.pop_front();
    queue_.push_front(notice);
    until_us_ = now_us + notice_duration_us(notice.kind);
    show_all();
}

void TimedNotices::advance(std::int64_t now_us) {
    if (queue_.empty() || now_us < until_us_) return;
    // A back-end that woke late shows each notice still for its whole time.
    queue_.pop_front();
    if (!queue_.empty()) until_us_ = now_us + notice_duration_us(queue_.front().kind);
    show_all();
}

std::int64_t TimedNotices::wake_us(std::int64_t deadline_us) const {
    if (queue_.empty()) return deadline_us;
    return deadline_us < 0 || until_us_ < deadline_us ? until_us_ : deadline_us;
}

std::string TimedNotices::title() const { return queue_.empty() ? window_title_ : queue_.front().title.in(language_); }

std::string TimedNotices::picture_text() const {
    return queue_.empty() ? std::string() : queue_.front().picture.in(language_);
}

void TimedNotices::show_all() const {
    if (shows_.title) shows_.title(title());
    if (shows_.picture && picture_.width_px > 0) shows_.picture(with_notice(picture_, picture_text()));
}

}  // namespace platform
