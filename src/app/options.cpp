#include "app/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <span>
#include <tuple>

namespace app {

namespace {

// What an option's value is.
enum class Value {
    none,   // a switch
    whole,  // a whole number in [min, max]
    text,   // a folder or a file
    bands,  // one or two percentages from 0.5 to 10, "5,2"
    rise,   // the rise limits: 10-90, 5-95 or 0-100
};

// Where an option may be given.
enum Place : unsigned { command_line = 1, settings_file = 2, page_address = 4, everywhere = 7 };

// The value as it was given: the number for Value::whole, the text for Value::text, whether a
// switch is on.
struct Given {
    bool on = true;
    int number = 0;
    std::string_view text;
    Source source = Source::command_line;
    double bands[2] = {0.0, 0.0};  // Value::bands, the second 0 when one was given
    double rise[2] = {0.0, 0.0};   // Value::rise
};

// What an option sets. A switch, not a pointer to a function: the page's program waits by
// unwinding every function that may call through a pointer, and the options need none of that.
enum class Effect { help, version, scale, fullscreen, sharp_fill, captures, exact, grid, overlay, measure, time_scale,
                    value_scale, record, samples, lab, settling_band, rise_limits, record_decimal_comma };

struct OptionEntry {
    std::string_view name;  // without its leading "--"
    Value value;
    int min, max;                   // for Value::whole
    std::string_view value_name;    // in the usage: "N", "DIR"
    std::string_view value_name_uk;
    unsigned places;
    std::string_view help;  // lines of the usage, separated by "\n"
    std::string_view help_uk;
    Effect effect;
};

void apply(Options& o, Effect effect, const Given& g) {
    const model::Formulas formulas = g.on ? model::Formulas::exact : model::Formulas::original;
    switch (effect) {
        case Effect::help: o.action = Action::help; break;
        case Effect::version: o.action = Action::version; break;
        case Effect::scale: o.scale = g.number; break;
        case Effect::fullscreen: o.fullscreen = g.on; break;
        case Effect::sharp_fill:
            o.scaling = g.on ? platform::Scaling::sharp_fill : platform::Scaling::whole_factor;
            break;
        case Effect::captures: o.captures_dir = g.text; break;
        case Effect::exact: o.formulas = formulas; break;
        case Effect::grid: o.grid = g.on; break;
        case Effect::overlay: o.overlay = g.on; break;
        case Effect::measure: o.measure = g.on; break;
        case Effect::time_scale: o.time_scale = g.number; break;
        case Effect::value_scale: o.value_scale = g.number; break;
        // In the page the record is kept in the page, whatever the value.
        case Effect::record: o.record = g.source == Source::page_address ? "record.csv" : g.text; break;
        case Effect::samples: o.samples = g.source == Source::page_address ? "samples.csv" : g.text; break;
        case Effect::lab:
            o.formulas = formulas;
            o.grid = o.overlay = o.measure = g.on;
            break;
        case Effect::settling_band:
            o.definitions.settling_band_percent = g.bands[0];
            o.definitions.second_settling_band_percent = g.bands[1];
            break;
        case Effect::rise_limits:
            o.definitions.rise_from_percent = g.rise[0];
            o.definitions.rise_to_percent = g.rise[1];
            break;
        case Effect::record_decimal_comma: o.record_decimal_comma = g.on; break;
    }
}

constexpr OptionEntry option_table[] = {
    {"help", Value::none, 0, 0, "", "", command_line, "show this help and exit", "показати цю довідку й завершити роботу",
     Effect::help},
    {"version", Value::none, 0, 0, "", "", command_line, "show the version and exit",
     "показати версію й завершити роботу", Effect::version},
    {"scale", Value::whole, 1, max_scale, "N", "N", command_line | settings_file,
     "show the screen N times as large, N a whole number from 1 to 16\n"
     "(by default the largest with which the window fits the desktop)",
     "показувати екран у N разів більшим, N — ціле від 1 до 16\n"
     "(типово — найбільший множник, з яким вікно вміщується на\n"
     "робочому столі)",
     Effect::scale},
    {"fullscreen", Value::none, 0, 0, "", "", command_line | settings_file, "start in fullscreen (Alt+Enter leaves it)",
     "почати в повноекранному режимі (Alt+Enter виходить із нього)",
     Effect::fullscreen},
    // The page fills its room so already: not an option of its address.
    {"sharp-fill", Value::none, 0, 0, "", "", command_line | settings_file,
     "in fullscreen or a larger window, fill the screen with the\n"
     "picture (4:3 kept) where no whole factor fills 80 % of it:\n"
     "scaled up by the next whole factor, then down smoothly, all\n"
     "pixels the same size (by default the largest whole factor,\n"
     "with black around it)",
     "у повноекранному режимі чи більшому вікні заповнювати\n"
     "екран зображенням (зберігаючи 4:3), де жоден цілий\n"
     "множник не заповнює 80 % його: збільшеним у наступний\n"
     "цілий множник, а тоді плавно зменшеним, усі пікселі\n"
     "однакового розміру (типово — найбільший цілий множник\n"
     "із чорним довкола)",
     Effect::sharp_fill},
    {"captures", Value::text, 0, 0, "DIR", "ТЕКА", command_line | settings_file,
     "save the pictures taken with PrintScreen or Ctrl+F5 in the folder DIR\n"
     "(by default the current folder, or the pictures folder when the\n"
     "current one cannot be written)",
     "зберігати знімки, зроблені клавішею PrintScreen або Ctrl+F5,\n"
     "у теці ТЕКА (типово — у поточній теці або, якщо в неї не\n"
     "можна записувати, у теці зображень)",
     Effect::captures},
    {"exact", Value::none, 0, 0, "", "", everywhere,
     "draw the true step responses of the elements (base e, and the\n"
     "damped frequency of the oscillating element) in place of the\n"
     "original program's formulas; the window's title then says so",
     "малювати точні перехідні характеристики ланок (основа e і\n"
     "частота загасаючих коливань коливальної ланки) замість формул\n"
     "оригінальної програми; заголовок вікна тоді про це каже",
     Effect::exact},
    {"grid", Value::none, 0, 0, "", "", everywhere, "number the ticks and draw a dotted grid of their units",
     "підписати поділки числами й намалювати пунктирну сітку",
     Effect::grid},
    {"overlay", Value::none, 0, 0, "", "", everywhere,
     "keep a request's earlier curves, each in a colour of its own\n"
     "(the newest magenta), its prompt on the left in that colour",
     "залишати попередні криві запиту, кожну своїм кольором (нову —\n"
     "пурпуровим), а її запрошення ліворуч — тим самим кольором",
     Effect::overlay},
    {"measure", Value::none, 0, 0, "", "", everywhere,
     "after each curve, its step characteristics (rise, peak and\n"
     "settling times, overshoot, period) on the plot and on\n"
     "standard output",
     "після кожної кривої — її показники (час наростання, піку й\n"
     "встановлення, перерегулювання, період) на графіку й у\n"
     "стандартний вивід",
     Effect::measure},
    {"time-scale", Value::whole, study::min_scale_px, study::max_scale_px, "N", "N", everywhere,
     "N columns a unit of time, N from 5 to 50 (by default 50)",
     "N стовпчиків на одиницю часу, N від 5 до 50 (типово 50)",
     Effect::time_scale},
    {"value-scale", Value::whole, study::min_scale_px, study::max_scale_px, "N", "N", everywhere,
     "N rows a unit of value, N from 5 to 50 (by default 50)",
     "N рядків на одиницю значення, N від 5 до 50 (типово 50)",
     Effect::value_scale},
    {"record", Value::text, 0, 0, "FILE", "ФАЙЛ", everywhere,
     "append a CSV line for every curve to FILE (a header first when\n"
     "the file is new); in the page: keep it for a download",
     "дописувати рядок CSV про кожну криву до ФАЙЛУ (спершу\n"
     "заголовок, якщо файл новий); на сторінці — зберігати для\n"
     "завантаження",
     Effect::record},
    {"samples", Value::text, 0, 0, "FILE", "ФАЙЛ", everywhere,
     "append the samples of every curve to FILE as CSV, one line a\n"
     "column: the curve, its times, the value drawn and, with --exact,\n"
     "the true value; in the page: keep them for a download",
     "дописувати відліки кожної кривої до ФАЙЛУ як CSV, рядок на\n"
     "стовпчик: крива, її час, намальоване значення й, з --exact,\n"
     "точне значення; на сторінці — зберігати для завантаження",
     Effect::samples},
    {"decimal-comma", Value::none, 0, 0, "", "", everywhere,
     "write the record with ';' between its fields and decimal commas,\n"
     "as a spreadsheet under a Ukrainian locale reads it into numbers\n"
     "(by default ',' and decimal points)",
     "записувати протокол з «;» між полями й десятковими комами, як\n"
     "його читає в числа електронна таблиця з українськими\n"
     "регіональними налаштуваннями (типово «,» і десяткові крапки)",
     Effect::record_decimal_comma},
    {"bands", Value::bands, 0, 0, "P[,P]", "P[,P]", everywhere,
     "measure the settling times to within one or two bands of P %\n"
     "of the step, P from 0.5 to 10 (by default 5,2)",
     "вимірювати час встановлення з точністю до однієї чи двох смуг\n"
     "у P % стрибка, P від 0.5 до 10 (типово 5,2)",
     Effect::settling_band},
    {"rise", Value::rise, 0, 0, "A-B", "A-B", everywhere,
     "measure the rise time from A % to B % of the step: 10-90, 5-95\n"
     "or 0-100 (by default 10-90)",
     "вимірювати час наростання від A % до B % стрибка: 10-90, 5-95\n"
     "чи 0-100 (типово 10-90)",
     Effect::rise_limits},
    {"lab", Value::none, 0, 0, "", "", everywhere, "what a lab uses: --exact --grid --overlay --measure",
     "те, що потрібно в лабораторії:\n--exact --grid --overlay --measure", Effect::lab},
};

// What reading an option needs of its row, without the texts of the usage: made from the table
// when the program is compiled, so that a program that prints no usage (the page) carries none.
struct OptionRule {
    std::string_view name;
    Value value;
    int min, max;
    unsigned places;
    Effect effect;
};

constexpr auto option_rules = [] {
    std::array<OptionRule, std::size(option_table)> rules{};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const OptionEntry& e = option_table[i];
        rules[i] = {e.name, e.value, e.min, e.max, e.places, e.effect};
    }
    return rules;
}();

const OptionRule* find_option(std::string_view name) {
    for (const OptionRule& entry : option_rules) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

unsigned place_of(Source source) {
    switch (source) {
        case Source::command_line: return command_line;
        case Source::settings_file: return settings_file;
        case Source::page_address: return page_address;
    }
    return 0;
}

std::string spelled(std::string_view name, Source source) {
    return (source == Source::command_line ? "--" : "") + std::string(name);
}

// The switch's state from a settings line or the page's address.
std::optional<bool> switch_state(std::string_view value) {
    for (std::string_view on : {"", "1", "yes", "on", "true"}) {
        if (value == on) return true;
    }
    for (std::string_view off : {"0", "no", "off", "false"}) {
        if (value == off) return false;
    }
    return std::nullopt;
}

using platform::Bilingual;
using platform::verbatim;

// 'text' in English quotes, «text» in Ukrainian ones.
Bilingual quoted(std::string_view text) { return {"'" + std::string(text) + "'", "«" + std::string(text) + "»"}; }

// A number of digits with a decimal point or none ("0.5", "10"), whatever the locale.
std::optional<double> decimal_number(std::string_view text) {
    double value = 0.0, divisor = 1.0;
    bool point = false, digits = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (point) divisor *= 10.0;
            value = value * 10.0 + (c - '0');
            if (value > 1e9) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return value / divisor;
}

// Takes a value the entry accepts into `given`, or says why not.
Bilingual take(const OptionRule& entry, std::string_view value, Source source, Given& given) {
    const Bilingual name = verbatim(spelled(entry.name, source));
    switch (entry.value) {
        case Value::none:
            if (const std::optional<bool> on = switch_state(value)) {
                given.on = *on;
                return {};
            }
            return name +
                   Bilingual{" is a switch: 1, yes, on or true, or 0, no, off or false, not ",
                             " — перемикач: 1, yes, on чи true або 0, no, off чи false, а не "} +
                   quoted(value);
        case Value::whole: {
            int number = 0;
            const auto [end, result] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (value.empty() || result != std::errc() || end != value.data() + value.size() || number < entry.min ||
                number > entry.max) {
                const std::string least = std::to_string(entry.min), most = std::to_string(entry.max);
                return name +
                       Bilingual{" needs a whole number from " + least + " to " + most + ", not ",
                                 " потребує цілого числа від " + least + " до " + most + ", а не "} +
                       quoted(value);
            }
            given.number = number;
            return {};
        }
        case Value::bands: {
            // "5,2", "5, 2" or "3": each within the definitions' range.
            std::string_view rest = value;
            int count = 0;
            bool good = !value.empty();
            while (good && count < 2) {
                const std::size_t comma = rest.find(',');
                std::string_view part = rest.substr(0, comma);
                while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
                while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
                const std::optional<double> read = decimal_number(part);
                const double percent = read.value_or(0.0);
                good = read && percent >= model::Definitions::least_band_percent &&
                       percent <= model::Definitions::most_band_percent;
                given.bands[count++] = percent;
                if (comma == std::string_view::npos) break;
                rest = rest.substr(comma + 1);
                good = good && count < 2;
            }
            if (count == 1) given.bands[1] = 0.0;
            if (good) return {};
            return name +
                   Bilingual{" needs one or two percentages from 0.5 to 10 (as 5,2), not ",
                             " потребує одного чи двох відсотків від 0.5 до 10 (як 5,2), а не "} +
                   quoted(value);
        }
        case Value::rise:
            for (const auto& [text, from, to] : {std::tuple{"10-90", 10.0, 90.0}, std::tuple{"5-95", 5.0, 95.0},
                                                 std::tuple{"0-100", 0.0, 100.0}}) {
                if (value == text) {
                    given.rise[0] = from;
                    given.rise[1] = to;
                    return {};
                }
            }
            return name + Bilingual{" needs 10-90, 5-95 or 0-100, not ", " потребує 10-90, 5-95 чи 0-100, а не "} +
                   quoted(value);
        case Value::text:
            if (value.empty() && source != Source::page_address) {
                return name + (entry.name == "captures" ? Bilingual{" needs a folder", " потребує теки"}
                                                        : Bilingual{" needs a file", " потребує файла"});
            }
            given.text = value;
            return {};
    }
    return {};
}

Bilingual unexpected(std::string_view argument) {
    return Bilingual{"unexpected argument ", "зайвий аргумент "} + quoted(argument);
}

Bilingual unknown(std::string_view name) { return Bilingual{"unknown option ", "невідомий параметр "} + quoted(name); }

Options refused(Bilingual error) {
    Options options;
    options.action = Action::refuse;
    options.error = std::move(error);
    return options;
}

// The usage in one language, from the table.
std::string usage_of(MessageLanguage language) {
    const bool uk = language == MessageLanguage::ukrainian;
    std::string text = uk ? "Використання: dynchar [ПАРАМЕТР]...\n"
                            "Показує перехідну характеристику лінійної ланки на графіку 640 × 480.\n"
                            "Програмою керують з клавіатури.\n\n"
                          : "Usage: dynchar [OPTION]...\n"
                            "Shows the step response of a linear element on a 640 x 480 plot, driven by the keyboard.\n\n";
    auto columns = [](std::string_view s) {
        return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    auto head = [&](const OptionEntry& e) {
        const std::string_view value = uk ? e.value_name_uk : e.value_name;
        return "--" + std::string(e.name) + (value.empty() ? "" : " " + std::string(value));
    };
    std::size_t width = 0;
    for (const OptionEntry& e : option_table) width = std::max(width, columns(head(e)));
    const std::string indent(2 + width + 2, ' ');
    // --help and --version close the list, as usual.
    auto add = [&](const OptionEntry& e) {
        const std::string first = head(e);
        text += "  " + first + std::string(width + 2 - columns(first), ' ');
        std::string_view help = uk ? e.help_uk : e.help;
        for (std::size_t line = 0; !help.empty(); ++line) {
            const std::size_t end = help.find('\n');
            text += (line == 0 ? "" : indent) + std::string(help.substr(0, end)) + "\n";
            help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
        }
    };
    for (const OptionEntry& e : std::span(option_table).subspan(2)) add(e);
    add(option_table[0]);
    add(option_table[1]);
    text += uk ? "\nНалаштування для всієї лабораторії: dynchar/dynchar.conf у $XDG_CONFIG_DIRS\n"
                 "(типово /etc/xdg), потім у $XDG_CONFIG_HOME (типово ~/.config), по\n"
                 "параметру в рядку без «--» («exact», «time-scale = 25»); командний рядок\n"
                 "переважає їх.\n"
               : "\nLab-wide settings: dynchar/dynchar.conf in $XDG_CONFIG_DIRS (by default\n"
                 "/etc/xdg), then in $XDG_CONFIG_HOME (by default ~/.config), one option a\n"
                 "line without its \"--\" (\"exact\", \"time-scale = 25\"); the command line\n"
                 "overrides them.\n";
    return text;
}

}  // namespace

std::string apply_setting(Options& options, std::string_view name, std::optional<std::string_view> value,
                          Source source) {
    const OptionRule* entry = find_option(name);
    if (entry == nullptr) return unknown(spelled(name, source)).english;
    if ((entry->places & place_of(source)) == 0) {
        return spelled(name, source) + (source == Source::page_address ? " is not an option of the page"
                                                                        : " is not a setting");
    }
    Given given{.source = source};
    if (entry->value == Value::text && source == Source::page_address) {
        if (value && switch_state(*value) == false) {
            (entry->effect == Effect::samples ? options.samples : options.record).clear();
            return {};
        }
    } else if (entry->value != Value::none && !value) {
        return spelled(name, source) + " needs a value";
    }
    if (Bilingual error = take(*entry, value.value_or(""), source, given); !error.english.empty()) return error.english;
    apply(options, entry->effect, given);
    return {};
}

Options parse_options(int argc, const char* const* argv, Options options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            if (i + 1 < argc) return refused(unexpected(argv[i + 1]));
            break;
        }
        if (!argument.starts_with("--") || argument == "--") {
            const std::string_view name = argument.substr(0, argument.find('='));
            if (argument.starts_with("-") && argument != "-") return refused(unknown(name));
            return refused(unexpected(argument));
        }

        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
        const OptionRule* entry = find_option(name);
        if (entry == nullptr || (entry->places & command_line) == 0) {
            return refused(unknown("--" + std::string(name)));
        }

        std::string_view value;
        if (equals != std::string_view::npos) {
            if (entry->value == Value::none) {
                return refused(verbatim("--" + std::string(name)) + Bilingual{" takes no value", " не має значення"});
            }
            value = argument.substr(equals + 1);
        } else if (entry->value != Value::none) {
            if (i + 1 >= argc) {
                return refused(verbatim("--" + std::string(name)) + Bilingual{" needs a value", " потребує значення"});
            }
            value = argv[++i];
        }
        Given given;
        if (Bilingual error = take(*entry, value, Source::command_line, given); !error.english.empty()) {
            return refused(std::move(error));
        }
        apply(options, entry->effect, given);
        if (options.action != Action::run) return options;
    }
    return options;
}

