// The lab task's elements: from a variant number and a lab's key, one element of the three kinds
// with its step, the same on every platform. Integer arithmetic alone: the values are whole
// tenths, and each float is the correctly rounded quotient of its tenths by 10.
//
// The ranges, in units of the plot's default scales (50 pixels a unit of time and of value):
// - the step Q at -4, -3.5 or -3, so that at least 8 units of time follow it on the plot;
// - first order: T1 from 0.5 to 2.5, T2 = 0;
// - second-order aperiodic: T2 from 0.2 to 1, T1 from 2.5 T2 (and at least 1) to 2.5;
// - damped: T2 from 0.5 to 1.5, T1 from T2 / 2 to 1.6 T2 with T2^2 / T1 at most 1.2, so that the
//   oscillation has decayed before the plot ends;
// - Xn from -1 to 1 in halves, Xk - Xn one of -2, -1.5, -1, 1, 1.5, 2, K from 0.5 to 2: a step
//   Yk - Yn of at least 1 in size, and Yn, Yk and (for the damped kind) Yk plus 60 % of the step
//   within -3 to 3, inside the plot's values.
// Each kind is drawn with the same chance, a third.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/parameters.h"
#include "model/response.h"

namespace model {

inline constexpr int first_variant = 1;
inline constexpr int last_variant = 999;

// The key of a lab that sets none.
inline constexpr std::string_view default_task_key = "dynchar";

// One variant's element, its values also in whole tenths (for exact texts).
struct TaskElement {
    int variant;
    ElementKind kind;
    ParameterSet parameters;
    int T1_tenths, T2_tenths, K_tenths, Xn_tenths, Xk_tenths, Q_tenths;
};

// The element of the variant (first_variant to last_variant) under the key.
TaskElement task_element(int variant, std::string_view key);

// Eight hexadecimal digits that tell keys apart in a record, without showing the key.
std::string key_digest(std::string_view key);

}  // namespace model
