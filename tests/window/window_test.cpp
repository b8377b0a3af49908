// The program's window on a real X display: what it shows, the keys it takes, and how it ends.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <thread>
#include <tuple>

#include "platform/colours.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/picture.h"
#include "study/entry.h"
#include "study/legend.h"
#include "support/window_port.h"
#include "x11_tools.h"

namespace {

using namespace std::chrono_literals;
using window_test::Shot;

// A window pixel's colour, printed as 0xRRGGBB when a check fails.
struct Rgb {
    std::uint32_t value;
    friend bool operator==(Rgb, Rgb) = default;
    friend void PrintTo(Rgb rgb, std::ostream* out) {
        *out << "0x" << std::hex << std::setw(6) << std::setfill('0') << std::uppercase << rgb.value;
    }
};
constexpr Rgb shows(int colour) { return {platform::standard_palette[static_cast<std::size_t>(colour)]}; }
constexpr Rgb black = shows(platform::colour::black), blue = shows(platform::colour::blue),
              green = shows(platform::colour::green), red = shows(platform::colour::red),
              yellow = shows(platform::colour::yellow), none{0xFFFFFFFF};

// Opens the window of the real back-end, titled after the test, `scale` times 640 x 480 (0: the
// largest that fits the desktop).
bool open_window(const std::string& title, int scale = 0,
                 platform::Scaling scaling = platform::Scaling::whole_factor) {
    window_port::attach({.scale = scale, .scaling = scaling});
    platform::set_window_title(title);
    std::int16_t driver = platform::detect, mode = 0;
    platform::initgraph(&driver, &mode, "");
    return platform::graphresult() == platform::grOk;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { open_at(0); }
    void TearDown() override { platform::closegraph(); }

    // Opens the window `scale` times 640 x 480, 0 for the desktop's choice.
    void open_at(int scale, platform::Scaling scaling = platform::Scaling::whole_factor) {
        ASSERT_TRUE(window_test::display_available()) << "the window tests need an X display in DISPLAY";
        title_ = "dynchar " + window_test::current_test_name();
        ASSERT_TRUE(open_window(title_, scale, scaling));
        show();
        window_id_ = window_test::find_window(title_);
        ASSERT_FALSE(window_id_.empty()) << "no window titled '" << title_ << "' appeared";
        factor_ = scale;
        if (scale == 0) {
            SDL_Rect usable{};
            ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
            factor_ = std::max(1, std::min(usable.w / 640, usable.h / 480));
        }
    }

    // Lets the window show the current picture and handle what came meanwhile.
    static void show() { platform::delay(50); }

    // Screenshots until `ready` holds for one, for up to 10 s (a loaded machine's window manager
    // can take seconds); the last one taken. A screenshot
    // that is not ready is kept with the failures, next to the build.
    Shot shot_when(const std::function<bool(const Shot&)>& ready) {
        Shot shot;
        for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
            if (auto taken = window_test::screenshot(window_id_)) {
                shot = *taken;
                if (ready(shot)) return shot;
            }
            show();
        }
        if (!shot.rgb.empty()) {
            ADD_FAILURE() << "the window's picture: " << window_test::keep_with_failures(shot, window_test::current_test_name());
        } else {
            ADD_FAILURE() << "no screenshot of window " << window_id_;
        }
        return shot;
    }

    // The colour of picture pixel (x, y) in the shot: the middle of its block, the picture
    // centred in the window and scaled by the largest whole factor that fits.
    static Rgb pixel(const Shot& shot, int x, int y, int picture_height_px = 480) {
        if (shot.rgb.empty()) return none;
        const int scale = std::max(1, std::min(shot.width_px / 640, shot.height_px / picture_height_px));
        const int left_px = (shot.width_px - 640 * scale) / 2;
        const int top_px = (shot.height_px - picture_height_px * scale) / 2;
        return at(shot, left_px + x * scale + scale / 2, top_px + y * scale + scale / 2);
    }
    static Rgb at(const Shot& shot, int x_px, int y_px) {
        if (x_px < 0 || y_px < 0 || x_px >= shot.width_px || y_px >= shot.height_px) return none;
        return Rgb{shot.at(x_px, y_px)};
    }

    // Up to `count` getch values, taking what arrives within 3 s.
    static std::vector<int> read_keys(std::size_t count) {
        std::vector<int> codes;
        for (auto end = std::chrono::steady_clock::now() + 3s;
             codes.size() < count && std::chrono::steady_clock::now() < end;) {
            if (platform::kbhit()) {
                codes.push_back(platform::getch());
            } else {
                platform::delay(10);
            }
        }
        return codes;
    }

    std::string title_;
    std::string window_id_;
    int factor_ = 1;
};

