/*
 * Checks how waiting keys are read back as single numbers, and which typed characters become keys
 * at all. The queue holds whole keys up to a fixed capacity, but an extended key is read in two
 * steps, so a reader that gets 0 must pop once more for the scan code. The typed-character rule
 * needs no queue and is tested on its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>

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
    // Three pushes give four reads: the down arrow comes out as 0 and then 80.
    EXPECT_EQ(got, (std::vector<int>{'a', 0, 80, 13}));
}

TEST(KeyQueue, DropsNewKeysWhenFullAndKeepsTheWaitingOnes) {
    KeyQueue q;
    // The repeating digits make a lost or reordered key show up when the queue is read back.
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
    // The first read has already freed the place, so a new key fits, yet the pending 72 must still
    // come before it.
    EXPECT_TRUE(q.push(Key::character('z')));
    EXPECT_EQ(q.pop(), 72);
}

}  // namespace

// The one rule for typed text, which every back-end's typed characters go through.
TEST(TypedKey, GivesTheCodePage866CodeAndNothingForControlCodesOrCharactersWithoutACode) {
    const std::pair<char32_t, int> cases[] = {  // -1: no key
        {U'a', 'a'},   {U' ', ' '},   {U'~', '~'},   {U'й', 0xA9},  {U'Ї', 0xF4},  {U'■', 0xFE},
        {U'\u00A0', 0xFF},                                             // the no-break space
        {U'←', -1},    {U'♪', -1},    {U'§', -1},    {U'☺', -1},    {U'⌂', -1},   // codes 27, 13, 21, 1, 127
        {U'\r', -1},   {U'\x1b', -1}, {U'\x7f', -1}, {U'\u0085', -1}, {U'\0', -1},  // control characters
        {U'€', -1},    {U'😀', -1},                                               // no code
    };
    for (const auto& [c, expected] : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c));
        // Empty when the character gives no key; -1 stands for that below, as it lies outside the
        // codes 0-255.
        const std::optional<Key> key = platform::typed_key(c);
        EXPECT_EQ(key ? key->code : -1, expected);
        EXPECT_EQ(key ? key->scan : 0, 0);
    }
}
