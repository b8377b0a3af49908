/*
 * Carries out the drawing calls on the one MachineState that machine() returns. Pixels go to its
 * screen; text drawn by outtextxy is also recorded in its words, and the filling and clearing
 * calls report there what they painted over. initgraph has to open the window first: without one,
 * setgraphmode only records an error and restorecrtmode does nothing. An error code waits in
 * m.error until graphresult reads it.
 */
#include "platform/graphics.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/cp866.h"
#include "platform/font.h"
#include "platform/private/machine_state.h"

namespace platform {

namespace {

// Names the error texts give for files; nothing is ever loaded from a file here, so these
// codes are never reported, but their texts stay complete.
constexpr const char* driver_file_name = "libSDL2-2.0.so.0";
constexpr const char* font_file_name = "Uni2-VGA8.psf.gz";

void enter_graphics(MachineState& m) {
    enter_mode(m, Mode::graphics);
    m.screen.reset();
}

// What a fill from (left, top) to (right, bottom), in viewport coordinates, covers of the screen's
// words: the part of it that drawing reaches.
void cover_words(MachineState& m, long long left, long long top, long long right, long long bottom) {
    // `covered` is used only when clip_to_viewport reports that part of the rectangle can be
    // reached. The long long parameters let callers pass sums that would overflow an int.
    Rect covered;
    if (m.screen.clip_to_viewport(left, top, right, bottom, covered)) m.words.cover(covered);
}

}  // namespace

// What the two pointers hold on entry is not read, and either may be null. With the window already
// open, a further call skips the opening and just enters graphics afresh. On failure the function
// returns before any mode change, and *graphmode keeps its value.
void initgraph(std::int16_t* graphdriver, std::int16_t* graphmode, const char* /*driver_directory*/) {
    MachineState& m = machine();
    if (!m.window_open) {
        if (!m.backend->open_window(m.window_title)) {
            m.error = grNotDetected;
            if (graphdriver) *graphdriver = grNotDetected;
            return;
        }
        m.window_open = true;
    }
    if (graphdriver) *graphdriver = vga;
    if (graphmode) *graphmode = vgahi;
    m.error = grOk;
    enter_graphics(m);
}

// Reading resets the code, so a caller that needs it twice must keep it: after a failed initgraph
// the first call gives -2 and the next 0.
std::int16_t graphresult() {
    MachineState& m = machine();
    std::int16_t e = m.error;
    m.error = grOk;
    return e;
}

std::string grapherrormsg(std::int16_t errorcode) {
    switch (errorcode) {
    case 0: return "No error";
    case -1: return "Graphics not installed";
    case -2: return "Graphics hardware not detected";
    case -3: return std::string("Device driver file not found (") + driver_file_name + ")";
    case -4: return std::string("Invalid device driver file (") + driver_file_name + ")";
    case -5: return "Not enough memory to load driver";
    case -6: return "Out of memory in scan fill";
    case -7: return "Out of memory in flood fill";
    case -8: return std::string("Font file not found (") + font_file_name + ")";
    case -9: return "Not enough memory to load font";
    case -10: return "Invalid graphics mode for selected driver";
    case -11: return "Graphics error";
    case -12: return "Graphics I/O error";
    case -13: return std::string("Invalid font file (") + font_file_name + ")";
    case -14: return "Invalid font number";
    case -16: return "Invalid Printer Initialize";
    case -17: return "Printer Module Not Linked";
    case -18: return "Invalid File Version Number";
    // The number is shown as unsigned 16 bits, so -15, which has no text above, reads as "Graphics
    // error (65521)".
    default: return "Graphics error (" + std::to_string(static_cast<std::uint16_t>(errorcode)) + ")";
    }
}

void closegraph() {
    MachineState& m = machine();
    if (m.window_open) m.backend->close_window();
    m.window_open = false;
    enter_mode(m, Mode::terminal);
    m.keys.clear();
}

std::int16_t getgraphmode() { return vgahi; }

void setgraphmode(std::int16_t /*mode*/) {
    MachineState& m = machine();
    if (!m.window_open) {
        m.error = -1;  // graphics not installed
        return;
    }
    enter_graphics(m);
}

void restorecrtmode() {
    MachineState& m = machine();
    if (!m.window_open) return;
    enter_mode(m, Mode::text);
}

void setbkcolor(int colour) { machine().screen.set_background(colour); machine().screen.touch(); }
void setcolor(int colour) { machine().screen.set_colour(colour); }
int getcolor() { return machine().screen.colour(); }
void setfillstyle(int pattern, int colour) { machine().screen.set_fill(pattern, colour); }

void setviewport(int left, int top, int right, int bottom, int clip) {
    machine().screen.set_viewport(Rect{left, top, right, bottom}, clip != 0);
}

// The limits of the whole screen, not of the viewport, however small that is.
int getmaxx() { return Screen::width - 1; }
int getmaxy() { return Screen::height - 1; }
int getx() { return machine().screen.x(); }
int gety() { return machine().screen.y(); }

void clearviewport() {
    MachineState& m = machine();
    m.screen.clear_viewport();
    // viewport() is already in screen coordinates, so it goes to the words directly and not
    // through cover_words.
    m.words.cover(m.screen.viewport());
}

void cleardevice() {
    MachineState& m = machine();
    m.screen.clear_device();
    m.words.clear();
}

void putpixel(int x, int y, int colour) { machine().screen.put_pixel(x, y, colour); }
int getpixel(int x, int y) { return machine().screen.get_pixel(x, y); }
void line(int x1, int y1, int x2, int y2) { machine().screen.line(x1, y1, x2, y2); }
void moveto(int x, int y) { machine().screen.move_to(x, y); }
void lineto(int x, int y) { machine().screen.line_to(x, y); }
void rectangle(int left, int top, int right, int bottom) { machine().screen.rectangle(left, top, right, bottom); }

void bar(int left, int top, int right, int bottom) {
    MachineState& m = machine();
    m.screen.bar(left, top, right, bottom);
    cover_words(m, left, top, right, bottom);
}

void fillellipse(int x, int y, int x_radius, int y_radius) {
    MachineState& m = machine();
    m.screen.fill_ellipse(x, y, x_radius, y_radius);
    // The bounding box stands for the ellipse, so words in its corners count as covered too:
    // centre (100, 50) with radii 20 and 10 gives (80, 40) to (120, 60). Widening before abs keeps
    // the most negative int in range.
    const long long rx = std::abs(static_cast<long long>(x_radius)), ry = std::abs(static_cast<long long>(y_radius));
    cover_words(m, x - rx, y - ry, x + rx, y + ry);
}

void outtextxy(int x, int y, std::string_view text) {
    MachineState& m = machine();
    // One byte a character, so codes.size() below counts 8-pixel cells: three characters at (10,
    // 20) reach to (33, 27).
    std::string codes = cp866::from_utf8(text);
    m.screen.text8(x, y, codes);
    // Kept whole where any of it can be seen.
    const long long right = static_cast<long long>(x) + static_cast<long long>(codes.size()) * font::cell_width_px - 1;
    Rect seen;
    const long long bottom = static_cast<long long>(y) + font::small_height_px - 1;
    if (codes.empty() || !m.screen.clip_to_viewport(x, y, right, bottom, seen)) return;
    const Rect viewport = m.screen.viewport();
    // The words take screen coordinates, hence the viewport's corner is added.
    m.words.draw_text(viewport.left + x, viewport.top + y, viewport, std::move(codes));
}

}  // namespace platform
