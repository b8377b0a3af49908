/*
 * Remembers which characters a graphics screen shows, beside its pixels, and turns them into lines
 * of UTF-8 text. WordsKeeper holds a grid of character cells and a list of texts drawn at pixel
 * positions; drawing adds to them, while covering, overwriting and scrolling take away what can no
 * longer be read. words() puts the rest into reading order, and a change count tells a reader when
 * to ask again. The free functions at the end apply this to the shared machine state, and in text
 * mode read the text screen instead.
 */
#include "platform/screen_words.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/cp866.h"
#include "platform/font.h"
#include "platform/private/machine_state.h"
#include "platform/utf8.h"

namespace platform {

namespace {

bool intersect(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

long long area_of(const Rect& r) { return static_cast<long long>(r.right - r.left + 1) * (r.bottom - r.top + 1); }

// Whether `cover` takes at least half of `box` (so that what is left cannot be read).
bool mostly_covered(const Rect& box, const Rect& cover) {
    if (!intersect(box, cover)) return false;
    const Rect common{std::max(box.left, cover.left), std::max(box.top, cover.top), std::min(box.right, cover.right),
                      std::min(box.bottom, cover.bottom)};
    // Doubling avoids rounding a half: of 81 pixels, 41 covered are enough and 40 are not.
    return area_of(common) * 2 >= area_of(box);
}

bool same_rect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

Rect cell_box(int row, int column) {
    return Rect{column * font::cell_width_px, row * font::large_height_px, (column + 1) * font::cell_width_px - 1,
                (row + 1) * font::large_height_px - 1};
}

bool is_cyrillic(char32_t c) { return c >= 0x400 && c <= 0x4FF; }
bool is_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_cyrillic(c); }

// The Latin i and I that stand for the Ukrainian letters: in a word with Cyrillic letters, or as
// a word of their own in a line that has Cyrillic words.
void read_latin_i_as_ukrainian(std::u32string& text) {
    // Standard code page 866 has no Cyrillic i, so Ukrainian text in it borrows the Latin one. In
    // a line with Cyrillic letters a lone i is changed, while the i in a Latin word such as
    // Windows stays.
    const bool cyrillic_line = std::any_of(text.begin(), text.end(), is_cyrillic);
    for (std::size_t start = 0; start < text.size();) {
        if (!is_letter(text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && is_letter(text[end])) ++end;
        const bool cyrillic_word = std::any_of(text.begin() + static_cast<std::ptrdiff_t>(start),
                                               text.begin() + static_cast<std::ptrdiff_t>(end), is_cyrillic);
        const bool lone_i = end - start == 1 && (text[start] == 'i' || text[start] == 'I') && cyrillic_line;
        if (cyrillic_word || lone_i) {
            for (std::size_t i = start; i < end; ++i) {
                if (text[i] == 'i') text[i] = U'\u0456';
                if (text[i] == 'I') text[i] = U'\u0406';
            }
        }
        start = end;
    }
}

// Code page 866 codes as a line's text: trimmed, runs of blanks as one (a code 0 is a blank).
std::string readable(std::string_view codes) {
    std::u32string text;
    for (const char byte : codes) {
        const auto code = static_cast<unsigned char>(byte);
        const char32_t c = code == 0 ? U' ' : cp866::to_unicode(code);
        const bool blank = c == U' ' || c == U'\u00A0';
        if (blank) {
            // A blank is added just after a written character, so leading blanks vanish, a run
            // shrinks to one, and at most one is left at the end to remove.
            if (!text.empty() && text.back() != U' ') text.push_back(U' ');
        } else {
            text.push_back(c);
        }
    }
    if (!text.empty() && text.back() == U' ') text.pop_back();
    read_latin_i_as_ukrainian(text);
    std::string utf8;
    for (char32_t c : text) append_utf8(utf8, c);
    return utf8;
}

// The column of the first character that is not blank; -1 in a blank row.
int first_written(std::string_view codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Treats as blank what readable() does: 0, space and 0xFF, the no-break space of code page
        // 866, so that a line's left edge and its text start at the same character.
        if (codes[i] != 0 && codes[i] != ' ' && static_cast<unsigned char>(codes[i]) != 0xFF) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

void WordsKeeper::clear() {
    // Clearing what is already empty is no change, so a repeated call leaves the count alone.
    const bool empty = drawn_.empty() && name_ == Bilingual{} && selected_left_ < 0 &&
                       std::all_of(cells_.begin(), cells_.end(), [](std::uint8_t c) { return c == 0; });
    if (empty) return;
    cells_.fill(0);
    drawn_.clear();
    selected_left_ = selected_top_ = -1;
    name_ = Bilingual{};
    ++changes_;
}

void WordsKeeper::drop_drawn_in(Rect area) {
    const std::size_t erased = std::erase_if(drawn_, [&](const Drawn& d) {
        if (!mostly_covered(d.box, area)) return false;
        // The selection is held as a corner, not as a link to the entry, so it has to be dropped
        // together with the text at that corner.
        if (d.box.left == selected_left_ && d.box.top == selected_top_) selected_left_ = selected_top_ = -1;
        return true;
    });
    if (erased > 0) ++changes_;
}

void WordsKeeper::cover(Rect area) {
    drop_drawn_in(area);
    // Only the rows and columns the area reaches.
    const int first_row = std::max(area.top, 0) / font::large_height_px;
    // A slightly negative bottom or right edge divides to 0 rather than -1, but mostly_covered()
    // then turns down the cells of that row or column.
    const int last_row = std::min(area.bottom / font::large_height_px, rows - 1);
    const int first_column = std::max(area.left, 0) / font::cell_width_px;
    const int last_column = std::min(area.right / font::cell_width_px, columns - 1);
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = first_column; column <= last_column; ++column) {
            std::uint8_t& cell = cells_[static_cast<std::size_t>(row * columns + column)];
            if (cell != 0 && mostly_covered(cell_box(row, column), area)) {
                cell = 0;
                ++changes_;
            }
        }
    }
}

void WordsKeeper::draw_text(int left, int top, Rect area, std::string codes) {
    if (codes.empty()) return;
    const Rect box{left, top, left + static_cast<int>(codes.size()) * font::cell_width_px - 1, top + font::small_height_px - 1};
    if (!intersect(box, Screen::whole_screen)) return;
    // The same text drawn again in its place (in another colour) is still one text.
    const auto same_place = [&](const Drawn& d) { return d.box.left == left && d.box.top == top; };
    if (const auto it = std::find_if(drawn_.begin(), drawn_.end(), same_place); it != drawn_.end() && it->codes == codes) return;
    // A text is known by its top left corner, with at most one entry for each. New codes there
    // replace the old ones even if they are shorter, and a selection of that corner stays.
    std::erase_if(drawn_, same_place);
    drawn_.push_back(Drawn{box, area, std::move(codes)});
    ++changes_;
}

void WordsKeeper::put_cell(int row, int column, std::uint8_t code) {
    if (row < 0 || row >= rows || column < 0 || column >= columns) return;
    // A cell is one character wide, so it can take half of a text of one or two characters; longer
    // texts survive a single cell. This comes before the comparison below, since a text may have
    // been drawn over a cell that still holds the same code.
    drop_drawn_in(cell_box(row, column));
    std::uint8_t& cell = cells_[static_cast<std::size_t>(row * columns + column)];
    if (cell == code) return;
    cell = code;
    ++changes_;
}

void WordsKeeper::scroll_up(Rect area, int rows_px) {
    // Cells move by whole rows: the console scrolls by its own row height.
    const int moved_rows = rows_px / font::large_height_px;
    // Going from the top down, the source row is still unchanged when it is read. With an area of
    // exactly cell rows 2 to 5 moved by one, rows 2 to 4 take 3 to 5, and row 5 is emptied because
    // its source lies outside. Cells that lie across the area's edge are emptied too.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Rect box = cell_box(row, column);
            if (!intersect(box, area)) continue;
            const int from = row + moved_rows;
            std::uint8_t code = 0;
            if (inside(box, area) && from < rows && inside(cell_box(from, column), area)) {
                code = cells_[static_cast<std::size_t>(from * columns + column)];
            }
            cells_[static_cast<std::size_t>(row * columns + column)] = code;
        }
    }
    std::vector<Drawn> kept;
    for (Drawn& d : drawn_) {
        if (!intersect(d.box, area)) {
            kept.push_back(std::move(d));
            continue;
        }
        const bool was_selected = d.box.left == selected_left_ && d.box.top == selected_top_;
        Rect up = d.box;
        up.top -= rows_px;
        up.bottom -= rows_px;
        // A text moves by exact pixels, unlike the cells, and is kept if it lies wholly in the
        // area both before and after. Its d.area stays as it was, since words() groups and sorts
        // by it.
        if (inside(d.box, area) && inside(up, area)) {
            if (was_selected) selected_top_ = up.top;
            kept.push_back(Drawn{up, d.area, std::move(d.codes)});
        } else if (was_selected) {
            selected_left_ = selected_top_ = -1;
        }
    }
    drawn_ = std::move(kept);
    ++changes_;
}

