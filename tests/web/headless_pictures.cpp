// The pictures the page must show: runs the program on the headless back-end with the keys given
// on the command line and writes the picture of every wait for a key as wait-N.png in the output
// folder, N counting the waits from 1 as the page does. A wait on the text screen also gets
// wait-N-blink.png, the picture in the other phase of the blinking (its cursor and blinking
// cells hidden).
//
//   dynchar_headless_pictures OUTPUT_FOLDER [--OPTION]... KEY...
//
// The options are the window program's that the page's address takes ("--task=17"). A KEY is
// enter, esc, backspace, up or down, or else UTF-8 text, typed a character a key.
#include <cstdio>
#include <map>
#include <string>

#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "platform/headless/headless.h"
#include "platform/host/posix/png_file.h"

namespace {

const std::map<std::string, platform::Key> named_keys = {
    {"enter", platform::keys::enter}, {"esc", platform::keys::esc}, {"backspace", platform::keys::backspace},
    {"up", platform::keys::up},       {"down", platform::keys::down},
};

bool write(const std::string& path, const platform::Picture& picture) {
    std::remove(path.c_str());
    if (platform::posix::write_png(path, picture)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER KEY...\n", argv[0]);
        return 2;
    }
    auto& pc = platform::headless::attach();
    int first_key = 2;
    std::vector<const char*> arguments{argv[0]};
    while (first_key < argc && std::string_view(argv[first_key]).starts_with("--")) arguments.push_back(argv[first_key++]);
    const app::Options options = app::parse_options(static_cast<int>(arguments.size()), arguments.data());
    if (options.action != app::Action::run) {
        std::fprintf(stderr, "%s: options of the page only\n", argv[0]);
        return 2;
    }
    for (int i = first_key; i < argc; ++i) {
        const auto named = named_keys.find(argv[i]);
        if (named != named_keys.end()) {
            pc.press(named->second);
        } else {
            pc.type(argv[i]);
        }
    }
    try {
        app::main(app::lab_options(options), app::window_title(options));
    } catch (const platform::headless::KeysExhausted&) {
        // The script is over: every wait it reached has its picture.
    } catch (const platform::headless::ProgramExit&) {
    }
    const std::string folder = argv[1];
    for (std::size_t n = 0; n < pc.snapshots().size(); ++n) {
        const auto& snapshot = pc.snapshots()[n];
        const std::string name = folder + "/wait-" + std::to_string(n + 1);
        if (!write(name + ".png", snapshot.picture())) return 1;
        if (snapshot.mode == platform::Mode::text && !write(name + "-blink.png", snapshot.picture(false))) return 1;
    }
    std::printf("%zu pictures\n", pc.snapshots().size());
    return 0;
}
