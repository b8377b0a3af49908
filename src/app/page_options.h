// What the page takes of the app: the options of its address, and the lab's record and samples,
// which the page keeps for a download.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "study/lab.h"

namespace app {

struct AddressOptions {
    Options options;
    std::vector<std::string> warnings;  // for the browser's console, in English
};

// The options of the page's address, applied in order; one that is unknown or has a bad value is
// left out with a warning. At most ten are named one by one, the rest counted in one more line: a
// browser's console takes a while for each line, and thousands would hold the start up.
AddressOptions address_options(const std::vector<std::pair<std::string, std::string>>& pairs);

// Hands the page a header and the lines (without the local time, which the page puts in front)
// to keep.
using KeepLines = std::function<void(const std::string& header, const std::string& lines)>;

// The lab options of the page: the record's lines (the task's attempts in the lab task, never the
// element's curve) and the curves' samples, where the options ask for them, go to `record` and
// `samples`.
study::LabOptions page_lab_options(const Options& options, KeepLines record, KeepLines samples);

}  // namespace app
