#include "app/settings_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/record_file.h"

namespace app {
namespace {

// A settings file is a few lines; anything longer is not one.
constexpr std::size_t longest_file = 64 * 1024;

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<std::string> apply_settings(Options& options, std::string_view text, const std::string& file_name) {
    std::vector<std::string> notices;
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
        std::string why = apply_setting(tried, name, value, Source::settings_file);
        if (why.empty() && tried.action != Action::run) why = "'" + std::string(name) + "' is not a setting";
        if (!why.empty()) {
            notices.push_back(file_name + ":" + std::to_string(number) + ": " + why + "; the line is ignored");
            continue;
        }
        options = std::move(tried);
    }
    return notices;
}

std::vector<std::string> read_settings(Options& options, const std::vector<std::string>& files) {
    std::vector<std::string> notices;
    for (const std::string& file : files) {
        // The path is UTF-8 (a Windows path with a user's name in Cyrillic as well).
        std::ifstream in(std::filesystem::path(std::u8string(file.begin(), file.end())), std::ios::binary);
        if (!in) {
            if (errno != ENOENT && errno != ENOTDIR) notices.push_back(file + ": " + std::strerror(errno) + "; not read");
            continue;
        }
        std::string text(longest_file + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (text.size() > longest_file) {
            notices.push_back(file + ": longer than " + std::to_string(longest_file / 1024) + " kB; not read");
            continue;
        }
        for (std::string& notice : apply_settings(options, text, file)) notices.push_back(std::move(notice));
    }
    return notices;
}

void drop_unusable(Options& settings,
                   const std::function<platform::Bilingual(const std::string& folder)>& unwritable_folder,
                   std::vector<std::string>& notices) {
    if (!settings.captures_dir.empty()) {
        if (const platform::Bilingual why = unwritable_folder(settings.captures_dir); !why.english.empty()) {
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

}  // namespace app
