// The lab's options wherever they are given: the command line, the settings files and the page's
// address; the window's title that names them; the record file and the text chunks of pictures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/record_file.h"
#include "app/settings_files.h"
#include "menu/menu_picture.h"
#include "platform/headless/headless.h"
#include "platform/host/posix/png_file.h"
#include "platform/host/posix/posix_host.h"
#include "platform/host/posix/settings_folders.h"
#include "study/lab_texts.h"
#include "study/pokaz.h"
#include "support/program_run.h"
#include "support/scratch.h"

namespace {

using app::Action;
using app::Source;
namespace fs = std::filesystem;

app::Options parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "dynchar");
    return app::parse_options(static_cast<int>(arguments.size()), arguments.data());
}

using scratch::Scratch;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(LabOptions, TheCommandLineSetsThem) {
    const app::Options lab = parse({"--lab"});
    EXPECT_EQ(lab.formulas, model::Formulas::exact);
    EXPECT_TRUE(lab.grid && lab.overlay && lab.measure);
    const app::Options some = parse({"--grid", "--time-scale", "25", "--value-scale=5", "--record", "r.csv"});
    EXPECT_EQ(some.action, Action::run) << some.error;
    EXPECT_TRUE(some.grid);
    EXPECT_FALSE(some.overlay || some.measure);
    EXPECT_EQ(some.formulas, model::Formulas::original);
    EXPECT_EQ(some.time_scale, 25);
    EXPECT_EQ(some.value_scale, 5);
    EXPECT_EQ(some.record, "r.csv");
    const app::Options none = parse({});
    EXPECT_FALSE(none.grid || none.overlay || none.measure);
    EXPECT_EQ(none.time_scale, 50);
    EXPECT_EQ(none.value_scale, 50);
    EXPECT_EQ(none.record, "");
}

