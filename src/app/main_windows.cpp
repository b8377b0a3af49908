// The Windows program's composition root: the menu, the title page and the study run, in a window
// of the back-end and on the host of the table below. The settings files and then the command line
// (given as UTF-16 by Windows and read as UTF-8 as everywhere) choose how the window opens, where
// its pictures go, which formulas draw the curves (--exact) and what a lab adds to the study;
// --help, --version and a refused command line are told on the console the program was started
// from, or in a message box.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/captures_folder.h"
#include "app/options.h"
#include "app/record_file.h"
#include "app/settings_files.h"
#include "platform/host/host.h"
#include "platform/host/win32/wide_text.h"
#include "platform/host/win32/win32_host.h"
#include "platform/machine.h"
#include "platform/messages.h"
#include "platform/outside_text.h"
#include "platform/win32/win32_backend.h"
#include "platform/window_settings.h"
#include "study/task_texts.h"

namespace {

// A window back-end and the host it runs on.
struct Port {
    std::unique_ptr<platform::Host> (*make_host)();
    std::unique_ptr<platform::Backend> (*make_backend)(const platform::WindowSettings& settings, platform::Host& host);
};

// One row per system the program is built for; the program runs on the first.
constexpr Port ports[] = {
    {platform::win32::make_host, platform::win32::make_backend},  // the Win32 API on Windows
};

// Exit status of a command line that was refused, before any window opens.
constexpr int bad_command_line = 2;

// In the language of the locale's messages when a locale variable is set, else in that of Windows
// (English unless it is Ukrainian).
app::MessageLanguage language(platform::Host& host) {
    return app::message_language_of_environment(host.user_interface_language());
}

std::string usage(platform::Host& host) { return app::usage_text(language(host), host.settings_places()); }

int refuse(const platform::Bilingual& error, platform::Host& host) {
    platform::win32::tell_user("dynchar: " + platform::printable(error.in(language(host))) + "\n" + usage(host), true);
    return bad_command_line;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(platform::win32::to_utf8(argv[i]));
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());

    const Port& port = ports[0];
    std::unique_ptr<platform::Host> host = port.make_host();
    app::Options settings;
    const app::MessageLanguage language = ::language(*host);
    std::vector<platform::Bilingual> notices = app::read_settings(settings, host->settings_files());
    const platform::Bilingual why_folder_unusable =
        settings.captures_dir.empty() ? platform::Bilingual{} : host->unwritable_folder(settings.captures_dir);
    for (platform::Bilingual& notice : app::drop_unusable_settings(settings, why_folder_unusable)) {
        notices.push_back(std::move(notice));
    }
    const app::Options options = app::parse_options(argc, pointers.data(), settings);
    switch (options.action) {
    case app::Action::help:
        platform::win32::tell_user(usage(*host), false);
        return 0;
    case app::Action::version:
        platform::win32::tell_user(std::string("dynchar ") + DYNCHAR_VERSION + "\n", false);
        return 0;
    case app::Action::task_answers:
        platform::win32::tell_user(
            study::task_answers(options.answers_first, options.answers_last, app::task_key(options)), false);
        return 0;
    case app::Action::refuse:
        return refuse(options.error, *host);
    case app::Action::run:
        break;
    }
    // A --captures folder that cannot be used is an error on a terminal; started from the desktop,
    // the program opens anyway and says so on the screen.
    const app::CapturesFolder captures = app::captures_folder(
        options.captures_dir,
        options.captures_dir.empty() ? platform::Bilingual{} : host->unwritable_folder(options.captures_dir),
        host->started_from_desktop());
    if (captures.refusal) return refuse(*captures.refusal, *host);
    const std::string& captures_dir = captures.folder;
    const platform::Bilingual& notice_at_start = captures.notice;
    host->tidy_capture_folders(captures_dir);
    if (!options.record.empty()) {
        if (const platform::Bilingual why = app::unwritable_record(options.record); !why.english.empty()) {
            return refuse(platform::message(platform::Message::record_cannot_write, {platform::quoted(options.record), why}), *host);
        }
    }
    if (!options.samples.empty()) {
        if (const platform::Bilingual why = app::unwritable_record(options.samples); !why.english.empty()) {
            return refuse(platform::message(platform::Message::samples_cannot_write, {platform::quoted(options.samples), why}), *host);
        }
    }
    study::LabOptions lab = app::lab_options(options);
    if (!options.record.empty()) {
        lab.record = app::keep_record(options);
        if (lab.task) {
            lab.record = nullptr;  // the element's curve is no line of the record
            lab.task->record = app::keep_task_record(options);
        }
    }
    if (!options.samples.empty()) lab.samples = app::keep_samples(options);

    std::unique_ptr<platform::Backend> backend = port.make_backend({
                                                                       .scale = options.scale,
                                                                       .scaling = options.scaling,
                                                                       .fullscreen = options.fullscreen,
                                                                       .captures_dir = captures_dir,
                                                                       .software = std::string("dynchar ") + DYNCHAR_VERSION,
                                                                       .notice = app::title_notice(notices, language),
                                                                       .language = language,
                                                                       .notice_at_start = notice_at_start,
                                                                   },
                                                                   *host);
    platform::attach(std::move(backend), std::move(host));
    app::main(lab, app::window_title(options));
    return 0;
}
