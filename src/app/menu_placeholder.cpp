#include "app/app.h"

namespace app {

// Placeholder until the menu lands.
void main() {}

}  // namespace app
