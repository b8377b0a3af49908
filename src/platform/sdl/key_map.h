// How SDL's keyboard events become the key presses a PC reports. Pure functions: no window, no
// SDL state, so the whole table can be checked without a display.
//
// Every press reaches the program once: a key that types a character comes only from the typed
// text (SDL_TEXTINPUT), every other key only from its key-down event (SDL_KEYDOWN), repeats of a
// held key included.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform::sdl {

// What a key going down asks for.
enum class KeyAction {
    none,               // nothing: the key types text, or means nothing to the program
    key,                // a key press for the key buffer
    toggle_fullscreen,  // Alt+Enter
    save_screenshot,    // PrintScreen, Ctrl+F5
};

struct KeyDown {
    KeyAction action = KeyAction::none;
    Key key{};          // the press, for KeyAction::key
};

// A key going down, by its physical key (scancode), the layout's symbol for it (keycode) and
// the modifiers held (SDL_Keymod bits). Enter and keypad Enter give 13, Esc 27, Backspace 8,
// Tab 9, Ctrl+letter 1-26; arrows, Home, End, PgUp, PgDn, Ins, Del, F1-F12, and the keypad's
// navigation keys while Num Lock is off, give their scan codes. PrintScreen and Ctrl+F5 save a
// picture and are no key press.
KeyDown translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers);

// The characters of typed UTF-8 text as code page 866 keys, in order (typed_key, keyboard.h).
// Characters that give no key and malformed bytes are left out, and so is all text typed while Ctrl or
// left Alt is held. Right Alt and Mode count as AltGr, which types characters: X11 reports AltGr
// as right Alt, Windows as left Ctrl with right Alt.
std::vector<Key> keys_from_text(std::string_view utf8, std::uint16_t modifiers);

}  // namespace platform::sdl
