#include "study/grafik.h"

namespace study {

// Placeholder until the plot and the legend land.
void grafik(const model::ParameterSet&) {}

}  // namespace study
