// What the window tests need of the X display: finding the program's window, sending it keys
// with xdotool and reading back what it shows with ImageMagick's import. Every call is bounded
// in time, so a test never hangs on a window that does not come.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace window_test {

// True when an X display is named (the test script starts Xvfb and sets DISPLAY).
bool display_available();

// Runs a shell command, limited to `timeout_s`; its standard output, or nullopt when it failed.
std::optional<std::string> run(const std::string& command, int timeout_s = 5);

// The id of the window with exactly this title, once it is mapped; empty when none came.
std::string find_window(const std::string& title);
bool focus(const std::string& window_id);
// Sends the keys, xdotool key names such as "a Return Down", to the focused window.
bool send_keys(const std::string& keys);

// The display's keyboard layouts as setxkbmap names them ("us,ua"); empty when it cannot tell.
std::string keyboard_layouts();
// Sets the display's keyboard layouts (setxkbmap, e.g. "us,ua"); true once the server reports
// them. The X server goes back to its own layout when its last client leaves.
bool set_keyboard_layouts(const std::string& layouts);

// What the window shows, 0xRRGGBB per pixel.
struct Shot {
    int width_px = 0;
    int height_px = 0;
    std::vector<std::uint32_t> rgb;
    std::vector<char> png;  // the file import wrote

    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width_px + x)]; }
};
std::optional<Shot> screenshot(const std::string& window_id);

// Writes the screenshot's PNG into the failure folder next to the build, as `name`.png; the
// path written.
std::string keep_with_failures(const Shot& shot, const std::string& name);

// An X server of the test's own (Xvfb), with the openbox window manager when asked for, named
// in DISPLAY while it lives; the previous DISPLAY comes back afterwards.
class OwnDisplay {
public:
    enum class Manager { none, openbox };
    OwnDisplay(int width_px, int height_px, Manager manager);
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    bool ready() const { return ready_; }  // the server answers, and the manager takes windows
    const std::string& failure() const { return failure_; }  // why it is not ready
    // Stops the manager (SIGSTOP) until the display ends: it takes the windows' map requests
    // and maps none, as a manager that hangs.
    void stop_manager();

private:
    int server_pid_ = -1;
    int manager_pid_ = -1;
    std::string previous_display_;
    bool ready_ = false;
    std::string failure_;
    bool manager_stopped_ = false;
};

// Names the current test, for window titles and failure files.
std::string current_test_name();

}  // namespace window_test
