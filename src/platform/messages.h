// The program's own messages (option errors, settings notices, the record's errors, the lines of
// the window and the host), each under its name, in English and in Ukrainian. A message is
// looked up by its name and filled in: "{1}", "{2}", ... stand for the values given, each of
// them in both languages (a quoted value reads 'value' in English and «value» in Ukrainian).
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/language.h"

namespace platform {

enum class Message {
    // the command line, the settings files and the page's address
    unknown_option,
    unexpected_argument,
    takes_no_value,
    needs_value,
    needs_folder,
    needs_file,
    is_a_switch,
    needs_whole_number,
    needs_word,
    needs_word_without_blanks,
    needs_variant,
    needs_variants,
    needs_bands,
    needs_rise_limits,
    not_a_setting,
    not_an_option_of_the_page,
    // the settings files
    settings_line_ignored,
    settings_file_not_read,
    longer_than_kilobytes,
    a_folder_not_a_file,
    settings_captures_unusable,
    settings_record_unusable,
    settings_samples_unusable,
    more_notices,
    // the record
    record_cannot_write,
    record_cannot_append,
    samples_cannot_write,
    record_no_file,
    record_not_a_regular_file,
    record_disk_full,
    record_line_not_appended,
    // the pictures
    picture_saved_line,
    picture_not_saved_line,
    picture_saved,
    picture_not_saved,
    the_current_folder,
    the_current_folder_at,
    not_a_folder,
    captures_refused,
    captures_fall_back,
    // the display
    no_display,
    sdl_found_no_display,
    no_display_variables,
    cannot_connect_to,
    display_lost,
    window_did_not_appear,
    window_manager_did_not_change_the_window,
    // the page
    picture_saved_to_the_downloads,
};

struct MessageText {
    Message id;
    std::string_view name;  // the id's name, for tests and for the reader of a log
    std::string_view english;
    std::string_view ukrainian;
};

// Every message, in the order of Message.
std::span<const MessageText> message_table();

// The message `id`, its "{N}" replaced by the N-th of `values` (a "{N}" with no value stays as
// it is).
Bilingual message(Message id, std::initializer_list<Bilingual> values = {});

// 'text' in English quotes, «text» in Ukrainian ones.
Bilingual quoted(std::string_view text);

}  // namespace platform