TEST(LabOptions, BadValuesOnTheCommandLineAreRefused) {
    const struct {
        std::vector<const char*> arguments;
        std::string error;
    } cases[] = {
        {{"--time-scale"}, "--time-scale needs a value"},
        {{"--time-scale", "4"}, "--time-scale needs a whole number from 5 to 50, not '4'"},
        {{"--time-scale", "51"}, "--time-scale needs a whole number from 5 to 50, not '51'"},
        {{"--time-scale", "-25"}, "--time-scale needs a whole number from 5 to 50, not '-25'"},
        {{"--time-scale", "25.5"}, "--time-scale needs a whole number from 5 to 50, not '25.5'"},
        {{"--value-scale", "1e9"}, "--value-scale needs a whole number from 5 to 50, not '1e9'"},
        {{"--value-scale=99999999999999999999"}, "--value-scale needs a whole number from 5 to 50, not '99999999999999999999'"},
        {{"--value-scale", "ten"}, "--value-scale needs a whole number from 5 to 50, not 'ten'"},
        {{"--record"}, "--record needs a value"},
        {{"--record="}, "--record needs a file"},
        {{"--grid=1"}, "--grid takes no value"},
        {{"--lab=yes"}, "--lab takes no value"},
        {{"--measure=0"}, "--measure takes no value"},
        {{"--overlay", "x"}, "unexpected argument 'x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const app::Options options = parse(c.arguments);
        EXPECT_EQ(options.action, Action::refuse);
        EXPECT_EQ(options.error, c.error);
    }
}

TEST(LabOptions, TheTitleNamesTheOptionsInForce) {
    EXPECT_EQ(app::window_title(parse({})), "dynchar");
    EXPECT_EQ(app::window_title(parse({"--scale", "2", "--fullscreen"})), "dynchar");
    EXPECT_EQ(app::window_title(parse({"--exact"})), "dynchar (exact)");
    EXPECT_EQ(app::window_title(parse({"--lab"})), "dynchar (exact, grid, overlay, measure)");
    EXPECT_EQ(app::window_title(parse({"--measure", "--time-scale", "25", "--record", "r.csv"})),
              "dynchar (measure, time-scale 25, record)");
}

TEST(LabOptions, SettingsAndTheAddressTakeTheSameNames) {
    const struct {
        Source source;
        std::string name;
        std::optional<std::string> value;
        std::string error;  // empty: taken
    } cases[] = {
        {Source::settings_file, "exact", std::nullopt, ""},
        {Source::settings_file, "time-scale", "25", ""},
        {Source::settings_file, "captures", "/srv/lab", ""},
        {Source::settings_file, "scale", "2", ""},
        {Source::settings_file, "sharp-fill", std::nullopt, ""},
        {Source::page_address, "grid", "no", ""},
        {Source::page_address, "record", std::nullopt, ""},
        {Source::settings_file, "gird", std::nullopt, "unknown option 'gird'"},
        {Source::settings_file, "time-scale", std::nullopt, "time-scale needs a value"},
        {Source::settings_file, "time-scale", "4", "time-scale needs a whole number from 5 to 50, not '4'"},
        {Source::settings_file, "value-scale", "-1", "value-scale needs a whole number from 5 to 50, not '-1'"},
        {Source::settings_file, "exact", "maybe",
         "exact is a switch: 1, yes, on or true, or 0, no, off or false, not 'maybe'"},
        {Source::settings_file, "record", "", "record needs a file"},
        {Source::settings_file, "help", std::nullopt, "help is not a setting"},
        {Source::page_address, "scale", "2", "scale is not an option of the page"},
        {Source::page_address, "sharp-fill", std::nullopt, "sharp-fill is not an option of the page"},
        {Source::page_address, "captures", "/tmp", "captures is not an option of the page"},
        {Source::page_address, "time-scale", "x", "time-scale needs a whole number from 5 to 50, not 'x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (c.value ? " = " + *c.value : ""));
        app::Options options;
        const app::Options before = options;
        const std::optional<std::string_view> value = c.value ? std::optional<std::string_view>(*c.value) : std::nullopt;
        EXPECT_EQ(app::apply_setting(options, c.name, value, c.source), c.error);
        if (!c.error.empty()) {
            EXPECT_EQ(app::window_title(options), app::window_title(before));
        }
    }
    // "name=0" and "name=no" turn a switch off, also one set before.
    app::Options options;
    ASSERT_EQ(app::apply_setting(options, "lab", std::nullopt, Source::page_address), "");
    EXPECT_EQ(app::window_title(options), "dynchar (exact, grid, overlay, measure)");
    ASSERT_EQ(app::apply_setting(options, "exact", "0", Source::page_address), "");
    ASSERT_EQ(app::apply_setting(options, "grid", "no", Source::page_address), "");
    EXPECT_EQ(app::window_title(options), "dynchar (overlay, measure)");
    ASSERT_EQ(app::apply_setting(options, "record", std::nullopt, Source::page_address), "");
    EXPECT_EQ(options.record, "record.csv");
    ASSERT_EQ(app::apply_setting(options, "record", "0", Source::page_address), "");
    EXPECT_EQ(options.record, "");

    // Every word of a switch, on and off, in the settings and in the address alike.
    for (const Source source : {Source::settings_file, Source::page_address}) {
        for (const char* on : {"1", "yes", "on", "true"}) {
            SCOPED_TRACE(on);
            app::Options switched;
            ASSERT_EQ(app::apply_setting(switched, "grid", on, source), "");
            EXPECT_EQ(app::window_title(switched), "dynchar (grid)");
        }
        for (const char* off : {"0", "no", "off", "false"}) {
            SCOPED_TRACE(off);
            app::Options switched;
            ASSERT_EQ(app::apply_setting(switched, "grid", std::nullopt, source), "");
            ASSERT_EQ(app::apply_setting(switched, "grid", off, source), "");
            EXPECT_EQ(app::window_title(switched), "dynchar");
        }
    }
}

// A comment is a line whose first character that is not a blank is "#", whatever follows it.
TEST(LabSettings, CommentsAreTakenWithOrWithoutABlankAndIndented) {
    app::Options options;
    const std::vector<platform::Bilingual> notices =
        app::apply_settings(options, "#grid\n# grid\n   #exact\n\t# measure\n#\noverlay\n", "/etc/xdg/dynchar/dynchar.conf");
    EXPECT_TRUE(notices.empty()) << notices.front();
    EXPECT_EQ(app::window_title(options), "dynchar (overlay)");
}

// A settings file of 64 kB is read; one byte more, and it is not.
TEST(LabSettings, AFileOfSixtyFourKilobytesIsReadAndOneByteMoreIsNot) {
    const Scratch scratch("lab");
    setenv("XDG_CONFIG_DIRS", (scratch / "none").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch / "").c_str(), 1);
    const std::string file = scratch / "dynchar/dynchar.conf";
    const auto settings_of = [&](std::size_t size) {
        const std::string head = "grid\n#";
        write_file(file, head + std::string(size - head.size() - 1, 'x') + "\n");
        EXPECT_EQ(fs::file_size(file), size);
        app::Options options;
        const std::vector<platform::Bilingual> notices =
            app::read_settings(options, platform::posix::settings_files_of_environment());
        return std::make_pair(app::window_title(options), notices);
    };
    const auto [title_at_limit, notices_at_limit] = settings_of(64 * 1024);
    EXPECT_EQ(title_at_limit, "dynchar (grid)");
    EXPECT_TRUE(notices_at_limit.empty());
    const auto [title_beyond, notices_beyond] = settings_of(64 * 1024 + 1);
    EXPECT_EQ(title_beyond, "dynchar");
    ASSERT_EQ(notices_beyond.size(), 1u);
    EXPECT_EQ(notices_beyond[0].english, file + ": longer than 64 kB; not read");
    unsetenv("XDG_CONFIG_DIRS");
    unsetenv("XDG_CONFIG_HOME");
}

// The definitions a teacher sets, from every source: the settling bands and the rise limits reach
// the study run and the title; values outside their range are refused with their range.
TEST(LabOptions, TheDefinitionsComeFromEverySource) {
    const struct {
        Source source;
        std::string name, value;
        model::Definitions expected;
        std::string title, error;  // the title when taken; the error when not
    } cases[] = {
        {Source::command_line, "bands", "3", {.settling_band_percent = 3, .second_settling_band_percent = 0},
         "dynchar (bands 3)", ""},
        {Source::settings_file, "bands", "10, 0.5", {.settling_band_percent = 10, .second_settling_band_percent = 0.5},
         "dynchar (bands 10,0.5)", ""},
        {Source::page_address, "bands", "5,2", {}, "dynchar", ""},
        {Source::page_address, "rise", "5-95", {.rise_from_percent = 5, .rise_to_percent = 95}, "dynchar (rise 5-95)", ""},
        {Source::settings_file, "rise", "0-100", {.rise_from_percent = 0, .rise_to_percent = 100},
         "dynchar (rise 0-100)", ""},
        {Source::command_line, "bands", "0.4", {}, "", "bands needs one or two percentages from 0.5 to 10 (as 5,2), not '0.4'"},
        {Source::settings_file, "bands", "5,2,1", {}, "", "bands needs one or two percentages from 0.5 to 10 (as 5,2), not '5,2,1'"},
        {Source::settings_file, "bands", "5,", {}, "", "bands needs one or two percentages from 0.5 to 10 (as 5,2), not '5,'"},
        {Source::page_address, "bands", "11", {}, "", "bands needs one or two percentages from 0.5 to 10 (as 5,2), not '11'"},
        {Source::settings_file, "rise", "20-80", {}, "", "rise needs 10-90, 5-95 or 0-100, not '20-80'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " = " + c.value);
        app::Options options;
        if (c.source == Source::command_line) {
            const std::string argument = "--" + c.name + "=" + c.value;
            options = parse({argument.c_str()});
            EXPECT_EQ(options.error.english, c.error.empty() ? "" : "--" + c.error);
            if (!c.error.empty()) continue;
        } else {
            EXPECT_EQ(app::apply_setting(options, c.name, c.value, c.source), c.error);
            if (!c.error.empty()) {
                EXPECT_EQ(options.definitions, model::Definitions{});
                continue;
            }
        }
        EXPECT_EQ(app::lab_options(options).definitions, c.expected);
        EXPECT_EQ(app::window_title(options), c.title);
    }
    EXPECT_EQ(app::record_style(parse({"--decimal-comma"})), study::RecordStyle::semicolons);
    EXPECT_EQ(app::record_style(parse({})), study::RecordStyle::commas);
}

TEST(LabSettings, ABadLineIsLeftOutAndTheRestTaken) {
    app::Options options;
    const std::vector<platform::Bilingual> notices = app::apply_settings(options,
                                                                 "# the lab's settings\n"
                                                                 "exact\n"
                                                                 "\n"
                                                                 "  grid = yes  \r\n"
                                                                 "time-scale = 4\n"
                                                                 "gird\n"
                                                                 "captures = /srv/lab pictures\n"
                                                                 "value-scale 25\n"
                                                                 "help\n"
                                                                 "measure = nope",
                                                                 "/etc/xdg/dynchar/dynchar.conf");
    EXPECT_EQ(app::window_title(options), "dynchar (exact, grid, value-scale 25)");
    EXPECT_EQ(options.captures_dir, "/srv/lab pictures");
    EXPECT_EQ(options.time_scale, 50);
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0],
              "/etc/xdg/dynchar/dynchar.conf:5: time-scale needs a whole number from 5 to 50, not '4'; the line is ignored");
    EXPECT_EQ(notices[1], "/etc/xdg/dynchar/dynchar.conf:6: unknown option 'gird'; the line is ignored");
    EXPECT_EQ(notices[2], "/etc/xdg/dynchar/dynchar.conf:9: help is not a setting; the line is ignored");
    EXPECT_TRUE(notices[3].english.starts_with("/etc/xdg/dynchar/dynchar.conf:10: measure is a switch")) << notices[3];
}

