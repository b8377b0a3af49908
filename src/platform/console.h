// The console: keys, text at a cursor, line input, the pause and the text screen.
//
// Where the text goes depends on the mode:
// - before initgraph succeeds and after closegraph: the terminal the program was started from
//   (printf writes to standard output, getch reads one key without echo from a terminal, or one
//   byte otherwise; the end of input counts as the key 26, Ctrl+Z);
// - in graphics: 80 x 30 cells of 8 x 16 pixels on the graphics screen, colour 7 on colour 0,
//   the whole cell written, no visible cursor;
// - on the text screen (restorecrtmode, textmode): 80 x 25 cells with colour attributes.
// printf and cprintf share one cursor. Every mode change and clrscr put it at row 0, column 0;
// cleardevice and clearviewport leave it.
//
// Past the last row the console scrolls up by one text row: on the graphics screen its scroll
// region (the whole picture, unless set_scroll_region says otherwise) moves up 16 pixels and the
// region's new bottom row is filled with colour 0; on the text screen the cells move up one row
// and the new bottom row is blank.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// --- Keys ----------------------------------------------------------------------------------
// Waits for a key, no echo. Returns 0-255: a character's code page 866 code, 13 Enter, 27 Esc,
// 8 Backspace, 9 Tab, 1-26 Ctrl+letter; a key without a character code returns 0, and its scan
// code at the next call (72 up, 80 down, 75 left, 77 right, 71 Home, 79 End, 73 PgUp, 81 PgDn,
// 82 Ins, 83 Del, 59-68 F1-F10, 133 F11, 134 F12).
int getch();
// True when a key is waiting, so that getch would not wait.
bool kbhit();

// --- Time ----------------------------------------------------------------------------------
// Pauses for ms milliseconds of wall time. Calls keep an absolute deadline, so drawing between
// many short pauses does not add up: 505 calls of delay(2) take 1.01 s. Meanwhile the window
// stays live (keys are buffered, a close request is honoured) and changed pictures are shown.
void delay(int ms);

// Ends the program with the status: the window is closed and the terminal restored.
[[noreturn]] void exit(int status);

// --- Text output ---------------------------------------------------------------------------
// Formats like the C library's printf and writes the result at the cursor: "\n" goes to column 0
// of the next row, "\r" to column 0, "\t" to the next column that is a multiple of 8. The format
// and its arguments are UTF-8; each character takes one cell, as its code page 866 glyph.
[[gnu::format(printf, 1, 2)]] int printf(const char* format, ...);

// The part of the graphics screen that scrolls when the console passes its last row: the text
// rows from `top_row` to the last, in the pixel columns from 0 to `right_px`; the rest of the
// picture stays as it is. The cursor still stays on the last row. A program that draws beside
// its console text sets it; set_scroll_region(0, 639), the whole screen, is what the platform
// starts with, and mode changes keep it. The text screen always scrolls whole.
void set_scroll_region(int top_row, int right_px);
// How often the graphics screen's console has scrolled: a row written n scrolls ago now stands
// n rows higher (or has left the scroll region).
std::uint64_t console_scrolls();
// Shows the text of a console row of the graphics screen in another colour: in the pixel columns
// 0 to right_px of the row, every pixel that is not colour 0 takes `colour`.
void recolour_console_row(int row, int right_px, int colour);
// Writes a console row of the graphics screen anew: its pixel columns 0 to right_px cleared to
// colour 0, then `text` (UTF-8) from column 0 in `colour`, cut at right_px. The cursor stays.
void rewrite_console_row(int row, int right_px, std::string_view text, int colour);

// --- Line input ----------------------------------------------------------------------------
// All reads share one line-buffered input stream. When a read needs more text, a line is typed:
// characters are echoed at the cursor, a Tab goes into the line as a blank and is echoed as blank
// cells up to the next column that is a multiple of 8 (one blank on the terminal), Backspace
// erases the last typed character, a Tab's cells at once (never past the start of the line),
// Enter ends the line and moves the cursor to column 0 of the next row. Other control keys are
// not typed.
// A read skips blanks and line ends, takes the number at the front and leaves the rest of the
// line for the reads that follow.
//
// Returns 1 when a number was read into *value, 0 when the front of the stream is not a number
// (nothing is taken from the stream then: call discard_line to throw the offending line away).
// "%d" reads a signed 16-bit integer; a number outside that range is limited to it.
// "%f" reads a float; a comma between two digits is read as its decimal point ("0,5" is 0.5), and
// a number beyond the float range becomes infinity.
// Any other format reads nothing and returns 0. At the end of the terminal's input (no window
// open, standard input closed) it returns -1.
int scanf(const char* format, std::int16_t* value);
int scanf(const char* format, float* value);
// Throws away what is left of the current input line, its line end included.
void discard_line();

// --- Text screen ---------------------------------------------------------------------------
inline constexpr int bw80 = 2;   // 80 x 25 cells, 8 x 16 pixels each

// Switches to the text screen: cleared, cursor at row 0, column 0, the normal attribute
// (colour 7 on black, no blink).
void textmode(int mode);
void clrscr();                   // the text screen cleared, cursor at row 0, column 0
void textcolor(int colour);      // foreground colour & 15, blink bit colour & 128; background kept
// Writes the UTF-8 text at the cursor in the current attribute and leaves the cursor behind it,
// on the next row after column 79. "\n" moves one row down in the same column, "\r" to column 0;
// other control characters are written as their glyphs.
[[gnu::format(printf, 1, 2)]] int cprintf(const char* format, ...);

}  // namespace platform
