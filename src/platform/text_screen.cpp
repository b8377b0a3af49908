#include "platform/text_screen.h"

#include <algorithm>

namespace platform {

void TextScreen::scroll_up() {
    std::copy(cells_.begin() + columns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - columns, cells_.end(), Cell{});
}

bool TextScreen::any_blinking() const {
    return std::any_of(cells_.begin(), cells_.end(), [](const Cell& c) { return c.attribute.blinks(); });
}

}  // namespace platform
