// The language of the program's own lines (the usage of --help, the option errors, the
// notices in the window). The screens are not touched: they always speak the program's
// Ukrainian.
#pragma once

#include <string_view>

#include "platform/language.h"

namespace app {

using MessageLanguage = platform::Language;

// The locale that names the language of messages, as the C library chooses it: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty. Ukrainian when that locale is
// Ukrainian ("uk", "uk_UA", "uk_UA.UTF-8", "uk_UA.utf8@...") and its character set, if it names
// one, is UTF-8; English otherwise, so a terminal in another character set still reads it.
// When none is set, `without_locale`: the language of the system's own texts, where the host
// knows one (Windows sets no locale variables).
MessageLanguage message_language(std::string_view lc_all, std::string_view lc_messages, std::string_view lang,
                                 MessageLanguage without_locale = MessageLanguage::english);

// The same, from the environment of this process.
MessageLanguage message_language_of_environment(MessageLanguage without_locale = MessageLanguage::english);

}  // namespace app
