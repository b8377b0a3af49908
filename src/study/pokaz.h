// The study run that the menu item "Program" starts.
#pragma once

#include "model/formulas.h"
#include "study/lab.h"

namespace study {

// Runs the study: the introduction, the request count, the requests, and the menu drawn again
// with its first item marked. Every curve is drawn with `formulas`.
void pokaz(model::Formulas formulas = model::Formulas::original);

// The same, with what the lab options add: the grid and the scales on every plot, a request's
// curves kept side by side, the measured values on the plot and on the terminal, and the record.
// Every curve on the screen is named for the Description of a saved picture.
void pokaz(const LabOptions& lab);

}  // namespace study
