// The environment the program was started with.
#pragma once

#include <cstdlib>
#include <string_view>

namespace platform {

// The value of an environment variable, empty when it is not set: every rule of the program
// treats a variable set to "" as one not set.
inline std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace platform
