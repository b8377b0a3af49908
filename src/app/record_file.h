// The record of a lab: one CSV line for every curve, appended to a file that is never truncated.
#pragma once

#include <string>
#include <string_view>

#include "platform/language.h"
#include "study/lab.h"

namespace app {

// Why curves cannot be appended to the file, or empty when they can. Makes the file, empty, when
// it is missing; never truncates or changes one that is there.
platform::Bilingual unwritable_record(const std::string& path);

// Appends the curve's line, with the header in front when the file is empty, in one write to a
// file opened for appending alone. Returns why not, or empty.
platform::Bilingual append_record(const std::string& path, const study::DrawnCurve& curve);

// The same for any line of a record: `line` with `header` in front when the file is empty.
platform::Bilingual append_record_line(const std::string& path, std::string_view header, std::string_view line);

// The local time now, as a record's lines begin: "2026-12-31 14:30:05".
std::string local_date_time();

}  // namespace app
