// The --captures folder of the window programs, checked before any window opens.
#pragma once

#include <optional>
#include <string>

#include "platform/language.h"

namespace app {

// The folder the pictures go to, as the window programs use `asked` (empty: none asked for), with
// the host's reason why it cannot be written (empty English text: it can). A folder that cannot
// be used is an error on a terminal (`refusal`, for the command line's refusal); started from the
// desktop, where no one would read it, the program goes on without the folder and `notice` says
// so on the screen.
struct CapturesFolder {
    std::string folder;
    platform::Bilingual notice;
    std::optional<platform::Bilingual> refusal;
};
CapturesFolder captures_folder(const std::string& asked, const platform::Bilingual& why_unwritable,
                               bool started_from_desktop);

}  // namespace app
