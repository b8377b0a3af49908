/*
 * Formats the lab task's numbers and CSV text, returning strings and writing no file. An attempt's
 * line passes its floats through shortest_number, while the answer table computes each variant's
 * element from the key and passes its tenths through tenths_text. Headers and values are matched
 * by position alone, so a column must change in both.
 */
#include "study/task_texts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/variant.h"
#include "study/lab_texts.h"

namespace study {

std::string shortest_number(float value) {
    char text[32];
    // 12.5 fails as "1e+01" and "12", then matches as "12.5".
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) return text;
    }
    // Nine significant digits identify any finite float; a NaN also ends here, since it equals
    // nothing.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string tenths_text(int tenths) {
    const int size = tenths < 0 ? -tenths : tenths;
    // The sign is written apart because -4 / 10 is 0 and would lose it: -4 gives "-0.4".
    std::string text = (tenths < 0 ? "-" : "") + std::to_string(size / 10);
    if (size % 10 != 0) text += "." + std::to_string(size % 10);
    return text;
}

std::string task_record_header() {
    return "date_time,task,mode,key_digest,variant,attempt,T1,T2,K,deviation_percent,tolerance_percent,accepted";
}

std::string task_record_line(const TaskAttempt& attempt, model::Formulas formulas, std::string_view date_time) {
    std::string deviation;
    if (std::isfinite(attempt.deviation_percent)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", attempt.deviation_percent);
        deviation = text;
    }
    // No field can hold a comma, a quote or a line end: the date, words, digits and numbers.
    const std::string fields[] = {
        std::string(date_time),
        "task",
        formulas == model::Formulas::exact ? "exact" : "default",
        attempt.key_digest,
        std::to_string(attempt.variant),
        std::to_string(attempt.attempt),
        shortest_number(attempt.model.T1),
        shortest_number(attempt.model.T2),
        shortest_number(attempt.model.K),
        deviation,
        std::to_string(attempt.tolerance_percent),
        attempt.accepted ? "yes" : "no",
    };
    std::string line;
    // The address comparison finds the first field, so f must stay a reference; a copy would put a
    // comma in front.
    for (const std::string& f : fields) line += (&f == &fields[0] ? "" : ",") + f;
    return line;
}

std::string task_answers(int first, int last, std::string_view key) {
    std::string table = "variant,kind,T1,T2,K,Xn,Xk,Q\n";
    for (int variant = first; variant <= last; ++variant) {
        const model::TaskElement e = model::task_element(variant, key);
        table += std::to_string(variant) + "," + kind_name(e.kind);
        for (const int tenths : {e.T1_tenths, e.T2_tenths, e.K_tenths, e.Xn_tenths, e.Xk_tenths, e.Q_tenths}) {
            table += "," + tenths_text(tenths);
        }
        table += "\n";
    }
    return table;
}

}  // namespace study
