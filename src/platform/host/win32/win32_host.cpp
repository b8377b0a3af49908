#include "platform/host/win32/win32_host.h"

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/cp866.h"
#include "platform/host/win32/captures.h"
#include "platform/host/win32/settings_folders.h"
#include "platform/host/win32/wide_text.h"
#include "platform/keys.h"

namespace platform::win32 {
namespace {

bool is_usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return is_usable(handle) && GetConsoleMode(handle, &mode) != 0;
}

void write_all(HANDLE handle, std::string_view utf8) {
    if (is_console(handle)) {
        const std::wstring wide = to_wide(utf8);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    while (!utf8.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) || written == 0) return;
        utf8.remove_prefix(written);
    }
}

// Standard output or error as the program got it, else the console of the process that started
// it (a command prompt), else nothing.
HANDLE output_handle(bool is_error) {
    HANDLE handle = GetStdHandle(is_error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (is_usable(handle)) return handle;
    static HANDLE console = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return INVALID_HANDLE_VALUE;
        return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }();
    return console;
}

void show_message_box(std::string_view utf8, bool is_error) {
    MessageBoxW(nullptr, to_wide(utf8).c_str(), L"dynchar",
                static_cast<UINT>(MB_OK | (is_error ? MB_ICONERROR : MB_ICONINFORMATION)));
}

// The console the program was started from, standard output and input where they were
// redirected, and the message box where there is neither: a program of the GUI subsystem gets no
// console of its own. The terminal is what the program writes while no window is open (the
// start-up error) and the key it then waits for.
class Win32Host final : public Host {
public:
    void write(std::string_view bytes) override {
        HANDLE handle = output_handle(false);
        if (is_usable(handle)) {
            write_all(handle, bytes);
        } else {
            unshown_ += bytes;
        }
    }

    // One key from the console, one byte from redirected input; with neither, what was written
    // is shown in a message box and its OK button is the key (Enter).
    int getch() override {
        HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        if (is_console(input)) return console_key(input);
        if (is_usable(input)) {
            unsigned char byte = 0;
            DWORD count = 0;
            if (ReadFile(input, &byte, 1, &count, nullptr) && count == 1) return byte;
            return code::end_of_input;
        }
        if (unshown_.empty()) return code::end_of_input;
        show_message_box(unshown_, true);
        unshown_.clear();
        return code::enter;
    }

    [[noreturn]] void exit(int status) override { std::exit(status); }

    void tell(std::string_view utf8, Stream stream) override { tell_user(utf8, stream == Stream::error); }
    // The console or the redirected standard error; no message box, since the window shows it.
    void report(std::string_view line) override {
        if (HANDLE handle = output_handle(true); is_usable(handle)) write_all(handle, std::string(line) + "\n");
    }

    Bilingual unwritable_folder(const std::string& folder) override { return win32::unwritable_folder(folder); }
    CaptureResult save_capture(const std::string& chosen_folder, const Picture& picture,
                               const PictureTexts& texts) override {
        return win32::save_capture(chosen_folder, picture, texts);
    }
    // Neither a console to start from nor redirected output: started from the Start menu or
    // the Explorer.
    bool started_from_desktop() override { return !is_usable(output_handle(true)); }
    std::vector<std::string> settings_files() override { return win32::settings_files(); }
    Bilingual settings_places() override { return win32::settings_places(); }
    Language user_interface_language() override { return win32::user_interface_language(); }
    [[noreturn]] void exit_at_once(int status) override {
        remove_unfinished_capture();
        std::_Exit(status);
    }

private:
    static int console_key(HANDLE input) {
        DWORD saved_mode = 0;
        GetConsoleMode(input, &saved_mode);
        SetConsoleMode(input, 0);  // no echo, no waiting for Enter
        wchar_t typed = 0;
        DWORD count = 0;
        const bool read = ReadConsoleW(input, &typed, 1, &count, nullptr) && count == 1;
        SetConsoleMode(input, saved_mode);
        if (!read) return code::end_of_input;
        if (typed < 0x80) return typed;
        return cp866::from_unicode(typed).value_or(cp866::replacement);
    }

    std::string unshown_;
};

}  // namespace

std::unique_ptr<Host> make_host() { return std::make_unique<Win32Host>(); }

void tell_user(std::string_view utf8, bool is_error) {
    HANDLE handle = output_handle(is_error);
    if (is_usable(handle)) {
        write_all(handle, utf8);
    } else {
        show_message_box(utf8, is_error);
    }
}

}  // namespace platform::win32
