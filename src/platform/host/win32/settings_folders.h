// Where Windows keeps settings: the ProgramData folder for every user of the PC, the user's
// roaming AppData folder for the user alone.
#pragma once

#include <string>
#include <vector>

#include "platform/language.h"

namespace platform::win32 {

// %ProgramData%\dynchar\dynchar.conf, then %APPDATA%\dynchar\dynchar.conf: the user's own file
// overrides that of the PC. A folder Windows does not name is left out.
std::vector<std::string> settings_files();

// The files above in words, for --help.
Bilingual settings_places();

// The language of the user's Windows (its display language): Ukrainian or English.
Language user_interface_language();

}  // namespace platform::win32