// Whether an OpenGL driver is loaded into this process.
bool opengl_loaded() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("libGL") != std::string::npos || line.find("_dri.so") != std::string::npos) return true;
    }
    return false;
}

// A size of the window, and the render driver asked for in SDL_RENDER_DRIVER (none: the window
// surface).
struct WindowSize {
    int scale;  // 0: the desktop's choice, the largest whole factor that fits
    const char* render_driver;
    friend void PrintTo(const WindowSize& size, std::ostream* out) {
        *out << "scale " << size.scale << ", render driver '" << size.render_driver << "'";
    }
};

// The same tests at each size of the window, 1, 2 and 3 times 640 x 480 and the desktop's
// choice (on a display of their own where the shared one is too small), and through SDL's
// renderer once.
class ScaledWindowTest : public WindowTest, public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override {
        const WindowSize size = GetParam();
        if (size.scale >= 3) {
            own_display_ = std::make_unique<window_test::OwnDisplay>(640 * size.scale, 480 * size.scale,
                                                                      window_test::OwnDisplay::Manager::none);
            ASSERT_TRUE(own_display_->ready()) << own_display_->failure();
        }
        if (size.render_driver[0] != '\0') setenv("SDL_RENDER_DRIVER", size.render_driver, 1);
        open_at(size.scale);
    }
    void TearDown() override {
        WindowTest::TearDown();
        unsetenv("SDL_RENDER_DRIVER");
        own_display_.reset();
    }

    std::unique_ptr<window_test::OwnDisplay> own_display_;
};
INSTANTIATE_TEST_SUITE_P(Sizes, ScaledWindowTest,
                         ::testing::Values(WindowSize{0, ""}, WindowSize{1, ""}, WindowSize{2, ""}, WindowSize{3, ""},
                                           WindowSize{2, "software"}),
                         [](const auto& instance) {
                             const WindowSize size = instance.param;
                             std::string name = size.scale == 0 ? "desktop" : "x" + std::to_string(size.scale);
                             if (size.render_driver[0] != '\0') name += std::string("_") + size.render_driver;
                             return name;
                         });

TEST_P(ScaledWindowTest, ShowsTheScreenScaledByTheLargestWholeFactorThatFits) {
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    platform::setfillstyle(1, platform::colour::red);
    platform::bar(100, 50, 199, 99);
    platform::setbkcolor(platform::colour::blue);
    const Shot shot = shot_when([&](const Shot& s) { return pixel(s, 150, 70) == red && pixel(s, 5, 5) == blue; });

    EXPECT_EQ(shot.width_px, 640 * factor_);
    EXPECT_EQ(shot.height_px, 480 * factor_);
    // Each corner of the bar, and the pixel beyond it, at both ends of its scaled block.
    for (const auto& [x, y, colour] : {std::tuple{100, 50, red}, {199, 99, red}, {99, 50, blue}, {200, 99, blue},
                                      {100, 49, blue}, {199, 100, blue}}) {
        EXPECT_EQ(pixel(shot, x, y), colour) << x << ", " << y;
        EXPECT_EQ(at(shot, x * factor_, y * factor_), colour) << x << ", " << y;
        EXPECT_EQ(at(shot, x * factor_ + factor_ - 1, y * factor_ + factor_ - 1), colour) << x << ", " << y;
    }
    EXPECT_EQ(pixel(shot, 639, 479), blue);
    // The window surface is the display's own image: no OpenGL driver is loaded for it.
    if (GetParam().render_driver[0] == '\0') {
        EXPECT_FALSE(opengl_loaded());
    }
}

TEST_P(ScaledWindowTest, LetterboxesTheTextScreenInTheSameWindow) {
    platform::restorecrtmode();
    platform::textcolor(platform::colour::red);
    platform::cprintf("█");
    for (int row = 1; row < 25; ++row) platform::cprintf("\r\n");
    platform::cprintf("█");
    const Shot text = shot_when([&](const Shot& s) { return pixel(s, 0, 0, 400) == red; });
    EXPECT_EQ(text.width_px, 640 * factor_);
    EXPECT_EQ(text.height_px, 480 * factor_);
    EXPECT_EQ(pixel(text, 7, 15, 400), red);      // the first cell's last pixel
    EXPECT_EQ(pixel(text, 8, 0, 400), black);     // the next cell, blank
    EXPECT_EQ(pixel(text, 0, 384, 400), red);     // the last row's cell
    EXPECT_EQ(pixel(text, 7, 399, 400), red);
    // 400 lines in a window of 480 whole-factor lines: a black band of 40 above and below.
    const int top_px = 40 * factor_;
    EXPECT_EQ(at(text, 0, top_px), red);
    EXPECT_EQ(at(text, 0, top_px - 1), black);
    EXPECT_EQ(at(text, 0, top_px + 400 * factor_ - 1), red);
    EXPECT_EQ(at(text, 0, top_px + 400 * factor_), black);

    platform::setgraphmode(platform::getgraphmode());
    platform::setbkcolor(platform::colour::green);
    const Shot graphics = shot_when([&](const Shot& s) { return pixel(s, 0, 0) == green; });
    EXPECT_EQ(pixel(graphics, 639, 479), green);
    EXPECT_EQ(graphics.height_px, 480 * factor_);
}

