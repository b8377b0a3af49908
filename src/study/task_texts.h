// The texts of the lab task outside its screens: the record's CSV of the attempts and the
// teacher's answer table.
#pragma once

#include <string>
#include <string_view>

#include "model/formulas.h"
#include "study/lab.h"

namespace study {

// The record of the attempts: its header and one line for an attempt, both without a line end.
// A line holds the date and time (`date_time`, "2026-12-31 14:30:05"; the page adds its own in
// front of an empty one), the mode, the key's digest, the variant, the attempt's number, the
// model's T1, T2 and K as typed, the deviation (empty when infinite), the tolerance and whether
// it was accepted; never the element's own values.
std::string task_record_header();
std::string task_record_line(const TaskAttempt& attempt, model::Formulas formulas, std::string_view date_time);

// The answer table of the variants first to last under the key, as CSV: a header, then one line
// a variant (variant, kind, T1, T2, K, Xn, Xk, Q, the values by tenths_text), each ended by
// "\n".
std::string task_answers(int first, int last, std::string_view key);

// The float's shortest decimal text that reads back as the same float ("0.3", "-3.5", "2"), for
// what a student typed.
std::string shortest_number(float value);

// A number of whole tenths in decimals, by integer arithmetic alone, the same on every platform:
// 15 "1.5", -40 "-4", 0 "0".
std::string tenths_text(int tenths);

}  // namespace study
