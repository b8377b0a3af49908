// The graphics screen: 640 x 480 pixels, sixteen colours, drawn through the operations the
// program was written against. Every operation works on the one screen of the running program
// (see machine.h for how a back-end is attached).
//
// Coordinates are pixels, any int. The program's own drawing keeps them within 16 bits, as the
// original's 16-bit ints were (the plot limits its rows to that range, study/curve_rows.h). Once
// a viewport is set they count from its top-left corner, and with clipping on nothing is drawn
// outside it. Nothing a caller passes (huge, negative, reversed corners) writes outside the
// screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int screen_width_px = 640;
inline constexpr int screen_height_px = 480;

// Graphics modes. Only the 640 x 480 sixteen-colour mode exists.
inline constexpr std::int16_t detect = 0;   // initgraph driver: find the display
inline constexpr std::int16_t vga = 9;      // the driver initgraph reports
inline constexpr std::int16_t vgahi = 2;    // the 640 x 480 mode

// Error codes of graphresult().
inline constexpr std::int16_t grOk = 0;
inline constexpr std::int16_t grNotDetected = -2;

// --- Start and end -------------------------------------------------------------------------
// Opens the window and enters graphics as setgraphmode does. With driver 0 it detects a usable
// display; when there is none graphresult() reports grNotDetected and the program stays on
// the terminal. The driver directory is accepted and ignored: nothing is loaded from files.
void initgraph(std::int16_t* graphdriver, std::int16_t* graphmode, const char* driver_directory);
std::int16_t graphresult();                        // last error code, then reset to grOk
std::string grapherrormsg(std::int16_t errorcode); // the text of an error code
void closegraph();                                 // back to the terminal, for good

// --- Modes ---------------------------------------------------------------------------------
std::int16_t getgraphmode();
// Enters graphics afresh: screen cleared, standard palette, background 0, colour 15, solid fill
// in colour 15, solid 1-pixel lines, viewport = screen with clipping on, position (0, 0),
// console cursor at row 0, column 0.
void setgraphmode(std::int16_t mode);
// Leaves graphics for the text screen (80 x 25) until the next setgraphmode.
void restorecrtmode();

// Fill patterns of setfillstyle.
inline constexpr int solid_fill = 1;

// --- Settings ------------------------------------------------------------------------------
void setbkcolor(int colour);                  // what colour 0 shows, everywhere, at once
void setcolor(int colour);                    // lines, outlines and text
int getcolor();
void setfillstyle(int pattern, int colour);   // only pattern 1 (solid) is used; others fill solid too
// Later coordinates count from (left, top); with clip non-zero drawing is cut at the rectangle,
// both corners included. The position goes to (0, 0). A rectangle that does not fit the screen
// is ignored, as is one whose corners are reversed.
void setviewport(int left, int top, int right, int bottom, int clip);
int getmaxx();                                // 639
int getmaxy();                                // 479
int getx();                                   // the current position, in viewport coordinates
int gety();

// --- Drawing -------------------------------------------------------------------------------
void clearviewport();                         // viewport filled with colour 0; position (0, 0)
void cleardevice();                           // screen filled with colour 0; position (0, 0)
void putpixel(int x, int y, int colour);
int getpixel(int x, int y);                   // the colour at the point of the viewport
void line(int x1, int y1, int x2, int y2);    // both end points drawn; position unchanged
void moveto(int x, int y);
void lineto(int x, int y);                    // from the position to the point, which becomes it
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);  // fill style, corners included, no outline
void fillellipse(int x, int y, int x_radius, int y_radius);  // filled, outlined in the colour
// The 8 x 8 font, top-left corner at the point, glyph pixels only, in the drawing colour. The
// text is UTF-8; each character is drawn as its code page 866 glyph in one 8-pixel cell.
void outtextxy(int x, int y, std::string_view text);

}  // namespace platform
