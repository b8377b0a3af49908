// The command line: what each option sets, and every way a command line is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

using app::Action;

// Puts a program name in front of the given words, since argv[0] is the name, and takes the count
// from the same vector. The list comes by value, so the insertion leaves the caller's own list
// alone. No null pointer follows the last argument here, unlike in main's argv, so the count is
// the only mark of the end.
app::Options parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "dynchar");
    return app::parse_options(static_cast<int>(arguments.size()), arguments.data());
}

TEST(Options, NoArgumentRunsWithTheUsualWindow) {
    const app::Options options = parse({});
    EXPECT_EQ(options.action, Action::run);
    // 0 lies outside the 1 to 16 that --scale accepts, so it can only mean that no scale was
    // given.
    EXPECT_EQ(options.scale, 0);
    EXPECT_FALSE(options.fullscreen);
    EXPECT_EQ(options.scaling, platform::Scaling::whole_factor);
    EXPECT_EQ(options.captures_dir, "");
    EXPECT_EQ(options.error.english, "");
}

TEST(Options, WindowOptionsAreTakenInBothSpellings) {
    // Flags stand between the options that take a value, so a flag that swallowed the word after
    // it, or a value read as an option, would show in the fields below.
    const app::Options spaced = parse({"--scale", "3", "--fullscreen", "--sharp-fill", "--captures", "/tmp/shots"});
    EXPECT_EQ(spaced.action, Action::run);
    EXPECT_EQ(spaced.scale, 3);
    EXPECT_TRUE(spaced.fullscreen);
    EXPECT_EQ(spaced.scaling, platform::Scaling::sharp_fill);
    EXPECT_EQ(spaced.captures_dir, "/tmp/shots");

    // 16 is the highest scale accepted. The folder's space stays in its value because each string
    // is one whole argument. A closing "--" with nothing behind it is no error.
    const app::Options joined = parse({"--scale=16", "--captures=a b", "--"});
    EXPECT_EQ(joined.action, Action::run) << joined.error.english;
    EXPECT_EQ(joined.scale, 16);
    EXPECT_FALSE(joined.fullscreen);
    EXPECT_EQ(joined.captures_dir, "a b");

    EXPECT_EQ(parse({"--scale", "1", "--scale", "2"}).scale, 2);  // the last one counts
}

// Arguments count from left to right, and the first that settles the action ends the matter:
// --help hides a later --no-such, while --no-such in front of --help is refused.
TEST(Options, HelpAndVersionWinOverWhatFollows) {
    EXPECT_EQ(parse({"--help"}).action, Action::help);
    EXPECT_EQ(parse({"--version"}).action, Action::version);
    EXPECT_EQ(parse({"--scale", "2", "--help", "--no-such"}).action, Action::help);
    EXPECT_EQ(parse({"--version", "--help"}).action, Action::version);
    EXPECT_EQ(parse({"--no-such", "--help"}).action, Action::refuse);
}

