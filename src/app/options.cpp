#include "app/options.h"

#include <charconv>

namespace app {

namespace {

constexpr std::string_view usage = R"(Usage: dynchar [OPTION]...
Shows the step response of a linear element on a 640 x 480 plot, driven by the keyboard.

  --scale N       show the screen N times as large, N a whole number from 1 to 16
                  (by default the largest that fits the desktop)
  --fullscreen    start in fullscreen (Alt+Enter leaves it)
  --captures DIR  save the pictures taken with PrintScreen or Ctrl+F5 in the folder DIR
                  (by default the current folder, or the pictures folder when the
                  current one cannot be written)
  --exact         draw the true step responses of the elements (base e, and the
                  damped element's own frequency) in place of the original
                  program's formulas; the window's title then says so
  --help          show this help and exit
  --version       show the version and exit
)";

// The same for a Ukrainian locale (printed only where the terminal takes UTF-8).
constexpr std::string_view usage_uk = R"(Використання: dynchar [ПАРАМЕТР]...
Показує перехідну характеристику лінійної ланки на графіку 640 × 480.
Програмою керують з клавіатури.

  --scale N        показувати екран у N разів більшим, N — ціле від 1 до 16
                   (типово — найбільше, що вміщується на робочому столі)
  --fullscreen     почати в повноекранному режимі (Alt+Enter виходить із нього)
  --captures ТЕКА  зберігати знімки, зроблені клавішею PrintScreen або Ctrl+F5,
                   у теці ТЕКА (типово — у поточній теці або, якщо в неї не
                   можна записувати, у теці зображень)
  --exact          малювати справжні перехідні характеристики ланок (основа e
                   і власна частота коливальної ланки) замість формул
                   оригінальної програми; заголовок вікна тоді про це каже
  --help           показати цю довідку й завершити роботу
  --version        показати версію й завершити роботу
)";

using platform::Bilingual;

// What an option does to the options read so far; an error text, or empty when it was taken.
using Apply = Bilingual (*)(Options&, std::string_view value);

// 'text' in English quotes, «text» in Ukrainian ones.
Bilingual quoted(std::string_view text) {
    return {"'" + std::string(text) + "'", "«" + std::string(text) + "»"};
}

struct OptionSpec {
    std::string_view name;  // with its leading "--"
    bool takes_value;
    Apply apply;
};

Bilingual take_scale(Options& options, std::string_view value) {
    int scale = 0;
    const auto [end, result] = std::from_chars(value.data(), value.data() + value.size(), scale);
    if (value.empty() || result != std::errc() || end != value.data() + value.size() || scale < 1 ||
        scale > max_scale) {
        const std::string most = std::to_string(max_scale);
        return Bilingual{"--scale needs a whole number from 1 to " + most + ", not ",
                         "--scale потребує цілого числа від 1 до " + most + ", а не "} +
               quoted(value);
    }
    options.scale = scale;
    return {};
}

Bilingual take_captures(Options& options, std::string_view value) {
    if (value.empty()) return {"--captures needs a folder", "--captures потребує теки"};
    options.captures_dir = value;
    return {};
}

constexpr OptionSpec option_table[] = {
    {"--help", false, [](Options& o, std::string_view) { o.action = Action::help; return Bilingual(); }},
    {"--version", false, [](Options& o, std::string_view) { o.action = Action::version; return Bilingual(); }},
    {"--scale", true, take_scale},
    {"--fullscreen", false, [](Options& o, std::string_view) { o.fullscreen = true; return Bilingual(); }},
    {"--captures", true, take_captures},
    {"--exact", false, [](Options& o, std::string_view) { o.formulas = model::Formulas::exact; return Bilingual(); }},
};

const OptionSpec* find_option(std::string_view name) {
    for (const OptionSpec& entry : option_table) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

Options refused(Bilingual error) {
    Options options;
    options.action = Action::refuse;
    options.error = std::move(error);
    return options;
}

}  // namespace

Bilingual unexpected(std::string_view argument) {
    return Bilingual{"unexpected argument ", "зайвий аргумент "} + quoted(argument);
}

Options parse_options(int argc, const char* const* argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            if (i + 1 < argc) return refused(unexpected(argv[i + 1]));
            break;
        }
        if (!argument.starts_with("-") || argument == "-") {
            return refused(unexpected(argument));
        }

        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const OptionSpec* entry = find_option(name);
        if (entry == nullptr) return refused(Bilingual{"unknown option ", "невідомий параметр "} + quoted(name));

        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!entry->takes_value) {
                return refused(platform::verbatim(std::string(name)) + Bilingual{" takes no value", " не має значення"});
            }
            value = argument.substr(equals + 1);
        } else if (entry->takes_value) {
            if (i + 1 >= argc) {
                return refused(platform::verbatim(std::string(name)) + Bilingual{" needs a value", " потребує значення"});
            }
            value = argv[++i];
        }
        if (Bilingual error = entry->apply(options, value); !error.english.empty()) return refused(std::move(error));
        if (options.action != Action::run) return options;
    }
    return options;
}

std::string_view usage_text() { return usage; }

std::string_view usage_text(MessageLanguage language) {
    return language == MessageLanguage::ukrainian ? usage_uk : usage;
}

}  // namespace app
