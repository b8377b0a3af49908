/*
 * Reads settings files into one Options and turns whatever cannot be used into notices instead of
 * stopping. read_settings takes the files in order and gives each text to apply_settings, which
 * cuts every line into a name and a value and tries it on a copy of the options. Each line and
 * file thus builds on what the earlier ones left. drop_unusable_settings belongs after that, when
 * the paths are settled, and title_notice boils the collected notices down to one title.
 */
#include "app/settings_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/record_file.h"
#include "platform/messages.h"
#include "platform/outside_text.h"
#include "platform/posix_compat.h"

namespace app {
namespace {

using platform::Bilingual;
using platform::Message;
using platform::message;
using platform::verbatim;

// A settings file is a few lines; anything longer is not one.
constexpr std::size_t longest_file = 64 * 1024;

#ifndef O_NONBLOCK
#define O_NONBLOCK 0  // Windows has no FIFO that an open could wait on
#endif

// A comment that follows a value: a "#" after a blank, and the rest of the line.
std::string_view without_comment(std::string_view line) {
    // A "#" inside a value stays: in "a#b # c" the first follows "a" and is passed over, the
    // second follows a blank and cuts the line to "a#b ", whose last blank the caller trims.
    for (std::size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1)) {
        if (at > 0 && (line[at - 1] == ' ' || line[at - 1] == '\t')) return line.substr(0, at);
    }
    return line;
}

// The text of a settings file, or why it is not read.
struct FileText {
    // A missing file has why_not set as well, so missing must be tested first.
    bool missing = false;
    std::string text;
    Bilingual why_not;
};

FileText read_file(const std::string& file) {
    FileText read;
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR counts as missing too: a part of the path that should be a folder is something
        // else, so no such file can exist.
        read.missing = errno == ENOENT || errno == ENOTDIR;
        read.why_not = platform::reason_of_error(errno);
        return read;
    }
    struct stat info {};
    const Bilingual too_long = message(Message::longer_than_kilobytes, {verbatim(std::to_string(longest_file / 1024))});
    // Asks about the open descriptor, not the path, so the kind and size checked are those of the
    // very file that is read.
    if (fstat(fd, &info) != 0) {
        read.why_not = platform::reason_of_error(errno);
    } else if (S_ISDIR(info.st_mode)) {
        read.why_not = message(Message::a_folder_not_a_file);
    } else if (!S_ISREG(info.st_mode)) {
        read.why_not = message(Message::record_not_a_regular_file);
    } else if (info.st_size > static_cast<off_t>(longest_file)) {
        read.why_not = too_long;
    } else {
        // Room for one byte over the limit shows a file that grew after fstat: 65536 bytes pass,
        // while a 65537th makes got exceed longest_file.
        read.text.resize(longest_file + 1);
        std::size_t got = 0;
        while (got < read.text.size()) {
            const long n = static_cast<long>(::read(fd, read.text.data() + got, static_cast<unsigned>(read.text.size() - got)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        read.text.resize(got);
        if (got > longest_file) read.why_not = too_long;
    }
    close(fd);
    return read;
}

// Taking "\r" as a blank lets files with Windows line ends work; a line of blanks alone becomes
// empty.
std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<Bilingual> apply_settings(Options& options, std::string_view text, const std::string& file_name) {
    std::vector<Bilingual> notices;
    // trimmed does not remove these bytes, so they would otherwise become part of the first line's
    // name.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // the byte order mark of an editor's UTF-8
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        if (!line.starts_with("#")) line = trimmed(without_comment(line));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.starts_with("#")) continue;

        // "name = value" splits at the first blank, leaving "= value", from which one "=" is
        // dropped; "name value" has none to drop. A bare "name" passes no value at all, whereas
        // "name =" passes an empty one.
        const std::size_t split = line.find_first_of("= \t");
        const std::string_view name = trimmed(line.substr(0, split));
        std::optional<std::string_view> value;
        if (split != std::string_view::npos) {
            std::string_view rest = trimmed(line.substr(split));
            if (rest.starts_with("=")) rest = trimmed(rest.substr(1));
            value = rest;
        }
        // The line is tried on a copy, so one that is refused leaves no trace in options. An
        // option that asks for something other than a run, such as the help, is refused here even
        // though apply_setting accepts it.
        Options tried = options;
        Bilingual why = apply_setting(tried, name, value, Source::settings_file);
        if (why.english.empty() && tried.action != Action::run) {
            why = message(Message::not_a_setting, {platform::quoted(name)});
        }
        if (!why.english.empty()) {
            notices.push_back(platform::printable(
                message(Message::settings_line_ignored, {verbatim(file_name), verbatim(std::to_string(number)), why})));
            continue;
        }
        options = std::move(tried);
    }
    return notices;
}

std::vector<Bilingual> read_settings(Options& options, const std::vector<std::string>& files) {
    std::vector<Bilingual> notices;
    for (const std::string& file : files) {
        const FileText read = read_file(file);
        if (read.missing) continue;
        if (!read.why_not.english.empty()) {
            notices.push_back(platform::printable(message(Message::settings_file_not_read, {verbatim(file), read.why_not})));
            continue;
        }
        for (Bilingual& notice : apply_settings(options, read.text, file)) notices.push_back(std::move(notice));
    }
    return notices;
}

std::vector<Bilingual> drop_unusable_settings(Options& settings, const Bilingual& why_folder_unusable) {
    std::vector<Bilingual> notices;
    if (!settings.captures_dir.empty() && !why_folder_unusable.english.empty()) {
        notices.push_back(
            message(Message::settings_captures_unusable, {verbatim(settings.captures_dir), why_folder_unusable}));
        settings.captures_dir.clear();
    }
    // The check opens the file for appending and makes it when it is missing. The notice is built
    // before the path is cleared, since it quotes that path.
    if (!settings.record.empty()) {
        if (const Bilingual why = unwritable_record(settings.record); !why.english.empty()) {
            notices.push_back(message(Message::settings_record_unusable, {verbatim(settings.record), why}));
            settings.record.clear();
        }
    }
    if (!settings.samples.empty()) {
        if (const Bilingual why = unwritable_record(settings.samples); !why.english.empty()) {
            notices.push_back(message(Message::settings_samples_unusable, {verbatim(settings.samples), why}));
            settings.samples.clear();
        }
    }
    return notices;
}

// Shows the first notice and counts the others: three notices give the first one's text and a
// remark that 2 more exist.
std::string title_notice(const std::vector<Bilingual>& notices, MessageLanguage language) {
    if (notices.empty()) return {};
    Bilingual text = verbatim("dynchar \u2014 ") + platform::printable(notices.front(), platform::longest_title_characters);
    if (notices.size() > 1) text = text + message(Message::more_notices, {verbatim(std::to_string(notices.size() - 1))});
    return text.in(language);
}

}  // namespace app
