// What happens when the connection to the display is lost (the X server ends, or cuts the
// program off): the program ends at once with a line on standard error and status 1, the
// terminal restored, and touches the display no more.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/host/host.h"
#include "platform/language.h"
#include "platform/messages.h"

namespace platform::sdl {

// Passes over the late BadWindow errors of SDL's wake-up events (any other X protocol error goes on
// to Xlib's handler, as before). Call it before SDL's video starts.
void pass_over_late_wakeups();

// From now on passes over a BadValue of a picture put into the window through shared memory
// (MIT-SHM's PutImage, an area beyond the window surface's image): a picture lost, not the
// program, and took_lost_picture() says so once. Call it once the window is open; it does
// nothing unless SDL shows the window through X11.
void pass_over_lost_pictures(SDL_Window* window);
// Whether a picture was lost since the last call: the window is then to be painted afresh.
bool took_lost_picture();

// Takes over the display connection's I/O errors. Call it once the window is open; it does
// nothing unless SDL shows the window through X11. The host ends the program (exit_at_once), and
// must live as long as the window; the line on standard error is in `language`.
void end_program_when_display_lost(Host& host, Language language);

// A display that does not answer ends the program the same way: for as long as it lives, this
// ends the program with `message` ("dynchar: WHAT within N s") on standard error, in
// `language`, and status 1 (through the host, when there is one) once `limit` has passed. For the calls that wait on the display or its
// window manager without a limit of their own: SDL's X11 driver waits for a new window to be
// mapped, which a window manager that is stopped, or lost the request, never does.
class DisplayDeadline {
public:
    DisplayDeadline(Host* host, Message message, Language language, std::chrono::seconds limit);
    ~DisplayDeadline();
    DisplayDeadline(const DisplayDeadline&) = delete;
    DisplayDeadline& operator=(const DisplayDeadline&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable left_;
    bool done_ = false;
    std::thread watch_;
};

}  // namespace platform::sdl
