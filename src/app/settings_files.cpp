#include "app/settings_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace app {
namespace {

constexpr const char* file_in_folder = "/dynchar/dynchar.conf";
// A settings file is a few lines; anything longer is not one.
constexpr std::size_t longest_file = 64 * 1024;

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::vector<std::string> settings_files(const char* config_dirs, const char* config_home, const char* home) {
    std::vector<std::string> folders;
    const std::string dirs = config_dirs != nullptr && config_dirs[0] != '\0' ? config_dirs : "/etc/xdg";
    std::stringstream list(dirs);
    for (std::string folder; std::getline(list, folder, ':');) {
        if (folder.starts_with("/")) folders.insert(folders.begin(), folder);
    }
    std::string user = config_home != nullptr ? config_home : "";
    if (user.empty() && home != nullptr && home[0] == '/') user = std::string(home) + "/.config";
    if (user.starts_with("/")) folders.push_back(user);
    std::vector<std::string> files;
    for (std::string& folder : folders) {
        while (folder.size() > 1 && folder.ends_with("/")) folder.pop_back();
        files.push_back((folder == "/" ? "" : folder) + file_in_folder);
    }
    return files;
}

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

std::vector<std::string> settings_files_of_environment() {
    return settings_files(std::getenv("XDG_CONFIG_DIRS"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::vector<std::string> read_settings(Options& options) { return read_settings(options, settings_files_of_environment()); }

std::vector<std::string> read_settings(Options& options, const std::vector<std::string>& files) {
    std::vector<std::string> notices;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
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

}  // namespace app
