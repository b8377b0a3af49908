// The page program's composition root: the menu, the title page and the study run, on the page's
// canvas. The page is its own host: it has no files, and saves its pictures itself (page.js).
#include <memory>

#include "app/app.h"
#include "model/formulas.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/web/web_backend.h"

namespace {

// A back-end and the terminal it runs with.
struct Port {
    std::unique_ptr<platform::Backend> (*make_backend)();
    std::unique_ptr<platform::Terminal> (*make_terminal)();
};

// One row per kind of page the program is built for; the program runs on the first.
constexpr Port ports[] = {
    {platform::web::make_backend, platform::web::make_terminal},  // a canvas, Emscripten
};

}  // namespace

int main() {
    const Port& port = ports[0];
    platform::attach(port.make_backend(), port.make_terminal());
    // "?exact" (or "#exact") in the page's address is the window program's --exact.
    app::main(platform::web::address_has("exact") ? model::Formulas::exact : model::Formulas::original);
    // The page shows that the program has ended and offers to start it again.
    platform::exit(0);
}