// Stores the corner without looking for a text there; words() marks a line when one of its texts
// has this corner.
void WordsKeeper::select(int left, int top) {
    if (left == selected_left_ && top == selected_top_) return;
    selected_left_ = left;
    selected_top_ = top;
    ++changes_;
}

void WordsKeeper::set_name(const Bilingual& name) {
    if (name_ == name) return;
    name_ = name;
    ++changes_;
}

KeptWords WordsKeeper::keep(Rect area) const {
    KeptWords kept{area.left, area.top, area.right, area.bottom, {}, {}};
    for (const Drawn& d : drawn_) {
        // A text that merely reaches into the area is copied whole.
        if (intersect(d.box, area)) kept.texts.push_back({d.box.left, d.box.top, d.area, d.codes});
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint8_t code = cells_[static_cast<std::size_t>(row * columns + column)];
            if (code != 0 && intersect(cell_box(row, column), area)) kept.cells.push_back({row, column, code});
        }
    }
    return kept;
}

void WordsKeeper::give_back(const KeptWords& kept) {
    if (kept.left_px > kept.right_px || kept.top_px > kept.bottom_px) return;
    // cover() drops the selection along with a selected text, and KeptWords carries none, so the
    // present one is set aside here and restored last.
    const int selected_left = selected_left_, selected_top = selected_top_;
    // What now lies in the area has to go first; later, this call would erase the words just given
    // back.
    cover(Rect{kept.left_px, kept.top_px, kept.right_px, kept.bottom_px});
    for (const KeptWords::Text& t : kept.texts) draw_text(t.left_px, t.top_px, t.area, t.codes);
    // Written directly, because put_cell() would drop short texts given back just above if they
    // lie under the cell. The indices are not checked, so they must be those that keep() recorded.
    for (const KeptWords::Cell& c : kept.cells) cells_[static_cast<std::size_t>(c.row * columns + c.column)] = c.code;
    selected_left_ = selected_left, selected_top_ = selected_top;
}

