// The page program's composition root: the program on the page's canvas, its own host (no files;
// page.js saves the pictures and keeps the record), with the options of its address ("?lab",
// "#exact", "grid=0" ...).
#include <string>

#include "app/app.h"
#include "app/page_options.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/web/web_backend.h"

int main() {
    const app::AddressOptions address = app::address_options(platform::web::address_options());
    for (const std::string& warning : address.warnings) platform::web::warn(warning);
    platform::attach(platform::web::make_backend(), platform::web::make_terminal());
    platform::web::describe_pictures("Software", "dynchar " DYNCHAR_VERSION);
    const study::LabOptions lab = app::page_lab_options(
        address.options, [](const std::string& header, const std::string& lines) { platform::web::record(header, lines); },
        [](const std::string& header, const std::string& lines) { platform::web::samples(header, lines); });
    app::main(lab, app::window_title(address.options));
    // The page shows that the program has ended and offers to start it again.
    platform::exit(0);
}
