#include "app/start.h"

#include <string_view>
#include <utility>

#include "app/app.h"
#include "app/captures_folder.h"
#include "app/options.h"
#include "app/record_file.h"
#include "app/settings_files.h"
#include "platform/machine.h"

namespace app {
namespace {

// Exit status of a command line that was refused, before any window opens.
constexpr int bad_command_line = 2;
// The notices of the start that the window shows one after another; the last of them says how
// many more there are on standard error.
constexpr std::size_t notices_in_window = 3;

// A folder or a record file of the settings that cannot be used is left out, and a notice says so:
// settings never stop the program.
void drop_unusable(Options& settings, platform::Host& host, std::vector<std::string>& notices) {
    if (!settings.captures_dir.empty()) {
        if (const platform::Bilingual why = host.unwritable_folder(settings.captures_dir); !why.english.empty()) {
            notices.push_back("settings: captures = " + settings.captures_dir + ": cannot save pictures there: " +
                              why.english + "; they go where they go without a folder");
            settings.captures_dir.clear();
        }
    }
    if (!settings.record.empty()) {
        if (const std::string why = unwritable_record(settings.record); !why.empty()) {
            notices.push_back("settings: record = " + settings.record + ": cannot write there: " + why +
                              "; no record is kept");
            settings.record.clear();
        }
    }
}

// The notices as the window shows them, the one of the folder of pictures first.
std::vector<platform::Notice> window_notices(const platform::Bilingual& captures_notice,
                                             const std::vector<std::string>& notices) {
    std::vector<platform::Notice> shown;
    if (!captures_notice.english.empty()) {
        shown.push_back({platform::NoticeKind::start, captures_notice, captures_notice});
    }
    for (std::size_t i = 0; i < notices.size() && shown.size() < notices_in_window; ++i) {
        std::string text = "dynchar \u2014 " + notices[i];
        if (shown.size() + 1 == notices_in_window && i + 1 < notices.size()) {
            text += " (and " + std::to_string(notices.size() - i - 1) + " more, on standard error)";
        }
        shown.push_back({platform::NoticeKind::start, platform::verbatim(text), platform::verbatim(text)});
    }
    return shown;
}

int refuse(platform::Host& host, const platform::Bilingual& error, MessageLanguage language) {
    host.tell("dynchar: " + error.in(language) + "\n" + std::string(usage_text(language)), platform::Stream::error);
    return bad_command_line;
}

}  // namespace

int start(Ports ports, const std::vector<std::string>& arguments) {
    platform::Host& host = *ports.host;
    const MessageLanguage language = message_language_of_environment();
    Options settings;
    std::vector<std::string> notices = read_settings(settings, ports.settings_files);
    drop_unusable(settings, host, notices);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const Options options = parse_options(static_cast<int>(argv.size()), argv.data(), settings);
    switch (options.action) {
    case Action::help:
        host.tell(usage_text(language), platform::Stream::output);
        return 0;
    case Action::version:
        host.tell(std::string("dynchar ") + DYNCHAR_VERSION + "\n", platform::Stream::output);
        return 0;
    case Action::refuse:
        return refuse(host, options.error, language);
    case Action::run:
        break;
    }
    // A --captures folder that cannot be used is an error on a terminal; started from the desktop,
    // the program opens anyway and says so on the screen.
    const CapturesFolder captures = captures_folder(
        options.captures_dir,
        options.captures_dir.empty() ? platform::Bilingual{} : host.unwritable_folder(options.captures_dir),
        host.started_from_desktop());
    if (captures.refusal) return refuse(host, *captures.refusal, language);
    host.tidy_capture_folders(captures.folder);
    if (!options.record.empty()) {
        if (const std::string why = unwritable_record(options.record); !why.empty()) {
            const std::string error = "--record: cannot write '" + options.record + "': " + why;
            return refuse(host, platform::verbatim(error), language);
        }
    }
    for (const std::string& notice : notices) host.report("dynchar: " + notice);

    study::LabOptions lab = lab_options(options);
    if (!options.record.empty()) {
        lab.record = [path = options.record, &host](const study::DrawnCurve& curve) {
            if (const std::string why = append_record(path, curve); !why.empty()) {
                host.report("dynchar: --record: cannot append to '" + path + "': " + why);
            }
        };
    }
    std::unique_ptr<platform::Backend> backend = ports.make_backend({
        .scale = options.scale,
        .scaling = options.scaling,
        .fullscreen = options.fullscreen,
        .captures_dir = captures.folder,
        .icon = std::move(ports.icon),
        .software = std::string("dynchar ") + DYNCHAR_VERSION,
        .language = language,
        .notices = window_notices(captures.notice, notices),
    }, host);
    platform::attach(std::move(backend), std::move(ports.host));
    main(lab, window_title(options));
    return 0;
}

}  // namespace app