// What editors and habits put into a settings file: a byte order mark, comments after values.
TEST(LabSettings, ByteOrderMarksAndCommentsAfterValuesDoNotCount) {
    app::Options options;
    const std::vector<platform::Bilingual> notices = app::apply_settings(options,
                                                                 "\xEF\xBB\xBFgrid\n"
                                                                 "scale = 3 # the lab's screens\n"
                                                                 "time-scale 25\t# wider\n"
                                                                 "captures = /srv/lab#2\n",
                                                                 "dynchar.conf");
    EXPECT_TRUE(notices.empty()) << notices.front();
    EXPECT_TRUE(options.grid);
    EXPECT_EQ(options.scale, 3);
    EXPECT_EQ(options.time_scale, 25);
    EXPECT_EQ(options.captures_dir, "/srv/lab#2");  // a "#" within a value is the value's
}

// A settings file that is a FIFO, a device or a folder is left out with a notice, at once; for a
// relative XDG_CONFIG_HOME, which is no folder by the XDG rules, ~/.config is read.
TEST(LabSettings, OddSettingsFilesAreLeftOutWithANotice) {
    const Scratch scratch("lab");
    fs::create_directories(scratch / "fifo/dynchar");
    ASSERT_EQ(mkfifo((scratch / "fifo/dynchar/dynchar.conf").c_str(), 0600), 0);
    fs::create_directories(scratch / "folder/dynchar/dynchar.conf");
    fs::create_directories(scratch / "device/dynchar");
    fs::create_symlink("/dev/zero", scratch / "device/dynchar/dynchar.conf");
    write_file(scratch / "home/.config/dynchar/dynchar.conf", "grid\n");
    write_file(scratch / "file/dynchar", "");  // a file where the folder would be: no settings there, as if missing
    setenv("XDG_CONFIG_DIRS", (scratch / "file:" + scratch / "fifo:" + scratch / "folder:" + scratch / "device").c_str(), 1);
    setenv("XDG_CONFIG_HOME", "relative/folder", 1);
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    setenv("HOME", (scratch / "home").c_str(), 1);
    app::Options settings;
    const std::vector<platform::Bilingual> read = app::read_settings(settings, platform::posix::settings_files_of_environment());
    unsetenv("XDG_CONFIG_DIRS");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home.c_str(), 1);
    std::vector<std::string> notices;
    for (const platform::Bilingual& notice : read) notices.push_back(notice.english);
    EXPECT_EQ(notices, (std::vector<std::string>{
                           scratch / "device/dynchar/dynchar.conf: not a regular file; not read",
                           scratch / "folder/dynchar/dynchar.conf: a folder, not a file; not read",
                           scratch / "fifo/dynchar/dynchar.conf: not a regular file; not read",
                       }));
    EXPECT_TRUE(settings.grid) << "the file of ~/.config was not read";
}

