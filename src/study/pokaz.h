// The study run that the menu item "Program" starts.
#pragma once

#include "model/formulas.h"

namespace study {

// Runs the study: the introduction, the request count, the requests, and the menu drawn again
// with its first item marked. Every curve is drawn with `formulas`.
void pokaz(model::Formulas formulas = model::Formulas::original);

}  // namespace study
