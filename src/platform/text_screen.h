// The 80 x 25 text screen: cells of a code page 866 code and a colour attribute.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// A colour attribute as the PC keeps it: foreground in bits 0-3, background in bits 4-6, blink
// in bit 7.
struct Attribute {
    std::uint8_t value = 0x07;

    int foreground() const { return value & 15; }
    int background() const { return (value >> 4) & 7; }
    bool blinks() const { return (value & 128) != 0; }
};

inline constexpr Attribute normal_attribute{0x07};  // light gray on black, no blink

struct Cell {
    std::uint8_t code = ' ';
    Attribute attribute = normal_attribute;
};

class TextScreen {
public:
    static constexpr int columns = 80;
    static constexpr int rows = 25;
    static constexpr int cell_width_px = 8;
    static constexpr int cell_height_px = 16;

    void clear(Attribute attribute = normal_attribute);
    const Cell& at(int row, int column) const { return cells_[offset_of(row, column)]; }
    void set(int row, int column, Cell cell);
    void scroll_up();             // rows move up by one; the bottom row becomes blank

    // Counts every change of the cells, so that the window knows when to show them again.
    std::uint64_t changes() const { return changes_; }

private:
    static std::size_t offset_of(int row, int column) { return static_cast<std::size_t>(row * columns + column); }

    std::array<Cell, columns * rows> cells_{};
    std::uint64_t changes_ = 0;
};

}  // namespace platform
