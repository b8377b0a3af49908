// The keys that choose the investigated parameter on the legend screen. The caption that
// confirms a key, the order of the entry prompts and the re-entry prompt all follow this table.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace study {

struct ParameterKey {
    int code;                  // the lower-case Latin letter of the key
    int ukrainian_code;        // the lower-case letter the same key types in the Ukrainian layout
                               // (its code page 866 code), which selects the same parameter
    std::string_view caption;  // drawn at (0, 180), below "Ви дослiджуэте "
    std::size_t investigated;  // the parameter's place in the order T1, T2, K, Xn, Xk, Q
};

// In the order they are tested. Only lower-case codes select a parameter, in either alphabet:
// the legend names the keys in capitals, but a capital letter (Q or Й) selects nothing.
inline constexpr std::array<ParameterKey, 6> parameter_keys{{
    {'q', 0xA9 /* й */, " параметр Q", 5},
    {'w', 0xE6 /* ц */, " параметр Xk", 4},
    {'e', 0xE3 /* у */, " параметр Xn", 3},
    {'r', 0xAA /* к */, " параметр K", 2},
    {'p', 0xA7 /* з */, " параметр T2", 1},
    {'o', 0xE9 /* щ */, " параметр T1", 0},
}};

// The row of a key code, or nullptr for a code that selects no parameter.
constexpr const ParameterKey* parameter_key(int code) {
    for (const ParameterKey& key : parameter_keys) {
        if (key.code == code || key.ukrainian_code == code) return &key;
    }
    return nullptr;
}

}  // namespace study
