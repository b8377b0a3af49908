// The keyboard buffer: keys wait here, in the order they were pressed, until getch reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/keys.h"

namespace platform {

// The key a typed character gives, for every back-end's typed text: its code page 866 code. None
// for a control character (U+0000-U+001F, U+007F-U+009F), a character without a code, and one
// whose code is a control code (1-31, 127): those codes are glyphs on the screen but keys to the
// program, so "←" would act as Esc, "♪" as Enter and "§" as Ctrl+U.
std::optional<Key> typed_key(char32_t c);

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
