// The whole program on the headless back-end, driven by arbitrary keys: one byte a key, a 0
// taking the next byte as the scan code of a key without a character code; at most 2000 keys.
// From the menu through study runs, re-entries and the title page: no crash, no hang (the run
// ends when the keys run out, or with the program's exit), and nothing written to disk.
#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "require.h"
#include "unrecorded.h"

namespace {

using fuzz::require;

// The names in the current folder, where the program would write a file.
std::set<std::string> current_folder() {
    std::set<std::string> names;
    if (DIR* folder = opendir(".")) {
        while (const dirent* entry = readdir(folder)) names.insert(entry->d_name);
        closedir(folder);
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::set<std::string> names_before = current_folder();
    auto& pc = fuzz::attach();
    std::size_t keys = 0;
    for (std::size_t i = 0; i < size && keys < 2000; ++i, ++keys) {
        if (data[i] == 0 && i + 1 < size) {
            pc.press(platform::Key::extended(data[++i]));
        } else {
            pc.press(platform::Key::character(data[i]));
        }
    }
    try {
        app::main();  // Esc or "Exit": back on the terminal
        require(!pc.window_open(), "the program ends on the terminal");
    } catch (const platform::headless::KeysExhausted&) {
        // the keys ran out
    } catch (const platform::headless::ProgramExit& exit) {
        require(exit.status == 0, "the program ends with status 0 when it ends by a key");
    }
    require(current_folder() == names_before, "nothing is written to disk");
    return 0;
}
