// The key mapping and the UTF-8 / code page 866 round trips, on arbitrary bytes:
//   bytes 0-1  the modifiers held (SDL_Keymod bits)
//   bytes 2-3  a scancode, bytes 4-7 a keycode: one key going down
//   the rest   typed text, as SDL hands it over (any bytes, not only UTF-8)
// A typed character never becomes a control code (1-31, 127: Esc, Enter, Backspace ...), every
// key is a PC key press, and every code page 866 code goes to a character and back unchanged.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp866.h"
#include "platform/sdl/key_map.h"
#include "platform/utf8.h"
#include "require.h"

namespace {

using fuzz::require;

using platform::Key;

bool is_control_code(std::uint8_t code) { return code < 0x20 || code == 0x7F; }

// The scan codes a key without a character code may report.
bool is_known_scan(std::uint8_t scan) {
    return (scan >= 59 && scan <= 68) || scan == 71 || scan == 72 || scan == 73 || scan == 75 || scan == 77 ||
           scan == 79 || scan == 80 || scan == 81 || scan == 82 || scan == 83 || scan == 133 || scan == 134;
}

void check_key_down(SDL_Scancode scancode, SDL_Keycode keycode, std::uint16_t modifiers) {
    const platform::sdl::KeyDown down = platform::sdl::translate_key_down(scancode, keycode, modifiers);
    if (down.action != platform::sdl::KeyAction::key) {
        require(down.key == Key{}, "a key-down that is no key press carries no key");
        return;
    }
    if (down.key.code == 0) {
        require(is_known_scan(down.key.scan), "a key without a character code reports a known scan code");
        return;
    }
    require(down.key.scan == 0, "a key with a character code reports no scan code");
    // Key-down events give only Enter, Esc, Backspace, Tab and Ctrl+letter: typed characters
    // come from the text.
    const std::uint8_t c = down.key.code;
    require(c == 13 || c == 27 || c == 8 || c == 9 || (c >= 1 && c <= 26), "a key-down gives a control key");
}

// Ctrl or left Alt without AltGr (right Alt, Mode): text typed meanwhile is a command.
bool command_held(std::uint16_t modifiers) {
    return (modifiers & (KMOD_CTRL | KMOD_LALT)) != 0 && (modifiers & (KMOD_RALT | KMOD_MODE)) == 0;
}

void check_text(std::string_view text, std::uint16_t modifiers) {
    const std::vector<Key> keys = platform::sdl::keys_from_text(text, modifiers);
    if (command_held(modifiers)) {
        require(keys.empty(), "no text is typed while Ctrl or left Alt is held");
        return;
    }
    // The codes that the text shows as on the screen, one a character; the typed keys are these
    // codes in order, with some left out.
    const std::string shown = platform::cp866::from_utf8(text);
    std::size_t at = 0;
    for (const Key key : keys) {
        require(key.scan == 0, "typed text gives character codes only");
        require(!is_control_code(key.code), "a typed character is never a control code");
        while (at < shown.size() && static_cast<std::uint8_t>(shown[at]) != key.code) ++at;
        require(at < shown.size(), "the typed codes are the text's codes, in order");
        ++at;
    }
    // Shown text goes to UTF-8 and back unchanged.
    std::string utf8;
    for (const char code : shown) platform::append_utf8(utf8, platform::cp866::to_unicode(static_cast<std::uint8_t>(code)));
    require(platform::cp866::from_utf8(utf8) == shown, "code page 866 text survives a round trip through UTF-8");
}

// Every character the input's 4-byte words name, if it is one, goes to UTF-8 and back whole.
void check_utf8_round_trip(std::string_view bytes) {
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes.data() + i, 4);
        const char32_t c = word % 0x110000;
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string utf8;
        platform::append_utf8(utf8, c);
        std::string_view rest = utf8;
        const std::optional<char32_t> back = platform::take_utf8(rest);
        require(back && *back == c && rest.empty(), "a character survives a round trip through UTF-8");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (int code = 0; code < 256; ++code) {
        const char32_t c = platform::cp866::to_unicode(static_cast<std::uint8_t>(code));
        require(platform::cp866::from_unicode(c) == code, "every code page 866 code survives a round trip");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::uint16_t modifiers = 0;
    std::uint16_t scancode = 0;
    std::int32_t keycode = 0;
    std::memcpy(&modifiers, data, 2);
    std::memcpy(&scancode, data + 2, 2);
    std::memcpy(&keycode, data + 4, 4);
    check_key_down(static_cast<SDL_Scancode>(scancode % SDL_NUM_SCANCODES), keycode, modifiers);
    const std::string_view text(reinterpret_cast<const char*>(data + 8), size - 8);
    check_text(text, modifiers);
    check_utf8_round_trip(text);
    return 0;
}
