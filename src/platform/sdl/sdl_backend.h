// The back-end of the real program: an SDL window, the keyboard through SDL, and the system's
// steady clock.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/host/host.h"
#include "platform/window_settings.h"

namespace platform::sdl {

// A back-end with no window open yet. Its pictures (PrintScreen, Ctrl+F5) are saved by the host,
// which ends the program when the display is lost; the host outlives the back-end (host.h).
std::unique_ptr<Backend> make_backend(const WindowSettings& settings, Host& host);

}  // namespace platform::sdl
