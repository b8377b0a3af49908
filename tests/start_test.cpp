// The start of the window programs on a host of the test's own and the headless back-end: what the
// settings files leave out and say, where each notice goes, and how long the window shows each.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/start.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/timed_notice.h"
#include "support/scratch.h"

namespace {

using platform::headless::Headless;
using platform::headless::ProgramExit;

// What the host was told; it outlives the host, which a start that refuses its command line ends.
struct Told {
    std::string out, err;
    std::vector<std::string> reports;
};

// A host that keeps what it is told, and finds the folders it is given unusable.
class TestHost final : public platform::Host {
public:
    TestHost(std::shared_ptr<Told> told, std::set<std::string> unusable_folders, bool from_desktop)
        : told_(std::move(told)), unusable_(std::move(unusable_folders)), from_desktop_(from_desktop) {}

    void write(std::string_view bytes) override { told_->out.append(bytes); }
    int getch() override { return platform::code::end_of_input; }
    [[noreturn]] void exit(int status) override { throw ProgramExit{status}; }
    void tell(std::string_view utf8, platform::Stream stream) override {
        (stream == platform::Stream::error ? told_->err : told_->out).append(utf8);
    }
    void report(std::string_view line) override { told_->reports.emplace_back(line); }
    platform::Bilingual unwritable_folder(const std::string& folder) override {
        return unusable_.contains(folder) ? platform::verbatim("No such file or directory") : platform::Bilingual{};
    }
    platform::CaptureResult save_capture(const std::string&, const platform::Picture&, const platform::PictureTexts&) override {
        return {};
    }
    [[noreturn]] void exit_at_once(int status) override { throw ProgramExit{status}; }
    bool started_from_desktop() override { return from_desktop_; }
    std::vector<std::string> settings_files() override { return {}; }
    platform::Bilingual settings_places() override { return {}; }

private:
    std::shared_ptr<Told> told_;
    std::set<std::string> unusable_;
    bool from_desktop_;
};

using scratch::Scratch;

// One start of the program: what the host was told, the back-end made, and what the start returned.
struct Started {
    std::shared_ptr<Told> told = std::make_shared<Told>();
    Headless* pc = nullptr;  // null when no back-end was made
    platform::WindowSettings settings;
    int status = -1;
};

// Starts the program with the settings file's text and the arguments; `script` types the keys
// into the back-end as it is made.
template <typename Script>
Started start(const std::string& settings_file, const std::string& settings_text, std::vector<std::string> arguments,
              bool from_desktop, Script script, std::set<std::string> unusable_folders = {}) {
    {
        std::ofstream(settings_file) << settings_text;
    }
    Started started;
    auto host = std::make_unique<TestHost>(started.told, std::move(unusable_folders), from_desktop);
    arguments.insert(arguments.begin(), "dynchar");
    app::Ports ports{
        .host = std::move(host),
        .make_backend =
            [&](const platform::WindowSettings& settings, platform::Host&) {
                started.settings = settings;
                auto pc = std::make_unique<Headless>(platform::headless::Options{.window = settings});
                started.pc = pc.get();
                script(*pc);
                return std::unique_ptr<platform::Backend>(std::move(pc));
            },
        .settings_files = {settings_file},
    };
    started.status = app::start(std::move(ports), arguments);
    return started;
}

void escape_at_once(Headless& pc) { pc.type("\x1b"); }

bool has(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// From a terminal and from the desktop alike, a folder of pictures or a record file of the
// settings that cannot be used is left out: the program starts, and says so on standard error and
// in the window.
TEST(Start, AnUnusableFolderOrRecordOfTheSettingsIsLeftOutWithANotice) {
    const Scratch scratch("start");
    for (const bool from_desktop : {false, true}) {
        SCOPED_TRACE(from_desktop ? "from the desktop" : "from a terminal");
        const std::string file = scratch / "dynchar.conf";
        const std::string record = scratch / "";  // a folder: no record can be written there
        const Started run = start(file, "grid\ncaptures = /srv/missing\nrecord = " + record + "\n", {}, from_desktop,
                                  escape_at_once, {"/srv/missing"});
        EXPECT_EQ(run.status, 0) << run.told->err;
        ASSERT_NE(run.pc, nullptr) << "no window";
        EXPECT_EQ(run.pc->windows_opened(), 1u);
        EXPECT_EQ(run.settings.captures_dir, "");
        EXPECT_EQ(run.pc->last_snapshot().title, "dynchar \u2014 settings: captures = /srv/missing: cannot save pictures "
                                                 "there: No such file or directory; they go where they go without a folder");
        ASSERT_EQ(run.settings.notices.size(), 2u);
        EXPECT_TRUE(run.settings.notices[1].title.english.starts_with("dynchar \u2014 settings: record = " + record +
                                                                     ": cannot write there: "))
            << run.settings.notices[1].title;
        ASSERT_EQ(run.told->reports.size(), 2u);
        EXPECT_TRUE(has(run.told->reports, "dynchar: settings: captures = /srv/missing: cannot save pictures there"));
        EXPECT_TRUE(has(run.told->reports, "dynchar: settings: record = " + record + ": cannot write there"));
        EXPECT_EQ(run.told->err, "");
    }
}

// The same folder on the command line is refused on a terminal, and from the desktop the program
// opens without it and says so first.
TEST(Start, AnUnusableCapturesFolderOfTheCommandLine) {
    const Scratch scratch("start");
    const Started refused = start(scratch / "dynchar.conf", "", {"--captures", "/srv/missing"}, false, escape_at_once,
                                  {"/srv/missing"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.pc, nullptr);
    EXPECT_TRUE(refused.told->err.starts_with("dynchar: --captures: ")) << refused.told->err;
    EXPECT_NE(refused.told->err.find("--help"), std::string::npos) << "the usage follows";

    const Started opened = start(scratch / "dynchar.conf", "bogus\n", {"--captures", "/srv/missing"}, true,
                                 escape_at_once, {"/srv/missing"});
    EXPECT_EQ(opened.status, 0);
    ASSERT_EQ(opened.settings.notices.size(), 2u);
    EXPECT_TRUE(opened.settings.notices[0].title.english.starts_with("dynchar \u2014 --captures: cannot save pictures"));
    EXPECT_NE(opened.settings.notices[1].title.english.find("unknown option 'bogus'"), std::string::npos);
}

// Each notice of the start stands for its 6 s, one after another; the last of the three the window
// shows says how many more went to standard error only.
TEST(Start, TheNoticesOfTheStartStandOneAfterAnotherEachForItsTime) {
    const Scratch scratch("start");
    const Started run = start(scratch / "dynchar.conf", "a\nb\nc\nd\ne\n", {}, false, [](Headless& pc) {
        for (const std::int64_t ms : {5'999, 6'000, 11'999, 12'000, 17'999, 18'000}) pc.press_at(ms, platform::Key::character('x'));
        pc.press_at(18'001, platform::keys::esc);
    });
    ASSERT_NE(run.pc, nullptr);
    EXPECT_EQ(run.told->reports.size(), 5u) << "every notice on standard error";
    const std::string file = scratch / "dynchar.conf";
    const auto notice = [&](int line, char name) {
        return "dynchar \u2014 " + file + ":" + std::to_string(line) + ": unknown option '" + name + "'; the line is ignored";
    };
    const std::vector<std::string> titles = {notice(1, 'a'), notice(1, 'a'), notice(2, 'b'), notice(2, 'b'),
                                             notice(3, 'c') + " (and 2 more, on standard error)",
                                             notice(3, 'c') + " (and 2 more, on standard error)", "dynchar"};
    const std::vector<platform::headless::Snapshot>& waits = run.pc->snapshots();
    ASSERT_EQ(waits.size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(waits[i].title, titles[i]) << "at " << waits[i].time_us << " us";
        EXPECT_EQ(waits[i].notice, i + 1 < titles.size() ? titles[i] : "") << "at " << waits[i].time_us << " us";
    }
    // As many notices as the window shows: the last says nothing of more.
    const Started three = start(scratch / "dynchar.conf", "a\nb\nc\n", {}, false, [](Headless& pc) {
        for (const std::int64_t ms : {3'000, 9'000, 15'000, 21'000}) pc.press_at(ms, platform::Key::character('x'));
        pc.press_at(21'001, platform::keys::esc);
    });
    ASSERT_NE(three.pc, nullptr);
    std::vector<std::string> three_titles;
    for (const platform::headless::Snapshot& s : three.pc->snapshots()) three_titles.push_back(s.title);
    EXPECT_EQ(three_titles.back(), "dynchar");
    EXPECT_NE(std::find(three_titles.begin(), three_titles.end(), notice(3, 'c')), three_titles.end());
}

// A picture's notice stands 3 s and comes up at once over those of the start, which follow it;
// the window is shown again each time, and only then.
TEST(TimedNotices, APicturesNoticeComesFirstForItsThreeSeconds) {
    using platform::NoticeKind;
    std::vector<std::string> titles;
    int pictures = 0;
    platform::TimedNotices notices(platform::Language::ukrainian,
                                   {.title = [&](const std::string& title) { titles.push_back(title); },
                                    .picture = [&](const platform::Picture&) { ++pictures; }});
    notices.window_opened("dynchar", {}, 0);
    EXPECT_TRUE(titles.empty()) << "no title set while no notice stands";
    notices.presented(platform::Picture{.width_px = 640, .height_px = 480, .rgb = std::vector<std::uint32_t>(640 * 480)});
    notices.add({NoticeKind::start, platform::verbatim("first"), {}}, 0);
    notices.add({NoticeKind::start, platform::verbatim("second"), {}}, 0);
    EXPECT_EQ(notices.wake_us(-1), 6'000'000);
    EXPECT_EQ(notices.wake_us(1'000), 1'000);
    notices.show_now({NoticeKind::capture, {"saved", "збережено"}, {"Picture saved", "Знімок збережено"}}, 1'000'000);
    EXPECT_EQ(notices.picture_text(), "Знімок збережено");
    struct Case {
        std::int64_t at_us;
        const char* title;
    };
    for (const Case& c : {Case{3'999'999, "збережено"}, Case{4'000'000, "second"}, Case{9'999'999, "second"},
                          Case{10'000'000, "dynchar"}, Case{20'000'000, "dynchar"}}) {
        notices.advance(c.at_us);
        EXPECT_EQ(notices.title(), c.title) << c.at_us;
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"first", "збережено", "second", "dynchar"}));
    EXPECT_EQ(pictures, 5) << "presented, then each change of the notice";
    EXPECT_EQ(notices.wake_us(-1), -1);

    // The window opened again (after the text screen) does not bring the start's notices back.
    notices.window_opened("dynchar", {{NoticeKind::start, platform::verbatim("first"), {}}}, 20'000'000);
    EXPECT_EQ(notices.title(), "dynchar");
    // A title set while a notice stands waits for the notice's end.
    notices.add({NoticeKind::start, platform::verbatim("third"), {}}, 20'000'000);
    notices.window_title_changes("dynchar (grid)");
    EXPECT_EQ(titles.back(), "third");
    notices.advance(26'000'000);
    EXPECT_EQ(titles.back(), "dynchar (grid)");
}

}  // namespace
