// The options: one table feeds the command line, the settings files, the page's address and the
// help text. No option starts the program as it always was; the options touch the window, where
// pictures are saved, which formulas draw the curves (--exact), and what a lab adds to the study
// (--grid, --overlay, --measure, the scales, --record, and --lab for the four a lab uses), and
// the lab task in place of the menu (--task, its key and tolerance, and the teacher's
// --task-answers).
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
    task_answers,  // print the answer table of the variants answers_first to answers_last, exit 0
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
    bool task = false;         // the lab task in place of the menu
    int task_variant = 0;      // its variant, 1 to 999; 0: asked for at the start
    std::string task_key;      // the lab's key; empty: the built-in one
    int task_tolerance = 5;    // in % of the step, 1 to 20
    int answers_first = 0, answers_last = 0;  // for Action::task_answers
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
platform::Bilingual apply_setting(Options& options, std::string_view name, std::optional<std::string_view> value,
                                  Source source);

// Whether the record's last curve reached its file.
enum class RecordState { kept, failing };

// The window's title: "dynchar", or "dynchar (exact, grid, ...)" naming the options in force
// that change the screens, in the table's order; a record that fails is "record not kept".
std::string window_title(const Options& options, RecordState record = RecordState::kept);

// What the study run gets of the options, the task's with them; `record`, and the task's, are
// left to the caller.
study::LabOptions lab_options(const Options& options);

// The key the task's element is made with: --task-key, or the built-in one.
std::string task_key(const Options& options);

// How the record writes its fields: --decimal-comma's semicolons and decimal commas, or
// RFC 4180's commas and points.
study::RecordStyle record_style(const Options& options);

// The text of --help in the language given, also printed after a refused command line; the
// host's words say where the settings files are. Ends with a newline.
std::string usage_text(MessageLanguage language, const platform::Bilingual& settings_places);

}  // namespace app
