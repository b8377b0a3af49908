// Text from outside the program on its way to a terminal or a title: control characters written
// out, broken UTF-8 replaced, long texts cut; and where the program shows such text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/settings_files.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "platform/outside_text.h"

namespace {

TEST(OutsideText, ControlsAreWrittenOutAndBrokenUtf8Replaced) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"plain Ukrainian: Запис", "plain Ukrainian: Запис"},
        {"\x1b]0;pwned\a", "\\e]0;pwned\\a"},
        {"tab\there, line\nend\r", "tab\\there, line\\nend\\r"},
        {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7F"},
        {"C1 \xc2\x9b" "31m", "C1 \\u009B31m"},                  // CSI as one code of its own
        {"last C1 \xc2\x9f, no-break\xc2\xa0space", "last C1 \\u009F, no-break\xc2\xa0space"},
        {"cut \xd0", "cut \xef\xbf\xbd"},                          // a sequence cut short
        {"stray \x80\xff ok", "stray \xef\xbf\xbd\xef\xbf\xbd ok"},
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::printable(c.text), c.shown) << c.text;
}

TEST(OutsideText, LongTextsAreCut) {
    EXPECT_EQ(platform::printable(std::string(60'000, 'a'), 5), "aaaaa\u2026");
    EXPECT_EQ(platform::printable("ЯЯЯЯЯЯ", 3), "ЯЯЯ\u2026");  // characters, not bytes
    EXPECT_EQ(platform::printable("ab\x1b", 3), "ab\u2026");   // no escape cut in half
    EXPECT_EQ(platform::printable("abc", 3), "abc");
    EXPECT_EQ(platform::printable(std::string(60'000, 'a')).size(),
              platform::longest_notice_characters + std::string("\u2026").size());
}

// A settings line with escape sequences reaches standard error and the title written out.
TEST(OutsideText, ASettingsLineIsShownEscaped) {
    app::Options options;
    const std::vector<platform::Bilingual> notices =
        app::apply_settings(options, "scale = \x1b]0;pwned\a\n" + std::string(60'000, 'x') + "\n", "dynchar.conf");
    ASSERT_EQ(notices.size(), 2u);
    for (const std::string* text : {&notices[0].english, &notices[0].ukrainian}) {
        EXPECT_EQ(text->find("\\e]0;pwned\\a"), text->find("\\e")) << *text;
        EXPECT_NE(text->find("\\e]0;pwned\\a"), std::string::npos) << *text;
        EXPECT_EQ(text->find('\x1b'), std::string::npos);
    }
    EXPECT_LE(notices[1].english.size(), platform::longest_notice_characters + 3);
}

// What the program tells its user in the window, and the window's title, never carry raw
// controls or grow without end.
TEST(OutsideText, MessagesAndTitlesAreShownEscaped) {
    auto& pc = platform::headless::start_graphics();
    platform::tell_user(platform::verbatim("cannot append to '/srv/\x1b[2Jr.csv': full"));
    ASSERT_EQ(pc.told().size(), 1u);
    EXPECT_EQ(pc.told()[0], "cannot append to '/srv/\\e[2Jr.csv': full");
    platform::tell_user(platform::verbatim(std::string(60'000, 'n')));
    EXPECT_LE(pc.told()[1].size(), platform::longest_notice_characters + 3);
}

}  // namespace
