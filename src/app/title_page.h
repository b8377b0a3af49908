// The title page of the work, shown in text mode from the menu item "Titulka".
#pragma once

namespace app {

// Leaves graphics for the 80 x 25 text screen, writes the page and waits for any key (Enter and
// Esc included). Returns in graphics with the menu drawn again and "Titulka" marked. Only the
// first value of a key without a character code is read here; its scan code stays waiting for
// whoever reads the next key.
void Titul();

}  // namespace app
