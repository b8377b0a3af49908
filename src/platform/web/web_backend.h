// The back-end of the program in a web page: the page's canvas shows the picture, the page's
// keyboard (and its on-screen keys) give the key presses, performance.now() is the clock. Every
// wait hands control back to the browser (Asyncify), so the page stays live.
//
// The page side (page.js) owns everything the browser does: scaling the canvas, turning keyboard
// events into key presses, PrintScreen and Alt+Enter, and what the page shows when the program
// has ended. This back-end reaches it through the `page` object the module was created with.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace platform::web {

// A back-end for the module's page. The window is always there: opening it shows the canvas, so
// the program never takes the path for a machine without a display.
std::unique_ptr<Backend> make_backend();
// A page has no terminal: what the program writes to one goes to the browser's console, and
// reading from one finds the end of input at once. The end of the process is the end of the
// program in the page, which then offers to start it again.
std::unique_ptr<Terminal> make_terminal();
// The options of the page's address, its query's and then its fragment's, in their order: name
// and value, percent-decoded ("" for a name without a value).
std::vector<std::pair<std::string, std::string>> address_options();
// A line in the browser's console, as a warning.
void warn(std::string_view line);
// A text chunk that every picture the page saves carries from now on ("Software", ...).
void describe_pictures(std::string_view keyword, std::string_view text);
// Keeps a line of the record in the page, which offers the record as "record.csv"; the header
// goes in front of the first line, and the local time in front of each line.
void record(std::string_view header, std::string_view line);
// Keeps the samples of a curve in the page, which offers them as "samples.csv" beside the record:
// the header in front of the first curve's, the local time in front of each line of `lines`.
void samples(std::string_view header, std::string_view lines);

}  // namespace platform::web
