// The keys by name: the codes getch returns, the scan codes that follow a 0, and the key presses
// a back-end puts into the key buffer (and a test script presses).
#pragma once

#include <cstdint>

namespace platform {

// Codes getch returns for keys with a character code.
namespace code {
inline constexpr std::uint8_t extended = 0;  // a key without a character code: its scan code follows
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t end_of_input = 26;  // Ctrl+Z: what the terminal gives at its end
inline constexpr std::uint8_t esc = 27;
inline constexpr std::uint8_t del = 127;          // what a terminal's Backspace sends
}  // namespace code

// Scan codes of the keys without a character code.
namespace scan {
inline constexpr std::uint8_t home = 71, up = 72, page_up = 73, left = 75, right = 77, end = 79,
                              down = 80, page_down = 81, insert = 82, del = 83;
inline constexpr std::uint8_t f1 = 59, f10 = 68, f11 = 133, f12 = 134;
}  // namespace scan

// One key press as a PC reports it: a character's code page 866 code, or code 0 with the scan
// code of a key that has no character code.
struct Key {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;

    static constexpr Key character(std::uint8_t c) { return Key{c, 0}; }
    static constexpr Key extended(std::uint8_t scan_code) { return Key{code::extended, scan_code}; }
    friend constexpr bool operator==(Key, Key) = default;
};

// Key presses by name, as a test script presses them.
namespace keys {
inline constexpr Key enter = Key::character(code::enter);
inline constexpr Key esc = Key::character(code::esc);
inline constexpr Key backspace = Key::character(code::backspace);
inline constexpr Key tab = Key::character(code::tab);
inline constexpr Key up = Key::extended(scan::up);
inline constexpr Key down = Key::extended(scan::down);
inline constexpr Key left = Key::extended(scan::left);
inline constexpr Key right = Key::extended(scan::right);
inline constexpr Key f1 = Key::extended(scan::f1);
}  // namespace keys

}  // namespace platform
