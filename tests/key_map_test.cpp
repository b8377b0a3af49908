// The translation of SDL's keyboard events into PC key presses.
#include "platform/sdl/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Key;
using platform::sdl::KeyAction;
using platform::sdl::KeyDown;
using platform::sdl::keys_from_text;
using platform::sdl::translate_key_down;

// One row of the key-down table: the event's fields as SDL reports them, then the expected result.
// The scancode stands for the key's place and the keycode for what the layout puts there, so a row
// can set the two apart to show which one decides.
struct KeyDownCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    // KMOD_ bits ORed together. Num Lock sits in the same mask as Ctrl and Alt, so a translation
    // that compared the whole mask for equality would fail the row for right Ctrl+F5 with Num Lock
    // on.
    std::uint16_t modifiers;
    KeyAction action;
    // Compared only when the action is KeyAction::key; rows with another action leave it
    // value-initialised.
    Key key;
};

KeyDownCase press(const char* name, SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers, Key key) {
    return {name, scancode, keycode, modifiers, KeyAction::key, key};
}
// The empty key only fills the field: with KeyAction::none the loop below checks the action alone.
KeyDownCase nothing(const char* name, SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
    return {name, scancode, keycode, modifiers, KeyAction::none, {}};
}
// Takes an int so that the tables can hold plain numbers; the cast keeps the low eight bits, so a
// code must lie in 0-255 to survive unchanged.
Key ch(int code) { return Key::character(static_cast<std::uint8_t>(code)); }
// The number is a scan code, not a character: ext(72) is the up arrow, while ch(72) would be the
// letter H.
Key ext(int scan) { return Key::extended(static_cast<std::uint8_t>(scan)); }

