// The window program's back-end and host, attached as its main attaches them.
#pragma once

#include <memory>

#include "platform/host/posix/posix_host.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window_settings.h"

namespace window_port {

inline void attach(const platform::WindowSettings& settings = {}) {
    std::unique_ptr<platform::Host> host = platform::posix::make_host();
    std::unique_ptr<platform::Backend> backend = platform::sdl::make_backend(settings, *host);
    platform::attach(std::move(backend), std::move(host));
}

}  // namespace window_port
