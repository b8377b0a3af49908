// How the keyboard messages of a Win32 window become the key presses a PC reports. Pure
// functions of the message's values: no window, so the whole table can be checked anywhere.
//
// Every press reaches the program once: a key that types a character comes only from its
// WM_CHAR (the layout's character, so that the Ukrainian layout types Cyrillic and its decimal
// comma), every other key only from its WM_KEYDOWN or WM_SYSKEYDOWN, repeats of a held key
// included.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keys.h"

namespace platform::win32 {

// What a key going down asks for.
enum class KeyAction {
    none,               // nothing: the key types text, or means nothing to the program
    key,                // a key press for the key buffer
    toggle_fullscreen,  // Alt+Enter
    save_screenshot,    // PrintScreen (on its release: Windows sends no key-down), Ctrl+F5
};

struct KeyDown {
    KeyAction action = KeyAction::none;
    Key key{};  // the press, for KeyAction::key
};

// The modifiers held as a key message arrives. AltGr reaches a program as Ctrl with Alt.
struct Modifiers {
    bool ctrl = false;
    bool alt = false;
};

// A key going down, by its virtual-key code (wParam of WM_KEYDOWN and WM_SYSKEYDOWN). Enter
// gives 13, Esc 27, Backspace 8, Tab 9, Ctrl+letter 1-26 (by the key's Latin letter, which
// Windows gives Cyrillic layouts as well); arrows, Home, End, PgUp, PgDn, Ins, Del and F1-F12
// give their scan codes, as does the keypad while Num Lock is off (Windows then reports the
// navigation keys). Alt+Enter toggles fullscreen, Ctrl+F5 saves a picture.
KeyDown translate_key_down(unsigned virtual_key, Modifiers modifiers);

// The same for a key going up: PrintScreen saves a picture; every other release is nothing.
KeyAction translate_key_up(unsigned virtual_key);

// The characters of WM_CHAR, one UTF-16 code unit a message: a surrogate pair comes in two. Each
// character goes by the core's typed_key (keyboard.h): control characters (Windows sends them for
// Enter, Esc, Backspace and Ctrl+letter, which come from the key-down instead), characters without
// a code page 866 code and those whose code is a control code ("←" has the code of Esc) are left
// out; so are lone surrogates, and text typed while Ctrl is held without Alt.
class CharacterDecoder {
public:
    std::optional<Key> take(char16_t unit, Modifiers modifiers);

private:
    char16_t high_surrogate_ = 0;  // the first half of a pair, waiting for the second
};

}  // namespace platform::win32
