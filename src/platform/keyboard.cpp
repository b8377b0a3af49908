#include "platform/keyboard.h"

namespace platform {

bool KeyQueue::push(Key key) {
    if (count_ == capacity) return false;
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
