#include "study/pokaz.h"

namespace study {

// Placeholder until the study run lands.
void pokaz() {}

}  // namespace study