ScreenWords WordsKeeper::words() const {
    // Where a line comes in reading order: the whole screen's first, then each viewport's.
    using Place = std::tuple<bool, int, int, int, int>;  // in a viewport; its top, left; the line's top, left
    std::vector<std::pair<Place, WordsLine>> placed;
    for (int row = 0; row < rows; ++row) {
        const std::string_view codes(reinterpret_cast<const char*>(&cells_[static_cast<std::size_t>(row * columns)]),
                                     columns);
        const int first = first_written(codes);
        if (first < 0) continue;
        const WordsLine line{row * font::large_height_px, first * font::cell_width_px, readable(codes), false};
        placed.push_back({Place{false, 0, 0, line.top_px, line.left_px}, line});
    }
    // The texts of one top row in one viewport make one line, left to right.
    std::map<Place, std::vector<const Drawn*>> by_line;
    for (const Drawn& d : drawn_) {
        const bool in_viewport = !same_rect(d.area, Screen::whole_screen);
        // The last field is 0 here so that texts side by side fall under one key; the real left
        // edge is filled in below for sorting. Texts at x = 40 and 200, both at y = 120 in a
        // viewport whose corner is (40, 100), share the key {true, 100, 40, 120, 0}.
        by_line[Place{in_viewport, in_viewport ? d.area.top : 0, in_viewport ? d.area.left : 0, d.box.top, 0}].push_back(&d);
    }
    for (auto& [place, texts] : by_line) {
        std::sort(texts.begin(), texts.end(), [](const Drawn* a, const Drawn* b) { return a->box.left < b->box.left; });
        std::string codes;
        bool selected = false;
        for (const Drawn* d : texts) {
            // The space keeps neighbouring texts apart; readable() removes any surplus.
            codes += d->codes + " ";
            selected = selected || (d->box.left == selected_left_ && d->box.top == selected_top_);
        }
        const WordsLine line{texts.front()->box.top, texts.front()->box.left, readable(codes), selected};
        if (line.text.empty()) continue;
        Place at = place;
        std::get<4>(at) = line.left_px;
        placed.push_back({at, line});
    }
    // Places compare field by field and false comes before true, which puts whole-screen lines
    // first. Equal places keep their order, a cell row before a drawn line.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ScreenWords words{{}, name_};
    for (auto& [place, line] : placed) words.lines.push_back(std::move(line));
    return words;
}

