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

void ask(const char* prompt, float* value) {
    platform::printf("%s", prompt);
    for (;;) {
        const int result = platform::scanf("%f", value);
        if (result != 0) return;  // 1: a number; -1: the input is over, no number can come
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

void enter_parameters(const Parameter& investigated, ParameterSet& parameters) {
    const char* line_ends = first_prompt_line_ends;
    auto enter = [&](const Parameter& parameter) {
        platform::printf("%s", line_ends);
        line_ends = "";
        ask(parameter.prompt, &(parameters.*parameter.value));
    };
    for (const Parameter& parameter : base_order) {
        if (&parameter != &investigated) enter(parameter);
    }
    enter(investigated);
    platform::printf("\r");
}

void reenter_parameter(const Parameter& investigated, ParameterSet& parameters) {
    ask(investigated.prompt, &(parameters.*investigated.value));
    platform::printf("\r");
}

}  // namespace study