TEST(LabSettings, TheFilesComeInOrderAndTheCommandLineOverridesThem) {
    EXPECT_EQ(platform::posix::settings_files(nullptr, nullptr, "/home/s"),
              (std::vector<std::string>{"/etc/xdg/dynchar/dynchar.conf", "/home/s/.config/dynchar/dynchar.conf"}));
    // The first folder of XDG_CONFIG_DIRS matters most, so it is read last of them; relative
    // folders are left out.
    EXPECT_EQ(platform::posix::settings_files("/a:relative:/b", "/c", "/home/s"),
              (std::vector<std::string>{"/b/dynchar/dynchar.conf", "/a/dynchar/dynchar.conf", "/c/dynchar/dynchar.conf"}));
    // A folder named twice is read once, where it overrides most; a relative XDG_CONFIG_HOME
    // counts as none.
    EXPECT_EQ(platform::posix::settings_files("/a:/c/:/a", "/c", "/home/s"),
              (std::vector<std::string>{"/a/dynchar/dynchar.conf", "/c/dynchar/dynchar.conf"}));
    EXPECT_EQ(platform::posix::settings_files(nullptr, "relative", "/home/s"),
              (std::vector<std::string>{"/etc/xdg/dynchar/dynchar.conf", "/home/s/.config/dynchar/dynchar.conf"}));

    const Scratch scratch("lab");
    write_file(scratch / "system/dynchar/dynchar.conf", "time-scale = 10\nvalue-scale = 10\ngrid\n");
    write_file(scratch / "user/dynchar/dynchar.conf", "time-scale = 20\ngrid = 0\nexact\n");
    setenv("XDG_CONFIG_DIRS", (scratch / "system").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch / "user").c_str(), 1);
    app::Options settings;
    const std::vector<platform::Bilingual> notices = app::read_settings(settings, platform::posix::settings_files_of_environment());
    unsetenv("XDG_CONFIG_DIRS");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(app::window_title(settings), "dynchar (exact, time-scale 20, value-scale 10)");
    const char* argv[] = {"dynchar", "--time-scale", "30"};
    EXPECT_EQ(app::window_title(app::parse_options(3, argv, settings)), "dynchar (exact, time-scale 30, value-scale 10)");
}

