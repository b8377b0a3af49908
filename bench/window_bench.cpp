// The real window under X (run it with DISPLAY set, e.g. under Xvfb): what showing pictures costs.
// First a whole run of the program itself, from the outside: the time from its start to the menu
// on screen, and its peak resident memory. Then, in this process, the curve (how closely 505 pauses
// of delay(2) keep their 1.01 s, how many pictures reach the window meanwhile, and the share of a
// core it takes), what a whole new picture costs, and the share of a core taken while waiting for a
// key on the graphics screen and under the title page's blinking text. Prints figures only, each
// beside its goal.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "app/title_page.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/host/posix/posix_host.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* title = "dynchar window bench";
constexpr int columns = 505;
constexpr double paced_s = 1.010;  // 505 x 2 ms
constexpr auto settle = 500ms;     // after a screen is drawn, before its wait is measured
constexpr auto measured_wait = 3s;
constexpr std::uint32_t menu_background = platform::standard_palette[platform::colour::lightgreen];  // at (5, 5)
constexpr std::uint32_t curve_colour = platform::standard_palette[platform::colour::magenta];

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The CPU time of this whole process, all threads, from the scheduler's exact accounting.
double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int run(const std::string& command) { return std::system(command.c_str()); }

// --- A whole run of the program, watched from the X server ----------------------------------

struct WholeRun {
    std::optional<double> first_picture_s;  // from the start to the menu on screen
    double peak_rss_mb = 0;
    double cpu_s = 0;
    double wall_s = 0;
    bool ended_well = false;  // the curve was seen, and status 0 after the keys of the run
};

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

long window_pid(Display* display, Window window) {
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    if (pid_atom == None) return -1;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr && items == 1 && format == 32) {
        pid = *reinterpret_cast<long*>(data);
    }
    if (data != nullptr) XFree(data);
    return pid;
}

// The colour of pixel (x, y) of the window, or nullopt while it cannot be read.
std::optional<std::uint32_t> window_pixel(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    const auto colour = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return colour;
}

// The colour of pixel (x, y) of the 640 x 480 picture in the window, as the screen shows it (the
// root window is always viewable), or nullopt while the window cannot be read.
std::optional<std::uint32_t> picture_pixel(Display* display, Window window, int x, int y) {
    XWindowAttributes attributes{};
    Window child = None;
    int left = 0, top = 0;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable ||
        attributes.width < 640 ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child)) {
        return std::nullopt;
    }
    const int scale = std::max(1, std::min(attributes.width / 640, attributes.height / 480));
    return window_pixel(display, DefaultRootWindow(display), left + (attributes.width - 640 * scale) / 2 + x * scale,
                        top + (attributes.height - 480 * scale) / 2 + y * scale);
}

// Waits until the program `pid` has a window mapped whose menu background shows, for up to
// 10 s; the time from `start`, or nullopt. Returns the window in `found`.
std::optional<double> await_menu(Display* display, pid_t pid, Clock::time_point start, Window& found) {
    const auto end = start + 10s;
    found = None;
    while (Clock::now() < end) {
        // The last window of the program mapped (SDL may make its window anew for OpenGL).
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && window_pid(display, event.xmap.window) == pid) found = event.xmap.window;
        }
        if (found != None) {
            if (picture_pixel(display, found, 5, 5) == menu_background) return seconds_since(start);
            std::this_thread::sleep_for(1ms);
        } else {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 1);
        }
    }
    return std::nullopt;
}

