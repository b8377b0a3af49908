// The program: the menu, the title page and the study run, on an SDL window. The command line
// chooses how the window opens, where its pictures go, and (--exact) which formulas draw the
// curves.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/icon.h"
#include "app/options.h"
#include "platform/machine.h"
#include "platform/sdl/captures.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// Exit status of a command line that was refused, before any window opens.
constexpr int bad_command_line = 2;
// The size the window's icon is drawn at; the desktop scales it for its task bar.
constexpr int window_icon_px = 64;

// In the language of the locale's messages (English unless it is Ukrainian).
void print_usage(std::FILE* stream) {
    const std::string_view usage = app::usage_text(app::message_language_of_environment());
    std::fwrite(usage.data(), 1, usage.size(), stream);
}

int refuse(const platform::Bilingual& error) {
    std::fprintf(stderr, "dynchar: %s\n", error.in(app::message_language_of_environment()).c_str());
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
    if (!options.captures_dir.empty()) {
        if (const std::string why = platform::sdl::unwritable_folder(options.captures_dir); !why.empty()) {
            return refuse({"--captures: cannot save pictures in '" + options.captures_dir + "': " + why,
                           "--captures: у теці «" + options.captures_dir + "» не можна зберігати знімки: " + why});
        }
    }

    platform::attach(platform::sdl::make_backend({
        .scale = options.scale,
        .fullscreen = options.fullscreen,
        .captures_dir = options.captures_dir,
        .icon = app::icon_picture(window_icon_px),
        .language = app::message_language_of_environment(),
    }), platform::sdl::make_terminal());
    app::main(options.formulas);
    return 0;
}
