// The graphics primitives, checked at named pixels: the corners of what is drawn, one pixel
// inside and one outside every clip edge.
#include <gtest/gtest.h>

#include <climits>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"

namespace {

using namespace platform;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::start_graphics();
        ASSERT_EQ(graphresult(), grOk);
    }
    static int at(int x, int y) { return current_screen().index_at(x, y); }
    // Every pixel of the frame outside the rectangle is still 0.
    static bool nothing_outside(int left, int top, int right, int bottom) {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if ((x < left || x > right || y < top || y > bottom) && at(x, y) != 0) return false;
        return true;
    }
};

TEST_F(ScreenTest, FreshModeHasItsDefaults) {
    setcolor(3);
    setbkcolor(4);
    setviewport(10, 10, 20, 20, 1);
    moveto(5, 5);
    setgraphmode(getgraphmode());
    EXPECT_EQ(getcolor(), 15);
    EXPECT_EQ(current_screen().background(), 0);
    EXPECT_EQ(current_screen().fill_colour(), 15);
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    const Rect v = current_screen().viewport();
    EXPECT_EQ(v.left, 0);
    EXPECT_EQ(v.bottom, 479);
    bar(0, 0, 1, 1);  // the default fill is solid white
    EXPECT_EQ(at(1, 1), 15);
}

TEST_F(ScreenTest, LineDrawsBothEndPointsAndLeavesThePosition) {
    setcolor(14);
    moveto(7, 7);
    line(10, 20, 30, 25);
    EXPECT_EQ(at(10, 20), 14);
    EXPECT_EQ(at(30, 25), 14);
    EXPECT_EQ(at(9, 20), 0);
    EXPECT_EQ(at(31, 25), 0);
    EXPECT_EQ(getx(), 7);
    EXPECT_EQ(gety(), 7);
    line(50, 60, 50, 40);  // reversed vertical
    for (int y = 40; y <= 60; ++y) EXPECT_EQ(at(50, y), 14) << y;
    EXPECT_EQ(at(50, 39), 0);
    EXPECT_EQ(at(50, 61), 0);
}

TEST_F(ScreenTest, LinetoDrawsFromThePositionAndMovesIt) {
    setcolor(5);
    moveto(100, 100);
    lineto(110, 100);
    lineto(110, 105);
    EXPECT_EQ(at(100, 100), 5);
    EXPECT_EQ(at(110, 100), 5);
    EXPECT_EQ(at(110, 105), 5);
    EXPECT_EQ(getx(), 110);
    EXPECT_EQ(gety(), 105);
}

TEST_F(ScreenTest, RectangleIsAnOutlineAndBarIsFilledCornersIncluded) {
    setcolor(15);
    rectangle(10, 10, 20, 15);
    EXPECT_EQ(at(10, 10), 15);
    EXPECT_EQ(at(20, 15), 15);
    EXPECT_EQ(at(15, 10), 15);
    EXPECT_EQ(at(20, 12), 15);
    EXPECT_EQ(at(15, 12), 0);  // inside stays
    setfillstyle(1, 4);
    bar(200, 110, 220, 120);
    EXPECT_EQ(at(200, 110), 4);
    EXPECT_EQ(at(220, 120), 4);
    EXPECT_EQ(at(210, 115), 4);
    EXPECT_EQ(at(199, 110), 0);
    EXPECT_EQ(at(221, 120), 0);
    EXPECT_EQ(at(200, 121), 0);
    bar(40, 40, 30, 30);  // reversed corners fill the same rectangle
    EXPECT_EQ(at(30, 30), 4);
    EXPECT_EQ(at(40, 40), 4);
}

TEST_F(ScreenTest, FillellipseSpansItsRadiiFilledAndOutlined) {
    setcolor(14);
    setfillstyle(1, 8);
    fillellipse(300, 115, 75, 20);
    EXPECT_EQ(at(225, 115), 14);  // leftmost and rightmost points: outline
    EXPECT_EQ(at(375, 115), 14);
    EXPECT_EQ(at(224, 115), 0);
    EXPECT_EQ(at(376, 115), 0);
    EXPECT_EQ(at(300, 95), 14);   // top and bottom
    EXPECT_EQ(at(300, 135), 14);
    EXPECT_EQ(at(300, 94), 0);
    EXPECT_EQ(at(300, 136), 0);
    EXPECT_EQ(at(300, 115), 8);   // the fill
    EXPECT_EQ(at(230, 115), 8);
    EXPECT_EQ(at(226, 115), 8);
    EXPECT_EQ(at(300, 96), 8);
    EXPECT_TRUE(nothing_outside(225, 95, 375, 135));
    // The outline is closed: every row has an outline pixel at each end.
    for (int y = 95; y <= 135; ++y) {
        int x = 225;
        while (x <= 300 && at(x, y) == 0) ++x;
        EXPECT_EQ(at(x, y), 14) << "row " << y;
    }
}

