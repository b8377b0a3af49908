// Which formulas draw the curves. Chosen once when the program starts and handed down to every
// plot; nothing reads it from anywhere else.
#pragma once

namespace model {

enum class Formulas {
    original,  // the original program's formulas: base 2.71, its damped curve (the default)
    exact,     // the true step responses of the same elements (model::exact)
};

}  // namespace model
