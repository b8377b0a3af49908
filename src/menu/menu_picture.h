// The menu picture, which the study run and the title page draw too when they hand the screen
// back to the menu.
#pragma once

#include <cstdint>

namespace menu {

// The menu's items, top to bottom, as menu() marks them.
namespace item {
inline constexpr std::int16_t program = 1;  // "Program": the study run
inline constexpr std::int16_t titulka = 2;  // "Titulka": the title page
inline constexpr std::int16_t exit = 3;     // "Exit"
}  // namespace item

// The background, the three ellipses and their labels. Called right after the graphics mode was
// entered, with the screen clear and every drawing setting at its default.
void fon();

// The red markers beside item t (item::program, titulka or exit); all six marker places are
// erased first, so any other t leaves none marked. Leaves the fill style at solid red.
void menu(std::int16_t t);

}  // namespace menu
