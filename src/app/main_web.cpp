// The page program's composition root: the menu, the title page and the study run, on the page's
// canvas. The page is its own host: it has no files, and saves its pictures itself (page.js).
// The page's address takes the options of the window program's command line that belong to a
// page ("?lab", "?grid&time-scale=25", "#exact" ...); "name=0" or "name=no" turns one off.
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/outside_text.h"
#include "platform/web/web_backend.h"
#include "study/lab_texts.h"
#include "study/task_texts.h"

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

// The most options left out that the console names one by one; the rest are counted in one line
// (a browser's console takes a while for each line: thousands would hold the start up for seconds).
constexpr int most_named_left_out = 10;

// The options of the page's address; one that is unknown or has a bad value is said in the
// console and left out.
app::Options address_options() {
    app::Options options;
    int left_out = 0;
    for (const auto& [name, value] : platform::web::address_options()) {
        const platform::Bilingual why = app::apply_setting(options, name, value, app::Source::page_address);
        if (why.english.empty()) continue;
        if (++left_out <= most_named_left_out) {
            platform::web::warn(platform::printable("dynchar: the address option \"" + name + "\": " + why.english +
                                                    "; it is ignored"));
        }
    }
    if (left_out > most_named_left_out) {
        platform::web::warn("dynchar: " + std::to_string(left_out - most_named_left_out) +
                            " more address options are ignored");
    }
    return options;
}

study::RecordStyle record_style = study::RecordStyle::commas;

// The page puts the local time in front.
void record_in_page(const study::DrawnCurve& curve) {
    platform::web::record(study::record_header(record_style), study::record_line(curve, "", record_style));
}

// The samples of the curves, each numbered among the run's; the page puts the local time in front.
int time_scale_px = study::design_scale_px, value_scale_px = study::design_scale_px, samples_count = 0;
void samples_in_page(const study::DrawnCurve& curve) {
    const std::vector<study::CurvePoint> points =
        study::curve_points(study::plot_layout(time_scale_px, value_scale_px), curve.parameters, curve.formulas);
    platform::web::samples(study::samples_header(record_style),
                           study::samples_lines(curve, points, "", ++samples_count, record_style));
}

}  // namespace

int main() {
    const app::Options options = address_options();
    const Port& port = ports[0];
    platform::attach(port.make_backend(), port.make_terminal());
    platform::web::describe_pictures("Software", "dynchar " DYNCHAR_VERSION);
    study::LabOptions lab = app::lab_options(options);
    // "?record" keeps the record in the page, which offers it as a download.
    record_style = app::record_style(options);
    if (!options.record.empty() && lab.task) {
        // The element's curve is no line of the record.
        lab.task->record = [formulas = options.formulas](const study::TaskAttempt& attempt) {
            platform::web::record(study::task_record_header(), study::task_record_line(attempt, formulas, ""));
        };
    } else if (!options.record.empty()) {
        lab.record = record_in_page;
    }
    time_scale_px = lab.time_scale_px;
    value_scale_px = lab.value_scale_px;
    if (!options.samples.empty()) lab.samples = samples_in_page;
    app::main(lab, app::window_title(options));
    // The page shows that the program has ended and offers to start it again.
    platform::exit(0);
}
