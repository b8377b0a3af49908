// The keys that choose the investigated parameter on the legend screen. The caption that
// confirms a key, the order of the entry prompts and the re-entry prompt all follow this table.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace study {

struct ParameterKey {
    int code;                  // the lower-case letter of the key
    std::string_view caption;  // drawn at (0, 180), below "Ви дослiджуэте "
    std::size_t investigated;  // the parameter's place in the order T1, T2, K, Xn, Xk, Q
};

// In the order they are tested. Only the lower-case codes select a parameter: the legend names
// the keys in capitals, but a capital letter selects nothing.
inline constexpr std::array<ParameterKey, 6> parameter_keys{{
    {'q', " параметр Q", 5},
    {'w', " параметр Xk", 4},
    {'e', " параметр Xn", 3},
    {'r', " параметр K", 2},
    {'p', " параметр T2", 1},
    {'o', " параметр T1", 0},
}};

// The row of a key code, or nullptr for a code that selects no parameter.
constexpr const ParameterKey* parameter_key(int code) {
    for (const ParameterKey& key : parameter_keys) {
        if (key.code == code) return &key;
    }
    return nullptr;
}

}  // namespace study
