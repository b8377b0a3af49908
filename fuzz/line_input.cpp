// The line input and the number reading, on arbitrary bytes:
//   byte 0      how many reads follow (1 to 32)
//   the next    one byte a read: %d, %f or discard_line, by its value modulo 3
//   the rest    the keys typed, one byte each; a 0 takes the next byte as the scan code of a key
//               without a character code (0, 72: up)
// The reads run on the graphics screen of the headless back-end, and each result is checked
// against a reference reader below, written from the grammar that console.h and
// private/input_stream.h document: the lines typed (echo, Backspace, a Tab typed as a blank, the
// longest line), blanks and line ends skipped, a number taken from the front of the stream (a
// comma between two digits is a decimal point), the rest kept. The console cursor stays on the
// screen.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "require.h"
#include "unrecorded.h"

namespace {

using fuzz::require;

using platform::Key;

// --- The reference reader ------------------------------------------------------------------

// The lines the keys type, each as it stands when Enter ends it; keys after the last Enter type
// no line.
std::deque<std::string> typed_lines(const std::vector<Key>& keys) {
    constexpr std::size_t longest_line = 126;
    std::deque<std::string> lines;
    std::string line;
    for (const Key key : keys) {
        const int c = key.code;
        if (c == 0) continue;  // a key without a character code types nothing
        if (c == 13) {
            lines.push_back(line);
            line.clear();
        } else if (c == 8 || c == 127) {
            if (!line.empty()) line.pop_back();
        } else if (c == 9 && line.size() < longest_line) {
            line.push_back(' ');  // a Tab is typed as a blank
        } else if (c >= 32 && line.size() < longest_line) {
            line.push_back(static_cast<char>(c));
        }
    }
    return lines;
}

// One read's outcome: a number, something else at the front, or no line left to type (the
// headless back-end's keys are exhausted).
enum class Outcome { number, not_a_number, keys_exhausted };

class ReferenceReader {
public:
    explicit ReferenceReader(std::deque<std::string> lines) : lines_(std::move(lines)) {}

    Outcome read_int16(std::int16_t& value) {
        std::string token;
        const Outcome outcome = take(integer_, token);
        if (outcome != Outcome::number) return outcome;
        long long magnitude = 0;
        for (const char c : token) {
            if (c >= '0' && c <= '9') magnitude = std::min(magnitude * 10 + (c - '0'), 1'000'000LL);
        }
        const long long signed_value = token[0] == '-' ? -magnitude : magnitude;
        value = static_cast<std::int16_t>(std::clamp(signed_value, -32768LL, 32767LL));
        return outcome;
    }

    Outcome read_float(float& value) {
        std::string token;
        const Outcome outcome = take(decimal_, token);
        if (outcome != Outcome::number) return outcome;
        std::replace(token.begin(), token.end(), ',', '.');
        value = std::strtof(token.c_str(), nullptr);
        return outcome;
    }

    void discard_line() {
        const std::size_t end = pending_.find('\n');
        pending_.erase(0, end == std::string::npos ? pending_.size() : end + 1);
    }

private:
    Outcome take(const std::regex& number, std::string& token) {
        for (;;) {
            const std::size_t first = pending_.find_first_not_of(" \t\n\r\v\f");
            if (first != std::string::npos) {
                pending_.erase(0, first);
                break;
            }
            pending_.clear();
            if (lines_.empty()) return Outcome::keys_exhausted;
            pending_ = lines_.front() + "\n";
            lines_.pop_front();
        }
        const std::string line = pending_.substr(0, pending_.find('\n'));
        std::smatch match;
        if (!std::regex_search(line, match, number, std::regex_constants::match_continuous)) {
            return Outcome::not_a_number;
        }
        token = match.str();
        pending_.erase(0, token.size());
        return Outcome::number;
    }

    const std::regex integer_{"[+-]?[0-9]+"};
    // A comma between two digits is a decimal point too.
    const std::regex decimal_{"[+-]?([0-9]+((\\.|,(?=[0-9]))[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?"};
    std::deque<std::string> lines_;
    std::string pending_;
};

// --- The run ---------------------------------------------------------------------------------

enum class Op { read_int16, read_float, discard_line };

void check_cursor() {
    require(platform::cursor_row() >= 0 && platform::cursor_row() < 30, "the cursor's row is on the screen");
    require(platform::cursor_column() >= 0 && platform::cursor_column() < 80, "the cursor's column is on the screen");
}

template <typename T>
bool same(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One read through scanf and through the reference reader, which must agree: on whether a
// number is there, on its value, and on when a line must be typed. False when the keys ran out.
template <typename T>
bool check_read(const char* format, ReferenceReader& reference, Outcome (ReferenceReader::*reference_read)(T&)) {
    const T untouched = static_cast<T>(12345);
    T value = untouched, expected_value = untouched;
    const Outcome expected = (reference.*reference_read)(expected_value);
    int result = -2;
    try {
        result = platform::scanf(format, &value);
    } catch (const platform::headless::KeysExhausted&) {
        require(expected == Outcome::keys_exhausted, "a read waits for a line only when the reference has none");
        return false;
    }
    require(expected != Outcome::keys_exhausted, "a read returns only when the reference has a line for it");
    require(result == 0 || result == 1, "a read on the graphics screen returns 0 or 1");
    require((result == 1) == (expected == Outcome::number), "a read finds a number where the reference does");
    require(same(value, result == 1 ? expected_value : untouched),
            "a read gives the reference's value, and leaves the value alone when there is no number");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t op_count = std::min<std::size_t>(data[0] % 32 + 1, size - 1);
    std::vector<Op> ops;
    for (std::size_t i = 0; i < op_count; ++i) ops.push_back(static_cast<Op>(data[1 + i] % 3));
    std::vector<Key> keys;
    for (std::size_t i = 1 + op_count; i < size && keys.size() < 4096; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            keys.push_back(Key::extended(data[++i]));
        } else {
            keys.push_back(Key::character(data[i]));
        }
    }

    auto& pc = fuzz::start_graphics();
    for (const Key key : keys) pc.press(key);
    ReferenceReader reference(typed_lines(keys));

    for (const Op op : ops) {
        if (op == Op::discard_line) {
            platform::discard_line();
            reference.discard_line();
            continue;
        }
        const bool read = op == Op::read_int16 ? check_read("%d", reference, &ReferenceReader::read_int16)
                                               : check_read("%f", reference, &ReferenceReader::read_float);
        if (!read) return 0;
        check_cursor();
    }
    check_cursor();
    return 0;
}
