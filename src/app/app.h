// The program entry: the graphics mode, the main menu and its loop.
#pragma once

namespace app {

// Starts the graphics mode, draws the menu and runs the menu loop until Esc, or Enter on
// "Exit", ends the program (back on the terminal). When no display is found it prints the error
// on the terminal, waits for one key and ends the program with status 1 through platform::exit.
void main();

}  // namespace app
