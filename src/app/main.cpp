// The program: the menu, the title page and the study run, on an SDL window. The command line
// chooses how the window opens, where its pictures go, and (--exact) which formulas draw the
// curves.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/options.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// Exit status of a command line that was refused, before any window opens.
constexpr int bad_command_line = 2;

int refuse(const std::string& error) {
    std::fprintf(stderr, "dynchar: %s\n", error.c_str());
    std::fputs(app::usage_text().data(), stderr);
    return bad_command_line;
}

// Why the folder cannot take pictures, or empty when it can.
std::string unusable_folder(const std::string& folder) {
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return "not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const app::Options options = app::parse_options(argc, argv);
    switch (options.action) {
    case app::Action::help:
        std::fputs(app::usage_text().data(), stdout);
        return 0;
    case app::Action::version:
        std::printf("dynchar %s\n", DYNCHAR_VERSION);
        return 0;
    case app::Action::refuse:
        return refuse(options.error);
    case app::Action::run:
        break;
    }
    if (!options.captures_dir.empty()) {
        if (const std::string why = unusable_folder(options.captures_dir); !why.empty()) {
            return refuse("--captures: cannot save pictures in '" + options.captures_dir + "': " + why);
        }
    }

    platform::attach(platform::sdl::make_backend({
        .scale = options.scale,
        .fullscreen = options.fullscreen,
        .captures_dir = options.captures_dir,
    }), platform::sdl::make_terminal());
    app::main(options.formulas);
    return 0;
}