// The real program with settings files in a temporary XDG_CONFIG_HOME: a bad line is said on
// standard error and the program starts; a missing folder of pictures falls back, and says so.
TEST(LabSettings, TheProgramStartsWithTheRestOfABadFile) {
    const Scratch scratch("lab");
    write_file(scratch / "dynchar/dynchar.conf", "exact\nzoom = 3\ncaptures = " + (scratch / "missing") + "\n");
    const program_run::ProgramRun run = program_run::run({}, program_run::Stdin::pipe_with_two_bytes,
                                                         program_run::Stdout::pipe,
                                                         {{"XDG_CONFIG_HOME", scratch / ""}, {"XDG_CONFIG_DIRS", scratch / "none"}});
    EXPECT_NE(run.err.find("dynchar: " + (scratch / "dynchar/dynchar.conf") + ":2: unknown option 'zoom'; the line is ignored\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("captures = " + (scratch / "missing") + ": cannot save pictures there"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Graphics error"), std::string::npos) << "the program did not start";
    EXPECT_EQ(run.status, 1);
}

TEST(LabRecord, AppendsOneLineACurveAndKeepsWhatTheFileHeld) {
    const Scratch scratch("lab");
    const model::ParameterSet damped{.T1 = 1, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0};
    const study::DrawnCurve curve{damped, model::Formulas::exact, model::measure(damped, model::Formulas::exact)};
    const std::string fresh = scratch / "fresh.csv";
    EXPECT_EQ(app::unwritable_record(fresh), "");
    EXPECT_EQ(app::append_record(fresh, curve), "");
    EXPECT_EQ(app::append_record(fresh, curve), "");
    const std::string text = contents(fresh);
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], study::record_header());
    EXPECT_TRUE(lines[1].starts_with("20")) << lines[1];  // the date
    EXPECT_NE(lines[1].find(",exact,1,1,1,0,1,0,damped,,1.63757,"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(",16.3034,3.6276,1.16303,7.2552,"), std::string::npos) << lines[1];
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','), std::count(lines[0].begin(), lines[0].end(), ','));
    // The bytes themselves: each line is the record's line for that curve, ended by "\n" alone.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(lines[1], study::record_line(curve, lines[1].substr(0, std::string_view("2027-01-02 22:42:58").size())));
    EXPECT_EQ(text, lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");

    // A file that is there keeps what it holds, and gets no second header.
    const std::string old = scratch / "old.csv";
    write_file(old, "what was there\n");
    EXPECT_EQ(app::append_record(old, curve), "");
    EXPECT_TRUE(contents(old).starts_with("what was there\n20"));

    EXPECT_NE(app::unwritable_record(scratch / "missing/r.csv"), "");
    EXPECT_EQ(app::unwritable_record(scratch / ""), "Is a directory");
}

TEST(LabRecord, FieldsAreQuotedWhenTheyNeedIt) {
    // No value of the program holds a comma, but the note is words: it is quoted when it does.
    const model::ParameterSet swing{.T1 = 0, .T2 = 1, .K = 1, .Xk = 1};
    const study::DrawnCurve undamped{swing, model::Formulas::exact, model::measure(swing, model::Formulas::exact)};
    EXPECT_TRUE(study::record_line(undamped, "a \"quoted\", time").starts_with("\"a \"\"quoted\"\", time\",exact,"));
    const model::ParameterSet none{.T1 = 0, .T2 = 0, .K = 1, .Xk = 1};
    const study::DrawnCurve curve{none, model::Formulas::original, model::measure(none, model::Formulas::original)};
    EXPECT_EQ(study::record_line(curve, "2026-12-31 00:00:00"),
              "2026-12-31 00:00:00,default,0,0,1,0,1,0,,,,,,,,,,,,,10,90,5,2,T1 = T2 = 0 is no element of these kinds");
}

