/*
 * Picks Ukrainian or English from locale names. message_language_of_environment reads the three
 * variables and hands them to message_language, which judges the first that is not empty.
 */
#include "app/message_language.h"

#include <cctype>
#include <string>

#include "platform/environment.h"

namespace app {

namespace {

// "UTF-8", "utf8" and the like.
bool is_utf8(std::string_view codeset) {
    // The hyphens go and the case is lowered. The cast matters: tolower is undefined for negative
    // char values.
    std::string name;
    for (const char c : codeset) {
        if (c != '-') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name == "utf8";
}

// "language[_territory][.codeset][@modifier]"
bool is_ukrainian(std::string_view locale) {
    // Without a separator this is npos and the whole name is compared, so "uk" passes.
    const std::size_t language_end = locale.find_first_of("_.@");
    if (locale.substr(0, language_end) != "uk") return false;
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return true;
    // Up to the modifier, or to the end when there is none (substr stops at the end).
    return is_utf8(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
}

}  // namespace

MessageLanguage message_language(std::string_view lc_all, std::string_view lc_messages, std::string_view lang,
                                 MessageLanguage without_locale) {
    for (std::string_view locale : {lc_all, lc_messages, lang}) {
        if (!locale.empty()) {
            // The first locale set is final: an English LC_ALL hides a Ukrainian LANG.
            return is_ukrainian(locale) ? MessageLanguage::ukrainian : MessageLanguage::english;
        }
    }
    return without_locale;
}

MessageLanguage message_language_of_environment(MessageLanguage without_locale) {
    return message_language(platform::environment("LC_ALL"), platform::environment("LC_MESSAGES"),
                            platform::environment("LANG"), without_locale);
}

}  // namespace app
