// The translation of a Win32 window's keyboard messages into PC key presses: pure functions of the
// messages' values, checked on any machine.
#include "platform/win32/key_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::Key;
using platform::win32::CharacterDecoder;
using platform::win32::KeyAction;
using platform::win32::Modifiers;
using platform::win32::translate_key_down;
using platform::win32::translate_key_up;

Key ch(int code) { return Key::character(static_cast<std::uint8_t>(code)); }
Key ext(int scan) { return Key::extended(static_cast<std::uint8_t>(scan)); }

constexpr Modifiers none{}, ctrl{true, false}, alt{false, true}, altgr{true, true};

struct KeyDownCase {
    const char* name;
    unsigned virtual_key;
    Modifiers modifiers;
    KeyAction action;
    Key key;
};

TEST(Win32KeyMap, KeyDownGivesThePcCodesOfKeysThatTypeNoText) {
    const std::vector<KeyDownCase> cases = {
        {"Enter", 0x0D, none, KeyAction::key, ch(13)},
        {"Esc", 0x1B, none, KeyAction::key, ch(27)},
        {"Backspace", 0x08, none, KeyAction::key, ch(8)},
        {"Tab", 0x09, none, KeyAction::key, ch(9)},
        {"Up", 0x26, none, KeyAction::key, ext(72)},
        {"Down", 0x28, none, KeyAction::key, ext(80)},
        {"Left", 0x25, none, KeyAction::key, ext(75)},
        {"Right", 0x27, none, KeyAction::key, ext(77)},
        {"Home", 0x24, none, KeyAction::key, ext(71)},
        {"End", 0x23, none, KeyAction::key, ext(79)},
        {"PgUp", 0x21, none, KeyAction::key, ext(73)},
        {"PgDn", 0x22, none, KeyAction::key, ext(81)},
        {"Ins", 0x2D, none, KeyAction::key, ext(82)},
        {"Del", 0x2E, none, KeyAction::key, ext(83)},
        {"F1", 0x70, none, KeyAction::key, ext(59)},
        {"F10 (a system key)", 0x79, none, KeyAction::key, ext(68)},
        {"F11", 0x7A, none, KeyAction::key, ext(133)},
        {"F12", 0x7B, none, KeyAction::key, ext(134)},
        {"Alt+Left", 0x25, alt, KeyAction::key, ext(75)},
        {"Ctrl+A", 0x41, ctrl, KeyAction::key, ch(1)},
        {"Ctrl+Z", 0x5A, ctrl, KeyAction::key, ch(26)},
        {"Alt+Enter", 0x0D, alt, KeyAction::toggle_fullscreen, {}},
        {"Ctrl+F5", 0x74, ctrl, KeyAction::save_screenshot, {}},
        {"F5 alone", 0x74, none, KeyAction::key, ext(63)},
        {"Ctrl+Alt+F5", 0x74, altgr, KeyAction::key, ext(63)},
        // Keys that type text come from WM_CHAR alone.
        {"A", 0x41, none, KeyAction::none, {}},
        {"AltGr+Q", 0x51, altgr, KeyAction::none, {}},
        {"digit 7", 0x37, none, KeyAction::none, {}},
        {"keypad 7 with Num Lock", 0x67, none, KeyAction::none, {}},
        {"Shift", 0x10, none, KeyAction::none, {}},
        // PrintScreen saves on its release; Windows sends no key-down for it.
        {"PrintScreen going down", 0x2C, none, KeyAction::none, {}},
    };
    for (const KeyDownCase& c : cases) {
        const auto down = translate_key_down(c.virtual_key, c.modifiers);
        EXPECT_EQ(down.action, c.action) << c.name;
        if (c.action == KeyAction::key) {
            EXPECT_EQ(down.key, c.key) << c.name;
        }
    }
    EXPECT_EQ(translate_key_up(0x2C), KeyAction::save_screenshot);
    EXPECT_EQ(translate_key_up(0x74), KeyAction::none);
}

// The keys that WM_CHAR messages give, one UTF-16 unit a message.
std::vector<Key> typed(std::u16string_view units, Modifiers modifiers = none) {
    CharacterDecoder decoder;
    std::vector<Key> keys;
    for (const char16_t unit : units) {
        if (const std::optional<Key> key = decoder.take(unit, modifiers)) keys.push_back(*key);
    }
    return keys;
}

TEST(Win32KeyMap, CharactersBecomeCodePage866Keys) {
    EXPECT_EQ(typed(u"1,5-e"), (std::vector<Key>{ch('1'), ch(','), ch('5'), ch('-'), ch('e')}));
    // The Ukrainian layout: й ц у к, and і ї є ґ of code page 866.
    EXPECT_EQ(typed(u"йцук"), (std::vector<Key>{ch(0xA9), ch(0xE6), ch(0xE3), ch(0xAA)}));
    EXPECT_EQ(typed(u"ЇїЄє"), (std::vector<Key>{ch(0xF4), ch(0xF5), ch(0xF2), ch(0xF3)}));
    // AltGr (Ctrl with Alt) types; Ctrl alone does not.
    EXPECT_EQ(typed(u"@", altgr), (std::vector<Key>{ch('@')}));
    EXPECT_TRUE(typed(u"a", ctrl).empty());
}

TEST(Win32KeyMap, CharactersThatAreKeysOrHaveNoCodeAreLeftOut) {
    // Control characters: Windows sends them for Enter, Esc, Backspace, Tab and Ctrl+letter,
    // which the key-down gives already.
    EXPECT_TRUE(typed(u"\r\x1b\b\t\x01\x7f").empty());
    // Glyphs whose code page 866 codes are control codes: ← is Esc's 27, ♪ Enter's 13, § 21.
    EXPECT_TRUE(typed(u"←♪§").empty());
    // No code in code page 866: the euro sign, a CJK character, an emoji (a surrogate pair).
    EXPECT_TRUE(typed(u"€中😀").empty());
    // A lone surrogate of either half, and the character after it still typed.
    EXPECT_EQ(typed(u"\xD83Dx"), (std::vector<Key>{ch('x')}));
    EXPECT_EQ(typed(u"\xDE00y"), (std::vector<Key>{ch('y')}));
}

}  // namespace
