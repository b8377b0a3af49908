#include "platform/sdl/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/messages.h"

namespace platform::sdl {
namespace {

// Xlib's XIOErrorHandler, with the Display pointer passed as what it is to us: a pointer.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

// The head of Xlib's XErrorEvent, as Xlib lays it out.
struct XErrorEventHead {
    int type;
    void* display;
    unsigned long resourceid;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};
using ErrorHandler = int (*)(void* display, XErrorEventHead* error);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler handler);

constexpr unsigned char bad_value = 2;   // BadValue
constexpr unsigned char bad_window = 3;  // BadWindow
constexpr unsigned char send_event = 25;  // X_SendEvent
constexpr unsigned char shm_put_image = 3;  // X_ShmPutImage, of the MIT-SHM extension

// The MIT-SHM extension's request code on the display, once known; 0 before.
std::atomic<int> shared_memory_request{0};
std::atomic<bool> lost_picture{false};

// The host that ends the program, and the line it leaves; Xlib's handler takes no data of ours.
Host* ending_host = nullptr;
std::string lost_display_line;
// The handler before ours: Xlib's, a message and exit(1).
ErrorHandler earlier_error_handler = nullptr;

// SDL wakes its event wait by sending an event to the window over a second connection. One sent
// as the window is destroyed on the first reaches the server after the window is gone, and comes
// back as BadWindow at the next round trip, often as SDL closes that connection, after it has put
// back the handler it found at its start: an error of no consequence, which Xlib's own handler
// would turn into exit(1). Set before SDL starts, ours is the one SDL puts back (and the one its
// own handler passes errors on to meanwhile).
//
// A picture put through shared memory beyond the image SDL made for the window surface is refused
// with BadValue; the window shows the picture before it until it is painted again.
extern "C" int pass_over_known_errors(void* display, XErrorEventHead* error) {
    if (error->error_code == bad_window && error->request_code == send_event) return 0;
    const int shared_memory = shared_memory_request.load();
    if (shared_memory != 0 && error->request_code == shared_memory && error->minor_code == shm_put_image &&
        error->error_code == bad_value) {
        lost_picture = true;
        return 0;
    }
    return earlier_error_handler != nullptr ? earlier_error_handler(display, error) : 0;
}

// Xlib's own handler calls exit(), which runs the static destructors and with them window code
// that waits forever for replies from the dead connection. Here nothing of the sort runs.
extern "C" int end_on_lost_display(void*) {
    (void)!write(STDERR_FILENO, lost_display_line.data(), lost_display_line.size());
    ending_host->exit_at_once(1);
    return 0;  // exit_at_once does not return
}

}  // namespace

void pass_over_late_wakeups() {
    // Loaded here, before SDL loads it (the same library, once); it stays loaded. Without it
    // (a machine with no X11) SDL cannot use X11 either, and there is nothing to do.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (xlib == nullptr) return;
    auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    if (set_handler == nullptr) return;
    if (ErrorHandler earlier = set_handler(pass_over_known_errors); earlier != pass_over_known_errors) {
        earlier_error_handler = earlier;
    }
}

void end_program_when_display_lost(Host& host, Language language) {
    ending_host = &host;
    lost_display_line = message(Message::display_lost).in(language) + "\n";
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    // SDL loads Xlib itself; the handler is set in that same library, which is not linked here.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    if (auto set_handler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
        set_handler(end_on_lost_display);
    }
    dlclose(xlib);  // SDL still holds it: the library stays loaded
}

void pass_over_lost_pictures(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    using QueryExtension = int (*)(void* display, const char* name, int* request, int* event, int* error);
    if (auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"))) {
        int request = 0, event = 0, error = 0;
        if (query(info.info.x11.display, "MIT-SHM", &request, &event, &error) != 0) shared_memory_request = request;
    }
    dlclose(xlib);  // SDL still holds it: the library stays loaded
}

bool took_lost_picture() { return lost_picture.exchange(false); }

DisplayDeadline::DisplayDeadline(Host* host, Message what, Language language, std::chrono::seconds limit) {
    const std::string message =
        platform::message(what, {verbatim(std::to_string(limit.count()))}).in(language) + "\n";
    watch_ = std::thread([this, host, message, limit] {
        std::unique_lock lock(mutex_);
        if (left_.wait_for(lock, limit, [this] { return done_; })) return;
        (void)!write(STDERR_FILENO, message.data(), message.size());
        if (host != nullptr) host->exit_at_once(1);
        _exit(1);
    });
}

DisplayDeadline::~DisplayDeadline() {
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    left_.notify_one();
    watch_.join();
}

}  // namespace platform::sdl