TEST_P(ScaledWindowTest, PaintsItselfAgainWhenShownAgain) {
    platform::setbkcolor(platform::colour::green);
    shot_when([&](const Shot& s) { return pixel(s, 320, 240) == green; });
    ASSERT_TRUE(window_test::run("xdotool windowunmap --sync " + window_id_ + " windowmap --sync " + window_id_));
    show();  // nothing changed in the picture: only the window's own repaint shows it
    const Shot shot = shot_when([&](const Shot& s) { return pixel(s, 320, 240) == green; });
    EXPECT_EQ(pixel(shot, 0, 0), green);
}

// A picture after the first is painted where it differs from the one shown: changes at the
// corners and edges and inside the bar land in their place, in one picture, and the rest stays.
TEST_P(ScaledWindowTest, ShowsEachChangeInItsPlace) {
    platform::setbkcolor(platform::colour::blue);
    platform::setfillstyle(1, platform::colour::red);
    platform::bar(100, 50, 199, 99);
    shot_when([&](const Shot& s) { return pixel(s, 150, 70) == red && pixel(s, 5, 5) == blue; });

    platform::putpixel(0, 0, platform::colour::green);
    platform::putpixel(639, 0, platform::colour::green);
    platform::setcolor(platform::colour::green);
    platform::line(0, 479, 639, 479);
    platform::line(150, 50, 150, 99);
    const Shot shot = shot_when([&](const Shot& s) { return pixel(s, 150, 70) == green && pixel(s, 320, 479) == green; });
    for (const auto& [x, y, colour] : {std::tuple{0, 0, green}, {639, 0, green}, {0, 479, green}, {639, 479, green},
                                      {150, 50, green}, {150, 99, green}, {149, 70, red}, {151, 70, red},
                                      {150, 49, blue}, {1, 0, blue}, {638, 0, blue}, {0, 1, blue}, {320, 478, blue},
                                      {100, 50, red}, {199, 99, red}}) {
        EXPECT_EQ(pixel(shot, x, y), colour) << x << ", " << y;
    }
    // Both ends of the changed blocks.
    EXPECT_EQ(at(shot, 0, 0), green);
    EXPECT_EQ(at(shot, 640 * factor_ - 1, 480 * factor_ - 1), green);
    EXPECT_EQ(at(shot, 150 * factor_ - 1, 70 * factor_), red);
    EXPECT_EQ(at(shot, 151 * factor_, 70 * factor_), red);
}

// The window on an X server of the test's own, of the given size, with or without a manager.
class OwnDisplayWindowTest : public WindowTest {
protected:
    void open_on_own_display(int width_px, int height_px, window_test::OwnDisplay::Manager manager, int scale,
                             platform::Scaling scaling = platform::Scaling::whole_factor) {
        own_display_ = std::make_unique<window_test::OwnDisplay>(width_px, height_px, manager);
        ASSERT_TRUE(own_display_->ready()) << own_display_->failure();
        open_at(scale, scaling);
    }
    void TearDown() override {
        WindowTest::TearDown();
        own_display_.reset();
    }

    std::unique_ptr<window_test::OwnDisplay> own_display_;
};

// A factor asked for that the display cannot show: the window is as large as the display and
// lies on it whole, showing the picture at the largest factor that fits (not standing off the
// screen's top-left corner at three times 640 x 480).
class SmallDisplayWindowTest : public OwnDisplayWindowTest {
protected:
    void SetUp() override { open_on_own_display(1280, 1024, window_test::OwnDisplay::Manager::none, 3); }
};

TEST_F(SmallDisplayWindowTest, AFactorTooLargeGivesAWindowOnTheDisplayWhole) {
    const auto info = window_test::run("xwininfo -id " + window_id_);
    ASSERT_TRUE(info);
    const auto field = [&](const std::string& name) {
        const std::size_t at = info->find(name + ":");
        return at == std::string::npos ? -99999 : std::stoi(info->substr(at + name.size() + 1));
    };
    EXPECT_EQ(field("Absolute upper-left X"), 0);
    EXPECT_EQ(field("Absolute upper-left Y"), 0);
    EXPECT_EQ(field("Width"), 1280);
    EXPECT_EQ(field("Height"), 1024);
    platform::setbkcolor(platform::colour::blue);
    const Shot shot = shot_when([&](const Shot& s) { return pixel(s, 320, 240) == blue; });
    EXPECT_EQ(shot.width_px, 1280);
    EXPECT_EQ(at(shot, 0, 32), blue);  // 640 x 480 twice, between bands of 32 above and below
    EXPECT_EQ(at(shot, 0, 31), black);
}

