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
#include "platform/sdl/sdl_backend.h"
#include "platform/window_settings.h"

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
void print_usage(std::FILE* stream) {
    const std::string_view usage = app::usage_text(app::message_language_of_environment());
    std::fwrite(usage.data(), 1, usage.size(), stream);
}

// A folder or a record file of the settings that cannot be used is left out, and a notice says so:
// settings never stop the program.
void drop_unusable(app::Options& settings, platform::Host& host, std::vector<std::string>& notices) {
    if (!settings.captures_dir.empty()) {
        if (const platform::Bilingual why = host.unwritable_folder(settings.captures_dir); !why.english.empty()) {
            notices.push_back("settings: captures = " + settings.captures_dir + ": cannot save pictures there: " +
                              why.english +
                              "; they go where they go without a folder");
            settings.captures_dir.clear();
        }
    }
    if (!settings.record.empty()) {
        if (const std::string why = app::unwritable_record(settings.record); !why.empty()) {
            notices.push_back("settings: record = " + settings.record + ": cannot write there: " + why +
                              "; no record is kept");
            settings.record.clear();
        }
    }
    if (!settings.samples.empty()) {
        if (const std::string why = app::unwritable_record(settings.samples); !why.empty()) {
            notices.push_back("settings: samples = " + settings.samples + ": cannot write there: " + why +
                              "; no samples are kept");
            settings.samples.clear();
        }
    }
}

// The first notice, and how many more there are, for the window's title.
std::string title_notice(const std::vector<std::string>& notices) {
    if (notices.empty()) return {};
    std::string text = "dynchar \u2014 " + notices.front();
    if (notices.size() > 1) text += " (and " + std::to_string(notices.size() - 1) + " more, on standard error)";
    return text;
}

int refuse(const platform::Bilingual& error) {
    std::fprintf(stderr, "dynchar: %s\n", error.in(app::message_language_of_environment()).c_str());
    print_usage(stderr);
    return bad_command_line;
}

}  // namespace

int main(int argc, char** argv) {
    const Port& port = ports[0];
    std::unique_ptr<platform::Host> host = port.make_host();
    app::Options settings;
    std::vector<std::string> notices = app::read_settings(settings);
    drop_unusable(settings, *host, notices);
    const app::Options options = app::parse_options(argc, argv, settings);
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
    for (const std::string& notice : notices) std::fprintf(stderr, "dynchar: %s\n", notice.c_str());

    study::LabOptions lab = app::lab_options(options);
    if (!options.record.empty()) {
        lab.record = [path = options.record, style = app::record_style(options)](const study::DrawnCurve& curve) {
            if (const std::string why = app::append_record(path, curve, style); !why.empty()) {
                std::fprintf(stderr, "dynchar: --record: cannot append to '%s': %s\n", path.c_str(), why.c_str());
            }
        };
    }

    if (!options.samples.empty()) {
        lab.samples = [path = options.samples, style = app::record_style(options), time_px = lab.time_scale_px,
                       value_px = lab.value_scale_px, number = 0](const study::DrawnCurve& curve) mutable {
            const std::string why =
                app::append_samples(path, curve, ++number, time_px, value_px, style);
            if (!why.empty()) std::fprintf(stderr, "dynchar: --samples: cannot append to '%s': %s\n", path.c_str(), why.c_str());
        };
    }

    std::unique_ptr<platform::Backend> backend = port.make_backend({
        .scale = options.scale,
        .scaling = options.scaling,
        .fullscreen = options.fullscreen,
        .captures_dir = captures_dir,
        .icon = app::icon_picture(window_icon_px),
        .software = std::string("dynchar ") + DYNCHAR_VERSION,
        .notice = title_notice(notices),
        .language = app::message_language_of_environment(),
        .notice_at_start = notice_at_start,
    }, *host);
    platform::attach(std::move(backend), std::move(host));
    app::main(lab, app::window_title(options));
    return 0;
}
