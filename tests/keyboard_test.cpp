#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace {

using platform::Key;
using platform::KeyQueue;

TEST(KeyQueue, GivesKeysInOrderAndExtendedKeysAsZeroThenScanCode) {
    KeyQueue q;
    q.push(Key::character('a'));
    q.push(Key::extended(platform::scan::down));
    q.push(platform::keys::enter);
    std::vector<int> got;
    while (!q.empty()) got.push_back(q.pop());
    EXPECT_EQ(got, (std::vector<int>{'a', 0, 80, 13}));
}

TEST(KeyQueue, DropsNewKeysWhenFullAndKeepsTheWaitingOnes) {
    KeyQueue q;
    for (std::size_t i = 0; i < KeyQueue::capacity; ++i) {
        EXPECT_TRUE(q.push(Key::character(static_cast<std::uint8_t>('0' + i % 10))));
    }
    EXPECT_FALSE(q.push(Key::character('x')));
    for (std::size_t i = 0; i < KeyQueue::capacity; ++i) EXPECT_EQ(q.pop(), static_cast<int>('0' + i % 10));
    EXPECT_TRUE(q.empty());
    EXPECT_TRUE(q.push(Key::character('y')));  // room again once read
    EXPECT_EQ(q.pop(), 'y');
}

TEST(KeyQueue, AnExtendedKeyTakesOnePlace) {
    KeyQueue q;
    for (std::size_t i = 0; i < KeyQueue::capacity; ++i) q.push(Key::extended(platform::scan::up));
    EXPECT_EQ(q.pop(), 0);
    EXPECT_FALSE(q.empty());  // its scan code is still to come
    EXPECT_TRUE(q.push(Key::character('z')));
    EXPECT_EQ(q.pop(), 72);
}

}  // namespace