// Under openbox on a 1280 x 1024 desktop, whose frame adds a title bar and borders: the whole
// window, frame included, lies on the desktop, for the default size (640 x 480: twice that and
// the frame would not fit) and for a factor far too large (the largest window that fits).
class FramedWindowTest : public OwnDisplayWindowTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { open_on_own_display(1280, 1024, window_test::OwnDisplay::Manager::openbox, GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(Scales, FramedWindowTest, ::testing::Values(0, 16),
                         [](const auto& instance) { return instance.param == 0 ? "desktop" : "x" + std::to_string(instance.param); });

TEST_P(FramedWindowTest, TheWindowWithItsFrameLiesOnTheDesktop) {
    const auto info = window_test::run("xwininfo -id " + window_id_);
    const auto extents = window_test::run("xprop -id " + window_id_ + " _NET_FRAME_EXTENTS");
    ASSERT_TRUE(info && extents);
    const auto field = [&](const std::string& name) {
        const std::size_t at = info->find(name + ":");
        return at == std::string::npos ? -99999 : std::stoi(info->substr(at + name.size() + 1));
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(extents->c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left, &right, &top, &bottom), 4)
        << *extents;
    EXPECT_GT(top, 0);  // openbox's title bar
    const int x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
    const int width = field("Width"), height = field("Height");
    EXPECT_GE(x - left, 0);
    EXPECT_GE(y - top, 0);
    EXPECT_LE(x + width + right, 1280);
    EXPECT_LE(y + height + bottom, 1024);
    if (GetParam() == 0) {
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
    } else {
        EXPECT_EQ(width, 1280 - left - right);
        EXPECT_EQ(height, 1024 - top - bottom);
    }
}

// On a 3840 x 2160 display with a window manager, which makes the window fullscreen and
// iconifies it when asked (without one, the X window keeps its size and stays).
class ManagedWindowTest : public OwnDisplayWindowTest {
protected:
    void SetUp() override { open_on_own_display(3840, 2160, window_test::OwnDisplay::Manager::openbox, 1); }
};

TEST_F(ManagedWindowTest, FullscreenLetterboxesThePictureAtTheLargestWholeFactor) {
    platform::setbkcolor(platform::colour::blue);
    platform::setfillstyle(1, platform::colour::red);
    platform::bar(0, 0, 9, 9);
    shot_when([&](const Shot& s) { return s.width_px == 640 && pixel(s, 5, 5) == red; });
    ASSERT_TRUE(window_test::focus(window_id_));
    ASSERT_TRUE(window_test::send_keys("alt+Return"));

    // 640 x 480 four times is 2560 x 1920: black bands of 640 on the left and right, 120 above
    // and below.
    const Shot full = shot_when([&](const Shot& s) { return s.width_px == 3840 && pixel(s, 5, 5) == red; });
    EXPECT_EQ(full.height_px, 2160);
    EXPECT_EQ(at(full, 640, 120), red);
    EXPECT_EQ(at(full, 679, 159), red);
    EXPECT_EQ(at(full, 680, 120), blue);
    EXPECT_EQ(at(full, 639, 120), black);
    EXPECT_EQ(at(full, 640, 119), black);
    EXPECT_EQ(at(full, 3199, 2039), blue);
    EXPECT_EQ(at(full, 3200, 2039), black);
    EXPECT_EQ(at(full, 3199, 2040), black);

    // The text screen, 640 x 400, five times is 3200 x 2000: bands of 320 and 80.
    platform::restorecrtmode();
    platform::textcolor(platform::colour::red);
    platform::cprintf("█");
    const Shot text = shot_when([&](const Shot& s) { return s.width_px == 3840 && at(s, 320, 80) == red; });
    EXPECT_EQ(at(text, 359, 159), red);  // the first cell's last pixel
    EXPECT_EQ(at(text, 360, 80), black);
    EXPECT_EQ(at(text, 319, 80), black);
    EXPECT_EQ(at(text, 320, 79), black);

    ASSERT_TRUE(window_test::send_keys("alt+Return"));
    const Shot back = shot_when([&](const Shot& s) { return s.width_px == 640 && at(s, 0, 40) == red; });
    EXPECT_EQ(back.height_px, 480);
    EXPECT_EQ(at(back, 0, 39), black);
}

// With --sharp-fill on a 1366 x 768 laptop's screen, where no whole factor fills it well
// (768 / 480 = 1.6): the fullscreen picture fills the screen's height, 1024 x 768 between black
// bands of 171 and 171 pixels, its colours the picture's between the edges of its pixels; the
// window of 640 x 480 before shows it as it always did. Through the window surface, and through
// SDL's renderer (a texture of the next whole factor, scaled down linearly by SDL).
class SharpFillWindowTest : public OwnDisplayWindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (GetParam()[0] != '\0') setenv("SDL_RENDER_DRIVER", GetParam(), 1);
        open_on_own_display(1366, 768, window_test::OwnDisplay::Manager::openbox, 1, platform::Scaling::sharp_fill);
    }
    void TearDown() override {
        OwnDisplayWindowTest::TearDown();
        unsetenv("SDL_RENDER_DRIVER");
    }
};
INSTANTIATE_TEST_SUITE_P(Painters, SharpFillWindowTest, ::testing::Values("", "software"),
                         [](const auto& instance) { return instance.param[0] == '\0' ? "surface" : "software_renderer"; });

