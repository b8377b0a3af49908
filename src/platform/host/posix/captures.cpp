#include "platform/host/posix/captures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "platform/host/posix/png_file.h"

namespace platform::posix {

namespace {

constexpr const char* prefix = "dynchar";
constexpr const char* saved = "dynchar \u2014 saved ";
constexpr const char* cannot_save = "dynchar \u2014 cannot save: ";

std::string environment(const char* name) { return std::string(platform::environment(name)); }

// The value of XDG_PICTURES_DIR in a user-dirs file: "$HOME/Pictures" or "/absolute/path".
std::string from_user_dirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        // A pictures folder that is the home folder itself means none was set up.
        if (!value.starts_with("/") || value == home || value == home + "/") return {};
        return value;
    }
    return {};
}

// Writes into the folder; on failure `why` says why.
std::string write_into(const std::string& folder, const Picture& picture, const PngTexts& texts, std::string& why) {
    why = unwritable_folder(folder);
    if (!why.empty()) return {};
    std::string path = write_timestamped_png(folder, prefix, picture, texts);
    if (path.empty()) why = "no file could be written there";
    return path;
}

}  // namespace

std::string unwritable_folder(const std::string& folder) {
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return "not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
}

std::string pictures_folder() {
    if (std::string chosen = environment("XDG_PICTURES_DIR"); !chosen.empty()) return chosen;
    const std::string home = environment("HOME");
    if (home.empty()) return {};
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    if (std::string listed = from_user_dirs(config + "/user-dirs.dirs", home); !listed.empty()) return listed;
    return home + "/Pictures";
}

CaptureResult save_capture(const std::string& chosen_folder, const Picture& picture, const PngTexts& texts) {
    std::vector<std::string> folders;
    if (!chosen_folder.empty()) {
        folders.push_back(chosen_folder);
    } else {
        folders.push_back(".");
        if (const std::string pictures = pictures_folder(); !pictures.empty()) folders.push_back(pictures);
    }

    CaptureResult result;
    std::string why;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string& folder = folders[i];
        if (i > 0) mkdir(folder.c_str(), 0755);  // the pictures folder, when it is not there yet
        const std::string path = write_into(folder, picture, texts, why);
        if (path.empty()) {
            why = (folder == "." ? std::string("the current folder") : folder) + ": " + why;
            continue;
        }
        result.saved = true;
        result.path = path;
        result.message = saved + (path.starts_with("./") ? path.substr(2) : path);
        return result;
    }
    result.message = cannot_save + why;
    return result;
}

}  // namespace platform::posix
