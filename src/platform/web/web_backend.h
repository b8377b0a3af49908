// The back-end of the program in a web page: the page's canvas shows the picture, the page's
// keyboard (and its on-screen keys) give the key presses, performance.now() is the clock. Every
// wait hands control back to the browser (Asyncify), so the page stays live.
//
// The page side (page.js) owns everything the browser does: scaling the canvas, turning keyboard
// events into key presses, PrintScreen and Alt+Enter, and what the page shows when the program
// has ended. This back-end reaches it through the `page` object the module was created with.
#pragma once

#include <memory>
#include <string_view>

#include "platform/backend.h"

namespace platform::web {

// A back-end for the module's page. The window is always there: opening it shows the canvas, so
// the program never takes the path for a machine without a display.
std::unique_ptr<Backend> make_backend();
// A page has no terminal: what the program writes to one goes to the browser's console, and
// reading from one finds the end of input at once. The end of the process is the end of the
// program in the page, which then offers to start it again.
std::unique_ptr<Terminal> make_terminal();
// True when the page's address holds the option `name`, in its query or its fragment: "?exact",
// "?exact=1", "?scale=2&exact" and "#exact" all hold "exact".
bool address_has(std::string_view name);

}  // namespace platform::web
