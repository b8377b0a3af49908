// The program on Windows: the menu, the title page and the study run, on a Win32 window. The
// command line is the window program's (--scale, --fullscreen, --captures, --exact), given as
// UTF-16 by Windows and read as UTF-8 as everywhere.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "platform/machine.h"
#include "platform/win32/captures.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_backend.h"

namespace {

// Exit status of a command line that was refused, before any window opens.
constexpr int bad_command_line = 2;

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
    if (!options.captures_dir.empty()) {
        if (const std::string why = platform::win32::unwritable_folder(options.captures_dir); !why.empty()) {
            return refuse("--captures: cannot save pictures in '" + options.captures_dir + "': " + why);
        }
    }

    platform::attach(platform::win32::make_backend({
        .scale = options.scale,
        .fullscreen = options.fullscreen,
        .captures_dir = options.captures_dir,
    }), platform::win32::make_terminal());
    app::main(options.formulas);
    return 0;
}
