// The host of a POSIX system: standard output and input, the signals that end the program, the
// XDG pictures folder, and PNG files written whole through libpng.
#pragma once

#include <memory>

#include "platform/host/host.h"

namespace platform::posix {

// Making the host installs the signal handlers that restore the terminal before a signal ends
// the program, and ignores SIGPIPE (terminal.h). The end of the process puts the terminal back.
std::unique_ptr<Host> make_host();

}  // namespace platform::posix