TEST_P(SharpFillWindowTest, FullscreenFillsTheScreensHeight) {
    platform::setbkcolor(platform::colour::blue);
    platform::setfillstyle(1, platform::colour::red);
    platform::bar(0, 0, 9, 9);
    const Shot window = shot_when([&](const Shot& s) { return s.width_px == 640 && pixel(s, 5, 5) == red; });
    EXPECT_EQ(at(window, 9, 9), red);
    EXPECT_EQ(at(window, 10, 9), blue);
    ASSERT_TRUE(window_test::focus(window_id_));
    ASSERT_TRUE(window_test::send_keys("alt+Return"));

    const Shot full = shot_when([&](const Shot& s) { return s.width_px == 1366 && at(s, 180, 8) == red; });
    ASSERT_EQ(full.height_px, 768);
    // The picture's rows down the middle column, and its columns across the middle row.
    int top_px = 0, bottom_px = 767, left_px = 0, right_px = 1365;
    while (top_px < 768 && at(full, 683, top_px) == black) ++top_px;
    while (bottom_px > top_px && at(full, 683, bottom_px) == black) --bottom_px;
    while (left_px < 1366 && at(full, left_px, 384) == black) ++left_px;
    while (right_px > left_px && at(full, right_px, 384) == black) --right_px;
    EXPECT_GE(bottom_px - top_px + 1, 0.8 * 768);
    EXPECT_EQ(top_px, 0);
    EXPECT_EQ(bottom_px, 767);
    EXPECT_EQ(left_px, 171);
    EXPECT_EQ(right_px, 1194);
    // The bar's 10 pixels are 16 screen pixels, its last one blended with the blue beyond.
    EXPECT_EQ(at(full, 171, 0), red);
    EXPECT_EQ(at(full, 171 + 14, 14), red);
    EXPECT_NE(at(full, 171 + 16, 8), red);
    EXPECT_EQ(at(full, 171 + 17, 8), blue);
    EXPECT_EQ(at(full, 683, 384), blue);
    EXPECT_EQ(at(full, 1194, 767), blue);
}

TEST_F(ManagedWindowTest, PaintsItselfAgainWhenRestoredAfterIconified) {
    platform::setbkcolor(platform::colour::green);
    shot_when([&](const Shot& s) { return pixel(s, 320, 240) == green; });
    ASSERT_TRUE(window_test::run("xdotool windowminimize --sync " + window_id_));
    show();
    ASSERT_TRUE(window_test::run("xdotool windowactivate --sync " + window_id_));
    show();  // nothing changed in the picture: only the window's own repaint shows it
    const Shot shot = shot_when([&](const Shot& s) { return pixel(s, 320, 240) == green; });
    EXPECT_EQ(pixel(shot, 0, 0), green);
    EXPECT_EQ(pixel(shot, 639, 479), green);
}

