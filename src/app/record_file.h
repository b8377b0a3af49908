// The record of a lab: one CSV line for every curve, appended to a file that is never truncated.
#pragma once

#include <string>

#include "platform/language.h"
#include "study/lab.h"

namespace app {

// Why curves cannot be appended to the file, or empty when they can. Makes the file, empty, when
// it is missing; never truncates or changes one that is there.
platform::Bilingual unwritable_record(const std::string& path);

// Appends the curve's line, with the header in front when the file is empty, in one write to a
// file opened for appending alone. Returns why not, or empty.
platform::Bilingual append_record(const std::string& path, const study::DrawnCurve& curve);

}  // namespace app
