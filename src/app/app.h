// The program entry: the graphics mode, the main menu and its loop.
#pragma once

#include <string_view>

#include "study/lab.h"

namespace app {

// Starts the graphics mode, draws the menu and runs the menu loop until Esc, or Enter on
// "Exit", ends the program (back on the terminal). When no display is found it prints the error
// on the terminal, waits for one key and ends the program with status 1 through platform::exit.
// The study run gets what the lab options add to it (the formulas of every curve, ...), and the
// window the title given: window_title() of the options, which names them, so that every picture
// of the window shows which curves it holds. With lab.task the lab task runs in place of the menu,
// and its end ends the program (back on the terminal).
void main(const study::LabOptions& lab = {}, std::string_view title = "dynchar");

}  // namespace app