std::vector<WordsLine> text_screen_lines(const TextScreen& text) {
    std::vector<WordsLine> lines;
    for (int row = 0; row < TextScreen::rows; ++row) {
        std::string codes;
        for (int column = 0; column < TextScreen::columns; ++column) codes += static_cast<char>(text.at(row, column).code);
        const int first = first_written(codes);
        if (first < 0) continue;
        lines.push_back({row * TextScreen::cell_height_px, first * TextScreen::cell_width_px, readable(codes), false});
    }
    return lines;
}

// In text mode the lines come from the text screen while the name still comes from the keeper; in
// terminal mode both are left empty.
ScreenWords screen_words() {
    const MachineState& m = machine();
    switch (m.mode) {
    case Mode::graphics: return m.words.words();
    case Mode::text: return ScreenWords{text_screen_lines(m.text), m.words.name()};
    case Mode::terminal: break;
    }
    return {};
}

std::uint64_t screen_words_version() {
    const MachineState& m = machine();
    // Both only grow, and a mode change clears the words: any change makes a new sum.
    return m.words.changes() + m.text.changes();
}

// x and y must be those the text was drawn at, under the same viewport: the sums have to equal its
// stored screen corner exactly.
void select_drawn_text(int x, int y) {
    MachineState& m = machine();
    const Rect viewport = m.screen.viewport();
    m.words.select(viewport.left + x, viewport.top + y);
}

// The pair (-1, -1) is the mark for no selection that WordsKeeper itself sets when a selected text
// goes.
void select_no_text() { machine().words.select(-1, -1); }

void set_screen_name(const Bilingual& name) { machine().words.set_name(name); }

// The rectangle goes into the result, so the words return to the same place even if the viewport
// has changed by then.
KeptWords keep_viewport_words() {
    const MachineState& m = machine();
    return m.words.keep(m.screen.viewport());
}

void give_back_words(const KeptWords& kept) { machine().words.give_back(kept); }

}  // namespace platform
