// Where a POSIX system keeps settings: the XDG configuration folders.
#pragma once

#include <string>
#include <vector>

#include "platform/language.h"

namespace platform::posix {

// dynchar/dynchar.conf in each folder of XDG_CONFIG_DIRS (by default /etc/xdg), the last first,
// so that the first overrides the others; then in XDG_CONFIG_HOME (by default ~/.config, also when
// it is not an absolute path). Folders that are not absolute paths are left out, as are empty
// values (nullptr stands for an unset variable); a folder named twice is read once, in its last
// place.
std::vector<std::string> settings_files(const char* config_dirs, const char* config_home, const char* home);

// The same, from the environment of this process.
std::vector<std::string> settings_files_of_environment();

// The folders above in words, for --help.
Bilingual settings_places();

}  // namespace platform::posix
