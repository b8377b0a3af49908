// The real window under X (run it with DISPLAY set, e.g. under Xvfb): how closely 505 pauses of
// delay(2) keep their 1.01 s while a curve is drawn, how many pictures reach the window meanwhile,
// and how much of a core the program takes while it waits for a key. Prints figures only.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr const char* title = "dynchar window bench";
constexpr int columns = 505;
constexpr double paced_s = 1.010;  // 505 x 2 ms
constexpr int key_after_s = 3;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void draw_curve() {
    platform::setcolor(14);
    platform::moveto(100, 300);
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t presents_before = platform::present_count();
    for (int column = 0; column < columns; ++column) {
        platform::delay(2);
        platform::lineto(100 + column, 300 - static_cast<int>(150.0 * std::sin(column / 40.0)));
    }
    const double wall_s = seconds_since(start);
    const std::uint64_t presents = platform::present_count() - presents_before;
    std::printf("%d columns with delay(2): %.3f s wall, %.4f x %.3f s, %llu presents (%.0f per second)\n",
                columns, wall_s, wall_s / paced_s, paced_s, static_cast<unsigned long long>(presents),
                static_cast<double>(presents) / wall_s);
}

// Waits in getch for the key that a child process sends after `key_after_s` seconds, and
// reports the share of a core this process used meanwhile.
void wait_for_key(const char* what) {
    const std::string script = "id=$(xdotool search --sync --name '^" + std::string(title) +
                               "$' | head -n 1); xdotool windowfocus --sync $id; sleep " +
                               std::to_string(key_after_s) + "; xdotool key a";
    const pid_t sender = fork();
    if (sender == 0) {
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    alarm(key_after_s + 10);  // no key at all: end the bench rather than wait for ever
    const auto start = std::chrono::steady_clock::now();
    const double cpu_before_s = cpu_seconds();
    const int key = platform::getch();
    const double cpu_s = cpu_seconds() - cpu_before_s;
    const double wall_s = seconds_since(start);
    alarm(0);
    waitpid(sender, nullptr, 0);
    std::printf("waiting for a key %s: %.2f s wall, %.4f s CPU, %.3f%% of a core (key %d)\n", what, wall_s,
                cpu_s, 100.0 * cpu_s / wall_s, key);
}

}  // namespace

int main() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        std::fprintf(stderr, "window_bench needs an X display in DISPLAY (Xvfb will do)\n");
        return 1;
    }
    platform::attach(platform::sdl::make_backend(), platform::sdl::make_terminal());
    platform::set_window_title(title);
    std::int16_t driver = platform::detect;
    std::int16_t mode = 0;
    platform::initgraph(&driver, &mode, "");
    if (platform::graphresult() != platform::grOk) {
        std::fprintf(stderr, "window_bench: no window could be opened on %s\n", display);
        return 1;
    }

    draw_curve();
    draw_curve();  // a second run, with the window long settled
    wait_for_key("on the graphics screen");

    platform::restorecrtmode();
    platform::textcolor(14 | 128);
    platform::cprintf("blinking text: a new picture every 250 ms");
    wait_for_key("under blinking text");

    platform::closegraph();
    return 0;
}