TEST_F(ScreenTest, ViewportMovesTheOriginAndClipsAtEveryEdge) {
    setviewport(130, 130, 634, 474, 1);
    setcolor(15);
    line(-10, 0, 600, 0);        // the top edge, cut at both sides
    EXPECT_EQ(at(130, 130), 15);
    EXPECT_EQ(at(634, 130), 15);
    EXPECT_EQ(at(129, 130), 0);
    EXPECT_EQ(at(635, 130), 0);
    line(0, -50, 0, 400);        // the left edge, cut at the top and the bottom
    EXPECT_EQ(at(130, 474), 15);
    EXPECT_EQ(at(130, 129), 0);
    EXPECT_EQ(at(130, 475), 0);
    setfillstyle(1, 2);
    bar(-100, -100, 2000, 2000);  // the whole area, corners included, nothing beyond
    EXPECT_EQ(at(130, 130), 2);
    EXPECT_EQ(at(634, 474), 2);
    EXPECT_EQ(at(634, 130), 2);
    EXPECT_EQ(at(130, 474), 2);
    EXPECT_TRUE(nothing_outside(130, 130, 634, 474));
}

TEST_F(ScreenTest, ClearviewportClearsOnlyTheViewport) {
    setfillstyle(1, 9);
    bar(0, 0, 639, 479);
    setviewport(130, 130, 634, 474, 1);
    moveto(10, 10);
    clearviewport();
    EXPECT_EQ(at(130, 130), 0);
    EXPECT_EQ(at(634, 474), 0);
    EXPECT_EQ(at(129, 130), 9);
    EXPECT_EQ(at(635, 474), 9);
    EXPECT_EQ(at(130, 475), 9);
    EXPECT_EQ(getx(), 0);
    cleardevice();
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(639, 479), 0);
}

TEST_F(ScreenTest, SetbkcolorChangesWhatColourZeroShowsEverywhere) {
    setfillstyle(1, 0);
    bar(10, 10, 20, 20);
    setbkcolor(10);
    const Picture p = compose_picture(ScreenState{Mode::graphics, current_screen(), current_text_screen(), {}, true});
    EXPECT_EQ(p.rgb[static_cast<size_t>(15 * 640 + 15)], 0x55FF55u);
    EXPECT_EQ(p.rgb[static_cast<size_t>(300 * 640 + 500)], 0x55FF55u);
    EXPECT_EQ(at(15, 15), 0);  // the frame keeps the index
}

TEST_F(ScreenTest, NothingACallerPassesWritesOutsideTheFrame) {
    setviewport(130, 130, 634, 474, 1);
    setcolor(13);
    setfillstyle(1, 13);
    const int huge[] = {INT_MIN, -70000, -32768, -1, 0, 344, 504, 32767, 70000, INT_MAX};
    for (int a : huge) {
        for (int b : huge) {
            line(a, b, b, a);
            line(0, 0, a, b);
            moveto(a, a);
            lineto(b, b);
            rectangle(a, b, b, a);
            bar(a, b, b, a);
            fillellipse(a % 1000, b % 1000, b, a);
            outtextxy(a, b, "Ф");
        }
    }
    EXPECT_TRUE(nothing_outside(130, 130, 634, 474));
}

TEST_F(ScreenTest, SteepLineFarOutsideIsCutAtTheFrameOnItsOwnPath) {
    setviewport(130, 130, 634, 474, 1);
    setcolor(5);
    line(100, -30000, 101, 100);  // enters the area at the top and ends inside
    EXPECT_EQ(at(231, 230), 5);   // the end point
    // The step to column 101 lies halfway, far above the area: inside, the line runs straight
    // down column 101 from the top edge, as the uncut line does.
    for (int y = 130; y <= 230; ++y) EXPECT_EQ(at(231, y), 5) << y;
    EXPECT_EQ(at(230, 130), 0);
    EXPECT_EQ(at(231, 231), 0);
}

TEST_F(ScreenTest, OuttextxyDrawsGlyphPixelsOnlyInOneCellPerCharacter) {
    setfillstyle(1, 1);
    bar(0, 0, 400, 20);
    setcolor(14);
    const char* title = "Проста аперiодична ланка першого порядку";  // 40 characters
    outtextxy(0, 0, title);
    // The smallest box around the pixels of colour 14 in the area (0, 0) to (400, 30).
    struct Box { int left = 640, right = -1, top = 480, bottom = -1; };
    const auto text_box = [&] {
        Box b;
        for (int y = 0; y <= 30; ++y)
            for (int x = 0; x <= 400; ++x)
                if (at(x, y) == 14) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    };
    const Box box = text_box();
    EXPECT_LE(box.left, 7);      // the first cell is used
    EXPECT_LE(box.right, 319);   // 40 cells of 8 pixels
    EXPECT_GE(box.right, 312);   // the last cell is used
    EXPECT_LE(box.bottom, 7);
    EXPECT_EQ(at(400, 0), 1);    // not text pixels: untouched
    int kept = 0, other = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 320; ++x) {
            kept += at(x, y) == 1;
            other += at(x, y) != 1 && at(x, y) != 14;
        }
    EXPECT_GT(kept, 320 * 8 / 2);  // between the strokes the bar still shows
    EXPECT_EQ(other, 0);
    // Nothing is drawn before the point, left of it or above it.
    cleardevice();
    outtextxy(16, 10, title);
    const Box moved = text_box();
    EXPECT_GE(moved.left, 16);
    EXPECT_LE(moved.left, 23);
    EXPECT_GE(moved.top, 10);
    EXPECT_LE(moved.bottom, 17);
}

TEST_F(ScreenTest, ACharacterOutsideTheCodePageDrawsTheReplacementGlyph) {
    setcolor(15);
    outtextxy(0, 0, "€");
    outtextxy(0, 10, "■");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(at(x, y), at(x, y + 10)) << x << "," << y;
    int lit = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) lit += at(x, y) == 15;
    EXPECT_GT(lit, 0);
}

}  // namespace
