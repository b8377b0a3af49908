// Which language the terminal lines take from the locale variables.
#include <gtest/gtest.h>

#include "app/message_language.h"

namespace {

using app::MessageLanguage;
using app::message_language;

struct LocaleCase {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    MessageLanguage expected;
    // The language of the system's own texts, for when no variable is set (as on Windows).
    MessageLanguage without_locale = MessageLanguage::english;
};

TEST(MessageLanguage, FollowsTheLocaleTheCLibraryChoosesForMessages) {
    const MessageLanguage uk = MessageLanguage::ukrainian;
    const MessageLanguage en = MessageLanguage::english;
    const LocaleCase cases[] = {
        {"", "", "", en},
        {"", "", "uk_UA.UTF-8", uk},
        {"", "", "uk_UA.utf8", uk},
        {"", "", "uk", uk},
        {"", "", "uk_UA", uk},
        {"", "", "uk_UA.UTF-8@euro", uk},
        {"", "", "en_US.UTF-8", en},
        {"", "", "C.UTF-8", en},
        {"", "", "POSIX", en},
        {"", "", "ukx_XX.UTF-8", en},   // another language that merely starts with the letters
        {"", "", "ru_UA.UTF-8", en},    // Ukraine as the territory does not make the language
        {"", "", "uk_UA.KOI8-U", en},   // a terminal in another character set gets plain ASCII
        {"", "", "uk_UA.CP1251", en},
        {"", "uk_UA.UTF-8", "en_US.UTF-8", uk},  // LC_MESSAGES before LANG
        {"", "en_US.UTF-8", "uk_UA.UTF-8", en},
        {"uk_UA.UTF-8", "en_US.UTF-8", "en_US.UTF-8", uk},  // LC_ALL before both
        {"C", "uk_UA.UTF-8", "uk_UA.UTF-8", en},
        // Without a variable the system's language decides; any variable set comes before it,
        // even one that names English.
        {"", "", "", uk, uk},
        {"", "", "en_US.UTF-8", en, uk},
        {"C", "", "", en, uk},
        {"", "uk_UA.UTF-8", "", uk, uk},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(message_language(c.lc_all, c.lc_messages, c.lang, c.without_locale), c.expected)
            << "LC_ALL=" << c.lc_all << " LC_MESSAGES=" << c.lc_messages << " LANG=" << c.lang;
    }
}

}  // namespace
