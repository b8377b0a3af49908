// The program in a web page: the menu, the title page and the study run, on the page's canvas.
#include "app/app.h"
#include "model/formulas.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/web/web_backend.h"

int main() {
    platform::attach(platform::web::make_backend(), platform::web::make_terminal());
    // "?exact" (or "#exact") in the page's address is the window program's --exact.
    app::main(platform::web::address_has("exact") ? model::Formulas::exact : model::Formulas::original);
    // The page shows that the program has ended and offers to start it again.
    platform::exit(0);
}
