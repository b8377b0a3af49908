// The program's messages in both languages: every row of the table, and the settings files'
// notices as a Ukrainian user meets them, in the window's title and on standard error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/settings_files.h"
#include "platform/host/posix/posix_host.h"
#include "platform/messages.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using platform::Bilingual;
using platform::Message;
using platform::message;
using platform::verbatim;

std::multiset<std::string> placeholders(std::string_view text) {
    static const std::regex placeholder(R"(\{[1-9]\})");
    std::multiset<std::string> found;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

bool has_cyrillic(std::string_view text) {
    // The Cyrillic block U+0400..U+04FF is UTF-8 0xD0..0xD3 followed by a continuation byte.
    for (unsigned char c : text) {
        if (c >= 0xD0 && c <= 0xD3) return true;
    }
    return false;
}

TEST(Messages, EveryRowSpeaksBothLanguagesWithTheSameValues) {
    std::set<std::string_view> names;
    for (const platform::MessageText& row : platform::message_table()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_TRUE(names.insert(row.name).second) << "a second row of this name";
        EXPECT_FALSE(row.english.empty());
        EXPECT_FALSE(has_cyrillic(row.english));
        EXPECT_TRUE(has_cyrillic(row.ukrainian)) << row.ukrainian;
        EXPECT_EQ(placeholders(row.english), placeholders(row.ukrainian));
        // Ukrainian takes the typographic apostrophe and its own quotes.
        EXPECT_EQ(row.ukrainian.find('\''), std::string_view::npos) << row.ukrainian;
        EXPECT_EQ(row.ukrainian.find('"'), std::string_view::npos) << row.ukrainian;
    }
}

TEST(Messages, ValuesFillTheirPlacesInEachLanguage) {
    const Bilingual line = message(Message::needs_whole_number,
                                   {verbatim("scale"), verbatim("1"), verbatim("16"), platform::quoted("x")});
    EXPECT_EQ(line.english, "scale needs a whole number from 1 to 16, not 'x'");
    EXPECT_EQ(line.ukrainian, "scale потребує цілого числа від 1 до 16, а не «x»");
    // A place without a value stays as it is, and the braces of a text are the text's.
    EXPECT_EQ(message(Message::settings_line_ignored, {verbatim("f")}).english, "f:{2}: {3}; the line is ignored");
    EXPECT_EQ(message(Message::captures_fall_back, {verbatim("{x}")}).english,
              "dynchar \u2014 {x}; pictures go to the usual folders");
}

// A folder of this test process's own, removed with it.
class Scratch {
public:
    Scratch() : path_(fs::temp_directory_path() / ("dynchar-messages-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void write_file(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Each fault of a settings file, in a folder of XDG_CONFIG_DIRS of its own, and the Ukrainian
// line it gives.
struct Fault {
    const char* what;
    std::string folder;   // under the scratch folder
    std::string ukrainian;  // the notice, after "FILE"
};

TEST(Messages, EachFaultOfTheSettingsIsSaidInUkrainianInTheTitleAndOnStandardError) {
    const Scratch scratch;
    const std::string conf = "/dynchar/dynchar.conf";
    write_file(scratch / "name" + conf, "bogus\n");
    write_file(scratch / "number" + conf, "\ntime-scale = 4\n");
    write_file(scratch / "switch" + conf, "grid = maybe\n");
    write_file(scratch / "value" + conf, "value-scale\n");
    write_file(scratch / "long" + conf, std::string(65 * 1024, '#'));
    fs::create_directories(scratch / "unreadable/dynchar");
    fs::create_symlink("dynchar.conf", scratch / "unreadable" + conf);  // a loop of links
    write_file(scratch / "folder" + conf, "captures = " + (scratch / "missing") + "\n");
    write_file(scratch / "record" + conf, "record = " + (scratch / "missing/r.csv") + "\n");
    const Fault faults[] = {
        {"unknown name", "name", ":1: невідома опція «bogus»; рядок пропущено"},
        {"bad number", "number", ":2: time-scale потребує цілого числа від 5 до 50, а не «4»; рядок пропущено"},
        {"bad switch", "switch",
         ":1: grid — перемикач: 1, yes, on чи true або 0, no, off чи false, а не «maybe»; рядок пропущено"},
        {"no value", "value", ":1: value-scale потребує значення; рядок пропущено"},
        {"too long a file", "long", ": довший за 64 КБ; файл не прочитано"},
        {"unreadable file", "unreadable", ": забагато символьних посилань; файл не прочитано"},
        {"unusable folder", "folder", ""},
        {"unusable record", "record", ""},
    };
    std::unique_ptr<platform::Host> host = platform::posix::make_host();
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        const std::string dirs = scratch / fault.folder;
        std::string line = "dynchar: " + dirs + conf + fault.ukrainian;
        if (fault.ukrainian.empty()) {
            const std::string missing = scratch / "missing";
            line = fault.folder == "folder"
                       ? "налаштування: captures = " + missing + ": туди не можна зберігати знімки: немає такого файла чи теки; вони "
                             "підуть туди, куди й без теки"
                       : "налаштування: record = " + missing + "/r.csv: туди не можна записувати: немає такого "
                         "файла чи теки; запис не ведеться";
        }

        setenv("XDG_CONFIG_DIRS", dirs.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (scratch / "none").c_str(), 1);
        app::Options settings;
        std::vector<Bilingual> notices = app::read_settings(settings);
        const Bilingual why_folder_unusable =
            settings.captures_dir.empty() ? Bilingual{} : host->unwritable_folder(settings.captures_dir);
        for (Bilingual& notice : app::drop_unusable_settings(settings, why_folder_unusable)) {
            notices.push_back(std::move(notice));
        }
        unsetenv("XDG_CONFIG_DIRS");
        unsetenv("XDG_CONFIG_HOME");
        const std::string shown = line.starts_with("dynchar: ") ? line.substr(9) : line;
        EXPECT_EQ(app::title_notice(notices, platform::Language::ukrainian), "dynchar \u2014 " + shown);

        const program_run::ProgramRun run =
            program_run::run({}, program_run::Stdin::pipe_with_two_bytes, program_run::Stdout::pipe,
                             {{"LANG", "uk_UA.UTF-8"}, {"XDG_CONFIG_DIRS", dirs}, {"XDG_CONFIG_HOME", scratch / "none"}});
        EXPECT_NE(run.err.find("dynchar: " + shown + "\n"), std::string::npos) << run.err;
        EXPECT_EQ(run.status, 1) << "the program did not start";
    }
}

TEST(Messages, TheTitleCountsTheNoticesItDoesNotShow) {
    const std::vector<Bilingual> notices = {verbatim("a"), verbatim("b"), verbatim("c")};
    EXPECT_EQ(app::title_notice(notices, platform::Language::english), "dynchar \u2014 a (and 2 more, on standard error)");
    EXPECT_EQ(app::title_notice(notices, platform::Language::ukrainian),
              "dynchar \u2014 a (і ще 2 — у стандартному потоці помилок)");
    EXPECT_EQ(app::title_notice({}, platform::Language::ukrainian), "");
}

}  // namespace
