#include "platform/win32/key_map.h"

#include "platform/keyboard.h"

namespace platform::win32 {
namespace {

// Virtual-key codes (winuser.h), so that the table needs no Windows header and is checked on
// any machine.
namespace vk {
constexpr unsigned back = 0x08, tab = 0x09, enter = 0x0D, escape = 0x1B;
constexpr unsigned page_up = 0x21, page_down = 0x22, end = 0x23, home = 0x24;
constexpr unsigned left = 0x25, up = 0x26, right = 0x27, down = 0x28;
constexpr unsigned snapshot = 0x2C, insert = 0x2D, del = 0x2E;
constexpr unsigned a = 0x41, z = 0x5A;
constexpr unsigned f1 = 0x70, f5 = 0x74, f10 = 0x79, f11 = 0x7A, f12 = 0x7B;
}  // namespace vk

KeyDown press(Key key) { return {KeyAction::key, key}; }

// The scan code of a key without a character code, or 0.
std::uint8_t navigation_scan(unsigned virtual_key) {
    switch (virtual_key) {
    case vk::up: return scan::up;
    case vk::down: return scan::down;
    case vk::left: return scan::left;
    case vk::right: return scan::right;
    case vk::home: return scan::home;
    case vk::end: return scan::end;
    case vk::page_up: return scan::page_up;
    case vk::page_down: return scan::page_down;
    case vk::insert: return scan::insert;
    case vk::del: return scan::del;
    case vk::f11: return scan::f11;
    case vk::f12: return scan::f12;
    default: break;
    }
    if (virtual_key >= vk::f1 && virtual_key <= vk::f10) return static_cast<std::uint8_t>(scan::f1 + (virtual_key - vk::f1));
    return 0;
}

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

KeyDown translate_key_down(unsigned virtual_key, Modifiers modifiers) {
    switch (virtual_key) {
    case vk::enter: return modifiers.alt ? KeyDown{KeyAction::toggle_fullscreen, {}} : press(keys::enter);
    case vk::escape: return press(keys::esc);
    case vk::back: return press(keys::backspace);
    case vk::tab: return press(keys::tab);
    default: break;
    }
    // Ctrl+F5 as well, for keyboards without PrintScreen and for what takes PrintScreen first.
    if (virtual_key == vk::f5 && modifiers.ctrl && !modifiers.alt) return {KeyAction::save_screenshot, {}};
    if (const std::uint8_t scan_code = navigation_scan(virtual_key)) return press(Key::extended(scan_code));
    if (modifiers.ctrl && !modifiers.alt && virtual_key >= vk::a && virtual_key <= vk::z) {
        return press(Key::character(static_cast<std::uint8_t>(virtual_key - vk::a + 1)));
    }
    return {};
}

KeyAction translate_key_up(unsigned virtual_key) {
    return virtual_key == vk::snapshot ? KeyAction::save_screenshot : KeyAction::none;
}

std::optional<Key> CharacterDecoder::take(char16_t unit, Modifiers modifiers) {
    char32_t c = unit;
    if (is_high_surrogate(unit)) {
        high_surrogate_ = unit;
        return std::nullopt;
    }
    if (is_low_surrogate(unit)) {
        if (high_surrogate_ == 0) return std::nullopt;
        c = 0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) + (unit - 0xDC00);
    }
    high_surrogate_ = 0;
    if (modifiers.ctrl && !modifiers.alt) return std::nullopt;
    return typed_key(c);  // the rule of every back-end for typed characters
}

}  // namespace platform::win32
