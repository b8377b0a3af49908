#include "platform/timed_notice.h"

namespace platform {

std::int64_t notice_duration_us(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::start: return 6'000'000;
    case NoticeKind::capture: return 3'000'000;
    }
    return 0;
}

void TimedNotices::add(const Notice& notice, std::int64_t now_us) {
    queue_.push_back(notice);
    if (queue_.size() == 1) until_us_ = now_us + notice_duration_us(notice.kind);
}

void TimedNotices::show_now(const Notice& notice, std::int64_t now_us) {
    if (!queue_.empty()) queue_.pop_front();
    queue_.push_front(notice);
    until_us_ = now_us + notice_duration_us(notice.kind);
}

bool TimedNotices::advance(std::int64_t now_us) {
    if (queue_.empty() || now_us < until_us_) return false;
    // A back-end that woke late shows each notice still for its whole time.
    queue_.pop_front();
    if (!queue_.empty()) until_us_ = now_us + notice_duration_us(queue_.front().kind);
    return true;
}

std::string TimedNotices::title(std::string_view window_title, Language language) const {
    return queue_.empty() ? std::string(window_title) : queue_.front().title.in(language);
}

std::string TimedNotices::picture_text(Language language) const {
    return queue_.empty() ? std::string() : queue_.front().picture.in(language);
}

Picture TimedNotices::over(const Picture& picture, Language language) const {
    return with_notice(picture, picture_text(language));
}

std::int64_t TimedNotices::wake_us(std::int64_t deadline_us) const {
    if (queue_.empty()) return deadline_us;
    return deadline_us < 0 || until_us_ < deadline_us ? until_us_ : deadline_us;
}

}  // namespace platform
