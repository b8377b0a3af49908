#include "app/start.h"

#include <string_view>
#include <utility>

#include "app/app.h"
#include "app/captures_folder.h"
#include "app/options.h"
#include "app/record_file.h"
#include "app/settings_files.h"
#include "platform/machine.h"
#include "platform/messages.h"
#include "platform/outside_text.h"
#include "study/task_texts.h"

namespace app {
namespace {

using platform::Bilingual;
using platform::Message;

// Exit status of a command line that was refused, before any window opens.
constexpr int bad_command_line = 2;
// The notices of the start that the window shows one after another; the last of them says how
// many more there are on standard error.
constexpr std::size_t notices_in_window = 3;

// The notices as the window shows them, the one of the folder of pictures first.
std::vector<platform::Notice> window_notices(const Bilingual& captures_notice, const std::vector<Bilingual>& notices) {
    std::vector<platform::Notice> shown;
    if (!captures_notice.english.empty()) {
        shown.push_back({platform::NoticeKind::start, captures_notice, captures_notice});
    }
    for (std::size_t i = 0; i < notices.size() && shown.size() < notices_in_window; ++i) {
        Bilingual text = platform::verbatim("dynchar \u2014 ") + platform::printable(notices[i], platform::longest_title_characters);
        if (shown.size() + 1 == notices_in_window && i + 1 < notices.size()) {
            text = text + platform::message(Message::more_notices, {platform::verbatim(std::to_string(notices.size() - i - 1))});
        }
        shown.push_back({platform::NoticeKind::start, text, text});
    }
    return shown;
}

int refuse(platform::Host& host, const Bilingual& error, MessageLanguage language) {
    host.tell("dynchar: " + platform::printable(error.in(language)) + "\n" + usage_text(language, host.settings_places()),
              platform::Stream::error);
    return bad_command_line;
}

// Why a file of the lab (the record, the samples) named on the command line cannot be written, as
// the refusal says it; nothing when it can, or none is named.
std::optional<Bilingual> unusable_file(const std::string& path, Message cannot_write) {
    if (path.empty()) return std::nullopt;
    const Bilingual why = unwritable_record(path);
    if (why.english.empty()) return std::nullopt;
    return platform::message(cannot_write, {platform::quoted(path), why});
}

}  // namespace

int start(Ports ports, const std::vector<std::string>& arguments) {
    platform::Host& host = *ports.host;
    const MessageLanguage language = message_language_of_environment(host.user_interface_language());
    Options settings;
    std::vector<Bilingual> notices = read_settings(settings, ports.settings_files);
    const Bilingual why_folder_unusable =
        settings.captures_dir.empty() ? Bilingual{} : host.unwritable_folder(settings.captures_dir);
    for (Bilingual& notice : drop_unusable_settings(settings, why_folder_unusable)) notices.push_back(std::move(notice));
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const Options options = parse_options(static_cast<int>(argv.size()), argv.data(), settings);
    switch (options.action) {
    case Action::help:
        host.tell(usage_text(language, host.settings_places()), platform::Stream::output);
        return 0;
    case Action::version:
        host.tell(std::string("dynchar ") + DYNCHAR_VERSION + "\n", platform::Stream::output);
        return 0;
    case Action::task_answers:
        host.tell(study::task_answers(options.answers_first, options.answers_last, task_key(options)),
                  platform::Stream::output);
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
        options.captures_dir.empty() ? Bilingual{} : host.unwritable_folder(options.captures_dir),
        host.started_from_desktop());
    if (captures.refusal) return refuse(host, *captures.refusal, language);
    host.tidy_capture_folders(captures.folder);
    if (const auto error = unusable_file(options.record, Message::record_cannot_write)) return refuse(host, *error, language);
    if (const auto error = unusable_file(options.samples, Message::samples_cannot_write)) return refuse(host, *error, language);
    for (const Bilingual& notice : notices) host.report("dynchar: " + platform::printable(notice.in(language)));

    study::LabOptions lab = lab_options(options);
    if (!options.record.empty()) {
        lab.record = keep_record(options);
        if (lab.task) {
            lab.record = nullptr;  // the element's curve is no line of the record
            lab.task->record = keep_task_record(options);
        }
    }
    if (!options.samples.empty()) lab.samples = keep_samples(options);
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
