// The menu picture, which the study run and the title page draw too when they hand the screen
// back to the menu.
#pragma once

#include <cstdint>

namespace menu {

// The background, the three ellipses and their labels. Called right after the graphics mode was
// entered, with the screen clear and every drawing setting at its default.
void fon();

// The red markers beside item t (1 "Program", 2 "Titulka", 3 "Exit"); all six marker places are
// erased first, so any other t leaves none marked. Leaves the fill style at solid red.
void menu(std::int16_t t);

}  // namespace menu
