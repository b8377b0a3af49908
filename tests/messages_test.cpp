// The program's messages in both languages: every row of the table, its values filled in, and
// the window's title that shows the first of several notices. (The settings files' notices as
// a Ukrainian user meets them: tests/lab_options_test.cpp.)
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/settings_files.h"
#include "platform/messages.h"

namespace {

using platform::Bilingual;
using platform::Message;
using platform::message;
using platform::verbatim;

std::multiset<std::string> placeholders(std::string_view text) {
    static const std::regex placeholder(R"(\{[1-9]\})");
    std::multiset<std::string> found;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder); it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

bool has_cyrillic(std::string_view text) {
    // The Cyrillic block U+0400..U+04FF is UTF-8 0xD0..0xD3 followed by a continuation byte.
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0xD0 && c <= 0xD3) return true;
    }
    return false;
}

TEST(Messages, EveryRowSpeaksBothLanguagesWithTheSameValues) {
    std::set<std::string_view> names;
    for (const platform::MessageText& row : platform::message_table()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_TRUE(names.insert(row.name).second) << "a second row of this name";
        EXPECT_FALSE(row.english.empty());
        EXPECT_FALSE(has_cyrillic(row.english));
        EXPECT_TRUE(has_cyrillic(row.ukrainian)) << row.ukrainian;
        EXPECT_EQ(placeholders(row.english), placeholders(row.ukrainian));
        // Ukrainian takes the typographic apostrophe and its own quotes.
        EXPECT_EQ(row.ukrainian.find('\''), std::string_view::npos) << row.ukrainian;
        EXPECT_EQ(row.ukrainian.find('"'), std::string_view::npos) << row.ukrainian;
    }
}

TEST(Messages, ValuesFillTheirPlacesInEachLanguage) {
    const Bilingual line = message(Message::needs_whole_number,
                                   {verbatim("scale"), verbatim("1"), verbatim("16"), platform::quoted("x")});
    EXPECT_EQ(line.english, "scale needs a whole number from 1 to 16, not 'x'");
    EXPECT_EQ(line.ukrainian, "scale потребує цілого числа від 1 до 16, а не «x»");
    // A place without a value stays as it is, and the braces of a text are the text's.
    EXPECT_EQ(message(Message::settings_line_ignored, {verbatim("f")}).english, "f:{2}: {3}; the line is ignored");
    EXPECT_EQ(message(Message::captures_fall_back, {verbatim("{x}")}).english,
              "dynchar \u2014 {x}; pictures go to the usual folders");
}

TEST(Messages, TheTitleCountsTheNoticesItDoesNotShow) {
    const std::vector<Bilingual> notices = {verbatim("a"), verbatim("b"), verbatim("c")};
    EXPECT_EQ(app::title_notice(notices, platform::Language::english), "dynchar \u2014 a (and 2 more, on standard error)");
    EXPECT_EQ(app::title_notice(notices, platform::Language::ukrainian),
              "dynchar \u2014 a (і ще 2 — у стандартному потоці помилок)");
    EXPECT_EQ(app::title_notice({}, platform::Language::ukrainian), "");
}

}  // namespace
