/*
 * Builds the settings paths from two shell folders, without checking that the files exist.
 * settings_places spells out the same paths by hand, so a change to one must be made in the other.
 */
#include "platform/host/win32/settings_folders.h"

#include <windows.h>

#include <shlobj.h>

#include "platform/host/win32/wide_text.h"

namespace platform::win32 {
namespace {

// A known folder's whole path (drive letter or \\server\share), or empty.
std::string known_folder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)) && path != nullptr) folder = to_utf8(path);
    // The shell allocates the path, so it is freed here after the copy; CoTaskMemFree ignores
    // null.
    CoTaskMemFree(path);
    while (folder.size() > 3 && (folder.ends_with("\\") || folder.ends_with("/"))) folder.pop_back();
    return folder;
}

}  // namespace

std::vector<std::string> settings_files() {
    std::vector<std::string> files;
    for (const std::string& folder : {known_folder(FOLDERID_ProgramData), known_folder(FOLDERID_RoamingAppData)}) {
        // known_folder stops trimming at three characters, so a drive root keeps its backslash:
        // "D:\" gives "D:\dynchar\dynchar.conf", without a doubled separator.
        if (!folder.empty()) files.push_back(folder + (folder.ends_with("\\") ? "" : "\\") + "dynchar\\dynchar.conf");
    }
    return files;
}

Bilingual settings_places() {
    return {"%ProgramData%\\dynchar\\dynchar.conf (for every user of the PC, usually C:\\ProgramData), then "
            "%APPDATA%\\dynchar\\dynchar.conf (for the user alone)",
            "%ProgramData%\\dynchar\\dynchar.conf (для всіх користувачів комп’ютера, зазвичай C:\\ProgramData), "
            "потім %APPDATA%\\dynchar\\dynchar.conf (для самого користувача)"};
}

Language user_interface_language() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_UKRAINIAN ? Language::ukrainian : Language::english;
}

}  // namespace platform::win32
