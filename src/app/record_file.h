// The record of a lab: one CSV line for every curve, appended to a file that is never truncated.
#pragma once

#include <string>

#include "study/lab.h"
#include "study/lab_texts.h"

namespace app {

// Why curves cannot be appended to the file, or empty when they can. Makes the file, empty, when
// it is missing; never truncates or changes one that is there.
std::string unwritable_record(const std::string& path);

// Appends the curve's line, with the header in front when the file is empty, in one write to a
// file opened for appending alone. Returns why not, or empty.
std::string append_record(const std::string& path, const study::DrawnCurve& curve,
                          study::RecordStyle style = study::RecordStyle::commas);

// Appends the samples of the curve, the `curve_number`-th of the run, drawn on the plot of the
// scales given, with the samples' header in front when the file is empty. Returns why not, or
// empty.
std::string append_samples(const std::string& path, const study::DrawnCurve& curve, int curve_number,
                           int time_scale_px, int value_scale_px, study::RecordStyle style = study::RecordStyle::commas);

}  // namespace app
