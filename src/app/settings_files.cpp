#include "app/settings_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/outside_text.h"

namespace app {
namespace {

constexpr const char* file_in_folder = "/dynchar/dynchar.conf";
// A settings file is a few lines; anything longer is not one.
constexpr std::size_t longest_file = 64 * 1024;

#ifndef O_NONBLOCK
#define O_NONBLOCK 0  // Windows has no FIFO that an open could wait on
#endif

// A comment that follows a value: a "#" after a blank, and the rest of the line.
std::string_view without_comment(std::string_view line) {
    for (std::size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1)) {
        if (at > 0 && (line[at - 1] == ' ' || line[at - 1] == '\t')) return line.substr(0, at);
    }
    return line;
}

// The text of a settings file, or why it is not read.
struct FileText {
    bool missing = false;
    std::string text;
    std::string why_not;
};

FileText read_file(const std::string& file) {
    FileText read;
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        read.missing = errno == ENOENT || errno == ENOTDIR;
        read.why_not = std::strerror(errno);
        return read;
    }
    struct stat info{};
    if (fstat(fd, &info) != 0) {
        read.why_not = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        read.why_not = "a folder, not a file";
    } else if (!S_ISREG(info.st_mode)) {
        read.why_not = "not a regular file";
    } else if (info.st_size > static_cast<off_t>(longest_file)) {
        read.why_not = "longer than " + std::to_string(longest_file / 1024) + " kB";
    } else {
        read.text.resize(longest_file + 1);
        std::size_t got = 0;
        while (got < read.text.size()) {
            const long n = static_cast<long>(::read(fd, read.text.data() + got, static_cast<unsigned>(read.text.size() - got)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        read.text.resize(got);
        if (got > longest_file) read.why_not = "longer than " + std::to_string(longest_file / 1024) + " kB";
    }
    close(fd);
    return read;
}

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
    if (!user.starts_with("/")) user = home != nullptr && home[0] == '/' ? std::string(home) + "/.config" : "";
    if (!user.empty()) folders.push_back(user);
    std::vector<std::string> files;
    for (std::string& folder : folders) {
        while (folder.size() > 1 && folder.ends_with("/")) folder.pop_back();
        std::string file = (folder == "/" ? "" : folder) + file_in_folder;
        // Named again: it is read in its later place, which overrides more.
        std::erase(files, file);
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<std::string> apply_settings(Options& options, std::string_view text, const std::string& file_name) {
    std::vector<std::string> notices;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // the byte order mark of an editor's UTF-8
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        if (!line.starts_with("#")) line = trimmed(without_comment(line));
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
            notices.push_back(platform::printable(file_name + ":" + std::to_string(number) + ": " + why +
                                                  "; the line is ignored"));
            continue;
        }
        options = std::move(tried);
    }
    return notices;
}

std::vector<std::string> read_settings(Options& options) {
    std::vector<std::string> notices;
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    if (config_home != nullptr && config_home[0] != '\0' && config_home[0] != '/') {
        notices.push_back(platform::printable("XDG_CONFIG_HOME=" + std::string(config_home) +
                                              " is not an absolute path; the settings of ~/.config are read"));
    }
    for (const std::string& file : settings_files(std::getenv("XDG_CONFIG_DIRS"), config_home, std::getenv("HOME"))) {
        const FileText read = read_file(file);
        if (read.missing) continue;
        if (!read.why_not.empty()) {
            notices.push_back(platform::printable(file + ": " + read.why_not + "; not read"));
            continue;
        }
        for (std::string& notice : apply_settings(options, read.text, file)) notices.push_back(std::move(notice));
    }
    return notices;
}

}  // namespace app
