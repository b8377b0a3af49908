// The lab task's answer table of the variants 1 to 999 for each key given (the built-in key when
// none is), one table after the other: the same text is required of the native, the web and the
// Windows builds (tests/web/task.test.mjs, tests/windows/wine_test.py).
#include <cstdio>
#include <string>

#include "model/variant.h"
#include "study/task_texts.h"

int main(int argc, char** argv) {
    std::string text;
    if (argc < 2) text = study::task_answers(model::first_variant, model::last_variant, model::default_task_key);
    for (int i = 1; i < argc; ++i) text += study::task_answers(model::first_variant, model::last_variant, argv[i]);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
