#include "platform/sdl/key_map.h"

#include <optional>

#include "platform/utf8.h"

namespace platform::sdl {
namespace {

constexpr std::uint16_t altgr_mask = KMOD_RALT | KMOD_MODE;

bool altgr_held(std::uint16_t modifiers) { return (modifiers & altgr_mask) != 0; }

// Ctrl or left Alt without AltGr: the key is a command, not typing.
bool command_held(std::uint16_t modifiers) {
    return (modifiers & (KMOD_CTRL | KMOD_LALT)) != 0 && !altgr_held(modifiers);
}

KeyDown press(Key key) { return {KeyAction::key, key}; }

// The scan code of a key without a character code, or 0.
std::uint8_t navigation_scan(SDL_Scancode scancode, bool num_lock) {
    switch (scancode) {
    case SDL_SCANCODE_UP: return scan::up;
    case SDL_SCANCODE_DOWN: return scan::down;
    case SDL_SCANCODE_LEFT: return scan::left;
    case SDL_SCANCODE_RIGHT: return scan::right;
    case SDL_SCANCODE_HOME: return scan::home;
    case SDL_SCANCODE_END: return scan::end;
    case SDL_SCANCODE_PAGEUP: return scan::page_up;
    case SDL_SCANCODE_PAGEDOWN: return scan::page_down;
    case SDL_SCANCODE_INSERT: return scan::insert;
    case SDL_SCANCODE_DELETE: return scan::del;
    case SDL_SCANCODE_F11: return scan::f11;
    case SDL_SCANCODE_F12: return scan::f12;
    default: break;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        return static_cast<std::uint8_t>(scan::f1 + (scancode - SDL_SCANCODE_F1));
    }
    if (num_lock) return 0;  // the keypad types digits and the point, as text
    switch (scancode) {
    case SDL_SCANCODE_KP_8: return scan::up;
    case SDL_SCANCODE_KP_2: return scan::down;
    case SDL_SCANCODE_KP_4: return scan::left;
    case SDL_SCANCODE_KP_6: return scan::right;
    case SDL_SCANCODE_KP_7: return scan::home;
    case SDL_SCANCODE_KP_1: return scan::end;
    case SDL_SCANCODE_KP_9: return scan::page_up;
    case SDL_SCANCODE_KP_3: return scan::page_down;
    case SDL_SCANCODE_KP_0: return scan::insert;
    case SDL_SCANCODE_KP_PERIOD: return scan::del;
    default: return 0;
    }
}

// 1-26 for a letter key, by the layout's letter where it has a Latin one (so that Ctrl+A is
// the key labelled A on AZERTY too), by the key's place otherwise (a Cyrillic layout); or 0.
std::uint8_t control_code(SDL_Scancode scancode, SDL_Keycode keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<std::uint8_t>(keycode - SDLK_a + 1);
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<std::uint8_t>(scancode - SDL_SCANCODE_A + 1);
    }
    return 0;
}

}  // namespace

KeyDown translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
    const bool alt = (modifiers & KMOD_ALT) != 0;
    switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
        return alt ? KeyDown{KeyAction::toggle_fullscreen, {}} : press(keys::enter);
    case SDL_SCANCODE_PRINTSCREEN: return {KeyAction::save_screenshot, {}};
    case SDL_SCANCODE_ESCAPE: return press(keys::esc);
    case SDL_SCANCODE_BACKSPACE: return press(keys::backspace);
    case SDL_SCANCODE_TAB: return press(keys::tab);
    default: break;
    }
    // Ctrl+F5 as well, for desktops that take PrintScreen for themselves.
    if (scancode == SDL_SCANCODE_F5 && (modifiers & KMOD_CTRL) != 0 && (modifiers & (KMOD_ALT | KMOD_MODE)) == 0) {
        return {KeyAction::save_screenshot, {}};
    }
    if (const std::uint8_t scan_code = navigation_scan(scancode, (modifiers & KMOD_NUM) != 0)) {
        return press(Key::extended(scan_code));
    }
    if ((modifiers & KMOD_CTRL) != 0 && (modifiers & (KMOD_ALT | KMOD_MODE)) == 0) {
        if (const std::uint8_t code = control_code(scancode, keycode)) return press(Key::character(code));
    }
    return {};
}

std::vector<Key> keys_from_text(std::string_view utf8, std::uint16_t modifiers) {
    std::vector<Key> keys;
    if (command_held(modifiers)) return keys;
    while (!utf8.empty()) {
        const std::optional<char32_t> c = take_utf8(utf8);
        if (!c) continue;
        if (const std::optional<Key> key = typed_key(*c)) keys.push_back(*key);
    }
    return keys;
}

}  // namespace platform::sdl