// Ctrl with a letter gives its position in the alphabet, from Ctrl+A as 1 to Ctrl+Z as 26. A Latin
// keycode chooses the letter; 0x444 is not Latin, so SDL_SCANCODE_A gives the 1 there. F1 to F10
// run from 59 to 68, but F11 and F12 are 133 and 134, so one offset cannot serve all twelve.
// Ctrl+F5 saves a screenshot, also with Shift or Num Lock, yet with Alt added it is a plain F5
// again.
TEST(KeyMap, KeyDownGivesThePcCodesOfKeysThatTypeNoText) {
    const std::vector<KeyDownCase> cases = {
        press("Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, ch(13)),
        press("keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, ch(13)),
        press("Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, ch(27)),
        press("Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, ch(8)),
        press("Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, ch(9)),
        press("Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, ch(1)),
        press("right Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, ch(26)),
        // AZERTY: the key in QWERTY's Q place is labelled A.
        press("Ctrl+A on AZERTY", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, ch(1)),
        // A Cyrillic layout: the letter's place decides.
        press("Ctrl+Ф", SDL_SCANCODE_A, 0x444, KMOD_LCTRL, ch(1)),
        press("up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, ext(72)),
        press("down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, ext(80)),
        press("left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, ext(75)),
        press("right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, ext(77)),
        press("Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, ext(71)),
        press("End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, ext(79)),
        press("PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, ext(73)),
        press("PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, ext(81)),
        press("Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, ext(82)),
        press("Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, ext(83)),
        press("F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, ext(59)),
        press("F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE, ext(63)),
        press("F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, ext(68)),
        press("F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, ext(133)),
        press("F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, ext(134)),
        press("arrow with Shift", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_LSHIFT, ext(80)),
        press("keypad 8, Num Lock off", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, ext(72)),
        press("keypad 2, Num Lock off", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NONE, ext(80)),
        press("keypad 7, Num Lock off", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, ext(71)),
        press("keypad 3, Num Lock off", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, ext(81)),
        press("keypad 0, Num Lock off", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, ext(82)),
        press("keypad point, Num Lock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, ext(83)),
        // Keys that type text arrive as text only.
        nothing("letter", SDL_SCANCODE_A, SDLK_a, KMOD_NONE),
        nothing("Shift+letter", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT),
        nothing("space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE),
        nothing("digit", SDL_SCANCODE_1, SDLK_1, KMOD_NONE),
        nothing("keypad 8, Num Lock on", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM),
        nothing("keypad point, Num Lock on", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM),
        nothing("keypad 5, Num Lock off", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE),
        // Modifier combinations the program has no code for.
        nothing("Alt+letter", SDL_SCANCODE_A, SDLK_a, KMOD_LALT),
        nothing("Ctrl+Alt+letter", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LALT),
        nothing("Ctrl+AltGr+letter", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_RALT),
        nothing("Ctrl+digit", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL),
        nothing("a modifier alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT),
        {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, KeyAction::toggle_fullscreen, {}},
        {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, KeyAction::toggle_fullscreen, {}},
        {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE, KeyAction::save_screenshot, {}},
        {"Alt+PrintScreen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_LALT, KeyAction::save_screenshot, {}},
        {"Ctrl+F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL, KeyAction::save_screenshot, {}},
        {"right Ctrl+F5, Num Lock on", SDL_SCANCODE_F5, SDLK_F5, KMOD_RCTRL | KMOD_NUM, KeyAction::save_screenshot, {}},
        {"Ctrl+Shift+F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL | KMOD_LSHIFT, KeyAction::save_screenshot, {}},
        press("Shift+F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_LSHIFT, ext(63)),
        press("Ctrl+Alt+F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL | KMOD_LALT, ext(63)),
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's name in
    // the message tells which one failed.
    for (const KeyDownCase& c : cases) {
        const KeyDown down = translate_key_down(c.scancode, c.keycode, c.modifiers);
        EXPECT_EQ(down.action, c.action) << c.name;
        if (c.action == KeyAction::key) {
            // Code and scan are both compared, so that a character cannot pass for an extended key
            // with the same number.
            EXPECT_EQ(down.key.code, c.key.code) << c.name;
            EXPECT_EQ(down.key.scan, c.key.scan) << c.name;
        }
    }
}

struct TextCase {
    const char* name;
    // Held as raw bytes, not decoded characters, so that a row can also contain broken UTF-8.
    std::string utf8;
    std::uint16_t modifiers;
    // In typing order, and empty when the text must give no key. Plain ints take character
    // literals and values above 127 alike, and a failure prints them as numbers.
    std::vector<int> codes;
};

// The modifiers rule on the whole text: Ctrl or left Alt blocks it, but right Alt lets it through
// even together with left Ctrl, so Ctrl must not be tested alone. After that each character stands
// for itself, and one without a usable code is skipped without ending the text: "€a✓" still gives
// 'a'.
TEST(KeyMap, TextGivesTheCodePage866CodeOfEachCharacter) {
    // In the malformed row a bad byte must not swallow the good one after it: \xc3 announces a
    // second byte, but 'b' follows and is kept. Overlong forms (\xe0\x80\xaf, \xc0\xaf) and the
    // encoded surrogate \xed\xa0\x80 give nothing. The literal is split after \xff and \xc3
    // because a hex escape would otherwise take the following a or b as another digit.
    const std::vector<TextCase> cases = {
        {"Latin letters", "aZ", KMOD_NONE, {'a', 'Z'}},
        {"Shift is typing", "A", KMOD_LSHIFT, {'A'}},
        {"digits and signs", "1.-", KMOD_NUM, {'1', '.', '-'}},
        {"Cyrillic", "АжяЇє", KMOD_NONE, {0x80, 0xA6, 0xEF, 0xF4, 0xF3}},
        {"AltGr (X11 right Alt)", "ж", KMOD_RALT, {0xA6}},
        {"AltGr (Windows left Ctrl + right Alt)", "ж", KMOD_LCTRL | KMOD_RALT, {0xA6}},
        {"AltGr (Mode)", "ж", KMOD_MODE, {0xA6}},
        {"Ctrl held", "a", KMOD_LCTRL, {}},
        {"right Ctrl held", "1", KMOD_RCTRL, {}},
        {"left Alt held", "a", KMOD_LALT, {}},
        {"no code page 866 code", "€a✓", KMOD_NONE, {'a'}},
        {"control characters", "\x01\t\r\x7f\u0085b", KMOD_NONE, {'b'}},
        // Glyphs of codes 1-31 and 127 would act as keys: "←" as Esc, "♪" as Enter, "◘" as
        // Backspace, "§" as Ctrl+U; they are not typed. Their neighbours outside that range are.
        {"\"←\" is not Esc", "←a", KMOD_NONE, {'a'}},
        {"\"♪\" is not Enter", "♪", KMOD_NONE, {}},
        {"\"◘\" is not Backspace", "◘", KMOD_NONE, {}},
        {"\"○\" is not Tab", "○", KMOD_NONE, {}},
        {"\"§\" is not Ctrl+U", "§", KMOD_NONE, {}},
        {"\"☺\", \"▼\", \"⌂\": codes 1, 31 and 127", "☺▼⌂", KMOD_NONE, {}},
        {"blank and tilde stay", " ~", KMOD_NONE, {' ', '~'}},
        {"box drawing and no-break space stay", "░▀\u00a0", KMOD_NONE, {0xB0, 0xDF, 0xFF}},
        {"malformed bytes", "\xff" "a\xc3" "b\xe0\x80\xafz\xed\xa0\x80\xc0\xaf", KMOD_NONE, {'a', 'b', 'z'}},
        {"cut short at the end", "c\xd0", KMOD_NONE, {'c'}},
        {"empty", "", KMOD_NONE, {}},
    };
    for (const TextCase& c : cases) {
        std::vector<int> codes;
        for (const Key key : keys_from_text(c.utf8, c.modifiers)) {
            // Typed text gives characters only, so a scan code here would mean an extended key had
            // slipped in.
            EXPECT_EQ(key.scan, 0) << c.name;
            codes.push_back(key.code);
        }
        // Comparing the whole list catches extra, missing and reordered keys at once.
        EXPECT_EQ(codes, c.codes) << c.name;
    }
}

}  // namespace
