/*
 * Turns typed characters into keys and holds them in a ring buffer, from which pop hands out getch
 * values.
 */
#include "platform/keyboard.h"

#include "platform/cp866.h"

namespace platform {

std::optional<Key> typed_key(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return std::nullopt;
    const std::optional<std::uint8_t> code = cp866::from_unicode(c);
    if (!code || *code < 0x20 || *code == code::del) return std::nullopt;
    return Key::character(*code);
}

bool KeyQueue::push(Key key) {
    if (count_ == capacity) return false;
    // The index wraps: with head_ 62 and count_ 3 the key goes to slot 1.
    keys_[(head_ + count_) % capacity] = key;
    ++count_;
    return true;
}

int KeyQueue::pop() {
    if (scan_pending_) {
        scan_pending_ = false;
        return pending_scan_;
    }
    Key key = keys_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    // The key has already left the ring, so count_ may be 0 while its scan code is still owed.
    if (key.code == 0) {
        scan_pending_ = true;
        pending_scan_ = key.scan;
    }
    return key.code;
}

void KeyQueue::clear() {
    head_ = 0;
    count_ = 0;
    scan_pending_ = false;
}

}  // namespace platform
