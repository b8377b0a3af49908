#include "x11_tools.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace window_test {

bool display_available() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

std::optional<std::string> run(const std::string& command, int timeout_s) {
    const std::string bounded = "timeout " + std::to_string(timeout_s) + " " + command + " 2>/dev/null";
    FILE* pipe = popen(bounded.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
    if (pclose(pipe) != 0) return std::nullopt;
    return output;
}

std::string find_window(const std::string& title) {
    const auto ids = run("xdotool search --sync --onlyvisible --name '^" + title + "$'");
    if (!ids) return {};
    return ids->substr(0, ids->find('\n'));
}

bool focus(const std::string& window_id) {
    return run("xdotool windowfocus --sync " + window_id).has_value();
}

bool send_keys(const std::string& keys) {
    return run("xdotool key --delay 20 " + keys).has_value();
}

std::string keyboard_layouts() {
    const auto query = run("setxkbmap -display \"$DISPLAY\" -query");
    if (!query) return {};
    const std::string field = "layout:";
    const std::size_t at = query->find(field);
    if (at == std::string::npos) return {};
    const std::size_t begin = query->find_first_not_of(' ', at + field.size());
    return query->substr(begin, query->find('\n', begin) - begin);
}

bool set_keyboard_layouts(const std::string& layouts) {
    return run("setxkbmap -display \"$DISPLAY\" -layout " + layouts) && keyboard_layouts() == layouts;
}

std::optional<Shot> screenshot(const std::string& window_id) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dynchar-window-" + std::to_string(getpid()) + ".png");
    const bool taken = run("import -window " + window_id + " png:" + path.string()).has_value();
    Shot shot;
    {
        std::ifstream file(path, std::ios::binary);
        shot.png.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (!taken || shot.png.empty()) return std::nullopt;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, shot.png.data(), shot.png.size())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
    shot.width_px = static_cast<int>(image.width);
    shot.height_px = static_cast<int>(image.height);
    shot.rgb.resize(static_cast<std::size_t>(shot.width_px * shot.height_px));
    for (std::size_t i = 0; i < shot.rgb.size(); ++i) {
        shot.rgb[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    }
    return shot;
}

std::string keep_with_failures(const Shot& shot, const std::string& name) {
    const std::filesystem::path folder = DYNCHAR_FAILURE_DIR;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = folder / (name + ".png");
    std::ofstream(target, std::ios::binary).write(shot.png.data(), static_cast<std::streamsize>(shot.png.size()));
    return target.string();
}

namespace {

// Starts a program with its output silenced, or its standard error written to `log`; its
// process id, or -1. The program gets `death_signal` when this process ends, as it does without
// running destructors: a death test's child (which runs the test again from its start, display
// and all), or a test killed at its timeout.
int spawn(const std::vector<std::string>& arguments, int keep_fd = -1, const std::string& log = {},
          int death_signal = SIGTERM) {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child != 0) return child;
    if (prctl(PR_SET_PDEATHSIG, death_signal) != 0 || getppid() != parent) _exit(127);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    const int error = log.empty() ? null : open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(error < 0 ? null : error, STDERR_FILENO);
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != keep_fd) close(fd);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void stop(int pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

}  // namespace

OwnDisplay::OwnDisplay(int width_px, int height_px, Manager manager) {
    if (const char* display = std::getenv("DISPLAY")) previous_display_ = display;
    // Xvfb picks a free display number itself and writes it to the pipe.
    int number_pipe[2];
    if (pipe(number_pipe) != 0) return;
    server_pid_ = spawn({"Xvfb", "-displayfd", std::to_string(number_pipe[1]), "-screen", "0",
                         std::to_string(width_px) + "x" + std::to_string(height_px) + "x24", "-nolisten", "tcp"},
                        number_pipe[1]);
    close(number_pipe[1]);
    std::string number;
    char c = 0;
    while (read(number_pipe[0], &c, 1) == 1 && c != '\n') number += c;
    close(number_pipe[0]);
    if (server_pid_ < 0 || number.empty()) {
        failure_ = "Xvfb did not start";
        return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    if (manager == Manager::openbox) {
        const std::filesystem::path log =
            std::filesystem::temp_directory_path() / ("dynchar-openbox-" + std::to_string(getpid()) + ".log");
        // Openbox names itself on the root window (_NET_SUPPORTING_WM_CHECK) as soon as it takes
        // the screen, but a window mapped from then until it has finished starting is never
        // mapped: its map request is lost. Its theme's name (_OB_THEME) is the last thing it
        // sets before it takes requests; on a loaded machine that can take seconds, and it can
        // fail to connect to the server: it is started again, three times at most.
        bool running = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int start = 0; !running && start < 3 && std::chrono::steady_clock::now() < end; ++start) {
            // SIGKILL, since a manager may be stopped (stop_manager) when the test ends.
            manager_pid_ = spawn({"openbox", "--sm-disable"}, -1, log.string(), SIGKILL);
            while (!running && std::chrono::steady_clock::now() < end) {
                if (waitpid(manager_pid_, nullptr, WNOHANG) != 0) {  // it ended
                    manager_pid_ = -1;
                    break;
                }
                const auto check = run("xprop -root _NET_SUPPORTING_WM_CHECK _OB_THEME");
                running = check && check->find("window id") != std::string::npos && check->find("_OB_THEME(") != std::string::npos;
                if (!running) usleep(20'000);
            }
        }
        if (!running) {
            std::string written;
            std::getline(std::ifstream(log), written, '\0');
            failure_ = "openbox did not finish starting within 20 s: " + written;
        }
        std::error_code ignored;
        std::filesystem::remove(log, ignored);
        if (!running) return;
    }
    ready_ = true;
}

void OwnDisplay::stop_manager() {
    if (manager_pid_ > 0 && kill(manager_pid_, SIGSTOP) == 0) manager_stopped_ = true;
}

OwnDisplay::~OwnDisplay() {
    if (manager_stopped_) kill(manager_pid_, SIGCONT);
    stop(manager_pid_);
    stop(server_pid_);
    if (previous_display_.empty()) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", previous_display_.c_str(), 1);
    }
}

std::string current_test_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests have slashes in their names ("Sizes/ScaledWindowTest.Shows/x2").
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

}  // namespace window_test
