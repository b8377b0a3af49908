// The exact mode as the program shows it: chosen on the command line, handed to the plot, and
// named in the window's title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

app::Options parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "dynchar");
    return app::parse_options(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ExactOption, ChoosesTheTrueStepResponses) {
    EXPECT_EQ(parse({}).formulas, model::Formulas::original);
    EXPECT_EQ(parse({"--scale", "2"}).formulas, model::Formulas::original);
    const app::Options exact = parse({"--exact", "--fullscreen"});
    EXPECT_EQ(exact.action, app::Action::run);
    EXPECT_EQ(exact.formulas, model::Formulas::exact);
    EXPECT_TRUE(exact.fullscreen);
    EXPECT_EQ(parse({"--exact=yes"}).error, "--exact takes no value");
    EXPECT_NE(std::string(app::usage_text()).find("\n  --exact "), std::string::npos);
}

}  // namespace
