/*
 * Turns options from the command line, a settings file or the page's address into one Options.
 * parse_options and apply_setting find the option's rule by name, take checks the value into a
 * Given, and apply stores it; a refused value stops before apply. Both change an Options they are
 * handed, so what is applied later overrides what came earlier. The remaining functions read the
 * finished Options for the window's title, the lab and the record, or build the usage from the
 * same table that the rules come from.
 */
#include "app/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <span>
#include <tuple>

#include "model/variant.h"
#include "platform/messages.h"

namespace app {

namespace {

// What an option's value is.
enum class Value {
    none,   // a switch
    whole,  // a whole number in [min, max]
    text,   // a folder or a file
    word,   // a text without blanks, not empty
    variant,  // a variant from 1 to max, or none (a switch's words turn it on or off)
    range,  // "A-B" or "A", whole numbers from 1 to max, A at most B
    bands,  // one or two percentages from 0.5 to 10, "5,2"
    rise,   // the rise limits: 10-90, 5-95 or 0-100
};

// Where an option may be given.
enum Place : unsigned { command_line = 1, settings_file = 2, page_address = 4, everywhere = 7 };

// The value as it was given: the number for Value::whole, the text for Value::text, whether a
// switch is on.
struct Given {
    // True unless a switch word turned it off, so "--task 17", which sets just the number, still
    // switches the task on.
    bool on = true;
    // For Value::variant, 0 means that no number was given; a typed 0 is out of range and does not
    // get here.
    int number = 0;
    int last = 0;  // for Value::range, its end
    // A view into the caller's text, not a copy, so it is good only as long as that text lives.
    std::string_view text;
    Source source = Source::command_line;
    double bands[2] = {0.0, 0.0};  // Value::bands, the second 0 when one was given
    double rise[2] = {0.0, 0.0};   // Value::rise
};

// What an option sets. A switch, not a pointer to a function: the page's program waits by
// unwinding every function that may call through a pointer, and the options need none of that.
enum class Effect { help, version, scale, fullscreen, sharp_fill, captures, exact, grid, overlay, measure, time_scale,
                    value_scale, record, samples, lab, settling_band, rise_limits, record_decimal_comma, task, task_key,
                    task_tolerance, task_answers };

struct OptionEntry {
    std::string_view name;  // without its leading "--"
    Value value;
    // Value::variant and Value::range are held to these limits too; the rows of the other kinds
    // carry 0.
    int min, max;                   // for Value::whole
    std::string_view value_name;    // in the usage: "N", "DIR"
    std::string_view value_name_uk;
    // Place bits joined with |. An option met in a place whose bit is missing is refused there.
    unsigned places;
    std::string_view help;  // lines of the usage, separated by "\n"
    std::string_view help_uk;
    Effect effect;
};

// Stores a value that take has accepted and checks nothing again. A later option simply writes
// over the same field, which is how the last one given wins.
void apply(Options& o, Effect effect, const Given& g) {
    // Worked out from the switch for both `exact` and `lab`, so that turning either off in a
    // settings file brings the other formulas back.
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
            // Writes four settings at once, on or off, so the order counts: "lab" followed by
            // "grid = 0" keeps the other three on, while "grid = 0" before "lab" is undone.
            o.formulas = formulas;
            o.grid = o.overlay = o.measure = g.on;
            break;
        case Effect::task:
            // A switch word leaves the number at 0, so turning the task on or off by word also
            // forgets a variant set earlier.
            o.task = g.on;
            o.task_variant = g.number;
            break;
        case Effect::task_key: o.task_key = g.text; break;
        case Effect::task_tolerance: o.task_tolerance = g.number; break;
        case Effect::task_answers:
            // Unlike help and version, this action does not end the reading in parse_options,
            // since the key may follow.
            o.action = Action::task_answers;
            o.answers_first = g.number;
            o.answers_last = g.last;
            break;
        case Effect::settling_band:
            // Both bands are written even when one was given: "bands 3" stores 3 and 0, and so
            // removes a second band set before.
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

// help and version must stay the first two rows: usage_of takes them by position and prints them
// last. The line breaks of the help texts are set by hand, and usage_of only indents them. The
// limits are spelled out in the texts, in both languages, so a changed limit needs its texts
// changed too.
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
    {"grid", Value::none, 0, 0, "", "", everywhere,
     "number the ticks and draw a dotted grid of their units; the\n"
     "curves lie on it (value 0 on the time axis)",
     "підписати поділки числами й намалювати пунктирну сітку; криві\n"
     "лежать на ній (значення 0 на осі часу)",
     Effect::grid},
    {"overlay", Value::none, 0, 0, "", "", everywhere,
     "keep a request's earlier curves, each in a colour of its own\n"
     "(the newest magenta), its prompt on the left in that colour",
     "залишати попередні криві запиту, кожну своїм кольором (нову —\n"
     "пурпуровим), а її запрошення ліворуч — тим самим кольором",
     Effect::overlay},
    {"measure", Value::none, 0, 0, "", "", everywhere,
     "after each curve, its step characteristics (rise, peak and\n"
     "settling times, overshoot, period) on the plot, with markers\n"
     "on the curve, and on standard output; Tab after a curve shows\n"
     "the table of the request's curves, any key the plot again",
     "після кожної кривої — її показники (час наростання, час\n"
     "досягнення максимуму, час регулювання, перерегулювання,\n"
     "період) на графіку, з позначками на кривій, і у стандартний\n"
     "вивід; Tab після кривої показує таблицю кривих запиту, а\n"
     "будь-яка клавіша — графік знову",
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
     "дописувати рядок CSV про кожну криву до ФАЙЛА (спершу\n"
     "заголовок, якщо файл новий); на сторінці — зберігати для\n"
     "завантаження",
     Effect::record},
    {"samples", Value::text, 0, 0, "FILE", "ФАЙЛ", everywhere,
     "append the samples of every curve to FILE as CSV, one line a\n"
     "column: the curve, its times, the value drawn and, with --exact,\n"
     "the true value; in the page: keep them for a download",
     "дописувати відліки кожної кривої до ФАЙЛА як CSV, рядок на\n"
     "стовпчик: крива, її час, намальоване значення й, з --exact,\n"
     "точне значення; на сторінці — зберігати для завантаження",
     Effect::samples},
    {"decimal-comma", Value::none, 0, 0, "", "", everywhere,
     "write the record with ';' between its fields and decimal commas,\n"
     "as a spreadsheet under a Ukrainian locale reads it into numbers\n"
     "(by default ',' and decimal points)",
     "записувати запис з «;» між полями й десятковими комами, як\n"
     "його читає в числа електронна таблиця з українськими\n"
     "регіональними налаштуваннями (типово «,» і десяткові крапки)",
     Effect::record_decimal_comma},
    {"bands", Value::bands, 0, 0, "P[,P]", "P[,P]", everywhere,
     "measure the settling times to within one or two bands of P %\n"
     "of the step, P from 0.5 to 10 (by default 5,2)",
     "вимірювати час регулювання з точністю до однієї чи двох смуг\n"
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
    {"task", Value::variant, 1, 999, "[N]", "[N]", everywhere,
     "the lab task: identify the element of variant N (1 to 999,\n"
     "asked for at the start when not given) from its curve; each\n"
     "model typed is drawn over it and checked (with --record, one\n"
     "line an attempt)",
     "лабораторне завдання: визначити за кривою ланку варіанта N\n"
     "(від 1 до 999; без N його запитують на початку); кожну\n"
     "введену модель намальовано поверх і перевірено (з --record —\n"
     "рядок на кожну спробу)",
     Effect::task},
    {"task-key", Value::word, 0, 0, "WORD", "СЛОВО", everywhere,
     "the lab's key, which makes the variants' elements with their\n"
     "numbers (by default the program's own)",
     "ключ лабораторії, що разом із номерами визначає ланки\n"
     "варіантів (типово — власний ключ програми)",
     Effect::task_key},
    {"task-tolerance", Value::whole, 1, 20, "N", "N", everywhere,
     "accept a model whose curve lies within N % of the step of the\n"
     "element's, N from 1 to 20 (by default 5)",
     "приймати модель, крива якої відходить від кривої ланки не\n"
     "більше ніж на N % стрибка, N від 1 до 20 (типово 5)",
     Effect::task_tolerance},
    {"task-answers", Value::range, 1, 999, "A-B", "A-B", command_line,
     "print the answer table of the variants A to B (kind, T1, T2,\n"
     "K, Xn, Xk, Q) as CSV, with the key of --task-key or the\n"
     "settings, and exit",
     "вивести таблицю відповідей варіантів від A до B (вид, T1, T2,\n"
     "K, Xn, Xk, Q) у форматі CSV із ключем --task-key чи\n"
     "налаштувань і завершити роботу",
     Effect::task_answers},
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

// Computed by the compiler row by row, so a new option needs a row in the table and nothing here.
// The values are listed in the order of OptionRule's members; a member added there must be added
// to this list as well.
constexpr auto option_rules = [] {
    std::array<OptionRule, std::size(option_table)> rules{};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const OptionEntry& e = option_table[i];
        rules[i] = {e.name, e.value, e.min, e.max, e.places, e.effect};
    }
    return rules;
}();

// Looks for the exact name, without dashes and with its case. The pointer leads into the constant
// array and stays valid; nullptr means there is no such option.
const OptionRule* find_option(std::string_view name) {
    // By reference, because the address is returned: a copy would be gone after the loop.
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
    // Reached only by a value outside the enumeration. It shares no bit with any place, so the
    // option would be refused.
    return 0;
}

// Names the option in an error the way the user wrote it: "--scale" on the command line, "scale"
// in a settings line or the address.
std::string spelled(std::string_view name, Source source) {
    return (source == Source::command_line ? "--" : "") + std::string(name);
}

// The switch's state from a settings line or the page's address.
std::optional<bool> switch_state(std::string_view value) {
    // The words are compared as they stand, so "Yes" or " on" is not a switch word.
    for (std::string_view on : {"", "1", "yes", "on", "true"}) {
        if (value == on) return true;
    }
    for (std::string_view off : {"0", "no", "off", "false"}) {
        if (value == off) return false;
    }
    // Neither on nor off. The callers need this third answer: take turns it into an error, and a
    // file name in the page's address is told from "0" by it.
    return std::nullopt;
}

using platform::Bilingual;
using platform::Message;
using platform::message;
using platform::quoted;
using platform::verbatim;

// A sign, a blank or an empty text is not a number here. parse_options also uses this to decide
// whether the argument after "--task" is its variant.
bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The whole number in [least, most] that the text is, digits alone.
std::optional<int> whole_number(std::string_view text, int least, int most) {
    int number = 0;
    // Tested before the conversion, because from_chars alone would take a minus sign.
    if (!all_digits(text)) return std::nullopt;
    const auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number too large for int comes back as an error from from_chars, not as a wrapped value,
    // so a long row of digits is refused like any other number out of range.
    if (result != std::errc() || end != text.data() + text.size() || number < least || number > most) return std::nullopt;
    return number;
}

// A number of digits with a decimal point or none ("0.5", "10"), whatever the locale.
std::optional<double> decimal_number(std::string_view text) {
    // The digits are gathered as one whole number and the divisor counts the places behind the
    // point: "2.5" gives 25 and 10, so 2.5. The program's locale plays no part in this.
    double value = 0.0, divisor = 1.0;
    bool point = false, digits = false;
    for (char c : text) {
        // A second point fails this test and the next one, and so ends in the refusal below.
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (point) divisor *= 10.0;
            value = value * 10.0 + (c - '0');
            // Bounds the gathered digits, those behind the point included, so that the whole
            // number stays exact in a double.
            if (value > 1e9) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // A text of a lone point, or an empty one, has no digit and is no number; ".5" and "5." are
    // accepted.
    if (!digits) return std::nullopt;
    return value / divisor;
}

// Takes a value the entry accepts into `given`, or says why not.
Bilingual take(const OptionRule& entry, std::string_view value, Source source, Given& given) {
    // An empty result means accepted, and the callers test its English text for that. After a
    // refusal `given` may be half filled, as with a bad second band, and must not be applied.
    const Bilingual name = verbatim(spelled(entry.name, source));
    switch (entry.value) {
        case Value::none:
            if (const std::optional<bool> on = switch_state(value)) {
                given.on = *on;
                return {};
            }
            return message(Message::is_a_switch, {name, quoted(value)});
        case Value::whole: {
            int number = 0;
            // from_chars skips no blanks and takes no plus sign. The check of `end` refuses what
            // follows the number, as in "25px", which would otherwise pass as 25.
            const auto [end, result] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (value.empty() || result != std::errc() || end != value.data() + value.size() || number < entry.min ||
                number > entry.max) {
                return message(Message::needs_whole_number, {name, verbatim(std::to_string(entry.min)),
                                                             verbatim(std::to_string(entry.max)), quoted(value)});
            }
            given.number = number;
            return {};
        }
        case Value::word:
            if (value.empty()) return message(Message::needs_word, {name});
            for (const char c : value) {
                // The cast keeps letters outside ASCII: their UTF-8 bytes are 0x80 and up, which a
                // signed char holds as negative numbers, and these would count as below the blank.
                if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
                    return message(Message::needs_word_without_blanks, {name, quoted(value)});
                }
            }
            given.text = value;
            return {};
        case Value::variant: {
            // Digits are kept from the switch words, because "1" and "0" are such words too:
            // "--task=1" means variant 1, and "--task=0" is refused as out of range, not read as
            // off. Words such as "off" do switch the task.
            if (!value.empty() && !all_digits(value)) {
                if (const std::optional<bool> on = switch_state(value)) {
                    given.on = *on;
                    return {};
                }
            }
            // No value stands for variant 0, the mark for a number not given. A word that is no
            // switch word fails in whole_number and gets the error.
            const std::optional<int> number = value.empty() ? std::optional<int>(0) : whole_number(value, entry.min, entry.max);
            if (!number) {
                return message(Message::needs_variant, {name, verbatim(std::to_string(entry.min)),
                                                        verbatim(std::to_string(entry.max)), quoted(value)});
            }
            given.number = *number;
            return {};
        }
        case Value::range: {
            // Without a dash substr takes the whole text, and the end equals the start: "7" is 7
            // to 7. "3-" leaves an empty end and "1-5-9" the end "5-9"; neither is a number, so
            // both are refused, as is "7-3" for its order.
            const std::size_t dash = value.find('-');
            const std::optional<int> first = whole_number(value.substr(0, dash), entry.min, entry.max);
            const std::optional<int> last =
                dash == std::string_view::npos ? first : whole_number(value.substr(dash + 1), entry.min, entry.max);
            if (!first || !last || *first > *last) {
                return message(Message::needs_variants, {name, verbatim(std::to_string(entry.min)),
                                                         verbatim(std::to_string(entry.max)), quoted(value)});
            }
            given.number = *first;
            given.last = *last;
            return {};
        }
        case Value::bands: {
            // "5,2", "5, 2" or "3": each within the definitions' range.
            std::string_view rest = value;
            int count = 0;
            bool good = !value.empty();
            // At most two turns, which also keeps the index into given.bands within its two
            // elements.
            while (good && count < 2) {
                const std::size_t comma = rest.find(',');
                std::string_view part = rest.substr(0, comma);
                while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
                while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
                const std::optional<double> read = decimal_number(part);
                const double percent = read.value_or(0.0);
                // A part that is no number fails on `read`; the limits themselves are allowed.
                good = read && percent >= model::Definitions::least_band_percent &&
                       percent <= model::Definitions::most_band_percent;
                given.bands[count++] = percent;
                if (comma == std::string_view::npos) break;
                // A comma promises another part. "5," comes round with an empty part, which is no
                // number, and "5,2,1" reaches its second comma with count at 2; both are refused.
                rest = rest.substr(comma + 1);
                good = good && count < 2;
            }
            if (count == 1) given.bands[1] = 0.0;
            if (good) return {};
            return message(Message::needs_bands, {name, quoted(value)});
        }
        case Value::rise:
            // Compared as text, so these three spellings are the whole choice: "10 - 90" and
            // "20-80" are refused.
            for (const auto& [text, from, to] : {std::tuple{"10-90", 10.0, 90.0}, std::tuple{"5-95", 5.0, 95.0},
                                                 std::tuple{"0-100", 0.0, 100.0}}) {
                if (value == text) {
                    given.rise[0] = from;
                    given.rise[1] = to;
                    return {};
                }
            }
            return message(Message::needs_rise_limits, {name, quoted(value)});
        case Value::text:
            // The page's address may leave the value empty, since apply puts a fixed name in its
            // place there.
            if (value.empty() && source != Source::page_address) {
                // The text options are captures, record and samples, so whatever is not the folder
                // is a file. A new text option gets the file message unless it is named here.
                return message(entry.name == "captures" ? Message::needs_folder : Message::needs_file, {name});
            }
            given.text = value;
            return {};
    }
    return {};
}

Bilingual unexpected(std::string_view argument) { return message(Message::unexpected_argument, {quoted(argument)}); }

Bilingual unknown(std::string_view name) { return message(Message::unknown_option, {quoted(name)}); }

// Begins with fresh Options, so nothing from the settings or from earlier arguments remains beside
// the error.
Options refused(Bilingual error) {
    Options options;
    options.action = Action::refuse;
    options.error = std::move(error);
    return options;
}

// The text in lines of at most `width` columns, broken at blanks, each ending with a newline.
std::string wrapped(std::string_view text, std::size_t width) {
    std::string lines;
    std::size_t line_columns = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        // Counts characters, not bytes: the bytes of UTF-8 that continue a character have the form
        // 10xxxxxx and are left out. "ключ" has 8 bytes and counts as 4 columns.
        const auto columns = static_cast<std::size_t>(
            std::count_if(word.begin(), word.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        // The 1 is the blank in front of the word. At width 76 a line of 70 columns still takes a
        // word of 5, but not one of 6. A word wider than the whole line stands alone on it, for an
        // empty line is not broken again.
        if (line_columns > 0 && line_columns + 1 + columns > width) {
            lines += '\n';
            line_columns = 0;
        } else if (line_columns > 0) {
            lines += ' ';
            ++line_columns;
        }
        lines += word;
        line_columns += columns;
        // Drops the word and the blank after it. The last word has no blank, and min keeps the
        // step inside the text, as remove_prefix requires.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines + "\n";
}

// The usage in one language, from the table, without the settings files.
std::string usage_of(MessageLanguage language) {
    const bool uk = language == MessageLanguage::ukrainian;
    std::string text = uk ? "Використання: dynchar [ОПЦІЯ]...\n"
                            "Показує перехідну характеристику лінійної ланки на графіку 640 × 480.\n"
                            "Програмою керують з клавіатури.\n\n"
                          : "Usage: dynchar [OPTION]...\n"
                            "Shows the step response of a linear element on a 640 x 480 plot, driven by the keyboard.\n\n";
    // Byte counts would misplace the help column for Ukrainian value names such as "ТЕКА", which
    // take two bytes a letter.
    auto columns = [](std::string_view s) {
        return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    auto head = [&](const OptionEntry& e) {
        const std::string_view value = uk ? e.value_name_uk : e.value_name;
        return "--" + std::string(e.name) + (value.empty() ? "" : " " + std::string(value));
    };
    // The help texts begin in one column, behind the widest head that fits before it; a wider
    // head stands on a line of its own, its help below it.
    constexpr std::size_t widest_head = 15;
    std::size_t width = 0;
    for (const OptionEntry& e : option_table) {
        // "--value-scale N" has exactly 15 columns and sets the width in both languages.
        // "--task-tolerance N" with 18 does not count, and would otherwise push the help of every
        // option to the right.
        if (columns(head(e)) <= widest_head) width = std::max(width, columns(head(e)));
    }
    // Two blanks before the head and two behind it: with a width of 15 the help begins after 19
    // columns.
    const std::string indent(2 + width + 2, ' ');
    // --help and --version close the list, as usual.
    auto add = [&](const OptionEntry& e) {
        const std::string first = head(e);
        // The padding is subtracted only when the head fits, since the unsigned difference could
        // wrap round for a wider one. Such a head ends its line, and its help starts on the next
        // with the full indent.
        text += "  " + first +
                (columns(first) <= width ? std::string(width + 2 - columns(first), ' ') : "\n" + indent);
        std::string_view help = uk ? e.help_uk : e.help;
        // The first help line follows the head or the indent already written, so only the later
        // ones are indented here.
        for (std::size_t line = 0; !help.empty(); ++line) {
            const std::size_t end = help.find('\n');
            text += (line == 0 ? "" : indent) + std::string(help.substr(0, end)) + "\n";
            // After the last line the view becomes empty, which ends the loop.
            help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
        }
    };
    for (const OptionEntry& e : std::span(option_table).subspan(2)) add(e);
    add(option_table[0]);
    add(option_table[1]);
    return text;
}

}  // namespace

// Applies one settings line or one part of the page's address. An empty result means done; with an
// error the options are left as they were. A missing value and an empty one are different here:
// some options may go without, while others ask for a value.
Bilingual apply_setting(Options& options, std::string_view name, std::optional<std::string_view> value,
                        Source source) {
    const OptionRule* entry = find_option(name);
    if (entry == nullptr) return unknown(spelled(name, source));
    // An option that exists but has no business in this place gets a message of its own, not the
    // one for unknown names: "help" or "task-answers" in a settings file, "scale" in the address.
    if ((entry->places & place_of(source)) == 0) {
        return message(source == Source::page_address ? Message::not_an_option_of_the_page : Message::not_a_setting,
                       {verbatim(spelled(name, source))});
    }
    Given given{.source = source};
    // In the address these two behave as switches, though the table calls them texts. In a
    // settings file they take a file name, and "record = 0" there means a file called 0.
    if ((entry->effect == Effect::record || entry->effect == Effect::samples) && source == Source::page_address) {
        // Only a word for off equals false. An unset result, which a file name gives, does not,
        // and goes on to take and apply.
        if (value && switch_state(*value) == false) {
            (entry->effect == Effect::samples ? options.samples : options.record).clear();
            return {};
        }
    } else if (entry->value != Value::none && entry->value != Value::variant && !value) {
        // Switches and the task may stand without a value. The other options report the missing
        // value here, before take could report it as a wrong one.
        return message(Message::needs_value, {verbatim(spelled(name, source))});
    }
    if (Bilingual error = take(*entry, value.value_or(""), source, given); !error.english.empty()) return error;
    apply(options, entry->effect, given);
    return {};
}

// Starts from the options passed in, such as those the settings left, and lets the arguments
// overwrite them from left to right. The first bad argument ends the reading with Action::refuse;
// argv[0], the program's name, is skipped.
Options parse_options(int argc, const char* const* argv, Options options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            // "--" ends the options. The program takes no other arguments, so whatever follows is
            // an error; with nothing behind it, it is accepted.
            if (i + 1 < argc) return refused(unexpected(argv[i + 1]));
            break;
        }
        if (!argument.starts_with("--") || argument == "--") {
            // Cut at "=" so that the message names the option alone: "-x=3" is reported as "-x". A
            // single "-" counts as a plain argument.
            const std::string_view name = argument.substr(0, argument.find('='));
            if (argument.starts_with("-") && argument != "-") return refused(unknown(name));
            return refused(unexpected(argument));
        }

        const std::size_t equals = argument.find('=');
        // In "--scale=3" the sign stands at position 7, so the name is the 5 characters from
        // position 2.
        const std::string_view name = argument.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
        const OptionRule* entry = find_option(name);
        if (entry == nullptr || (entry->places & command_line) == 0) {
            return refused(unknown("--" + std::string(name)));
        }

        std::string_view value;
        if (equals != std::string_view::npos) {
            // On the command line a plain switch can only be turned on: "--grid=0" is refused,
            // while "grid = 0" is valid in a settings file.
            if (entry->value == Value::none) {
                return refused(message(Message::takes_no_value, {verbatim("--" + std::string(name))}));
            }
            // May be empty, as in "--scale=", which take then judges. A word for the task has to
            // come this way: in "--task off" the "off" is no number, so it is left to the next
            // turn and refused there.
            value = argument.substr(equals + 1);
        } else if (entry->value == Value::variant) {
            // "--task 17", or "--task" followed by another argument or none.
            if (i + 1 < argc && all_digits(argv[i + 1])) value = argv[++i];
        } else if (entry->value != Value::none) {
            if (i + 1 >= argc) {
                return refused(message(Message::needs_value, {verbatim("--" + std::string(name))}));
            }
            // Takes the next argument whatever it looks like, so "--record --grid" names a file
            // "--grid". Advancing i keeps it from being read again as an option.
            value = argv[++i];
        }
        // Made anew for each argument, so nothing of the value before it carries over.
        Given given;
        if (Bilingual error = take(*entry, value, Source::command_line, given); !error.english.empty()) {
            return refused(std::move(error));
        }
        // Help and version return right after this: in "--help --bogus" the second argument is not
        // looked at, whereas "--bogus --help" has already been refused.
        apply(options, entry->effect, given);
        // The answer table takes the key of the options after it too.
        if (options.action != Action::run && options.action != Action::task_answers) return options;
    }
    return options;
}

// Lists what differs from the plain program, separated by commas: with --exact and --time-scale 25
// the title is "dynchar (exact, time-scale 25)". With nothing to name it is just "dynchar".
std::string window_title(const Options& options, RecordState record) {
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
    // The default definitions, to compare with: bands and rise limits are named only where they
    // differ, so typing the usual values leaves the title as it was.
    const model::Definitions usual;
    auto percent = [](double p) {
        char text[16];
        // %g writes no needless zeros: 5 gives "5" and 2.5 gives "2.5".
        std::snprintf(text, sizeof text, "%g", p);
        return std::string(text);
    };
    // One changed band is enough to name both. A second band of 0 means there is none, and is left
    // out with its comma.
    name(d.settling_band_percent != usual.settling_band_percent ||
             d.second_settling_band_percent != usual.second_settling_band_percent,
         "bands " + percent(d.settling_band_percent) +
             (d.second_settling_band_percent > 0.0 ? "," + percent(d.second_settling_band_percent) : ""));
    name(d.rise_from_percent != usual.rise_from_percent || d.rise_to_percent != usual.rise_to_percent,
         "rise " + percent(d.rise_from_percent) + "-" + percent(d.rise_to_percent));
    // A record that was asked for stays in the title even when it is not being kept, so the user
    // can see the difference.
    name(!options.record.empty(), record == RecordState::kept ? "record" : "record not kept");
    name(options.task, "task");
    name(!options.samples.empty(), "samples");
    return named.empty() ? "dynchar" : "dynchar (" + named + ")";
}

study::LabOptions lab_options(const Options& options) {
    // The task is left unset when off, and app::main then shows the menu. A variant of 0 is passed
    // on as it is, meaning that none was given. The names of the record and samples files are not
    // handed over here.
    return {.formulas = options.formulas,
            .grid = options.grid,
            .overlay = options.overlay,
            .measure = options.measure,
            .time_scale_px = options.time_scale,
            .value_scale_px = options.value_scale,
            .definitions = options.definitions,
            .task = options.task ? std::optional<study::TaskOptions>(study::TaskOptions{
                                       .variant = options.task_variant,
                                       .key = task_key(options),
                                       .tolerance_percent = options.task_tolerance})
                                 : std::nullopt};
}

study::RecordStyle record_style(const Options& options) {
    // Decimal commas need another sign between the fields; with commas for both, a reader could
    // not tell where a number ends.
    return options.record_decimal_comma ? study::RecordStyle::semicolons : study::RecordStyle::commas;
}

std::string task_key(const Options& options) {
    // An empty key means that none was set, since take refuses an empty word. Read the key through
    // this function, not from the field, or the default is missed.
    return options.task_key.empty() ? std::string(model::default_task_key) : options.task_key;
}

// Adds to the table's usage a paragraph on the settings files, whose places come from the caller
// in both languages.
std::string usage_text(MessageLanguage language, const Bilingual& settings_places) {
    const bool uk = language == MessageLanguage::ukrainian;
    const std::string paragraph =
        uk ? "Налаштування для всієї лабораторії: " + settings_places.ukrainian +
                 ", по опції в рядку без «--» («exact», «time-scale = 25»); командний рядок переважає їх."
           : "Lab-wide settings: " + settings_places.english +
                 ", one option a line without its \"--\" (\"exact\", \"time-scale = 25\"); the command line "
                 "overrides them.";
    // The places vary in length, so this paragraph is wrapped at run time, unlike the help texts.
    // usage_of ends with a newline, and the one added here makes the empty line between them.
    return usage_of(language) + "\n" + wrapped(paragraph, 76);
}

}  // namespace app
