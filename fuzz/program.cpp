// The whole program on the headless back-end, driven by arbitrary keys: one byte a key, a 0
// taking the next byte as the scan code of a key without a character code; at most 2000 keys.
// From the menu through study runs, re-entries and the title page: no crash, no hang (the run
// ends when the keys run out, or with the program's exit), and nothing written to disk.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "require.h"
#include "unrecorded.h"

namespace {

using fuzz::require;

// Each run takes place in a folder of its own, empty, which must stay so: the program would
// write its files into the current folder. Between runs the current folder is libFuzzer's again.
std::string run_folder;
int run_folder_fd = -1;
int fuzzer_folder_fd = -1;

bool run_folder_is_empty() {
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
    run_folder_fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fuzzer_folder_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    require(run_folder_fd >= 0 && fuzzer_folder_fd >= 0, "the folders can be entered");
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
    require(fchdir(run_folder_fd) == 0, "the run starts in its folder");
    bool ended_well = true;
    try {
        app::main();  // Esc or "Exit": back on the terminal
        ended_well = !pc.window_open();
    } catch (const platform::headless::KeysExhausted&) {
        // the keys ran out
    } catch (const platform::headless::ProgramExit& exit) {
        ended_well = exit.status == 0;
    }
    require(fchdir(fuzzer_folder_fd) == 0, "back in libFuzzer's folder");
    require(ended_well, "the program ends on the terminal, with status 0, when it ends by a key");
    require(run_folder_is_empty(), "nothing is written to disk");
    return 0;
}
