// Start and failure on the terminal, the error texts, and the pace of delay on the virtual clock.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/host/posix/png_file.h"
#include "platform/host/posix/terminal.h"
#include "platform/machine.h"

namespace {

using namespace platform;
using namespace std::chrono_literals;

TEST(GraphicsStart, WithoutADisplayTheErrorIsReportedAndTheTerminalStaysInUse) {
    auto& pc = headless::attach({.display = false});
    std::int16_t driver = detect, mode = 0;
    initgraph(&driver, &mode, "");
    const std::int16_t error = graphresult();
    EXPECT_EQ(error, grNotDetected);
    EXPECT_EQ(graphresult(), grOk);  // read once
    EXPECT_EQ(current_mode(), Mode::terminal);
    platform::printf("Graphics error: %s\n", grapherrormsg(error).c_str());
    pc.terminal_input("k");
    EXPECT_EQ(getch(), 'k');
    EXPECT_EQ(getch(), 26);  // the end of input counts as a key: nothing hangs
    EXPECT_EQ(pc.terminal_output(), "Graphics error: Graphics hardware not detected\n");
    EXPECT_THROW(platform::exit(1), headless::ProgramExit);
}

TEST(GraphicsStart, ClosegraphGoesBackToTheTerminal) {
    auto& pc = headless::attach();
    std::int16_t driver = detect, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, vga);
    EXPECT_EQ(mode, vgahi);
    EXPECT_TRUE(pc.window_open());
    closegraph();
    EXPECT_FALSE(pc.window_open());
    platform::printf("bye\n");
    EXPECT_EQ(pc.terminal_output(), "bye\n");
}

// Closing the window is a request the back-end reports from its wait; the core ends the program
// as exit(0) does, the window closed first, whatever wait the program is in.
TEST(GraphicsStart, ClosingTheWindowEndsTheProgramWithStatusZeroFromEveryWait) {
    struct Wait {
        const char* what;
        void (*wait)();
    };
    const Wait waits[] = {
        {"getch", [] { getch(); }},
        {"delay", [] { delay(1000); }},
        {"kbhit", [] { kbhit(); }},
    };
    for (const Wait& w : waits) {
        SCOPED_TRACE(w.what);
        auto& pc = headless::start_graphics();
        pc.quit_at(0);
        pc.type("x");  // a key the program never gets to read
        int status = -1;
        try {
            w.wait();
        } catch (const headless::ProgramExit& e) {
            status = e.status;
        }
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(pc.window_open());
    }
}

