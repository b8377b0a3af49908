// The fields and lines of CSV text without quoted fields, as the program's tables and records
// write it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace csv_lines {

// The fields of a CSV line without quoted fields.
inline std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace csv_lines
