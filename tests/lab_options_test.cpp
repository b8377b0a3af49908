// The lab's options wherever they are given: the command line, the settings files and the page's
// address; the window's title that names them; the record file and the text chunks of pictures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
#include "platform/host/posix/png_file.h"
#include "study/lab_texts.h"
#include "support/program_run.h"

namespace {

using app::Action;
using app::Source;
namespace fs = std::filesystem;

app::Options parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "dynchar");
    return app::parse_options(static_cast<int>(arguments.size()), arguments.data());
}

// A folder of this test process's own, removed with it.
class Scratch {
public:
    Scratch() : path_(fs::temp_directory_path() / ("dynchar-lab-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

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
    const std::vector<std::string> notices =
        app::apply_settings(options, "#grid\n# grid\n   #exact\n\t# measure\n#\noverlay\n", "/etc/xdg/dynchar/dynchar.conf");
    EXPECT_TRUE(notices.empty()) << notices.front();
    EXPECT_EQ(app::window_title(options), "dynchar (overlay)");
}

// A settings file of 64 kB is read; one byte more, and it is not.
TEST(LabSettings, AFileOfSixtyFourKilobytesIsReadAndOneByteMoreIsNot) {
    const Scratch scratch;
    setenv("XDG_CONFIG_DIRS", (scratch / "none").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch / "").c_str(), 1);
    const std::string file = scratch / "dynchar/dynchar.conf";
    const auto settings_of = [&](std::size_t size) {
        const std::string head = "grid\n#";
        write_file(file, head + std::string(size - head.size() - 1, 'x') + "\n");
        EXPECT_EQ(fs::file_size(file), size);
        app::Options options;
        const std::vector<std::string> notices = app::read_settings(options);
        return std::make_pair(app::window_title(options), notices);
    };
    const auto [title_at_limit, notices_at_limit] = settings_of(64 * 1024);
    EXPECT_EQ(title_at_limit, "dynchar (grid)");
    EXPECT_TRUE(notices_at_limit.empty());
    const auto [title_beyond, notices_beyond] = settings_of(64 * 1024 + 1);
    EXPECT_EQ(title_beyond, "dynchar");
    ASSERT_EQ(notices_beyond.size(), 1u);
    EXPECT_EQ(notices_beyond[0], file + ": longer than 64 kB; not read");
    unsetenv("XDG_CONFIG_DIRS");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(LabSettings, ABadLineIsLeftOutAndTheRestTaken) {
    app::Options options;
    const std::vector<std::string> notices = app::apply_settings(options,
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
    EXPECT_TRUE(notices[3].starts_with("/etc/xdg/dynchar/dynchar.conf:10: measure is a switch")) << notices[3];
}

TEST(LabSettings, TheFilesComeInOrderAndTheCommandLineOverridesThem) {
    EXPECT_EQ(app::settings_files(nullptr, nullptr, "/home/s"),
              (std::vector<std::string>{"/etc/xdg/dynchar/dynchar.conf", "/home/s/.config/dynchar/dynchar.conf"}));
    // The first folder of XDG_CONFIG_DIRS matters most, so it is read last of them; relative
    // folders are left out.
    EXPECT_EQ(app::settings_files("/a:relative:/b", "/c", "/home/s"),
              (std::vector<std::string>{"/b/dynchar/dynchar.conf", "/a/dynchar/dynchar.conf", "/c/dynchar/dynchar.conf"}));

    const Scratch scratch;
    write_file(scratch / "system/dynchar/dynchar.conf", "time-scale = 10\nvalue-scale = 10\ngrid\n");
    write_file(scratch / "user/dynchar/dynchar.conf", "time-scale = 20\ngrid = 0\nexact\n");
    setenv("XDG_CONFIG_DIRS", (scratch / "system").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch / "user").c_str(), 1);
    app::Options settings;
    const std::vector<std::string> notices = app::read_settings(settings);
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
    const Scratch scratch;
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
    const Scratch scratch;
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
    EXPECT_NE(lines[1].find(",exact,1,1,1,0,1,0,damped,,,16.30"), std::string::npos) << lines[1];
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
              "2026-12-31 00:00:00,default,0,0,1,0,1,0,,,,,,,,,,,T1 = T2 = 0 is no element of these kinds");
}

TEST(LabRecord, AnUnwritableRecordIsRefusedAtStart) {
    const Scratch scratch;
    const std::string missing = scratch / "missing/r.csv";
    const program_run::ProgramRun run = program_run::run({"--record", missing});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("dynchar: --record: cannot write '" + missing + "': No such file or directory\n"))
        << run.err;
}

// Every saved picture names the program, its time and, when the screen shows a curve, the mode
// and the parameters, in PNG text chunks that any reader lists.
TEST(LabPictures, PicturesCarryTextChunks) {
    const Scratch scratch;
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

// A text that is not ASCII goes into an international text chunk, as UTF-8, with no language and
// no compression; ASCII texts stay plain text chunks that every reader takes.
TEST(LabPictures, ATextThatIsNotAsciiIsAnInternationalTextChunk) {
    const Scratch scratch;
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
