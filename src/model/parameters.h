// The parameters of the element under study: one set belongs to a study run and is shared by the
// parameter prompts, the plot and the step-response models.
#pragma once

namespace model {

// Every value is single precision. All six start at 0, so that a set is always defined; the study
// run starts from values of its own (a first-order curve) before anything is typed.
struct ParameterSet {
    float T1 = 0.0f;  // first time constant (the damping term)
    float T2 = 0.0f;  // second time constant (the inertia term); 0 makes a first-order element
    float K = 0.0f;   // transfer coefficient: output level = K * input level
    float Xn = 0.0f;  // input level before the step
    float Xk = 0.0f;  // input level after the step
    float Q = 0.0f;   // moment of time of the step
};

}  // namespace model
