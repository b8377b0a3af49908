/*
 * Fulfils the Host interface on POSIX, passing calls on to the terminal, capture and settings
 * functions and sending plain text to the C streams. The class keeps no fields: the raw terminal
 * mode and a half-written PNG are tracked by those other modules. Both ways of ending the process
 * restore the terminal first.
 */
#include "platform/host/posix/posix_host.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/host/posix/captures.h"
#include "platform/host/posix/png_file.h"
#include "platform/host/posix/settings_folders.h"
#include "platform/host/posix/terminal.h"

namespace platform::posix {
namespace {

class PosixHost final : public Host {
public:
    PosixHost() { install_signal_handlers(); }

    void write(std::string_view bytes) override { terminal_write(bytes); }
    int getch() override { return terminal_getch(); }
    [[noreturn]] void exit(int status) override {
        restore_terminal();
        std::exit(status);
    }

    void tell(std::string_view utf8, Stream stream) override {
        std::FILE* file = stream == Stream::error ? stderr : stdout;
        std::fwrite(utf8.data(), 1, utf8.size(), file);
        // Flushed at once because write() bypasses the stdio buffer, and text left there would
        // come out after later bytes.
        std::fflush(file);
    }
    void report(std::string_view line) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }

    // The posix:: is needed: inside the class the bare name finds this member, which would then
    // call itself without end.
    Bilingual unwritable_folder(const std::string& folder) override { return posix::unwritable_folder(folder); }
    CaptureResult save_capture(const std::string& chosen_folder, const Picture& picture,
                               const PictureTexts& texts) override {
        // The time of the file's making follows the texts the program gives.
        PictureTexts all = texts;
        all.push_back({"Creation Time", png_creation_time(std::time(nullptr))});
        return posix::save_capture(chosen_folder, picture, all);
    }
    // Hidden temporaries that a killed process (SIGKILL) left behind.
    void tidy_capture_folders(const std::string& chosen_folder) override {
        for (const std::string& folder : capture_folders(chosen_folder)) remove_stale_temporaries(folder);
    }
    // None of standard input, output and error is a terminal, and a display is named.
    bool started_from_desktop() override {
        const auto is_set = [](const char* name) {
            const char* value = std::getenv(name);
            return value != nullptr && value[0] != '\0';
        };
        // With only the output redirected in a shell, standard input is still a terminal and the
        // answer is false.
        return !isatty(STDIN_FILENO) && !isatty(STDOUT_FILENO) && !isatty(STDERR_FILENO) &&
               (is_set("DISPLAY") || is_set("WAYLAND_DISPLAY"));
    }
    std::vector<std::string> settings_files() override { return settings_files_of_environment(); }
    Bilingual settings_places() override { return posix::settings_places(); }
    [[noreturn]] void exit_at_once(int status) override {
        restore_terminal();
        remove_unfinished_png();
        // _exit skips exit handlers, static destructors and the flushing of stdio, so the cleanup
        // must be done by the calls before it.
        _exit(status);
    }
};

}  // namespace

std::unique_ptr<Host> make_host() { return std::make_unique<PosixHost>(); }

}  // namespace platform::posix
