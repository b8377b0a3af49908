// Lab-wide settings: the options of the command line, one a line, in dynchar/dynchar.conf of the
// system's configuration folders and then of the user's, each overriding the one before; the
// command line overrides them all. A bad line never stops the program: it is left out, and a
// notice says which and why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"

namespace app {

// The files in the order they are read: dynchar/dynchar.conf in each folder of XDG_CONFIG_DIRS
// (by default /etc/xdg), the last first, so that the first overrides the others; then in
// XDG_CONFIG_HOME (by default ~/.config, also when XDG_CONFIG_HOME is not an absolute path).
// Folders that are not absolute paths are left out, as are empty values (nullptr stands for an
// unset variable); a folder named twice is read once, in its last place.
std::vector<std::string> settings_files(const char* config_dirs, const char* config_home, const char* home);

// Applies the text of one settings file. A line is "name", "name = value" or "name value" (the
// option's name without "--"); blanks around them, empty lines, lines that begin with "#", a
// comment after a blank and "#" (`scale = 3  # the lab's screens`) and a UTF-8 byte order mark
// at the start do not count. Returns one notice for each line left out: "FILE:LINE: why; the
// line is ignored".
std::vector<std::string> apply_settings(Options& options, std::string_view text, const std::string& file_name);

// Reads and applies every file of settings_files() of this process's environment that exists.
// A file is opened without waiting (a FIFO never holds the start up): one that is no regular file
// (a FIFO, a device, a folder), or cannot be read, is left out with a notice, as is a relative
// XDG_CONFIG_HOME.
std::vector<std::string> read_settings(Options& options);

}  // namespace app
