// The program's own notices in a window: a line in the window's title and a box over the picture,
// each for the time of its kind, one after another. One object per window back-end, which asks it
// what to show and when to wake; the clock is the back-end's, so the headless one tests it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/language.h"
#include "platform/picture.h"

namespace platform {

enum class NoticeKind {
    start,    // what the start had to say: a settings line left out, a folder that cannot be used
    capture,  // what became of a picture of the screen
};

// How long a notice of the kind stands: 6 s for the start's, 3 s for a picture's.
std::int64_t notice_duration_us(NoticeKind kind);

struct Notice {
    NoticeKind kind = NoticeKind::start;
    Bilingual title;    // the window's whole title while it stands
    Bilingual picture;  // drawn over the picture while it stands; nothing when empty
};

class TimedNotices {
public:
    // Puts the notice after those waiting; it stands from now_us when none does.
    void add(const Notice& notice, std::int64_t now_us);
    // Puts the notice up at once in place of the one standing (a picture the user just saved);
    // those waiting follow it.
    void show_now(const Notice& notice, std::int64_t now_us);
    // Takes down the notice whose time is up and puts up the next. True when what the window
    // shows changed: its title and the picture are then to be shown again.
    bool advance(std::int64_t now_us);

    // The standing notice's title, or the window's own.
    std::string title(std::string_view window_title, Language language) const;
    // The picture with the standing notice drawn over it.
    Picture over(const Picture& picture, Language language) const;
    // The earlier of the deadline (none when negative) and the end of the standing notice: when
    // a back-end that waits must wake.
    std::int64_t wake_us(std::int64_t deadline_us) const;
    bool standing() const { return !queue_.empty(); }
    // The text over the picture now; empty when none.
    std::string picture_text(Language language) const;

private:
    std::deque<Notice> queue_;  // the front one stands
    std::int64_t until_us_ = 0;  // when the front one comes down
};

}  // namespace platform
