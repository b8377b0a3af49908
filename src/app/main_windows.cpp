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
#include "platform/win32/win32_backend.h"
#include "platform/window_settings.h"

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

// In the language of the locale's messages (English unless it is Ukrainian).
std::string usage() { return std::string(app::usage_text(app::message_language_of_environment())); }

int refuse(const platform::Bilingual& error) {
    platform::win32::tell_user("dynchar: " + error.in(app::message_language_of_environment()) + "\n" + usage(), true);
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
    std::vector<std::string> notices = app::read_settings(settings);
    const app::Options options = app::parse_options(argc, pointers.data(), settings);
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
    // A --captures folder that cannot be used is an error on a terminal; started from the desktop,
    // the program opens anyway and says so on the screen.
    const app::CapturesFolder captures = app::captures_folder(
        options.captures_dir,
        options.captures_dir.empty() ? platform::Bilingual{} : host->unwritable_folder(options.captures_dir),
        host->started_from_desktop());
    if (captures.refusal) return refuse(*captures.refusal);
    const std::string& captures_dir = captures.folder;
    const platform::Bilingual& notice_at_start = captures.notice;
    host->tidy_capture_folders(captures_dir);
    if (!options.record.empty()) {
        if (const std::string why = app::unwritable_record(options.record); !why.empty()) {
            return refuse(platform::verbatim("--record: cannot write '" + options.record + "': " + why));
        }
    }
    if (!options.samples.empty()) {
        if (const std::string why = app::unwritable_record(options.samples); !why.empty()) {
            return refuse(platform::verbatim("--samples: cannot write '" + options.samples + "': " + why));
        }
    }
    study::LabOptions lab = app::lab_options(options);
    if (!options.samples.empty()) {
        lab.samples = [path = options.samples, style = app::record_style(options), time_px = lab.time_scale_px,
                       value_px = lab.value_scale_px, number = 0](const study::DrawnCurve& curve) mutable {
            app::append_samples(path, curve, ++number, time_px, value_px, style);
        };
    }
    if (!options.record.empty()) {
        lab.record = [path = options.record, style = app::record_style(options)](const study::DrawnCurve& curve) {
            app::append_record(path, curve, style);
        };
    }

    std::unique_ptr<platform::Backend> backend = port.make_backend({
                                                                       .scale = options.scale,
                                                                       .scaling = options.scaling,
                                                                       .fullscreen = options.fullscreen,
                                                                       .captures_dir = captures_dir,
                                                                       .software = std::string("dynchar ") + DYNCHAR_VERSION,
                                                                       .notice = notices.empty() ? std::string() : "dynchar \u2014 " + notices.front(),
                                                                       .language = app::message_language_of_environment(),
                                                                       .notice_at_start = notice_at_start,
                                                                   },
                                                                   *host);
    platform::attach(std::move(backend), std::move(host));
    app::main(lab, app::window_title(options));
    return 0;
}
