// The page program's composition root: the menu, the title page and the study run, on the page's
// canvas. The page is its own host: it has no files, and saves its pictures itself (page.js).
// The page's address takes the options of the window program's command line that belong to a
// page ("?lab", "?grid&time-scale=25", "#exact" ...); "name=0" or "name=no" turns one off.
#include <memory>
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

// The page puts the local time in front.
void record_in_page(const study::DrawnCurve& curve) {
    platform::web::record(study::record_header(), study::record_line(curve, ""));
}

}  // namespace

int main() {
    const app::Options options = address_options();
    platform::attach(platform::web::make_backend(), platform::web::make_terminal());
    platform::web::describe_pictures("Software", "dynchar " DYNCHAR_VERSION);
    study::LabOptions lab = app::lab_options(options);
    // "?record" keeps the record in the page, which offers it as a download.
    if (!options.record.empty()) lab.record = record_in_page;
    app::main(lab, app::window_title(options));
    // The page shows that the program has ended and offers to start it again.
    platform::exit(0);
}
