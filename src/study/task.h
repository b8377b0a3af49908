// The lab task (--task): the step response of an element the student does not know, their own
// variant's, and the check of the models they try.
#pragma once

#include "study/lab.h"

namespace study {

// Runs the task of lab.task (which must be set) on the screen as the graphics mode leaves it:
// the variant prompt when none was given ("Номер варiанта V=" on row 5, a whole number from 1
// to 999, asked again after a refusal), then the element's curve on the plot with the grid, the
// step the student is given (Xn, Xk, Q) above it, and the attempts: the prompts "T1=", "T2=" and
// "K=" left of the plot, the model's curve over the element's, the deviation and the verdict.
// After an attempt Enter asks for the next one and Esc ends the task with a summary of the
// attempts, which any key leaves. Every attempt goes to lab.task->record. Returns with the screen
// as the summary leaves it, the console's scroll region the whole screen again.
void zadacha(const LabOptions& lab);

}  // namespace study
