#include "platform/text_screen.h"

#include <algorithm>

namespace platform {

void TextScreen::clear(Attribute attribute) {
    cells_.fill(Cell{' ', attribute});
    ++changes_;
}

void TextScreen::set(int row, int column, Cell cell) {
    cells_[offset_of(row, column)] = cell;
    ++changes_;
}

void TextScreen::scroll_up() {
    std::copy(cells_.begin() + columns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - columns, cells_.end(), Cell{});
    ++changes_;
}

}  // namespace platform
