// The console prompts of the six parameters. Their answers come from the one input stream that
// every number read shares, the request count's too: several numbers typed on one line answer
// several prompts, and the later prompts do not wait.
#pragma once

#include "model/parameters.h"

namespace study {

// One of the six parameters: its prompt and the value of the set that the answer goes into.
struct Parameter {
    const char* prompt;                    // "T1=", ... without line ends
    float model::ParameterSet::* value;
};

// The parameter that the choice key A puts under investigation (q Q, w Xk, e Xn, r K, p T2,
// o T1, or the Ukrainian layout's letters on those keys; lower case only), or nullptr for a code
// that selects none.
const Parameter* investigated_parameter(int A);

// The row of a request's first prompt, just below the choice caption; the others follow below.
inline constexpr int first_prompt_row = 12;

// The six prompts of a request, in the order T1, T2, K, Xn, Xk, Q with the investigated parameter
// taken out and asked last, then "\r". The first prompt carries six line ends: a request begins
// with the cursor on row 6, so it stands on row 12 and the others on the rows below. Returns the
// console row that holds the investigated parameter's prompt and answer, as it stands now.
int enter_parameters(const Parameter& investigated, model::ParameterSet& parameters);

// The prompt of the investigated parameter alone, at the cursor, its number, then "\r". Returns
// the row of that prompt, as it stands now.
int reenter_parameter(const Parameter& investigated, model::ParameterSet& parameters);

// Prints `prompt` and reads one number into *value. When the front of the input is not a number,
// the rest of that line is thrown away and the prompt is printed again without its leading line
// ends, at the start of the next row; nothing else changes. *value keeps what it held when the
// input has ended for good (a terminal's end of input), so no read repeats forever. Returns the
// console row of the prompt that was answered, as it stands now.
int ask(const char* prompt, float* value);

}  // namespace study
