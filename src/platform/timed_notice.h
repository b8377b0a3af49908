// The program's own notices in a window: a line in the window's title and a box over the picture,
// each for the time of its kind, one after another. Each window back-end keeps one, with the
// picture it presented last, tells it what happens (the window opened, a picture presented, a
// picture saved, the clock moved on) and shows what it hands back; the clock is the back-end's, so
// the headless one tests the durations.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/language.h"
#include "platform/picture.h"

namespace platform {

enum class NoticeKind {
    start,    // what the start had to say: a settings line left out, a folder that cannot be used
    capture,  // what became of a picture of the screen
    told,     // what the program told its user later: a line of the record that was not kept
};

// How long a notice of the kind stands: 6 s for the start's and a told one, 3 s for a picture's.
std::int64_t notice_duration_us(NoticeKind kind);

struct Notice {
    NoticeKind kind = NoticeKind::start;
    Bilingual title;    // the window's whole title while it stands
    Bilingual picture;  // drawn over the picture while it stands; nothing when empty
};

class TimedNotices {
public:
    // How the back-end shows a new title, and a new picture (with the notice drawn over it). Each
    // is called only when what it shows changed; a window that is closed ignores them.
    struct Shows {
        std::function<void(const std::string& title)> title;
        std::function<void(const Picture& picture)> picture;
    };

    TimedNotices(Language language, Shows shows) : language_(language), shows_(std::move(shows)) {}

    // The window opened under its own title. The first time the start's notices go up, one after
    // another from now_us; the title is shown only while one stands.
    void window_opened(std::string_view window_title, const std::vector<Notice>& start_notices, std::int64_t now_us);
    // The window's own title is now this one: shown at once where no notice stands, else when the
    // last one comes down. The same title again changes nothing.
    void window_title_changes(std::string_view window_title);
    // The picture presented: kept, and shown with the notice over it.
    void presented(Picture picture);
    // The picture presented last, without the notice: what a saved picture shows. Empty (no
    // pixels) before the first.
    const Picture& picture() const { return picture_; }

    // Puts the notice after those waiting; it stands from now_us when none does.
    void add(const Notice& notice, std::int64_t now_us);
    // Puts the notice up at once in place of the one standing (a picture the user just saved);
    // those waiting follow it.
    void show_now(const Notice& notice, std::int64_t now_us);
    // Takes down the notice whose time is up, puts up the next and shows the change.
    void advance(std::int64_t now_us);
    // The earlier of the deadline (none when negative) and the end of the standing notice: when
    // a back-end that waits must wake.
    std::int64_t wake_us(std::int64_t deadline_us) const;

    // What the window shows now: the standing notice's title, or the window's own, and the text
    // over the picture (empty when none stands).
    std::string title() const;
    std::string picture_text() const;
    void set_language(Language language) { language_ = language; }

private:
    void show_all() const;

    Language language_;
    Shows shows_;
    std::string window_title_;
    bool opened_before_ = false;
    Picture picture_;
    std::deque<Notice> queue_;   // the front one stands
    std::int64_t until_us_ = 0;  // when the front one comes down
};

}  // namespace platform
