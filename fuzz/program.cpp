// The whole program on the headless back-end, driven by arbitrary keys: one byte a key, a 0
// taking the next byte as the scan code of a key without a character code; at most 2000 keys.
// From the menu through study runs, re-entries and the title page: no crash, no hang (the run
// ends when the keys run out, or with the program's exit), and nothing written to disk.
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "unrecorded.h"
#include "require.h"

namespace {

using fuzz::require;

// The folder the runs start in, empty; it must stay so.
std::string run_folder;

bool folder_is_empty() {
    DIR* folder = opendir(run_folder.c_str());
    if (folder == nullptr) return false;
    bool empty = true;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") empty = false;
    }
    closedir(folder);
    return empty;
}

void remove_run_folder() { rmdir(run_folder.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/dynchar-fuzz-program-XXXXXX";
    require(mkdtemp(folder) != nullptr, "a folder for the runs");
    run_folder = folder;
    require(chdir(folder) == 0, "the runs start in their folder");
    std::atexit(remove_run_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
    require(folder_is_empty(), "nothing is written to disk");
    return 0;
}
