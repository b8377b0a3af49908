// The Windows program's composition root: the menu, the title page and the study run, in a window
// of the back-end and on the host of the table below. The command line is the window program's
// (--scale, --fullscreen, --captures, --exact), given as UTF-16 by Windows and read as UTF-8 as
// everywhere; --help, --version and a refused command line are told on the console the program
// was started from, or in a message box.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "platform/host/host.h"
#include "platform/host/win32/wide_text.h"
#include "platform/host/win32/win32_host.h"
#include "platform/machine.h"
#include "platform/win32/win32_backend.h"
#include "platform/window_settings.h"

namespace {

// A window back-end and the host it runs on.
struct Port {
    std::unique_ptr<platform::Host> (*make_host)();
    std::unique_ptr<platform::Backend> (*make_backend)(const platform::WindowSettings& settings, platform::Host& host);
};

// One row per system the program is built for; the program runs on the first.
constexpr Port ports[] = {
    {platform::win32::make_host, platform::win32::make_backend},  // the Win32 API on Windows
};

// Exit status of a command line that was refused, before any window opens.
constexpr int bad_command_line = 2;

// In the language of the locale's messages (English unless it is Ukrainian).
std::string usage() { return std::string(app::usage_text(app::message_language_of_environment())); }

int refuse(const std::string& error) {
    platform::win32::tell_user("dynchar: " + error + "\n" + usage(), true);
    return bad_command_line;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(platform::win32::to_utf8(argv[i]));
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());

    const app::Options options = app::parse_options(argc, pointers.data());
    switch (options.action) {
    case app::Action::help:
        platform::win32::tell_user(usage(), false);
        return 0;
    case app::Action::version:
        platform::win32::tell_user(std::string("dynchar ") + DYNCHAR_VERSION + "\n", false);
        return 0;
    case app::Action::refuse:
        return refuse(options.error);
    case app::Action::run:
        break;
    }
    const Port& port = ports[0];
    std::unique_ptr<platform::Host> host = port.make_host();
    if (!options.captures_dir.empty()) {
        if (const std::string why = host->unwritable_folder(options.captures_dir); !why.empty()) {
            return refuse("--captures: cannot save pictures in '" + options.captures_dir + "': " + why);
        }
    }

    std::unique_ptr<platform::Backend> backend = port.make_backend({
        .scale = options.scale,
        .fullscreen = options.fullscreen,
        .captures_dir = options.captures_dir,
    }, *host);
    platform::attach(std::move(backend), std::move(host));
    app::main(options.formulas);
    return 0;
}
