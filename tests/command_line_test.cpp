// The real program's command line: --help and --version answer on standard output, a refused
// command line on standard error, all before any window or terminal key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/host/posix/settings_folders.h"
#include "support/program_run.h"

namespace {

using program_run::ProgramRun;

const std::string usage(app::usage_text(app::MessageLanguage::english, platform::posix::settings_places()));

TEST(CommandLine, HelpPrintsTheUsageAndExitsWithZero) {
    const ProgramRun run = program_run::run({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, usage);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.stdin_left, "xy");
}

TEST(CommandLine, VersionPrintsTheProjectsVersion) {
    const ProgramRun run = program_run::run({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("dynchar ") + DYNCHAR_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

// Refused: one line naming the fault, then the usage, on standard error; exit status 2; no
// window tried (no "Graphics error" lines) and no key read.
TEST(CommandLine, ARefusedCommandLineExitsWithTwoBeforeAnyWindow) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("dynchar-command-line-" + std::to_string(getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    const std::string file = (scratch / "a-file").string();
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const std::string missing = (scratch / "missing").string();

    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--no-such"}, "dynchar: unknown option '--no-such'"},
        {{"--scale", "0"}, "dynchar: --scale needs a whole number from 1 to 16, not '0'"},
        {{"--scale"}, "dynchar: --scale needs a value"},
        {{"--fullscreen=1"}, "dynchar: --fullscreen takes no value"},
        {{"extra"}, "dynchar: unexpected argument 'extra'"},
        {{"--captures", missing},
         "dynchar: --captures: cannot save pictures in '" + missing + "': No such file or directory"},
        {{"--captures", file}, "dynchar: --captures: cannot save pictures in '" + file + "': not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const ProgramRun run = program_run::run(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.error + "\n" + usage);
        EXPECT_EQ(run.stdin_left, "xy");
    }
    std::filesystem::remove_all(scratch);
}

// Under a Ukrainian locale --help answers in Ukrainian, and so does the usage after a refused
// command line; the locale the C library would choose decides (LC_ALL, then LC_MESSAGES, then
// LANG). --version reads the same in every language.
TEST(CommandLine, HelpSpeaksTheLanguageOfTheLocalesMessages) {
    const std::string usage_uk(app::usage_text(app::MessageLanguage::ukrainian, platform::posix::settings_places()));
    const struct {
        std::vector<program_run::Variable> locale;
        const std::string& expected;
    } cases[] = {
        {{{"LANG", "uk_UA.UTF-8"}}, usage_uk},
        {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "uk_UA.UTF-8"}}, usage_uk},
        {{{"LANG", "uk_UA.UTF-8"}, {"LC_ALL", "C"}}, usage},
        {{{"LANG", "de_DE.UTF-8"}}, usage},
    };
    for (const auto& c : cases) {
        std::string environment;
        for (const auto& [name, value] : c.locale) environment += " " + name + "=" + value;
        SCOPED_TRACE(environment);
        const ProgramRun help = program_run::run({"--help"}, program_run::Stdin::pipe_with_two_bytes,
                                               program_run::Stdout::pipe, c.locale);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out, c.expected);
        const ProgramRun refused = program_run::run({"--no-such"}, program_run::Stdin::pipe_with_two_bytes,
                                               program_run::Stdout::pipe, c.locale);
        EXPECT_EQ(refused.status, 2);
        // The line that names the fault speaks the usage's language too.
        const std::string fault = &c.expected == &usage_uk ? "dynchar: невідома опція «--no-such»\n"
                                                           : "dynchar: unknown option '--no-such'\n";
        EXPECT_EQ(refused.err, fault + c.expected);
        const ProgramRun version = program_run::run({"--version"}, program_run::Stdin::pipe_with_two_bytes,
                                               program_run::Stdout::pipe, c.locale);
        EXPECT_EQ(version.out, std::string("dynchar ") + DYNCHAR_VERSION + "\n");
    }
}

// A --captures folder that is missing, from the desktop (no terminal on any of the three standard
// streams, a display named): the program goes on to open its window (here a display that is not
// there, so it ends as without one) instead of refusing with status 2.
TEST(CommandLine, AMissingCapturesFolderFromTheDesktopOpensTheProgramAnyway) {
    const std::string missing = "/nonexistent/dynchar-pictures";
    const ProgramRun run = program_run::run({"--captures", missing}, program_run::Stdin::pipe_with_two_bytes,
                                            program_run::Stdout::pipe, {{"DISPLAY", ":31999"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Graphics error: Graphics hardware not detected\nPress any key to halt:\n");
    EXPECT_EQ(run.err.find("--captures"), std::string::npos) << run.err;
}

// The window options are taken, and without a display the program ends as it does without them.
TEST(CommandLine, WindowOptionsLeaveTheStartWithoutADisplayAsItWas) {
    const ProgramRun run = program_run::run({"--scale", "2", "--fullscreen", "--captures", "."});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Graphics error: Graphics hardware not detected\nPress any key to halt:\n");
    EXPECT_EQ(run.stdin_left, "y");
}

}  // namespace
