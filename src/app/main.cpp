// The program: the menu, the title page and the study run, on an SDL window.
#include "app/app.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_backend.h"

int main() {
    platform::attach(platform::sdl::make_backend(), platform::sdl::make_terminal());
    app::main();
    return 0;
}