TEST(Options, BadCommandLinesAreRefusedWithOneLine) {
    // Each row pairs a command line with its exact English refusal. The rows around --scale cover
    // both sides of the range (0 and 17), text before or after the digits, an empty value, and a
    // number too large for a 64-bit integer.
    const struct {
        std::vector<const char*> arguments;
        std::string error;
    } cases[] = {
        {{"--no-such"}, "unknown option '--no-such'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--Scale", "2"}, "unknown option '--Scale'"},
        {{"--no-such=1"}, "unknown option '--no-such'"},
        {{"picture.png"}, "unexpected argument 'picture.png'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"--scale"}, "--scale needs a value"},
        {{"--captures"}, "--captures needs a value"},
        {{"--captures="}, "--captures needs a folder"},
        {{"--captures", ""}, "--captures needs a folder"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--help=all"}, "--help takes no value"},
        {{"--scale", "0"}, "--scale needs a whole number from 1 to 16, not '0'"},
        {{"--scale", "17"}, "--scale needs a whole number from 1 to 16, not '17'"},
        {{"--scale", "-1"}, "--scale needs a whole number from 1 to 16, not '-1'"},
        {{"--scale", "2.5"}, "--scale needs a whole number from 1 to 16, not '2.5'"},
        {{"--scale", "2x"}, "--scale needs a whole number from 1 to 16, not '2x'"},
        {{"--scale", " 2"}, "--scale needs a whole number from 1 to 16, not ' 2'"},
        {{"--scale="}, "--scale needs a whole number from 1 to 16, not ''"},
        {{"--scale", "99999999999999999999"}, "--scale needs a whole number from 1 to 16, not '99999999999999999999'"},
        {{"--fullscreen", "--scale", "x"}, "--scale needs a whole number from 1 to 16, not 'x'"},
    };
    for (const auto& c : cases) {
        std::string line;
        // Brackets make empty arguments and stray blanks visible in a failure: the row with " 2"
        // reads "[--scale] [ 2]".
        for (const char* a : c.arguments) line += std::string(" [") + a + "]";
        // The trace lasts until the end of this pass of the loop, so every failure below names its
        // row.
        SCOPED_TRACE("arguments" + line);
        const app::Options options = parse(c.arguments);
        EXPECT_EQ(options.action, Action::refuse);
        EXPECT_EQ(options.error.english, c.error);
        EXPECT_EQ(options.error.english.find('\n'), std::string::npos);
        // The rows hold no Ukrainian text, so this is the only check on that wording here.
        EXPECT_EQ(options.error.ukrainian.find('\n'), std::string::npos);
    }
}

// Each refusal has its Ukrainian line, which names the same option or value.
TEST(Options, RefusalsSpeakUkrainianToo) {
    const struct {
        std::vector<const char*> arguments;
        std::string ukrainian;
    } cases[] = {
        {{"--no-such"}, "невідома опція «--no-such»"},
        {{"picture.png"}, "зайвий аргумент «picture.png»"},
        {{"--", "--help"}, "зайвий аргумент «--help»"},
        {{"--scale"}, "--scale потребує значення"},
        {{"--captures="}, "--captures потребує теки"},
        {{"--fullscreen=yes"}, "--fullscreen не приймає значення"},
        {{"--scale", "17"}, "--scale потребує цілого числа від 1 до 16, а не «17»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ukrainian);
        const app::Options options = parse(c.arguments);
        EXPECT_EQ(options.action, Action::refuse);
        EXPECT_EQ(options.error.ukrainian, c.ukrainian);
        // Choosing by language must give the same text as reading the field directly.
        EXPECT_EQ(options.error.in(app::MessageLanguage::ukrainian), c.ukrainian);
    }
}

// The Ukrainian usage keeps in step with the English one: every option the English text names
// (with its value) is named there too, and its lines fit an 80-column terminal, with the host's
// words for the settings files (here as long as those of Windows) whole in them.
TEST(Options, TheUkrainianUsageNamesTheSameOptions) {
    const platform::Bilingual places{"%ProgramData%\\dynchar\\dynchar.conf (for every user of the PC), then here",
                                     "%ProgramData%\\dynchar\\dynchar.conf (для всіх користувачів), потім тут"};
    // The copies need names of their own: the regex iterator below points into the string it
    // searches, which must outlive the loop.
    const std::string english(app::usage_text(app::MessageLanguage::english, places));
    const std::string ukrainian(app::usage_text(app::MessageLanguage::ukrainian, places));
    for (const std::string* text : {&english, &ukrainian}) {
        std::string joined = *text;
        // The usage may wrap the host's words over several lines, so each line break becomes a
        // space before the search. A break may therefore replace just one space; an indented next
        // line would leave extra spaces and the words would not be found.
        std::replace(joined.begin(), joined.end(), '\n', ' ');
        // Comparing addresses tells which language this pass looks at, and so which wording to
        // expect.
        EXPECT_NE(joined.find(text == &english ? places.english : places.ukrainian), std::string::npos);
    }
    EXPECT_TRUE(ukrainian.starts_with("Використання: dynchar [ОПЦІЯ]...\n"));
    EXPECT_TRUE(ukrainian.ends_with("\n"));
    // A match stops at the first character that is not a small Latin letter, so "--scale N" gives
    // "--scale" and "--sharp-fill" gives "--sharp".
    const std::regex option("--[a-z]+");
    // A default-constructed iterator is the end of the sequence.
    for (std::sregex_iterator it(english.begin(), english.end(), option), end; it != end; ++it) {
        EXPECT_NE(ukrainian.find(it->str()), std::string::npos) << it->str();
    }
    std::istringstream lines(ukrainian);
    for (std::string line; std::getline(lines, line);) {
        // Columns are counted as code points, not bytes: UTF-8 continuation bytes have the form
        // 10xxxxxx and are skipped. "опція" takes 10 bytes but counts as 5 columns.
        const auto columns = std::count_if(line.begin(), line.end(),
                                           [](unsigned char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(columns, 80) << line;
    }
}

TEST(Options, TheUsageNamesEveryOption) {
    // Empty host wording is enough here, as the options do not depend on it.
    const std::string usage(app::usage_text(app::MessageLanguage::english, {}));
    EXPECT_TRUE(usage.starts_with("Usage: dynchar [OPTION]...\n"));
    EXPECT_TRUE(usage.ends_with("\n"));
    for (const char* name : {"--scale N", "--fullscreen", "--captures DIR", "--help", "--version"}) {
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    }
}

}  // namespace
