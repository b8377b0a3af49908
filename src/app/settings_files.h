// Lab-wide settings: the options of the command line, one a line, in the settings files of the
// whole computer and then of the user (the host says where they are), each overriding the one
// before; the command line overrides them all. A bad line never stops the program: it is left out, and a
// notice says which and why.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"

namespace app {

// Applies the text of one settings file. A line is "name", "name = value" or "name value" (the
// option's name without "--"); blanks around them, empty lines and lines that begin with "#" do
// not count. Returns one notice for each line left out: "FILE:LINE: why; the line is ignored".
std::vector<std::string> apply_settings(Options& options, std::string_view text, const std::string& file_name);

// Reads and applies every one of the files, in their order, that exists.
std::vector<std::string> read_settings(Options& options, const std::vector<std::string>& files);

// Leaves out a folder of pictures or a record file of the settings that cannot be used, with a
// notice for each: settings never stop the program. `unwritable_folder` says why pictures cannot
// be saved in a folder (the host's), or nothing when they can.
void drop_unusable(Options& settings,
                   const std::function<platform::Bilingual(const std::string& folder)>& unwritable_folder,
                   std::vector<std::string>& notices);

}  // namespace app
