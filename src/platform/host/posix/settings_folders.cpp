/*
 * Turns the XDG variables into an ordered list of candidate settings files, the weakest first. The
 * rules work on plain values, and a thin wrapper feeds them the environment. Whether a file exists
 * is not checked.
 */
#include "platform/host/posix/settings_folders.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace platform::posix {

std::vector<std::string> settings_files(const char* config_dirs, const char* config_home, const char* home) {
    std::vector<std::string> folders;
    const std::string dirs = config_dirs != nullptr && config_dirs[0] != '\0' ? config_dirs : "/etc/xdg";
    std::stringstream list(dirs);
    for (std::string folder; std::getline(list, folder, ':');) {
        // Inserting at the front reverses the list: "/a:/b" gives /b, then /a. Empty pieces fail
        // the test as well.
        if (folder.starts_with("/")) folders.insert(folders.begin(), folder);
    }
    // A relative XDG_CONFIG_HOME is no folder of the user's: ~/.config stands in for it, as for none.
    std::string user = config_home != nullptr ? config_home : "";
    // When HOME is not absolute either, user becomes empty and no user folder is added.
    if (!user.starts_with("/")) user = home != nullptr && home[0] == '/' ? std::string(home) + "/.config" : "";
    if (!user.empty()) folders.push_back(user);
    std::vector<std::string> files;
    for (std::string& folder : folders) {
        while (folder.size() > 1 && folder.ends_with("/")) folder.pop_back();
        // Root becomes empty so that the path starts with a single slash. With trailing slashes
        // gone, /a/ and /a give the same name, so the duplicate is found below.
        std::string file = (folder == "/" ? "" : folder) + "/dynchar/dynchar.conf";
        // Named again: it is read in its later place, which overrides more.
        std::erase(files, file);
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<std::string> settings_files_of_environment() {
    return settings_files(std::getenv("XDG_CONFIG_DIRS"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

Bilingual settings_places() {
    return {
        "dynchar/dynchar.conf in $XDG_CONFIG_DIRS (by default /etc/xdg), then in $XDG_CONFIG_HOME (by default "
        "~/.config)",
        "dynchar/dynchar.conf у $XDG_CONFIG_DIRS (типово /etc/xdg), потім у $XDG_CONFIG_HOME (типово ~/.config)"};
}

}  // namespace platform::posix