// Bursts of changes of size, without a window manager on a 1280 x 1024 display (a jump to
// 800 x 600 and back, as xdotool does it) and under openbox on a 1600 x 1200 one, where the
// window's frame fits beside 1280 x 960 (a drag-like chain of small steps):
// after every burst the window shows the program's own picture, scaled and centred, and not the
// blank surface SDL made anew for the size it already had. DYNCHAR_RESIZE_ROUNDS sets the number
// of bursts (scripts/stress-window.sh runs 50 by default).
class ResizeStormWindowTest : public OwnDisplayWindowTest,
                              public ::testing::WithParamInterface<window_test::OwnDisplay::Manager> {
protected:
    void SetUp() override {
        if (GetParam() == window_test::OwnDisplay::Manager::none) {
            open_on_own_display(1280, 1024, GetParam(), 2);
        } else {
            open_on_own_display(1600, 1200, GetParam(), 2);
        }
    }

    // The first pixel of the shot that is not the program's picture shown as the painter shows
    // it; empty when the whole window is.
    static std::string difference_from_program(const Shot& shot) {
        const platform::Picture picture = platform::compose_picture(platform::current_state());
        if (shot.rgb.empty() || picture.width_px <= 0) return "no picture";
        const int factor = std::max(1, std::min(shot.width_px / picture.width_px, shot.height_px / picture.height_px));
        const int left_px = (shot.width_px - picture.width_px * factor) / 2;
        const int top_px = (shot.height_px - picture.height_px * factor) / 2;
        for (int y = 0; y < shot.height_px; ++y) {
            for (int x = 0; x < shot.width_px; ++x) {
                const int px = x < left_px ? -1 : (x - left_px) / factor;
                const int py = y < top_px ? -1 : (y - top_px) / factor;
                const bool inside = px >= 0 && py >= 0 && px < picture.width_px && py < picture.height_px;
                const std::uint32_t expected =
                    inside ? picture.rgb[picture.offset_of(px, py)] & 0xFFFFFF : 0;
                if (shot.at(x, y) != expected) {
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") of " + std::to_string(shot.width_px) +
                           " x " + std::to_string(shot.height_px);
                }
            }
        }
        return {};
    }
};
INSTANTIATE_TEST_SUITE_P(Managers, ResizeStormWindowTest,
                         ::testing::Values(window_test::OwnDisplay::Manager::none,
                                           window_test::OwnDisplay::Manager::openbox),
                         [](const auto& instance) {
                             return instance.param == window_test::OwnDisplay::Manager::none ? "no_manager" : "openbox";
                         });

TEST_P(ResizeStormWindowTest, ShowsTheProgramsPictureAfterEveryBurstOfResizes) {
    platform::setbkcolor(1);
    platform::setfillstyle(1, 4);
    platform::bar(100, 50, 539, 429);
    platform::setcolor(14);
    platform::outtextxy(8, 8, "resize");
    shot_when([&](const Shot& s) { return difference_from_program(s).empty(); });
    const char* asked = std::getenv("DYNCHAR_RESIZE_ROUNDS");
    const int rounds = asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 8;
    const std::string& id = window_id_;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("burst " + std::to_string(round + 1));
        std::string burst = "xdotool";
        if (GetParam() == window_test::OwnDisplay::Manager::none) {
            burst += " windowsize " + id + " 800 600 windowsize " + id + " 1280 960";
        } else {
            for (int step = 1; step <= 6; ++step) {
                burst += " windowsize " + id + " " + std::to_string(1280 - 24 * step) + " " + std::to_string(960 - 18 * step);
            }
            for (int step = 5; step >= 0; --step) {
                burst += " windowsize " + id + " " + std::to_string(1280 - 24 * step) + " " + std::to_string(960 - 18 * step);
            }
        }
        ASSERT_TRUE(window_test::run(burst));
        // The picture changes a little between bursts, as a curve or a typed answer does.
        platform::putpixel(320 + round % 200, 240, round % 16);
        const Shot shot = shot_when([&](const Shot& s) {
            return s.width_px == 1280 && s.height_px == 960 && difference_from_program(s).empty();
        });
        ASSERT_EQ(difference_from_program(shot), "");
    }
}

TEST_F(WindowTest, KeysArriveOnceEachAsPcCodes) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dynchar-window-keys-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    ASSERT_TRUE(window_test::focus(window_id_));
    ASSERT_TRUE(window_test::send_keys("a shift+z Return KP_Enter Escape BackSpace Tab ctrl+a ctrl+c alt+x "
                                       "Down Up Print ctrl+F5 F1 F12 Delete space 7"));
    const std::vector<int> expected = {'a', 'Z', 13, 13, 27, 8, 9, 1, 3, 0, 80, 0, 72, 0, 59, 0, 134, 0, 83, ' ', '7'};
    EXPECT_EQ(read_keys(expected.size()), expected);

    // A held key repeats: held until its press and two repeats have arrived (read_keys' deadline).
    ASSERT_TRUE(window_test::run("xdotool keydown Right"));
    const std::vector<int> repeated = read_keys(6);
    EXPECT_TRUE(window_test::run("xdotool keyup Right"));
    EXPECT_EQ(repeated, (std::vector<int>{0, 77, 0, 77, 0, 77}));

    // PrintScreen and Ctrl+F5 each saved the picture shown, and nothing else arrived.
    platform::delay(100);
    std::vector<int> rest;
    while (platform::kbhit()) rest.push_back(platform::getch());
    for (std::size_t i = 0; i + 1 < rest.size(); i += 2) {
        if (rest[i] == 0 && rest[i + 1] == 77) continue;  // more repeats of the held key
        ADD_FAILURE() << "unexpected key " << rest[i];
    }
    int screenshots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().extension(), ".png");
        EXPECT_EQ(entry.path().filename().string().rfind("dynchar", 0), 0u) << entry.path();
        ++screenshots;
    }
    EXPECT_EQ(screenshots, 2);
    std::filesystem::current_path(previous_folder);
    std::filesystem::remove_all(folder);
}

