// The back-end of the program in a web page: the page's canvas shows the picture, the page's
// keyboard (and its on-screen keys) give the key presses, performance.now() is the clock. Every
// wait hands control back to the browser (Asyncify), so the page stays live.
//
// The page side (page.js) owns everything the browser does: scaling the canvas, turning keyboard
// events into key presses, PrintScreen and Alt+Enter, and what the page shows when the program
// has ended. This back-end reaches it through the `page` object the module was created with.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform::web {

// A back-end for the module's page. The window is always there: opening it shows the canvas.
// There is no terminal: what the program writes to it goes to the browser's console, and
// reading it finds the end of input at once.
std::unique_ptr<Backend> make_backend();

}  // namespace platform::web
