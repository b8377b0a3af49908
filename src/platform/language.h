// The language of the program's own notices: the option errors, the lines on standard error,
// the window's title and the on-screen message. The screens themselves always speak the
// program's Ukrainian.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class Language { english, ukrainian };

// A notice in both languages; the program shows the one of its user's language.
struct Bilingual {
    std::string english;
    std::string ukrainian;

    const std::string& in(Language language) const { return language == Language::ukrainian ? ukrainian : english; }
    friend Bilingual operator+(Bilingual a, const Bilingual& b) {
        a.english += b.english;
        a.ukrainian += b.ukrainian;
        return a;
    }
    friend bool operator==(const Bilingual&, const Bilingual&) = default;
    // Checks and logs read the English text.
    friend bool operator==(const Bilingual& a, std::string_view text) { return a.english == text; }
    template <typename Stream>
    friend Stream& operator<<(Stream& out, const Bilingual& a) {
        out << a.english;
        return out;
    }
};

// The same text in both languages (a path, a number).
inline Bilingual verbatim(const std::string& text) { return {text, text}; }

// Why a file operation failed, for an errno value: the C library's English text, and its
// Ukrainian translation for the errors a student meets when saving (no folder, no permission,
// a full or read-only disk, ...); others keep the English text in both.
Bilingual reason_of_error(int error_number);

}  // namespace platform
