// The program entry: the graphics mode, the main menu and its loop.
#pragma once

#include <string_view>

#include "model/formulas.h"
#include "study/lab.h"

namespace app {

// Starts the graphics mode, draws the menu and runs the menu loop until Esc, or Enter on
// "Exit", ends the program (back on the terminal). When no display is found it prints the error
// on the terminal, waits for one key and ends the program with status 1 through platform::exit.
// Every curve of the run is drawn with `formulas`; with the exact ones the window's title is
// "dynchar (exact)", so that every picture of the window shows which curves it holds.
void main(model::Formulas formulas = model::Formulas::original);

// The same with what the lab options add to the study run, under the window's title given
// (window_title() of the options, which names them). With lab.task the lab task runs in place
// of the menu, and its end ends the program (back on the terminal).
void main(const study::LabOptions& lab, std::string_view title);

}  // namespace app