// The record of --decimal-comma opened by LibreOffice Calc under a Ukrainian locale (decimal
// comma, ';' between list items): its values come back as numbers, not text. (The default record,
// commas and points, gives text there, and 1.5 as a date.) One conversion, with a timeout.
TEST(LabRecord, ASpreadsheetUnderAUkrainianLocaleReadsItsNumbers) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        if (std::getenv("CI") != nullptr) FAIL() << "soffice is missing: scripts/install-deps.sh --tests installs it";
        GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed: scripts/install-deps.sh --tests installs it";
    }
    const Scratch scratch("lab");
    const model::ParameterSet damped{.T1 = 1.5f, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0};
    const study::DrawnCurve curve{damped, model::Formulas::exact, model::measure(damped, model::Formulas::exact)};
    const std::string record = scratch / "record.csv";
    ASSERT_EQ(app::append_record(record, curve, study::RecordStyle::semicolons), "");
    const std::string command = "cd '" + (scratch / "") + "' && LC_ALL=uk_UA.UTF-8 LANG=uk_UA.UTF-8 HOME='" +
                                (scratch / "") + "' timeout 120 soffice --headless -env:UserInstallation=file://" +
                                (scratch / "profile") +
                                " --infilter=CSV:59,34,76,1 --convert-to fods record.csv >soffice.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << contents(scratch / "soffice.log");
    const std::string sheet = contents(scratch / "record.fods");
    ASSERT_FALSE(sheet.empty()) << contents(scratch / "soffice.log");
    // Every field of the line that is a number (its comma a point) is a number cell of that value.
    std::vector<std::string> numbers;
    std::stringstream line(study::record_line(curve, "2027-01-03 01:00:00", study::RecordStyle::semicolons));
    for (std::string field; std::getline(line, field, ';');) {
        std::replace(field.begin(), field.end(), ',', '.');
        char* end = nullptr;
        std::strtod(field.c_str(), &end);
        if (!field.empty() && *end == '\0') numbers.push_back(field);
    }
    ASSERT_GT(numbers.size(), 10u);
    for (const std::string& number : numbers) {
        EXPECT_NE(sheet.find("office:value-type=\"float\" office:value=\"" + number + "\""), std::string::npos)
            << number << " is not a number cell";
    }
}

