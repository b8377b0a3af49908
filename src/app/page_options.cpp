/*
 * Turns the name and value pairs of an address into options with console warnings, and builds lab
 * options whose callbacks hand finished text to the page. The callbacks hold their own copies of
 * the keepers, the style and the scales, so they need nothing of the options once built. Each
 * formats its curve or attempt through the study functions and passes header and lines on
 * together, with an empty string where record_file.cpp puts the local time.
 */
#include "app/page_options.h"

#include "platform/outside_text.h"
#include "study/curve_points.h"
#include "study/lab_texts.h"
#include "study/task_texts.h"

namespace app {

AddressOptions address_options(const std::vector<std::pair<std::string, std::string>>& pairs) {
    constexpr int most_named = 10;
    AddressOptions address;
    int left_out = 0;
    for (const auto& [name, value] : pairs) {
        const platform::Bilingual why = apply_setting(address.options, name, value, Source::page_address);
        if (why.english.empty()) continue;
        // Counts before it compares, so that options past the tenth still count: with 13 refused,
        // ten get their own line and the closing line says 3 more.
        if (++left_out <= most_named) {
            address.warnings.push_back(
                platform::printable("dynchar: the address option \"" + name + "\": " + why.english + "; it is ignored"));
        }
    }
    if (left_out > most_named) {
        address.warnings.push_back("dynchar: " + std::to_string(left_out - most_named) + " more address options are ignored");
    }
    return address;
}

study::LabOptions page_lab_options(const Options& options, KeepLines record, KeepLines samples) {
    study::LabOptions lab = lab_options(options);
    const study::RecordStyle style = record_style(options);
    if (!options.record.empty() && lab.task) {
        lab.task->record = [record, formulas = options.formulas](const study::TaskAttempt& attempt) {
            record(study::task_record_header(), study::task_record_line(attempt, formulas, ""));
        };
    } else if (!options.record.empty()) {
        lab.record = [record, style](const study::DrawnCurve& curve) {
            record(study::record_header(style), study::record_line(curve, "", style));
        };
    }
    if (!options.samples.empty()) {
        // Each curve numbered among the run's, its samples those of the columns the plot draws.
        lab.samples = [samples, style, time_px = lab.time_scale_px, value_px = lab.value_scale_px,
                       count = 0](const study::DrawnCurve& curve) mutable {
            const std::vector<study::CurvePoint> points =
                study::curve_points(study::plot_layout(time_px, value_px), curve.parameters, curve.formulas);
            // The count lives in the callback and goes up before use, so the first curve is number
            // 1.
            samples(study::samples_header(style), study::samples_lines(curve, points, "", ++count, style));
        };
    }
    return lab;
}

}  // namespace app
