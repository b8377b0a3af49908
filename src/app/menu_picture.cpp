#include "app/menu_picture.h"

namespace app {

// Placeholder until the menu lands.
void fon() {}
void menu(std::int16_t) {}

}  // namespace app