// Without a window manager (Xvfb) the X window keeps its size, so SDL's own flags tell.
TEST_F(WindowTest, AltEnterTogglesDesktopFullscreenWithoutAKey) {
    ASSERT_TRUE(window_test::focus(window_id_));
    // Whether the window is in desktop fullscreen, once it is as `expected` or after a second.
    const auto fullscreen = [](bool expected) {
        bool now = !expected;
        for (int tries = 0; tries < 20 && now != expected; ++tries) {
            platform::delay(50);
            SDL_Window* window = SDL_GetKeyboardFocus();
            now = window != nullptr &&
                  (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        return now;
    };
    ASSERT_FALSE(fullscreen(false));
    ASSERT_TRUE(window_test::send_keys("alt+Return"));
    EXPECT_TRUE(fullscreen(true));
    ASSERT_TRUE(window_test::send_keys("alt+KP_Enter"));
    EXPECT_FALSE(fullscreen(false));
    EXPECT_FALSE(platform::kbhit());
}

TEST_F(WindowTest, TypedCyrillicLettersArriveInCodePage866) {
    ASSERT_TRUE(window_test::focus(window_id_));
    // xdotool lends a spare key the letter while typing it: the window must take the key
    // meanwhile, so it is typed while the keys are read. xdotool reads its argument in its
    // locale's encoding, so it gets a UTF-8 locale whatever the environment has.
    std::thread typist([] { EXPECT_TRUE(window_test::run("env LC_ALL=C.UTF-8 xdotool type --delay 100 жЯ")); });
    EXPECT_EQ(read_keys(2), (std::vector<int>{0xA6, 0x9F}));
    typist.join();
}

// Without a window manager nothing stops a resize; the window puts a size beyond its limits
// back itself: at most the display's size (a huge window took gigabytes), at least 640 x 480.
TEST_F(WindowTest, ASizeBeyondItsLimitsIsPutBackWithoutAWindowManager) {
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    // The window's size on the X server, once it is within the limits or after two seconds.
    const auto size_after = [this](const std::string& asked) {
        EXPECT_TRUE(window_test::run("xdotool windowsize " + window_id_ + " " + asked));
        std::pair<int, int> size{-1, -1};
        for (auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;) {
            show();
            const auto geometry = window_test::run("xdotool getwindowgeometry " + window_id_);
            if (!geometry) continue;
            const std::size_t at = geometry->find("Geometry: ");
            if (at == std::string::npos || std::sscanf(geometry->c_str() + at, "Geometry: %dx%d", &size.first, &size.second) != 2) continue;
            if (size.first != std::stoi(asked) && size.first >= 640 && size.second >= 480) break;
        }
        return size;
    };
    const auto [huge_width_px, huge_height_px] = size_after("16000 16000");
    EXPECT_LE(huge_width_px, display.w);
    EXPECT_LE(huge_height_px, display.h);
    EXPECT_GE(huge_width_px, 640);
    const auto [tiny_width_px, tiny_height_px] = size_after("100 50");
    EXPECT_EQ(tiny_width_px, 640);
    EXPECT_EQ(tiny_height_px, 480);
}

// With the Ukrainian layout, alone or as the second of two, the six parameter keys type
// й ц у к з щ, and the choice screen takes each for the parameter of its key and confirms it
// with the caption; the capital Й is no parameter key, as Q is not.
TEST_F(WindowTest, OnTheUkrainianLayoutTheParameterKeysChooseTheirParameters) {
    struct Letter {
        const char* keysym;  // xdotool's name for the letter
        int code;            // code page 866
        const char* prompt;  // the re-entry prompt of the parameter it chooses, "" for none
    };
    const Letter letters[] = {{"Cyrillic_shorti", 0xA9, "Q="}, {"Cyrillic_tse", 0xE6, "Xk="},
                              {"Cyrillic_u", 0xE3, "Xn="},      {"Cyrillic_ka", 0xAA, "K="},
                              {"Cyrillic_ze", 0xA7, "T2="},     {"Cyrillic_shcha", 0xE9, "T1="},
                              {"shift+Cyrillic_shorti", 0x89, ""}};
    // The layouts come back afterwards, for the tests that follow and for a real display.
    struct RestoreLayouts {
        std::string layouts = window_test::keyboard_layouts();
        ~RestoreLayouts() { window_test::set_keyboard_layouts(layouts.empty() ? "us" : layouts); }
    } restore;
    ASSERT_TRUE(window_test::focus(window_id_));
    for (const char* layouts : {"us,ua", "ua"}) {
        SCOPED_TRACE(layouts);
        ASSERT_TRUE(window_test::set_keyboard_layouts(layouts));
        for (const Letter& letter : letters) {
            SCOPED_TRACE(letter.keysym);
            platform::cleardevice();
            std::thread typist([&] { EXPECT_TRUE(window_test::send_keys(letter.keysym)); });
            for (auto end = std::chrono::steady_clock::now() + 3s;
                 !platform::kbhit() && std::chrono::steady_clock::now() < end;) {
                platform::delay(10);
            }
            typist.join();
            ASSERT_TRUE(platform::kbhit()) << "no key came";
            const int code = study::Vubir();
            EXPECT_EQ(code, letter.code);
            const study::Parameter* chosen = study::investigated_parameter(code);
            EXPECT_EQ(chosen != nullptr ? std::string(chosen->prompt) : "", letter.prompt);
            const auto caption_shown = [](const Shot& s) {
                for (int x = 8; x < 96; ++x)
                    for (int y = 180; y < 188; ++y)
                        if (pixel(s, x, y) == yellow) return true;
                return false;
            };
            if (chosen != nullptr) {
                shot_when(caption_shown);
            } else {
                show();
                EXPECT_FALSE(caption_shown(shot_when([](const Shot&) { return true; })));
            }
            EXPECT_FALSE(platform::kbhit());
        }
    }
}

// Each case runs in a process of its own: SDL's state is global, and the program ends there.
class WindowProcessTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// SDL falls back to a driver that shows nothing when there is no display; only a driver the
// user chose in SDL_VIDEODRIVER counts then.
TEST_F(WindowProcessTest, WithoutADisplayInitgraphReportsGraphicsHardwareNotDetected) {
    const std::vector<std::pair<const char*, std::int16_t>> drivers = {
        {"", platform::grNotDetected},
        {"offscreen", platform::grOk},
        {"dummy", platform::grOk},
    };
    for (const auto& [driver, expected] : drivers) {
        const auto start_without_display = [driver = driver] {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", driver, 1);
            if (driver[0] == '\0') unsetenv("SDL_VIDEODRIVER");
            window_port::attach();
            std::int16_t graphdriver = platform::detect;
            std::int16_t mode = 0;
            platform::initgraph(&graphdriver, &mode, "");
            std::_Exit(-platform::graphresult());
        };
        EXPECT_EXIT(start_without_display(), ::testing::ExitedWithCode(-expected), "")
            << "SDL_VIDEODRIVER=" << driver;
    }
}

// A window manager that takes the window's map request but never maps it (one that hangs) would
// keep SDL waiting for the window for ever: the program says so and ends with status 1 instead.
TEST_F(WindowProcessTest, AWindowThatNeverAppearsEndsTheProgramWithStatus1) {
    window_test::OwnDisplay display(1280, 1024, window_test::OwnDisplay::Manager::openbox);
    ASSERT_TRUE(display.ready()) << display.failure();
    display.stop_manager();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            open_window("dynchar never mapped");
            std::_Exit(2);
        },
        ::testing::ExitedWithCode(1), "^dynchar: the window did not appear within 5 s\n$");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
}

