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
// XDG_CONFIG_HOME (by default ~/.config). Folders that are not absolute paths are left out, as
// are empty values (nullptr stands for an unset variable).
std::vector<std::string> settings_files(const char* config_dirs, const char* config_home, const char* home);

// Applies the text of one settings file. A line is "name", "name = value" or "name value" (the
// option's name without "--"); blanks around them, empty lines and lines that begin with "#" do
// not count. Returns one notice for each line left out: "FILE:LINE: why; the line is ignored".
std::vector<std::string> apply_settings(Options& options, std::string_view text, const std::string& file_name);

// settings_files() of this process's environment.
std::vector<std::string> settings_files_of_environment();

// Reads and applies every one of the files that exists, in their order; a file that is there but
// cannot be read, or is too long to be one, is a notice.
std::vector<std::string> read_settings(Options& options, const std::vector<std::string>& files);
// The same for settings_files_of_environment().
std::vector<std::string> read_settings(Options& options);

}  // namespace app
