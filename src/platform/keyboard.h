// The keyboard buffer: keys wait here, in the order they were pressed, until getch reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// One key press as a PC reports it: a character's code page 866 code, or code 0 with the scan
// code of a key that has no character code.
struct Key {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;

    static constexpr Key character(std::uint8_t c) { return Key{c, 0}; }
    static constexpr Key extended(std::uint8_t scan_code) { return Key{0, scan_code}; }
    friend constexpr bool operator==(Key, Key) = default;
};

// Scan codes of the keys without a character code.
namespace scan {
inline constexpr std::uint8_t home = 71, up = 72, page_up = 73, left = 75, right = 77, end = 79,
                              down = 80, page_down = 81, insert = 82, del = 83;
inline constexpr std::uint8_t f1 = 59, f10 = 68, f11 = 133, f12 = 134;
}  // namespace scan

// Keys by name, as a test script presses them.
namespace keys {
inline constexpr Key enter = Key::character(13);
inline constexpr Key esc = Key::character(27);
inline constexpr Key backspace = Key::character(8);
inline constexpr Key up = Key::extended(scan::up);
inline constexpr Key down = Key::extended(scan::down);
inline constexpr Key left = Key::extended(scan::left);
inline constexpr Key right = Key::extended(scan::right);
inline constexpr Key f1 = Key::extended(scan::f1);
}  // namespace keys

// Holds up to `capacity` key presses. A press that arrives while it is full is dropped (as the
// PC's own buffer does), so the keys already waiting keep their order. getch takes a key without
// a character code as two values: 0, then the scan code.
class KeyQueue {
public:
    static constexpr std::size_t capacity = 64;

    bool push(Key key);          // false when the buffer was full and the key was dropped
    bool empty() const { return count_ == 0 && !scan_pending_; }
    int pop();                   // the next getch value; the buffer must not be empty
    void clear();

private:
    std::array<Key, capacity> keys_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    bool scan_pending_ = false;  // the 0 of an extended key was read, its scan code not yet
    std::uint8_t pending_scan_ = 0;
};

}  // namespace platform
