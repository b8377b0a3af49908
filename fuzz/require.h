// What a fuzz target checks: a broken property names itself on standard error and aborts, which
// libFuzzer reports as a finding and keeps the input of.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
