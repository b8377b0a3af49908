// The keys that choose the investigated parameter on the legend screen. The caption that
// confirms a key, the order of the entry prompts and the re-entry prompt all follow this table.
#pragma once

#include <array>
#include <string_view>

#include "model/parameters.h"

namespace study {

struct ParameterKey {
    int code;                                   // the lower-case Latin letter of the key
    int ukrainian_code;                         // the lower-case letter the same key types in the
                                                // Ukrainian layout (its code page 866 code), which
                                                // selects the same parameter
    std::string_view caption;                   // drawn at (0, 180), below "Ви дослiджуэте "
    float model::ParameterSet::* investigated;  // the parameter the key selects
};

// In the order they are tested. Only lower-case codes select a parameter, in either alphabet:
// the legend names the keys in capitals, but a capital letter (Q or Й) selects nothing.
inline constexpr std::array<ParameterKey, 6> parameter_keys{{
    {'q', 0xA9 /* й */, " параметр Q", &model::ParameterSet::Q},
    {'w', 0xE6 /* ц */, " параметр Xk", &model::ParameterSet::Xk},
    {'e', 0xE3 /* у */, " параметр Xn", &model::ParameterSet::Xn},
    {'r', 0xAA /* к */, " параметр K", &model::ParameterSet::K},
    {'p', 0xA7 /* з */, " параметр T2", &model::ParameterSet::T2},
    {'o', 0xE9 /* щ */, " параметр T1", &model::ParameterSet::T1},
}};

// The row of a key code, or nullptr for a code that selects no parameter.
constexpr const ParameterKey* parameter_key(int code) {
    for (const ParameterKey& key : parameter_keys) {
        if (key.code == code || key.ukrainian_code == code) return &key;
    }
    return nullptr;
}

}  // namespace study
