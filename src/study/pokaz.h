// The study run that the menu item "Program" starts.
#pragma once

namespace study {

// Runs the study: the introduction, the request count, the requests, and the menu drawn again
// with its first item marked.
void pokaz();

}  // namespace study
