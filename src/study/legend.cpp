#include "study/legend.h"

namespace study {

// Placeholder until the plot and the legend land.
void Dani() {}
int Vubir() { return 27; }

}  // namespace study
