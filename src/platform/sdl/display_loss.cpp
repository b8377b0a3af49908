#include "platform/sdl/display_loss.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>


namespace platform::sdl {
namespace {

// Xlib's XIOErrorHandler, with the Display pointer passed as what it is to us: a pointer.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

// The host that ends the program; Xlib's handler takes no data of ours.
Host* ending_host = nullptr;

// Xlib's own handler calls exit(), which runs the static destructors and with them window code
// that waits forever for replies from the dead connection. Here nothing of the sort runs.
extern "C" int end_on_lost_display(void*) {
    constexpr char message[] = "dynchar: the connection to the display was lost\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    ending_host->exit_at_once(1);
    return 0;  // exit_at_once does not return
}

}  // namespace

void end_program_when_display_lost(Host& host) {
    ending_host = &host;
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

}  // namespace platform::sdl
