// The real program's command line: --help and --version answer on standard output, a refused
// command line on standard error, all before any window or terminal key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "support/program_run.h"

namespace {

using program_run::ProgramRun;

const std::string usage(app::usage_text());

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

// The window options are taken, and without a display the program ends as it does without them.
TEST(CommandLine, WindowOptionsLeaveTheStartWithoutADisplayAsItWas) {
    const ProgramRun run = program_run::run({"--scale", "2", "--fullscreen", "--captures", "."});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Graphics error: Graphics hardware not detected\nPress any key to halt:\n");
    EXPECT_EQ(run.stdin_left, "y");
}

}  // namespace