// Starts the program, waits for its menu, then with keys shows the title page, draws one curve
// in a study run and ends it.
WholeRun whole_run(const char* program) {
    WholeRun result;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return result;
    XSetErrorHandler(ignore_x_errors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    Window window = None;
    result.first_picture_s = await_menu(display, child, start, window);

    bool curve_seen = false;
    if (result.first_picture_s) {
        const std::string key = "xdotool key --delay 40 ";
        run("xdotool windowfocus --sync " + std::to_string(window));
        run(key + "Down Return");  // the title page
        std::this_thread::sleep_for(1s);
        run(key + "a Up Return");  // back to the menu, then the study run's introduction
        std::this_thread::sleep_for(300ms);
        run(key + "x 1 Return q");  // one request, T1 asked first
        std::this_thread::sleep_for(300ms);
        run("xdotool type --delay 30 '1 0 1 0 1 0'");
        run(key + "Return");
        std::this_thread::sleep_for(2500ms);  // the curve, and a look at it
        // The first-order curve of T1 = 1, K = 1, Xn = 0, Xk = 1 passes (432, 269) in magenta.
        curve_seen = picture_pixel(display, window, 432, 269) == curve_colour;
        run(key + "Escape");
        std::this_thread::sleep_for(300ms);
        run(key + "Escape");
    }
    int status = 0;
    rusage usage{};
    pid_t ended = 0;
    for (const auto end = Clock::now() + 10s; ended == 0 && Clock::now() < end;) {
        ended = wait4(child, &status, WNOHANG, &usage);
        if (ended == 0) std::this_thread::sleep_for(10ms);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        wait4(child, &status, 0, &usage);
    }
    result.wall_s = seconds_since(start);
    XCloseDisplay(display);
    result.ended_well = curve_seen && ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peak_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    result.cpu_s = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return result;
}

// --- In this process ------------------------------------------------------------------------

// The share of a core taken while the curve is drawn.
double draw_curve() {
    platform::setcolor(platform::colour::yellow);
    platform::moveto(100, 300);
    const auto start = Clock::now();
    const double cpu_before_s = cpu_seconds();
    const std::uint64_t presents_before = platform::present_count();
    for (int column = 0; column < columns; ++column) {
        platform::delay(2);
        platform::lineto(100 + column, 300 - static_cast<int>(150.0 * std::sin(column / 40.0)));
    }
    const double cpu_s = cpu_seconds() - cpu_before_s;
    const double wall_s = seconds_since(start);
    const std::uint64_t presents = platform::present_count() - presents_before;
    std::printf("%d columns with delay(2): %.3f s wall, %.4f x %.3f s, %llu presents (%.0f per second), "
                "%.3f s CPU: %.1f%% of a core\n",
                columns, wall_s, wall_s / paced_s, paced_s, static_cast<unsigned long long>(presents),
                static_cast<double>(presents) / wall_s, cpu_s, 100.0 * cpu_s / wall_s);
    return 100.0 * cpu_s / wall_s;
}

// The CPU time of a present that changes every pixel (the background colour alternates), each
// shown for 20 ms: what a repaint of the whole window costs at its size.
double whole_picture_ms() {
    constexpr int pictures = 40;
    double cpu_s = 0;
    for (int i = 0; i < pictures; ++i) {
        platform::setbkcolor(i % 2 == 0 ? platform::colour::blue : platform::colour::black);
        const double cpu_before_s = cpu_seconds();
        platform::delay(20);
        cpu_s += cpu_seconds() - cpu_before_s;
    }
    const double ms = 1000.0 * cpu_s / pictures;
    std::printf("a whole new picture every 20 ms: %.2f ms of CPU each\n", ms);
    return ms;
}

// Runs `wait` (which waits for a key) while a thread lets the screen settle, measures the share
// of a core this process takes for `measured_wait`, and then sends the key.
double measure_wait(const char* what, void (*wait)()) {
    double share = 0;
    std::thread sender([&share] {
        std::this_thread::sleep_for(settle);
        const auto start = Clock::now();
        const double cpu_before_s = cpu_seconds();
        std::this_thread::sleep_for(measured_wait);
        share = 100.0 * (cpu_seconds() - cpu_before_s) / seconds_since(start);
        run("xdotool search --name '^" + std::string(title) + "$' windowfocus --sync key a");
    });
    alarm(15);  // no key at all: end the bench rather than wait for ever
    wait();
    alarm(0);
    sender.join();
    std::printf("waiting for a key %s: %.3f%% of a core\n", what, share);
    return share;
}

void print_goal(const char* what, const std::string& measured, bool met, const char* goal) {
    std::printf("  %-44s %-18s %-16s %s\n", what, measured.c_str(), goal, met ? "met" : "NOT MET");
}

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // window_bench [--scale N]: the bench's own window N times 640 x 480 (the whole run keeps the
    // desktop's choice).
    int scale = 0;
    if (argc == 3 && std::string(argv[1]) == "--scale") scale = std::atoi(argv[2]);
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        std::fprintf(stderr, "window_bench needs an X display in DISPLAY (Xvfb will do)\n");
        return 1;
    }

    const WholeRun whole = whole_run(DYNCHAR_BINARY);
    if (whole.first_picture_s) {
        std::printf("a whole run of %s: menu on screen after %.3f s; %.1f s wall, %.2f s CPU, peak RSS %.1f MB%s\n",
                    DYNCHAR_BINARY, *whole.first_picture_s, whole.wall_s, whole.cpu_s, whole.peak_rss_mb,
                    whole.ended_well ? "" : " (the run did NOT show its curve and end with status 0)");
    } else {
        std::printf("a whole run of %s: the menu did not show within 10 s\n", DYNCHAR_BINARY);
    }

    std::unique_ptr<platform::Host> host = platform::posix::make_host();
    std::unique_ptr<platform::Backend> backend = platform::sdl::make_backend({.scale = scale}, *host);
    platform::attach(std::move(backend), std::move(host));
    platform::set_window_title(title);
    std::int16_t driver = platform::detect;
    std::int16_t mode = 0;
    platform::initgraph(&driver, &mode, "");
    if (platform::graphresult() != platform::grOk) {
        std::fprintf(stderr, "window_bench: no window could be opened on %s\n", display);
        return 1;
    }

    draw_curve();
    const double curve = draw_curve();  // a second run, with the window long settled
    whole_picture_ms();
    const double graphics_wait = measure_wait("on the graphics screen", [] { platform::getch(); });
    const double blink_wait = measure_wait("under the title page's blinking text", [] { app::Titul(); });
    platform::closegraph();

    std::printf("\n  %-44s %-18s %-16s\n", "what", "measured", "goal");
    print_goal("CPU while a curve is drawn", format("%.1f %% of a core", curve), curve <= 15.0, "at most 15 %");
    print_goal("waiting under the title page's blinking text", format("%.2f %%", blink_wait), blink_wait <= 0.5,
               "at most 0.5 %");
    print_goal("waiting on the graphics screen", format("%.2f %%", graphics_wait), graphics_wait <= 0.5,
               "at most 0.5 %");
    print_goal("peak RSS of a whole run", format("%.1f MB", whole.peak_rss_mb),
               whole.ended_well && whole.peak_rss_mb <= 60.0, "at most 60 MB");
    print_goal("start to the menu on screen",
               whole.first_picture_s ? format("%.3f s", *whole.first_picture_s) : std::string("none"),
               whole.first_picture_s && *whole.first_picture_s <= 0.25, "at most 0.25 s");
    return 0;
}
