// The command line. No argument starts the program as it always was; the options touch only the
// window, where pictures are saved, and (--exact) which formulas draw the curves.
#pragma once

#include <string>
#include <string_view>

#include "app/message_language.h"
#include "platform/language.h"
#include "model/formulas.h"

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
    std::string captures_dir;  // where pictures are saved; empty: the usual places
    model::Formulas formulas = model::Formulas::original;  // --exact: the true step responses
    platform::Bilingual error;  // for Action::refuse: one line, without the program's name
};

constexpr int max_scale = 16;

// Reads argv[1] to argv[argc - 1]. Options may be given as "--scale 2" or "--scale=2"; "--"
// ends the options. The first option that is unknown, lacks its value or has a bad one makes
// the whole line refused. --help and --version win over everything after them.
Options parse_options(int argc, const char* const* argv);

// The text of --help, also printed after a refused command line. Ends with a newline.
std::string_view usage_text();
// The same in the language given; the English text above for MessageLanguage::english.
std::string_view usage_text(MessageLanguage language);

}  // namespace app
