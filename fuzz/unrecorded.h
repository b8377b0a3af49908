// The headless back-end without its record of the screens: every wait for a key would copy the
// whole screen, which takes most of a run's time (and, for long key streams, its memory).
#pragma once

#include <memory>

#include "platform/graphics.h"
#include "platform/headless/headless.h"

namespace fuzz {

class Unrecorded final : public platform::headless::Headless {
public:
    Unrecorded() : Headless({.failure_png = ""}) {}
    void input_wait_begins(const platform::ScreenState&) override {}
};

// A fresh machine on the back-end, nothing started yet.
inline platform::headless::Headless& attach() {
    return platform::headless::attach(std::make_unique<Unrecorded>());
}

// A fresh machine in graphics, as the program's start leaves it.
inline platform::headless::Headless& start_graphics() {
    platform::headless::Headless& pc = attach();
    std::int16_t driver = platform::detect, mode = 0;
    platform::initgraph(&driver, &mode, "");
    return pc;
}

}  // namespace fuzz
