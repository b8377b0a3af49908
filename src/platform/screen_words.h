// The screen in words, for those who cannot see the picture (the page's text copy, which a screen
// reader reads): the texts the program has put on the screen, in reading order, and a few words
// on what the picture shows. Kept from what the program writes and draws, never read back from
// pixels, and composed only when a back-end asks for it.
//
// On the graphics screen a text stays in the words until something is drawn over it: a fill
// (bar, fillellipse, clearviewport) or a console cell that covers at least half of it, a screen
// cleared, a new mode. Console rows are kept cell by cell and scroll with the console; texts of
// the 8 x 8 font are kept whole. On the text screen the words are its rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/screen.h"

namespace platform {

// One line of the screen's text: a console row, or the texts of the 8 x 8 font that share a
// top row, left to right. The lines of the whole screen come top to bottom; then those drawn
// within a viewport (a plot), each viewport's lines together, top to bottom, so that a plot
// is read after what stands beside it.
struct WordsLine {
    int top_px = 0;   // its top pixel row on the 640 x 480 screen (the text screen: row * 16)
    int left_px = 0;  // where its first character stands
    // UTF-8, without the blanks at its ends, each run of blanks inside as one. A Latin i or I in
    // a word with Cyrillic letters (the code page has no Ukrainian I), and one standing alone
    // among Cyrillic words, is read as the Cyrillic letter it stands for.
    std::string text;
    bool selected = false;  // the marked item of a menu
    friend bool operator==(const WordsLine&, const WordsLine&) = default;
};

struct ScreenWords {
    std::vector<WordsLine> lines;  // in reading order (WordsLine)
    Bilingual name;                // what the picture shows ("The main menu ..."); may be empty
    friend bool operator==(const ScreenWords&, const ScreenWords&) = default;
};

// The words of the screen now, in the current mode (none on the terminal).
ScreenWords screen_words();
// Changes with every change of the words (and of the mode), so that a back-end composes them
// only when they changed.
std::uint64_t screen_words_version();

// The text of the 8 x 8 font drawn at (x, y), in viewport coordinates, is the one selected; none
// other is, until the next call. Drawn over, it is no longer selected.
void select_drawn_text(int x, int y);
void select_no_text();
// What the picture shows in a few words, until the screen is cleared or a mode is entered.
void set_screen_name(const Bilingual& name);

// The words within the viewport, taken to be given back with its pixels after something was
// shown over them for a while (a table over the plot until a key).
struct KeptWords {
    struct Text {
        int left_px, top_px;  // on the screen
        Rect area;            // the viewport it was drawn in
        std::string codes;    // code page 866
    };
    struct Cell {
        int row, column;
        std::uint8_t code;
    };
    int left_px = 0, top_px = 0, right_px = -1, bottom_px = -1;  // the area, on the screen
    std::vector<Text> texts;
    std::vector<Cell> cells;
};
KeptWords keep_viewport_words();
// The area's words as they were when kept; whatever stands there now goes.
void give_back_words(const KeptWords& kept);

}  // namespace platform
