#include "platform/sdl/display_loss.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/png_file.h"
#include "platform/sdl/terminal.h"

namespace platform::sdl {
namespace {

// Xlib's XIOErrorHandler, with the Display pointer passed as what it is to us: a pointer.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);
// Xlib's XErrorHandler, the same way.
using ErrorHandler = int (*)(void* display, void* error);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler handler);

// Xlib's own handler calls exit(), which runs the static destructors and with them window code
// that waits forever for replies from the dead connection. Here nothing of the sort runs.
[[noreturn]] void end_program(const char* message, std::size_t size) {
    (void)!write(STDERR_FILENO, message, size);
    restore_terminal();
    remove_unfinished_png();
    _exit(1);
}

extern "C" int end_on_lost_display(void*) {
    constexpr char message[] = "dynchar: the connection to the display was lost\n";
    end_program(message, sizeof message - 1);
}

extern "C" int ignore_refused_request(void*, void*) { return 0; }

// Xlib, as SDL loaded it, or nullptr.
void* loaded_xlib() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return nullptr;
    return dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
}

}  // namespace

void end_program_when_display_lost() {
    // SDL loads Xlib itself; the handler is set in that same library, which is not linked here.
    void* xlib = loaded_xlib();
    if (xlib == nullptr) return;
    if (auto set_handler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
        set_handler(end_on_lost_display);
    }
    dlclose(xlib);  // SDL still holds it: the library stays loaded
}

void ignore_refused_requests() {
    // Loaded here, before SDL loads it, and kept loaded: SDL's X11 driver puts a handler of its
    // own in front of the one it finds when it starts, passes the errors on to that one, and
    // puts it back when it stops, before it closes its connections.
    static void* const xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (xlib == nullptr) return;
    if (auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"))) {
        set_handler(ignore_refused_request);
    }
}

DisplayDeadline::DisplayDeadline(const char* what, std::chrono::seconds limit) {
    const std::string message = std::string("dynchar: ") + what + " within " + std::to_string(limit.count()) + " s\n";
    watch_ = std::thread([this, message, limit] {
        std::unique_lock lock(mutex_);
        if (!left_.wait_for(lock, limit, [this] { return done_; })) end_program(message.data(), message.size());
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