// The samples of a curve: a line a column of the plot with its times, the value drawn and, in
// the exact mode, the true value, which agrees with the textbook's response; curves numbered.
TEST(LabSamples, EveryColumnWithItsTimesAndValues) {
    const Scratch scratch("lab");
    const model::ParameterSet damped{.T1 = 1, .T2 = 1, .K = 2, .Xn = 0.5f, .Xk = 1, .Q = 0.5f};
    const std::string path = scratch / "samples.csv";
    for (model::Formulas formulas : {model::Formulas::exact, model::Formulas::original}) {
        const study::DrawnCurve curve{damped, formulas, model::measure(damped, formulas)};
        ASSERT_EQ(app::append_samples(path, curve, formulas == model::Formulas::exact ? 1 : 2, 25, 50), "");
    }
    std::vector<std::string> lines;
    std::stringstream in(contents(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const int columns = study::plot_layout(25, 50).xm + 1;
    ASSERT_EQ(lines.size(), 1u + 2u * static_cast<std::size_t>(columns));
    EXPECT_EQ(lines[0], "date_time,curve,time,time_since_step,value,exact_value");
    // Column xc + 25 is t = 1 at 25 columns a unit: 0.5 after the step.
    const int xc = static_cast<int>(study::plot_layout(25, 50).xc);
    auto fields = [](const std::string& line) {
        std::vector<std::string> out;
        std::stringstream f(line);
        for (std::string field; std::getline(f, field, ',');) out.push_back(field);
        if (line.ends_with(",")) out.push_back("");
        return out;
    };
    const std::vector<std::string> exact = fields(lines[1 + static_cast<std::size_t>(xc + 25)]);
    ASSERT_EQ(exact.size(), 6u) << lines[1 + static_cast<std::size_t>(xc + 25)];
    EXPECT_EQ(exact[1], "1");
    EXPECT_EQ(exact[2], "1");
    EXPECT_EQ(exact[3], "0.5");
    const double z = 0.5, wd = std::sqrt(0.75), t = 0.5;
    const double truth = 1 + (2 - 1) * (1 - std::exp(-z * t) * (std::cos(wd * t) + z / wd * std::sin(wd * t)));
    EXPECT_NEAR(std::stod(exact[5]), truth, 1e-11);
    EXPECT_NEAR(std::stod(exact[4]), truth, 1e-6);  // the float drawn
    const std::vector<std::string> original = fields(lines[1 + static_cast<std::size_t>(columns + xc + 25)]);
    ASSERT_EQ(original.size(), 6u);
    EXPECT_EQ(original[1], "2");
    EXPECT_EQ(original[5], "") << "no true value beside the original formulas' curve";
    // Decimal commas and semicolons, as the record's.
    const study::DrawnCurve curve{damped, model::Formulas::exact, model::measure(damped, model::Formulas::exact)};
    const std::vector<study::CurvePoint> points = study::curve_points(study::plot_layout(), damped, model::Formulas::exact);
    const std::string text = study::samples_lines(curve, {points[static_cast<std::size_t>(xc + 25)]}, "d", 3,
                                                  study::RecordStyle::semicolons);
    EXPECT_TRUE(text.starts_with("d;3;0,5;0;1;1\n")) << text;
    const std::string later = study::samples_lines(curve, {points[static_cast<std::size_t>(xc + 50)]}, "d", 3,
                                                   study::RecordStyle::semicolons);
    EXPECT_TRUE(later.starts_with("d;3;1;0,5;1,")) << "every number with its decimal comma: " << later;
    // The option, from the command line and the page.
    EXPECT_EQ(parse({"--samples", "s.csv"}).samples, "s.csv");
    app::Options page;
    ASSERT_EQ(app::apply_setting(page, "samples", std::nullopt, Source::page_address), "");
    EXPECT_EQ(page.samples, "samples.csv");
    EXPECT_EQ(app::window_title(page), "dynchar (samples)");
}

TEST(LabRecord, AnUnwritableRecordIsRefusedAtStart) {
    const Scratch scratch("lab");
    const std::string missing = scratch / "missing/r.csv";
    const program_run::ProgramRun run = program_run::run({"--record", missing});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("dynchar: --record: cannot write '" + missing + "': No such file or directory\n"))
        << run.err;
}

// A disk with `room` bytes left: writes what fits, then refuses with ENOSPC, as a full file
// system does.
long room = 0;
long write_to_full_disk(int fd, const void* bytes, std::size_t count) {
    if (room <= 0) return errno = ENOSPC, -1;
    const long written = write(fd, bytes, std::min<std::size_t>(count, static_cast<std::size_t>(room)));
    if (written > 0) room -= written;
    return written;
}

// A record on a disk that fills keeps whole lines only; once there is room again, the next line
// starts on a line of its own, and a file whose last line lacks its end gets one first.
TEST(LabRecord, AFullDiskLeavesOnlyWholeLines) {
    const Scratch scratch("lab");
    const struct {
        std::string held;  // the file before the line
        long room;         // bytes the disk has left
        std::string after_space_returns;
    } cases[] = {
        {"", 0, "h\nline\n"},
        {"", 3, "h\nline\n"},                         // not even the header fits
        {"h\nfirst\n", 0, "h\nfirst\nline\n"},
        {"h\nfirst\n", 2, "h\nfirst\nline\n"},        // half the line fits
        {"h\nfirst\n", 4, "h\nfirst\nline\n"},        // all but its line end
        {"h\nhalf a li", 3, "h\nhalf a li\nline\n"},  // a line cut short before
    };
    for (const auto& c : cases) {
        const std::string path = scratch / "r.csv";
        write_file(path, c.held);
        room = c.room;
        EXPECT_EQ(app::append_line(path, "h", "line", write_to_full_disk), "No space left on device");
        EXPECT_EQ(contents(path), c.held) << "with " << c.room << " bytes left after '" << c.held << "'";
        EXPECT_EQ(app::append_line(path, "h", "line"), "");
        EXPECT_EQ(contents(path), c.after_space_returns);
    }
}

// Two programs that start one record at the same moment write one header between them, and
// both lines whole: as the file is missing, and as it is there but empty (the check at start
// made it).
TEST(LabRecord, TwoProgramsStartingOneRecordWriteOneHeader) {
    const Scratch scratch("lab");
    constexpr int trials = 300;
    int two_headers = 0, lines_wrong = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const std::string path = scratch / ("r" + std::to_string(trial) + ".csv");
        if (trial % 2 == 1) write_file(path, "");
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = fork();
            if (child == 0) {
                char go = 0;
                close(start[1]);
                (void)!read(start[0], &go, 1);
                _exit(app::append_line(path, "header", "line of " + std::to_string(getpid())).english.empty() ? 0 : 1);
            }
        }
        close(start[0]);
        close(start[1]);  // both children go at once
        for (const pid_t child : children) {
            int status = -1;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string text = contents(path);
        if (std::count(text.begin(), text.end(), 'h') != 1) ++two_headers;
        if (!text.starts_with("header\nline of ") || std::count(text.begin(), text.end(), '\n') != 3) ++lines_wrong;
    }
    EXPECT_EQ(two_headers, 0) << "of " << trials << " trials";
    EXPECT_EQ(lines_wrong, 0) << "of " << trials << " trials";
}

// A FIFO, a device or a folder as the record is refused at once, never waited on.
TEST(LabRecord, OddFilesAreRefusedWithoutWaiting) {
    const Scratch scratch("lab");
    const std::string fifo = scratch / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null"), scratch / ""}) {
        EXPECT_NE(app::unwritable_record(path), "") << path;
        EXPECT_NE(app::append_line(path, "h", "line"), "") << path;
    }
}

