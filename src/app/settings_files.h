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
#include "platform/language.h"

namespace app {

// Applies the text of one settings file. A line is "name", "name = value" or "name value" (the
// option's name without "--"); blanks around them, empty lines, lines that begin with "#", a
// comment after a blank and "#" (`scale = 3  # the lab's screens`) and a UTF-8 byte order mark
// at the start do not count. Returns one notice for each line left out: "FILE:LINE: why; the
// line is ignored".
std::vector<platform::Bilingual> apply_settings(Options& options, std::string_view text, const std::string& file_name);

// Reads and applies every one of the files, in their order (the host's settings files), that
// exists. A file is opened without waiting (a FIFO never holds the start up): one that is no
// regular file (a FIFO, a device, a folder), is too long to be one or cannot be read, is left out
// with a notice.
std::vector<platform::Bilingual> read_settings(Options& options, const std::vector<std::string>& files);

// Leaves out a pictures' folder or a record file of the settings that cannot be used, with a
// notice for each: settings never stop the program. `why_folder_unusable` is why pictures
// cannot be saved in the settings' folder (the host's unwritable_folder), empty when they can.
std::vector<platform::Bilingual> drop_unusable_settings(Options& settings,
                                                        const platform::Bilingual& why_folder_unusable);

// The window's title while the notices are new: "dynchar — " and the first, with how many more
// there are on standard error; empty when there are none.
std::string title_notice(const std::vector<platform::Bilingual>& notices, MessageLanguage language);

}  // namespace app
