// What the platform core needs of the machine it runs on. Two back-ends exist: the SDL window
// (platform/sdl) and an in-memory one for tests (platform/headless). The screen memory, the
// console, the key buffer and the palette live in the core and are the same for both.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

class Screen;
class TextScreen;

// A picture ready to be shown: width x height pixels, 0xRRGGBB each, row by row. Graphics
// pictures are 640 x 480, the text screen 640 x 400.
struct Picture {
    int width_px = 0;
    int height_px = 0;
    std::vector<std::uint32_t> rgb;
};

enum class Mode { terminal, graphics, text };

// What is on the screen when the program starts waiting for a key.
struct ScreenState {
    Mode mode;
    const Screen& screen;
    const TextScreen& text;
};

enum class Wait { input, pause };

class Backend {
public:
    virtual ~Backend() = default;

    // Opens the window with the title. False when no usable display is there.
    virtual bool open_window(std::string_view title) = 0;
    virtual void close_window() = 0;
    // Shows the picture in the window now. Never waits for the display's refresh. The back-end
    // keeps it, to paint the window again by itself when it is exposed or resized.
    virtual void present(const Picture& picture) = 0;
    // Hands every key that is waiting to `keys`, then, for Wait::input while `keys` is still empty,
    // sleeps until a key or other event arrives or the clock reaches deadline_us (no deadline
    // when it is negative); for Wait::pause it returns by deadline_us. May return early.
    virtual void wait_events(Wait reason, std::int64_t deadline_us, KeyQueue& keys) = 0;
    // Called once each time the program starts waiting for a key, after the picture was shown.
    virtual void input_wait_begins(const ScreenState&) {}
    virtual std::int64_t now_us() = 0;            // a steady clock
    virtual std::int64_t refresh_interval_us() = 0;  // the display's refresh period

    // The terminal the program was started from, used while no window is open.
    virtual void terminal_write(std::string_view bytes) = 0;
    virtual int terminal_getch() = 0;             // one key or byte; 26 at the end of input

    // Ends the process (or, in tests, the program run) with the status.
    [[noreturn]] virtual void exit_program(int status) = 0;
};

}  // namespace platform
