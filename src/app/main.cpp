// The window program's composition root: the menu, the title page and the study run, in a window
// of the back-end and on the host of the table below. The settings files and then the command line
// choose how the window opens, where its pictures go, which formulas draw the curves (--exact)
// and what a lab adds to the study.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/captures_folder.h"
#include "app/icon.h"
#include "app/options.h"
#include "app/record_file.h"
#include "app/settings_files.h"
#include "platform/host/host.h"
#include "platform/host/posix/posix_host.h"
#include "platform/machine.h"
#include "platform/messages.h"
#include "platform/outside_text.h"
#include "platform/sdl/sdl_backend.h"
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
    {platform::posix::make_host, platform::sdl::make_backend},  // SDL2 on a POSIX system
};

// Exit status of a command line that was refused, before any window opens.
constexpr int bad_command_line = 2;
// The size the window's icon is drawn at; the desktop scales it for its task bar.
constexpr int window_icon_px = 64;

// In the language of the locale's messages (English unless it is Ukrainian).
void print_usage(std::FILE* stream, platform::Host& host) {
    const std::string usage = app::usage_text(app::message_language_of_environment(), host.settings_places());
    std::fwrite(usage.data(), 1, usage.size(), stream);
}

int refuse(const platform::Bilingual& error, platform::Host& host) {
    std::fprintf(stderr, "dynchar: %s\n", platform::printable(error.in(app::message_language_of_environment())).c_str());
    print_usage(stderr, host);
    return bad_command_line;
}

}  // namespace

int main(int argc, char** argv) {
    const Port& port = ports[0];
    std::unique_ptr<platform::Host> host = port.make_host();
    app::Options settings;
    const app::MessageLanguage language = app::message_language_of_environment();
    std::vector<platform::Bilingual> notices = app::read_settings(settings, host->settings_files());
    const platform::Bilingual why_folder_unusable =
        settings.captures_dir.empty() ? platform::Bilingual{} : host->unwritable_folder(settings.captures_dir);
    for (platform::Bilingual& notice : app::drop_unusable_settings(settings, why_folder_unusable)) {
        notices.push_back(std::move(notice));
    }
    const app::Options options = app::parse_options(argc, argv, settings);
    switch (options.action) {
    case app::Action::help:
        print_usage(stdout, *host);
        return 0;
    case app::Action::version:
        std::printf("dynchar %s\n", DYNCHAR_VERSION);
        return 0;
    case app::Action::task_answers: {
        const std::string table = study::task_answers(options.answers_first, options.answers_last, app::task_key(options));
        std::fwrite(table.data(), 1, table.size(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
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
    for (const platform::Bilingual& notice : notices) {
        std::fprintf(stderr, "dynchar: %s\n", platform::printable(notice.in(language)).c_str());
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
        .icon = app::icon_picture(window_icon_px),
        .software = std::string("dynchar ") + DYNCHAR_VERSION,
        .notice = app::title_notice(notices, language),
        .language = language,
        .notice_at_start = notice_at_start,
    }, *host);
    platform::attach(std::move(backend), std::move(host));
    app::main(lab, app::window_title(options));
    return 0;
}
