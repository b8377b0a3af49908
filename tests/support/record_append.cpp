// Appends lines of one curve to a record through the program's own record file code, as many as
// asked, for the test of a record that several users share (tests/scripts/shared_record_test.sh).
//
//   record_append FILE COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/record_file.h"
#include "model/measure.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: record_append FILE COUNT\n", stderr);
        return 2;
    }
    const model::ParameterSet damped{.T1 = 1, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0};
    const study::DrawnCurve curve{damped, model::Formulas::exact, model::measure(damped, model::Formulas::exact)};
    for (int i = 0, count = std::atoi(argv[2]); i < count; ++i) {
        if (const std::string why = app::append_record(argv[1], curve).english; !why.empty()) {
            std::fprintf(stderr, "record_append: %s: %s\n", argv[1], why.c_str());
            return 1;
        }
    }
    return 0;
}
