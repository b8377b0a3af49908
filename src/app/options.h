// The options: one table feeds the command line, the settings files, the page's address and the
// help text. No option starts the program as it always was; the options touch the window, where
// pictures are saved, which formulas draw the curves (--exact), and what a lab adds to the study
// (--grid, --overlay, --measure, the scales, --record, and --lab for the four a lab uses).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/message_language.h"
#include "model/formulas.h"
#include "platform/language.h"
#include "platform/scaling.h"
#include "study/lab.h"
#include "study/lab_texts.h"

namespace app {

enum class Action {
    run,      // open the window and start
    help,     // print the usage on standard output, exit 0
    version,  // print "dynchar X.Y.Z", exit 0
    refuse,   // print `error` and the usage on standard error, exit 2
};

struct Options {
    Action action = Action::run;
    int scale = 0;             // the window's whole factor; 0: the largest that fits the desktop
    bool fullscreen = false;   // start in desktop fullscreen
    // --sharp-fill: Scaling::sharp_fill, a larger window filled smoothly where no whole factor fills it well
    platform::Scaling scaling = platform::Scaling::whole_factor;
    std::string captures_dir;  // where pictures are saved; empty: the usual places
    model::Formulas formulas = model::Formulas::original;  // --exact: the true step responses
    bool grid = false;         // numbers at the ticks and a dotted grid
    bool overlay = false;      // a request's earlier curves stay
    bool measure = false;      // the step characteristics of every curve
    int time_scale = study::design_scale_px;   // columns per unit of time
    int value_scale = study::design_scale_px;  // rows per unit of value
    std::string record;        // the CSV file every curve is appended to; empty: none
    std::string samples;       // the CSV file every curve's samples are appended to; empty: none
    bool record_decimal_comma = false;  // the record in ';' and decimal commas (study::RecordStyle::semicolons)
    model::Definitions definitions;     // --bands, --rise: what the values measure
    platform::Bilingual error;  // for Action::refuse: one line, without the program's name
};

constexpr int max_scale = 16;

// Where an option is given: each takes the same names, spelled "--name" on the command line and
// "name" in the others, and refuses what is not its own.
enum class Source { command_line, settings_file, page_address };

// Reads argv[1] to argv[argc - 1] over `options` (the settings read before). Options may be given
// as "--scale 2" or "--scale=2"; "--" ends the options. The first option that is unknown, lacks
// its value or has a bad one makes the whole line refused. --help and --version win over
// everything after them.
Options parse_options(int argc, const char* const* argv, Options options = {});

// One setting of a settings file or of the page's address: the option `name` (without "--") with
// its value, if one was given. A switch takes no value, or 1, yes, on or true, and 0, no, off or
// false turns it off. Returns why it was not taken (one line, the options unchanged), or empty.
std::string apply_setting(Options& options, std::string_view name, std::optional<std::string_view> value,
                          Source source);

// The window's title: "dynchar", or "dynchar (exact, grid, ...)" naming the options in force
// that change the screens, in the table's order.
std::string window_title(const Options& options);

// What the study run gets of the options; `record` is left to the caller.
study::LabOptions lab_options(const Options& options);

// How the record writes its fields: --decimal-comma's semicolons and decimal commas, or
// RFC 4180's commas and points.
study::RecordStyle record_style(const Options& options);

// The text of --help, also printed after a refused command line. Ends with a newline.
std::string_view usage_text();
// The same in the language given; the English text above for MessageLanguage::english.
std::string_view usage_text(MessageLanguage language);

}  // namespace app
