#include "app/captures_folder.h"

namespace app {

CapturesFolder captures_folder(const std::string& asked, const platform::Bilingual& why_unwritable,
                               bool started_from_desktop) {
    if (asked.empty() || why_unwritable.english.empty()) return {.folder = asked};
    const platform::Bilingual refusal =
        platform::Bilingual{"--captures: cannot save pictures in '" + asked + "': ",
                            "--captures: у теці «" + asked + "» не можна зберігати знімки: "} +
        why_unwritable;
    if (!started_from_desktop) return {.refusal = refusal};
    return {.notice = platform::Bilingual{"dynchar \u2014 ", "dynchar \u2014 "} + refusal +
                      platform::Bilingual{"; pictures go to the usual folders", "; знімки підуть у звичні теки"}};
}

}  // namespace app
