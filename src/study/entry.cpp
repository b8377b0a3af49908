#include "study/entry.h"

#include <array>

#include "platform/console.h"
#include "platform/machine.h"
#include "study/parameter_keys.h"

namespace study {

namespace {

using model::ParameterSet;

// The order of the prompts when nothing is taken out of it.
constexpr std::array<Parameter, 6> base_order{{
    {"T1=", &ParameterSet::T1},
    {"T2=", &ParameterSet::T2},
    {"K=", &ParameterSet::K},
    {"Xn=", &ParameterSet::Xn},
    {"Xk=", &ParameterSet::Xk},
    {"Q=", &ParameterSet::Q},
}};

// What leads the first prompt of a request: from row 6, where a request begins, to row 12.
constexpr const char* first_prompt_line_ends = "\n\n\n\n\n\n";

// Prompts again, on the next row, after the offending line was thrown away. A line typed in
// answer already left the cursor at column 0 of the next row; text left over from an earlier line
// did not, and the prompt stands behind the one printed last.
void ask_again(const char* prompt) {
    platform::discard_line();
    if (platform::cursor_column() != 0) platform::printf("\n");
    while (*prompt == '\n') ++prompt;
    platform::printf("%s", prompt);
}

}  // namespace

int ask(const char* prompt, float* value) {
    platform::printf("%s", prompt);
    for (;;) {
        const int result = platform::scanf("%f", value);
        // 1: a number; -1: the input is over, no number can come. A typed line left the cursor at
        // column 0 of the row below the prompt (the last row, when the line scrolled the console);
        // an answer from text left over leaves it behind the prompt.
        if (result != 0) return platform::cursor_column() == 0 ? platform::cursor_row() - 1 : platform::cursor_row();
        ask_again(prompt);
    }
}

const Parameter* investigated_parameter(int A) {
    const ParameterKey* key = parameter_key(A);
    if (key == nullptr) return nullptr;
    for (const Parameter& parameter : base_order) {
        if (parameter.value == key->investigated) return &parameter;
    }
    return nullptr;
}

int enter_parameters(const Parameter& investigated, ParameterSet& parameters) {
    const char* line_ends = first_prompt_line_ends;
    auto enter = [&](const Parameter& parameter) {
        platform::printf("%s", line_ends);
        line_ends = "";
        return ask(parameter.prompt, &(parameters.*parameter.value));
    };
    for (const Parameter& parameter : base_order) {
        if (&parameter != &investigated) enter(parameter);
    }
    const int row = enter(investigated);
    platform::printf("\r");
    return row;
}

int reenter_parameter(const Parameter& investigated, ParameterSet& parameters) {
    const int row = ask(investigated.prompt, &(parameters.*investigated.value));
    platform::printf("\r");
    return row;
}

}  // namespace study
