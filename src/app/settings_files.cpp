#include "app/settings_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/record_file.h"
#include "platform/messages.h"

namespace app {
namespace {

using platform::Bilingual;
using platform::Message;
using platform::message;
using platform::verbatim;

// A settings file is a few lines; anything longer is not one.
constexpr std::size_t longest_file = 64 * 1024;

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<Bilingual> apply_settings(Options& options, std::string_view text, const std::string& file_name) {
    std::vector<Bilingual> notices;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.starts_with("#")) continue;

        const std::size_t split = line.find_first_of("= \t");
        const std::string_view name = trimmed(line.substr(0, split));
        std::optional<std::string_view> value;
        if (split != std::string_view::npos) {
            std::string_view rest = trimmed(line.substr(split));
            if (rest.starts_with("=")) rest = trimmed(rest.substr(1));
            value = rest;
        }
        Options tried = options;
        Bilingual why = apply_setting(tried, name, value, Source::settings_file);
        if (why.english.empty() && tried.action != Action::run) {
            why = message(Message::not_a_setting, {platform::quoted(name)});
        }
        if (!why.english.empty()) {
            notices.push_back(
                message(Message::settings_line_ignored, {verbatim(file_name), verbatim(std::to_string(number)), why}));
            continue;
        }
        options = std::move(tried);
    }
    return notices;
}

std::vector<Bilingual> read_settings(Options& options, const std::vector<std::string>& files) {
    std::vector<Bilingual> notices;
    for (const std::string& file : files) {
        // The path is UTF-8 (a Windows path with a user's name in Cyrillic as well).
        std::ifstream in(std::filesystem::path(std::u8string(file.begin(), file.end())), std::ios::binary);
        if (!in) {
            if (errno != ENOENT && errno != ENOTDIR) {
                notices.push_back(
                    message(Message::settings_file_not_read, {verbatim(file), platform::reason_of_error(errno)}));
            }
            continue;
        }
        std::string text(longest_file + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (text.size() > longest_file) {
            notices.push_back(
                message(Message::settings_file_too_long, {verbatim(file), verbatim(std::to_string(longest_file / 1024))}));
            continue;
        }
        for (Bilingual& notice : apply_settings(options, text, file)) notices.push_back(std::move(notice));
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
    if (!settings.record.empty()) {
        if (const Bilingual why = unwritable_record(settings.record); !why.english.empty()) {
            notices.push_back(message(Message::settings_record_unusable, {verbatim(settings.record), why}));
            settings.record.clear();
        }
    }
    return notices;
}

std::string title_notice(const std::vector<Bilingual>& notices, MessageLanguage language) {
    if (notices.empty()) return {};
    Bilingual text = verbatim("dynchar \u2014 ") + notices.front();
    if (notices.size() > 1) text = text + message(Message::more_notices, {verbatim(std::to_string(notices.size() - 1))});
    return text.in(language);
}

}  // namespace app