TEST(GraphicsStart, ClosingTheWindowDuringAPauseEndsItWhenTheUserClosesIt) {
    auto& pc = headless::start_graphics();
    pc.quit_at(250);
    EXPECT_THROW(delay(1000), headless::ProgramExit);
    EXPECT_EQ(pc.now_us(), 250'000);
    EXPECT_FALSE(pc.window_open());
}

TEST(GraphicsStart, EveryErrorCodeHasItsText) {
    const std::pair<std::int16_t, const char*> texts[] = {
        {0, "No error"},
        {-1, "Graphics not installed"},
        {-2, "Graphics hardware not detected"},
        {-5, "Not enough memory to load driver"},
        {-6, "Out of memory in scan fill"},
        {-7, "Out of memory in flood fill"},
        {-9, "Not enough memory to load font"},
        {-10, "Invalid graphics mode for selected driver"},
        {-11, "Graphics error"},
        {-12, "Graphics I/O error"},
        {-14, "Invalid font number"},
        {-16, "Invalid Printer Initialize"},
        {-17, "Printer Module Not Linked"},
        {-18, "Invalid File Version Number"},
        {-15, "Graphics error (65521)"},
        {-19, "Graphics error (65517)"},
        {5, "Graphics error (5)"},
    };
    for (const auto& [code, text] : texts) EXPECT_EQ(grapherrormsg(code), text) << code;
    for (std::int16_t code : std::initializer_list<std::int16_t>{-3, -4, -8, -13}) {
        const std::string text = grapherrormsg(code);
        EXPECT_EQ(text.back(), ')') << code;
        EXPECT_NE(text.find(" ("), std::string::npos) << code;
    }
}

// The deadlines are absolute: the work between the pauses (the clock moving on at every look at
// it) is taken out of the pauses, and a curve keeps its 505 x 2 ms.
TEST(Delay, KeepsToAnAbsoluteDeadlineOverManyCalls) {
    for (const std::int64_t clock_read_us : {0, 100}) {
        SCOPED_TRACE(clock_read_us);
        auto& pc = headless::start_graphics({.clock_read_us = clock_read_us});
        const std::int64_t start_us = pc.now_us();
        for (int column = 0; column < 505; ++column) {
            lineto(column, column % 100);
            delay(2);
        }
        const std::int64_t took_us = pc.now_us() - start_us;
        EXPECT_GE(took_us, 1'010'000);
        EXPECT_LE(took_us, 1'010'000 + 10 * clock_read_us);
        // The window was shown about once per refresh while the curve grew, not once per column.
        EXPECT_GE(present_count(), 55u);
        EXPECT_LE(present_count(), 65u);
    }
}

TEST(Delay, AWaitForAKeyStartsANewPace) {
    auto& pc = headless::start_graphics();
    delay(2);
    pc.press_at(5'000, Key::character('a'));  // the user answers five seconds later
    EXPECT_EQ(getch(), 'a');
    const std::int64_t after_key_us = pc.now_us();
    delay(2);
    EXPECT_EQ(pc.now_us() - after_key_us, 2'000);  // no pause skipped to "catch up"
}

TEST(Delay, KeysPressedDuringPausesWaitInOrder) {
    auto& pc = headless::start_graphics();
    pc.press_at(100, Key::character('1'));
    pc.press_at(200, Key::extended(scan::down));
    pc.press_at(300, platform::keys::enter);
    for (int i = 0; i < 505; ++i) delay(2);
    EXPECT_EQ(pc.snapshots().size(), 0u);
    EXPECT_EQ(getch(), '1');
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 80);
    EXPECT_EQ(getch(), 13);
    EXPECT_EQ(pc.snapshots().size(), 0u);  // all four were waiting: no wait for input
}

TEST(Headless, RunningOutOfKeysFailsWithAClearMessage) {
    headless::start_graphics();
    try {
        getch();
        FAIL() << "getch returned without a key";
    } catch (const headless::KeysExhausted& e) {
        EXPECT_NE(std::string(e.what()).find("none left"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// A folder of this process's own, so that test runs at the same time never share one.
std::string scratch_folder(const std::string& name) {
    return ::testing::TempDir() + "/" + name + "-" + std::to_string(getpid());
}

TEST(Screenshot, NeverReplacesAFile) {
    const std::string folder = scratch_folder("dynchar-shots");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::Picture p{2, 1, {0xFF0000, 0x00FF00}};
    const std::string first = platform::posix::write_timestamped_png(folder, "dynchar", p);
    const std::string second = platform::posix::write_timestamped_png(folder, "dynchar", p);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_FALSE(platform::posix::write_png(first, p));
    EXPECT_TRUE(platform::posix::write_timestamped_png(folder + "/missing", "dynchar", p).empty());
    std::filesystem::remove_all(folder);
}

// A PNG file is whole when it ends with its IEND chunk.
bool whole_png(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    static const std::string iend("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return bytes.size() > signature.size() + iend.size() && bytes.starts_with(signature) && bytes.ends_with(iend);
}

// The files of a folder: the whole pictures (dynchar-*.png), and any other file.
struct FolderFiles {
    std::vector<std::filesystem::path> pictures;
    std::vector<std::string> others;
};
FolderFiles files_in(const std::string& folder) {
    FolderFiles files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.starts_with("dynchar-") && name.ends_with(".png")) {
            files.pictures.push_back(entry.path());
        } else {
            files.others.push_back(name);
        }
    }
    return files;
}

// A process that saves screenshots one after another, with the program's signal handlers, is
// killed by SIGTERM in the middle of a write: the folder holds whole pictures only, nothing half
// written and no temporary file. Both ways of writing: unnamed files (O_TMPFILE, where the file
// system has them) and hidden temporary names, which the handler removes. The writer stops
// itself in the middle of its second picture, its bytes written and the file not yet in its
// place, so that the signal always comes during a write.
class ScreenshotSignal : public ::testing::TestWithParam<bool> {};

// The system's calls, with unnamed files (O_TMPFILE) or without them, so that every write takes
// a hidden temporary name; the process stops itself (SIGSTOP) before it links its second
// picture into place.
class StopsInSecondWrite : public platform::posix::FileCalls {
public:
    explicit StopsInSecondWrite(bool unnamed_files) : unnamed_files_(unnamed_files) {}
    int open_unnamed(const std::string& folder) const override {
        if (unnamed_files_) return FileCalls::open_unnamed(folder);
        errno = EOPNOTSUPP;
        return -1;
    }
    int link_unnamed(int fd, const std::string& path) const override {
        stop_in_second_write();
        return FileCalls::link_unnamed(fd, path);
    }
    int link(const std::string& from, const std::string& to) const override {
        stop_in_second_write();
        return FileCalls::link(from, to);
    }

private:
    void stop_in_second_write() const {
        if (++links_ == 2) raise(SIGSTOP);
    }
    bool unnamed_files_;
    mutable int links_ = 0;
};
INSTANTIATE_TEST_SUITE_P(Temporaries, ScreenshotSignal, ::testing::Values(false, true),
                         [](const auto& instance) { return instance.param ? "named" : "unnamed"; });

TEST_P(ScreenshotSignal, LeavesNoFileOrAWholeOne) {
    const bool named = GetParam();
    const std::string folder = scratch_folder(std::string("dynchar-shots-signal-") + (named ? "named" : "unnamed"));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::Picture p{640, 480, std::vector<std::uint32_t>(640 * 480)};
    std::uint32_t noise = 1;  // a picture that compresses slowly, so that a write takes a while
    for (std::uint32_t& rgb : p.rgb) rgb = (noise = noise * 1664525u + 1013904223u) >> 8;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::posix::install_signal_handlers();
        const StopsInSecondWrite calls(!named);
        for (;;) platform::posix::save_png(folder, "dynchar", p, {}, calls);
    }
    int status = 0;
    pid_t waited = 0;
    for (auto end = std::chrono::steady_clock::now() + 20s; waited == 0 && std::chrono::steady_clock::now() < end;) {
        waited = waitpid(child, &status, WUNTRACED | WNOHANG);
        if (waited == 0) std::this_thread::sleep_for(10ms);
    }
    const bool stopped = waited == child && WIFSTOPPED(status);
    EXPECT_TRUE(stopped) << "the writer did not stop in its second write (status " << status << ")";
    const FolderFiles during = files_in(folder);
    EXPECT_EQ(during.pictures.size(), 1u);
    // In the named way (and in the other where the file system has no unnamed files), the hidden
    // temporary is there, written whole and not yet linked.
    if (named) {
        EXPECT_EQ(during.others.size(), 1u);
    }
    kill(child, SIGTERM);
    kill(child, SIGCONT);
    if (!stopped || waitpid(child, &status, 0) != child) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    const FolderFiles files = files_in(folder);
    EXPECT_EQ(files.pictures.size(), 1u);
    for (const auto& picture : files.pictures) {
        EXPECT_TRUE(whole_png(picture)) << picture << " (" << std::filesystem::file_size(picture) << " bytes)";
    }
    for (const auto& other : files.others) ADD_FAILURE() << other << " is left in the folder";
    std::filesystem::remove_all(folder);
}

}  // namespace