std::string window_title(const Options& options) {
    std::string named;
    auto name = [&](bool in_force, const std::string& text) {
        if (in_force) named += (named.empty() ? "" : ", ") + text;
    };
    name(options.formulas == model::Formulas::exact, "exact");
    name(options.grid, "grid");
    name(options.overlay, "overlay");
    name(options.measure, "measure");
    name(options.time_scale != study::design_scale_px, "time-scale " + std::to_string(options.time_scale));
    name(options.value_scale != study::design_scale_px, "value-scale " + std::to_string(options.value_scale));
    const model::Definitions& d = options.definitions;
    const model::Definitions usual;
    auto percent = [](double p) {
        char text[16];
        std::snprintf(text, sizeof text, "%g", p);
        return std::string(text);
    };
    name(d.settling_band_percent != usual.settling_band_percent ||
             d.second_settling_band_percent != usual.second_settling_band_percent,
         "bands " + percent(d.settling_band_percent) +
             (d.second_settling_band_percent > 0.0 ? "," + percent(d.second_settling_band_percent) : ""));
    name(d.rise_from_percent != usual.rise_from_percent || d.rise_to_percent != usual.rise_to_percent,
         "rise " + percent(d.rise_from_percent) + "-" + percent(d.rise_to_percent));
    name(!options.record.empty(), "record");
    name(!options.samples.empty(), "samples");
    return named.empty() ? "dynchar" : "dynchar (" + named + ")";
}

study::LabOptions lab_options(const Options& options) {
    return {.formulas = options.formulas,
            .grid = options.grid,
            .overlay = options.overlay,
            .measure = options.measure,
            .time_scale_px = options.time_scale,
            .value_scale_px = options.value_scale,
            .definitions = options.definitions};
}

study::RecordStyle record_style(const Options& options) {
    return options.record_decimal_comma ? study::RecordStyle::semicolons : study::RecordStyle::commas;
}

std::string_view usage_text() { return usage_text(MessageLanguage::english); }

std::string_view usage_text(MessageLanguage language) {
    static const std::string english = usage_of(MessageLanguage::english);
    static const std::string ukrainian = usage_of(MessageLanguage::ukrainian);
    return language == MessageLanguage::ukrainian ? ukrainian : english;
}

}  // namespace app
