// The program in a web page: the menu, the title page and the study run, on the page's canvas.
#include "app/app.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/web/web_backend.h"

int main() {
    platform::attach(platform::web::make_backend(), platform::web::make_terminal());
    app::main();
    // The page shows that the program has ended and offers to start it again.
    platform::exit(0);
}
