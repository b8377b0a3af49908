/*
 * Sorts the asked folder into one of three results: used as it is, refused, or replaced by a
 * notice.
 */
#include "app/captures_folder.h"

#include "platform/messages.h"

namespace app {

CapturesFolder captures_folder(const std::string& asked, const platform::Bilingual& why_unwritable,
                               bool started_from_desktop) {
    if (asked.empty() || why_unwritable.english.empty()) return {.folder = asked};
    using platform::Message;
    const platform::Bilingual refusal =
        platform::message(Message::captures_refused, {platform::quoted(asked), why_unwritable});
    if (!started_from_desktop) return {.refusal = refusal};
    // The notice carries the whole refusal text, and `folder` stays empty.
    return {.notice = platform::message(Message::captures_fall_back, {refusal})};
}

}  // namespace app
