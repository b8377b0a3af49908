// The start of the window programs, the same on every system: the settings files, the command
// line, the checks of the folder of pictures and of the record, the start's notices, and then the
// program in a window. A program's composition root only picks the host and the back-end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/host/host.h"
#include "platform/picture.h"
#include "platform/window_settings.h"

namespace app {

// Makes the window back-end, on the host, with the settings the start chose. Called once, after
// the command line was read and before any window opens.
using MakeBackend = std::function<std::unique_ptr<platform::Backend>(const platform::WindowSettings&, platform::Host&)>;

// What a composition root hands to the start.
struct Ports {
    std::unique_ptr<platform::Host> host;
    MakeBackend make_backend;
    std::vector<std::string> settings_files;  // read in this order, each overriding those before
    platform::Picture icon;                   // the window's icon; none where the back-end has its own
};

// Runs the program with the arguments (UTF-8, the program's name first) and returns its exit
// status: 0 after --help, --version or the end of the program, 2 for a command line refused
// (said with the usage on standard error). A settings line that cannot be used never stops it:
// it is left out (a folder of pictures or a record file that cannot be written too), and each
// notice goes to standard error and, one after another, into the window. A program that finds
// no display ends through platform::exit(1).
int start(Ports ports, const std::vector<std::string>& arguments);

}  // namespace app
