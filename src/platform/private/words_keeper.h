// What the screen_words of graphics mode are made of: the console's cells and the texts of the
// 8 x 8 font, as the platform's operations write and draw them (screen_words.h says when a text
// goes). All coordinates are those of the screen, both corners of a rectangle included.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/screen.h"
#include "platform/screen_words.h"
#include "platform/text_screen.h"

namespace platform {

class WordsKeeper {
public:
    static constexpr int rows = Screen::height / TextScreen::cell_height_px;  // 30
    static constexpr int columns = TextScreen::columns;                      // 80

    void clear();                                  // no text, no selection, no name
    void cover(Rect area);                         // what a fill or a cleared area takes away
    // Code page 866 codes at (left, top), drawn within `area` (the viewport then).
    void draw_text(int left, int top, Rect area, std::string codes);
    void put_cell(int row, int column, std::uint8_t code);
    void scroll_up(Rect area, int rows_px);        // as Screen::scroll_up moves the pixels
    void select(int left, int top);
    void set_name(const Bilingual& name);
    KeptWords keep(Rect area) const;
    void give_back(const KeptWords& kept);

    ScreenWords words() const;
    const Bilingual& name() const { return name_; }
    std::uint64_t changes() const { return changes_; }

private:
    struct Drawn {
        Rect box;
        Rect area;  // the viewport it was drawn in
        std::string codes;
    };

    void drop_drawn_in(Rect area);

    std::array<std::uint8_t, rows * columns> cells_{};  // 0 where nothing was written
    std::vector<Drawn> drawn_;                          // oldest first
    int selected_left_ = -1, selected_top_ = -1;        // the selected text's corner; -1: none
    Bilingual name_;
    std::uint64_t changes_ = 0;
};

// The lines of the text screen, as screen_words gives them.
std::vector<WordsLine> text_screen_lines(const TextScreen& text);

}  // namespace platform
