// The page program's composition root: the program on the page's canvas, its own host (no files;
// page.js saves the pictures), with the options of its address ("?lab", "#exact", "grid=0" ...).
#include <string>

#include "app/app.h"
#include "app/options.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/web/web_backend.h"
#include "study/lab_texts.h"

namespace {

// The options of the page's address; one that is unknown or has a bad value is said in the
// console and left out.
app::Options address_options() {
    app::Options options;
    for (const auto& [name, value] : platform::web::address_options()) {
        if (const std::string why = app::apply_setting(options, name, value, app::Source::page_address); !why.empty()) {
            platform::web::warn("dynchar: the address option \"" + name + "\": " + why + "; it is ignored");
        }
    }
    return options;
}

}  // namespace

int main() {
    const app::Options options = address_options();
    platform::attach(platform::web::make_backend(), platform::web::make_terminal());
    platform::web::describe_pictures("Software", "dynchar " DYNCHAR_VERSION);
    study::LabOptions lab = app::lab_options(options);
    // "?record": the page keeps the record, puts the local time in front and offers it as a file.
    if (!options.record.empty()) {
        lab.record = [](const study::DrawnCurve& c) { platform::web::record(study::record_header(), study::record_line(c, "")); };
    }
    app::main(lab, app::window_title(options));
    // The page shows that the program has ended and offers to start it again.
    platform::exit(0);
}
