/*
 * Keeps the wording of the program's messages in one compile-time table and fills it in on
 * request. message() uses the id as a row number, then runs the row's English and Ukrainian texts
 * through the same filler, which picks from each value the half in that language. The result is
 * again a Bilingual, so it can serve as a value of another message, such as a reason inside a
 * longer line. Nothing here changes at run time; the lookup rests on the order of the rows.
 */
#include "platform/messages.h"

#include <array>
#include <string>

namespace platform {
namespace {

using enum Message;

// A new id needs its row at the same position here as in Message, because message() indexes by it
// without a search. A placeholder is a single digit from 1 to 9 in braces, and the two texts of a
// row use the same numbers for the same values. The row cannot_connect_to has no blank before its
// placeholder, so a value that needs one must bring it.
constexpr MessageText texts[] = {
    {unknown_option, "unknown_option", "unknown option {1}", "невідома опція {1}"},
    {unexpected_argument, "unexpected_argument", "unexpected argument {1}", "зайвий аргумент {1}"},
    {takes_no_value, "takes_no_value", "{1} takes no value", "{1} не приймає значення"},
    {needs_value, "needs_value", "{1} needs a value", "{1} потребує значення"},
    {needs_folder, "needs_folder", "{1} needs a folder", "{1} потребує теки"},
    {needs_file, "needs_file", "{1} needs a file", "{1} потребує файла"},
    {is_a_switch, "is_a_switch", "{1} is a switch: 1, yes, on or true, or 0, no, off or false, not {2}",
     "{1} — перемикач: 1, yes, on чи true або 0, no, off чи false, а не {2}"},
    {needs_whole_number, "needs_whole_number", "{1} needs a whole number from {2} to {3}, not {4}",
     "{1} потребує цілого числа від {2} до {3}, а не {4}"},
    {needs_word, "needs_word", "{1} needs a word", "{1} потребує слова"},
    {needs_word_without_blanks, "needs_word_without_blanks", "{1} needs a word without blanks, not {2}",
     "{1} потребує слова без пропусків, а не {2}"},
    {needs_variant, "needs_variant", "{1} needs a variant from {2} to {3}, not {4}",
     "{1} потребує номера варіанта від {2} до {3}, а не {4}"},
    {needs_variants, "needs_variants", "{1} needs variants A-B from {2} to {3}, A at most B, not {4}",
     "{1} потребує варіантів A-B від {2} до {3}, A не більше за B, а не {4}"},
    {needs_bands, "needs_bands", "{1} needs one or two percentages from 0.5 to 10 (as 5,2), not {2}",
     "{1} потребує одного чи двох відсотків від 0.5 до 10 (як 5,2), а не {2}"},
    {needs_rise_limits, "needs_rise_limits", "{1} needs 10-90, 5-95 or 0-100, not {2}", "{1} потребує 10-90, 5-95 чи 0-100, а не {2}"},
    {not_a_setting, "not_a_setting", "{1} is not a setting", "{1} не задають у файлі налаштувань"},
    {not_an_option_of_the_page, "not_an_option_of_the_page", "{1} is not an option of the page",
     "{1} не є опцією сторінки"},

    {settings_line_ignored, "settings_line_ignored", "{1}:{2}: {3}; the line is ignored", "{1}:{2}: {3}; рядок пропущено"},
    {settings_file_not_read, "settings_file_not_read", "{1}: {2}; not read", "{1}: {2}; файл не прочитано"},
    {longer_than_kilobytes, "longer_than_kilobytes", "longer than {1} kB", "довший за {1} КБ"},
    {a_folder_not_a_file, "a_folder_not_a_file", "a folder, not a file", "тека, а не файл"},
    {settings_captures_unusable, "settings_captures_unusable",
     "settings: captures = {1}: cannot save pictures there: {2}; they go where they go without a folder",
     "налаштування: captures = {1}: туди не можна зберігати знімки: {2}; вони підуть туди, куди й без теки"},
    {settings_record_unusable, "settings_record_unusable",
     "settings: record = {1}: cannot write there: {2}; no record is kept",
     "налаштування: record = {1}: туди не можна записувати: {2}; запис не ведеться"},
    {settings_samples_unusable, "settings_samples_unusable",
     "settings: samples = {1}: cannot write there: {2}; no samples are kept",
     "налаштування: samples = {1}: туди не можна записувати: {2}; відліки не записуються"},
    {more_notices, "more_notices", " (and {1} more, on standard error)", " (і ще {1} — у стандартному потоці помилок)"},

    {record_cannot_write, "record_cannot_write", "--record: cannot write {1}: {2}", "--record: не вдалося записати {1}: {2}"},
    {record_cannot_append, "record_cannot_append", "--record: cannot append to {1}: {2}",
     "--record: не вдалося дописати до {1}: {2}"},
    {samples_cannot_write, "samples_cannot_write", "--samples: cannot write {1}: {2}", "--samples: не вдалося записати {1}: {2}"},
    {record_no_file, "record_no_file", "no file", "не вказано файла"},
    {record_not_a_regular_file, "record_not_a_regular_file", "not a regular file", "це не звичайний файл"},
    {record_disk_full, "record_disk_full", "the disk is full", "диск заповнено"},
    {record_line_not_appended, "record_line_not_appended", "dynchar \u2014 cannot append this curve to the record {1}: {2}",
     "dynchar \u2014 не вдається дописати цю криву до запису {1}: {2}"},

    {picture_saved_line, "picture_saved_line", "dynchar \u2014 saved {1}", "dynchar \u2014 збережено {1}"},
    {picture_not_saved_line, "picture_not_saved_line", "dynchar \u2014 cannot save: {1}",
     "dynchar \u2014 не вдалося зберегти: {1}"},
    {picture_saved, "picture_saved", "Picture saved: {1} in {2}", "Знімок збережено: {1} у теці {2}"},
    {picture_not_saved, "picture_not_saved", "Cannot save the picture. {1}", "Не вдалося зберегти знімок. {1}"},
    {the_current_folder, "the_current_folder", "the current folder", "поточна тека"},
    {the_current_folder_at, "the_current_folder_at", "the current folder {1}", "поточна тека {1}"},
    {not_a_folder, "not_a_folder", "not a folder", "це не тека"},
    {captures_refused, "captures_refused", "--captures: cannot save pictures in {1}: {2}",
     "--captures: у теці {1} не можна зберігати знімки: {2}"},
    {captures_fall_back, "captures_fall_back", "dynchar \u2014 {1}; pictures go to the usual folders",
     "dynchar \u2014 {1}; знімки підуть у звичні теки"},

    {no_display, "no_display", "dynchar: no display: {1}", "dynchar: немає дисплея: {1}"},
    {sdl_found_no_display, "sdl_found_no_display", "SDL found no display", "SDL не знайшла дисплея"},
    {no_display_variables, "no_display_variables", "neither DISPLAY nor WAYLAND_DISPLAY is set",
     "не задано ні DISPLAY, ні WAYLAND_DISPLAY"},
    {cannot_connect_to, "cannot_connect_to", "cannot connect to{1}", "не вдається з’єднатися з{1}"},
    {display_lost, "display_lost", "dynchar: the connection to the display was lost",
     "dynchar: з’єднання з дисплеєм утрачено"},
    {window_did_not_appear, "window_did_not_appear", "dynchar: the window did not appear within {1} s",
     "dynchar: вікно не з’явилося за {1} с"},
    {window_manager_did_not_change_the_window, "window_manager_did_not_change_the_window",
     "dynchar: the window manager did not change the window within {1} s",
     "dynchar: віконний менеджер не змінив вікна за {1} с"},

    {picture_saved_to_the_downloads, "picture_saved_to_the_downloads", "Picture saved to the downloads: {1}",
     "Знімок збережено в теку завантажень: {1}"},
};

// The table is in the order of Message, so that an id is its row.
constexpr bool in_order() {
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // Row 3, for example, must carry needs_value, the enumerator whose value is 3.
        if (static_cast<std::size_t>(texts[i].id) != i) return false;
    }
    return true;
}
// Evaluated while compiling, so two swapped rows stop the build instead of showing one message
// under the other's id.
static_assert(in_order(), "the rows of the messages follow the order of Message");

// Consumes the text from the front and builds the result in out. For "{1} needs a value" with the
// value quoted("--x") in English, the first pass finds the brace at 0 and appends '--x'; the
// second finds no brace and takes the remaining " needs a value" whole.
std::string filled(std::string_view text, std::initializer_list<Bilingual> values, Language language) {
    std::string out;
    while (!text.empty()) {
        const std::size_t open = text.find('{');
        // The order of the tests matters. npos comes first because npos + 2 would wrap round to 1
        // and pass the length test; the length test then makes both following characters readable;
        // the digit is known to be 1 to 9 before '1' is subtracted from it. "{0}", "{10}" and a
        // number beyond the values given all fail here and stay in the text as written.
        if (open == std::string_view::npos || open + 2 >= text.size() || text[open + 2] != '}' ||
            text[open + 1] < '1' || text[open + 1] > '9' ||
            static_cast<std::size_t>(text[open + 1] - '1') >= values.size()) {
            // With no brace left, the whole rest is literal. Otherwise the text up to and
            // including this brace is copied, and the search goes on right behind it, so "{{1}"
            // still gives a brace followed by the first value. At least one character is taken
            // each time, which is what ends the loop.
            const std::size_t take = open == std::string_view::npos ? text.size() : open + 1;
            out += text.substr(0, take);
            text.remove_prefix(take);
            continue;
        }
        out += text.substr(0, open);
        // The value goes into the output and not back into the text being searched, so a file name
        // that contains "{2}" is kept literally instead of being filled in again.
        out += values.begin()[text[open + 1] - '1'].in(language);
        // Skips the three characters of the placeholder: brace, digit, brace.
        text.remove_prefix(open + 3);
    }
    return out;
}

}  // namespace

// The span and the views in its rows point at static data, so a caller may keep them for the whole
// run.
std::span<const MessageText> message_table() { return texts; }

Bilingual message(Message id, std::initializer_list<Bilingual> values) {
    // No range check is made: the id has to be one of the enumerators that have a row.
    const MessageText& row = texts[static_cast<std::size_t>(id)];
    // The same values are read twice, once for each language: needs_word with quoted("x") gives
    // "'x' needs a word" in English and "«x» потребує слова" in Ukrainian.
    return {filled(row.english, values, Language::english), filled(row.ukrainian, values, Language::ukrainian)};
}

// Only the marks differ between the halves. The text between them is copied unchanged; escaping is
// the work of printable().
Bilingual quoted(std::string_view text) { return {"'" + std::string(text) + "'", "«" + std::string(text) + "»"}; }

}  // namespace platform
