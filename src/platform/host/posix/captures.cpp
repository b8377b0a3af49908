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
#include "platform/language.h"
#include "platform/messages.h"

namespace platform::posix {

namespace {

constexpr const char* prefix = "dynchar";

std::string environment(const char* name) { return std::string(platform::environment(name)); }

// The folder without the slashes at its end ("/" stays): "a/" and "a" name one folder, and
// a file in it is "a/NAME", never "a//NAME".
std::string without_trailing_slashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// A folder inside another: "/" and "Pictures" give "/Pictures".
std::string inside(const std::string& folder, const std::string& name) {
    const std::string base = without_trailing_slashes(folder);
    return base == "/" ? "/" + name : base + "/" + name;
}

// The value of XDG_PICTURES_DIR in a user-dirs file: "$HOME/Pictures" or "/absolute/path".
std::string from_user_dirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.starts_with("$HOME/")) {
            value = inside(home, value.substr(6));
        } else if (value == "$HOME") {
            value = home;
        }
        value = without_trailing_slashes(value);
        // A pictures folder that is the home folder itself means none was set up.
        if (!value.starts_with("/") || value == without_trailing_slashes(home)) return {};
        return value;
    }
    return {};
}

// The current folder's whole path, for a notice on the screen; "the current folder" when it
// has none (it was removed).
Bilingual current_folder() {
    char path[4096];
    if (getcwd(path, sizeof path) != nullptr) return verbatim(path);
    return message(Message::the_current_folder);
}

// How a folder is named in a reason: the current folder with its whole path, where it has one.
Bilingual named(const std::string& folder) {
    if (folder != ".") return verbatim(folder);
    char path[4096];
    if (getcwd(path, sizeof path) == nullptr) return message(Message::the_current_folder);
    return message(Message::the_current_folder_at, {verbatim(path)});
}

}  // namespace

Bilingual unwritable_folder(const std::string& folder) {
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0) return reason_of_error(errno);
    if (!S_ISDIR(info.st_mode)) return message(Message::not_a_folder);
    if (access(folder.c_str(), W_OK | X_OK) != 0) return reason_of_error(errno);
    return {};
}

std::string pictures_folder() {
    if (std::string chosen = environment("XDG_PICTURES_DIR"); !chosen.empty()) return without_trailing_slashes(chosen);
    const std::string home = environment("HOME");
    if (home.empty()) return {};
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty()) config = inside(home, ".config");
    if (std::string listed = from_user_dirs(inside(config, "user-dirs.dirs"), home); !listed.empty()) return listed;
    return inside(home, "Pictures");
}

std::vector<std::string> capture_folders(const std::string& chosen_folder) {
    if (!chosen_folder.empty()) return {without_trailing_slashes(chosen_folder)};
    std::vector<std::string> folders{"."};
    if (const std::string pictures = pictures_folder(); !pictures.empty()) folders.push_back(pictures);
    return folders;
}

CaptureResult save_capture(const std::string& chosen_folder, const Picture& picture, const PngTexts& texts,
                           const FileCalls& calls) {
    const std::vector<std::string> folders = capture_folders(chosen_folder);
    CaptureResult result;
    Bilingual reasons;  // every folder tried, each with its own reason
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string& folder = folders[i];
        Bilingual why;
        // The pictures folder, when it is not there yet; mkdir's own reason when it cannot be.
        if (i > 0 && mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) why = reason_of_error(errno);
        if (why.english.empty()) why = unwritable_folder(folder);
        if (why.english.empty()) {
            const Written written = save_png(folder, prefix, picture, texts, calls);
            if (!written.path.empty()) {
                const std::string& path = written.path;
                const std::size_t slash = path.find_last_of('/');
                const std::string name = path.substr(slash + 1);
                result.saved = true;
                result.path = path;
                result.message =
                    message(Message::picture_saved_line, {verbatim(path.starts_with("./") ? path.substr(2) : path)});
                result.notice = message(Message::picture_saved,
                                        {verbatim(name), folder == "." ? current_folder() : verbatim(folder)});
                return result;
            }
            why = reason_of_error(written.error);
        }
        if (!reasons.english.empty()) reasons = reasons + verbatim("; ");
        reasons = reasons + named(folder) + verbatim(": ") + why;
    }
    result.message = message(Message::picture_not_saved_line, {reasons});
    result.notice = message(Message::picture_not_saved, {reasons});
    return result;
}

}  // namespace platform::posix