// A curve that cannot be appended is told to the student in the window, and the title says that
// the record is not kept, until a curve reaches the file again.
TEST(LabRecord, AFailureIsToldInTheWindowAndTheTitle) {
    const Scratch scratch("lab");
    app::Options options;
    options.record = scratch / "later/r.csv";
    auto& pc = platform::headless::start_graphics();
    menu::fon();
    menu::menu(1);
    pc.type("x1\rp1\r1\r0\r1\r0\r1\r\r2\r\x1b");
    std::vector<std::string> titles, shown;
    study::LabOptions lab;
    lab.record = [&, keep = app::keep_record(options)](const study::DrawnCurve& curve) {
        keep(curve);
        titles.push_back(pc.own_window_title());
        shown.push_back(pc.window_title());
        fs::create_directories(scratch / "later");  // the folder is there for the second curve
    };
    study::pokaz(lab);
    ASSERT_EQ(pc.told().size(), 1u);
    EXPECT_EQ(pc.told()[0], "dynchar \u2014 cannot append this curve to the record '" + options.record +
                                "': No such file or directory");
    EXPECT_EQ(titles, (std::vector<std::string>{"dynchar (record not kept)", "dynchar (record)"}));
    EXPECT_EQ(shown.front(), pc.told()[0]) << "the failure stands in the title first, for its time";
    const std::string text = contents(options.record);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "the header and the second curve";
}

// Every saved picture names the program, its time and, when the screen shows a curve, the mode
// and the parameters, in PNG text chunks that any reader lists.
TEST(LabPictures, PicturesCarryTextChunks) {
    const Scratch scratch("lab");
    platform::Picture picture{.width_px = 2, .height_px = 2, .rgb = {0, 0xFFFFFF, 0xFF0000, 0x00FF00}};
    const std::string path = scratch / "shot.png";
    ASSERT_TRUE(platform::posix::write_png(path, picture,
                                    {{"Software", "dynchar 1.0.0"},
                                     {"Creation Time", platform::posix::png_creation_time(0)},
                                     {"Description", "exact formulas; T1=1 T2=1 K=1 Xn=0 Xk=1 Q=0 (damped)"}}));
    const std::string bytes = contents(path);
    for (const std::string& chunk : {std::string("tEXtSoftware") + '\0' + "dynchar 1.0.0",
                                    std::string("tEXtCreation Time") + '\0' + "Thu, 01 Jan 1970 00:00:00 GMT",
                                    std::string("tEXtDescription") + '\0' + "exact formulas; T1=1 T2=1"}) {
        EXPECT_NE(bytes.find(chunk), std::string::npos) << chunk;
    }
    EXPECT_LT(bytes.find("tEXt"), bytes.find("IDAT")) << "the texts stand before the picture's data";
}

// Each fault of a settings file, in a folder of XDG_CONFIG_DIRS of its own, and the Ukrainian
// line it gives.
struct Fault {
    const char* what;
    std::string folder;   // under the scratch folder
    std::string ukrainian;  // the notice, after "FILE"
};

TEST(LabSettings, EachFaultIsSaidInUkrainianInTheTitleAndOnStandardError) {
    const Scratch scratch("lab");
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
        std::vector<platform::Bilingual> notices = app::read_settings(settings, platform::posix::settings_files_of_environment());
        const platform::Bilingual why_folder_unusable =
            settings.captures_dir.empty() ? platform::Bilingual{} : host->unwritable_folder(settings.captures_dir);
        for (platform::Bilingual& notice : app::drop_unusable_settings(settings, why_folder_unusable)) {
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

// A text that is not ASCII goes into an international text chunk, as UTF-8, with no language and
// no compression; ASCII texts stay plain text chunks that every reader takes.
TEST(LabPictures, ATextThatIsNotAsciiIsAnInternationalTextChunk) {
    const Scratch scratch("lab");
    platform::Picture picture{.width_px = 1, .height_px = 1, .rgb = {0}};
    const std::string path = scratch / "shot.png";
    const std::string ukrainian = "T1=1 — коливання загасають";
    ASSERT_TRUE(platform::posix::write_png(path, picture, {{"Software", "dynchar 1.0.0"}, {"Description", ukrainian}}));
    const std::string bytes = contents(path);
    EXPECT_NE(bytes.find(std::string("iTXtDescription") + '\0' + '\0' + '\0' + '\0' + '\0' + ukrainian), std::string::npos);
    EXPECT_EQ(bytes.find("tEXtDescription"), std::string::npos);
    EXPECT_NE(bytes.find(std::string("tEXtSoftware") + '\0' + "dynchar 1.0.0"), std::string::npos);
}

}  // namespace