// Closing the window is the user's way to quit: status 0. SIGINT and SIGTERM end the program as
// by the signal, so that `dynchar && next` does not run `next` after Ctrl+C.
TEST_F(WindowProcessTest, EndsAtOnceWithStatus0OnCloseAndAsByTheSignalOnSignals) {
    ASSERT_TRUE(window_test::display_available()) << "the window tests need an X display in DISPLAY";
    using Ending = std::function<bool(int)>;
    const std::vector<std::tuple<const char*, std::function<void()>, Ending>> endings = {
        {"SIGTERM", [] { kill(getpid(), SIGTERM); }, ::testing::KilledBySignal(SIGTERM)},
        {"SIGINT", [] { kill(getpid(), SIGINT); }, ::testing::KilledBySignal(SIGINT)},
        {"a close request", [] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             SDL_PushEvent(&quit);
         }, ::testing::ExitedWithCode(0)},
    };
    for (const auto& [name, end, ending] : endings) {
        const auto wait_for_the_end = [&end = end] {
            signal(SIGINT, SIG_DFL);  // as in a program started from an interactive shell
            signal(SIGTERM, SIG_DFL);
            if (!open_window("dynchar ending")) std::_Exit(2);
            std::thread([&end] {
                std::this_thread::sleep_for(300ms);
                end();
            }).detach();
            platform::getch();  // waits for a key that never comes
            std::_Exit(3);
        };
        EXPECT_EXIT(wait_for_the_end(), ending, "") << name;
    }
}

}  // namespace
