// The window program's composition root: the menu, the title page and the study run, in a window
// of the back-end and on the host of the table below. The command line chooses how the window
// opens, where its pictures go, and (--exact) which formulas draw the curves.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/icon.h"
#include "app/options.h"
#include "platform/host/host.h"
#include "platform/host/posix/posix_host.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window_settings.h"

namespace {

// A window back-end and the host it runs on.
struct Port {
    std::unique_ptr<platform::Host> (*make_host)();
    std::unique_ptr<platform::Backend> (*make_backend)(const platform::WindowSettings& settings, platform::Host& host);
};

// One row per system the program is built for; the program runs on the first.
constexpr Port ports[] = {
    {platform::posix::make_host, platform::sdl::make_backend},  // SDL2 on a POSIX system
};

// Exit status of a command line that was refused, before any window opens.
constexpr int bad_command_line = 2;
// The size the window's icon is drawn at; the desktop scales it for its task bar.
constexpr int window_icon_px = 64;

// In the language of the locale's messages (English unless it is Ukrainian).
void print_usage(std::FILE* stream) {
    const std::string_view usage = app::usage_text(app::message_language_of_environment());
    std::fwrite(usage.data(), 1, usage.size(), stream);
}

int refuse(const std::string& error) {
    std::fprintf(stderr, "dynchar: %s\n", error.c_str());
    print_usage(stderr);
    return bad_command_line;
}

}  // namespace

int main(int argc, char** argv) {
    const app::Options options = app::parse_options(argc, argv);
    switch (options.action) {
    case app::Action::help:
        print_usage(stdout);
        return 0;
    case app::Action::version:
        std::printf("dynchar %s\n", DYNCHAR_VERSION);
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
        .icon = app::icon_picture(window_icon_px),
    }, *host);
    platform::attach(std::move(backend), std::move(host));
    app::main(options.formulas);
    return 0;
}
