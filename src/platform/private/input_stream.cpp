/*
 * Takes numbers from the front of a buffer of typed lines, so that one line can serve several
 * reads and one read can pass over empty lines. A read skips blanks, measures the number at the
 * front, converts just that many characters and advances position_. When the front is no number,
 * position_ stays on it, and repeating the read gives the same answer until discard_line drops
 * that line. Consumed text stays in buffer_ until compact removes it.
 */
#include "platform/private/input_stream.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <limits>

#include "platform/posix_compat.h"

namespace platform {

namespace {

// Line ends count as blanks, which lets a read go on to the next line.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// A decimal comma, as Ukrainian writes decimals, counts only between two digits: "0,5" is 0.5,
// while in "5," or ",5" the comma is no part of a number.
bool is_decimal_separator(std::string_view s, std::size_t i) {
    if (i >= s.size()) return false;
    if (s[i] == '.') return true;
    return s[i] == ',' && i > 0 && is_digit(s[i - 1]) && i + 1 < s.size() && is_digit(s[i + 1]);
}

std::size_t digits_at(std::string_view s, std::size_t i) {
    std::size_t n = 0;
    while (i + n < s.size() && is_digit(s[i + n])) ++n;
    return n;
}

}  // namespace

// The added line end keeps the last number of one line from joining the first of the next. Views
// obtained from pending() do not survive this call.
void InputStream::append_line(std::string_view line) {
    compact();
    buffer_.append(line);
    buffer_.push_back('\n');
}

void InputStream::compact() {
    buffer_.erase(0, position_);
    position_ = 0;
}

bool InputStream::skip_blanks() {
    while (position_ < buffer_.size() && is_blank(buffer_[position_])) ++position_;
    if (position_ < buffer_.size()) return true;
    compact();
    return false;
}

// A sign without digits after it gives 0, so "-" and "+x" are not numbers.
std::size_t InputStream::integer_length() const {
    std::string_view s = pending();
    std::size_t sign = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    std::size_t digits = digits_at(s, sign);
    return digits == 0 ? 0 : sign + digits;
}

// Measures without converting: "5." gives 2, ".5" gives 2, "5," gives 1 and "." gives 0. In
// "1,5,2" the length is 3, and ",2" stays for the next read.
std::size_t InputStream::float_length() const {
    std::string_view s = pending();
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    std::size_t whole = digits_at(s, i);
    i += whole;
    std::size_t fraction = 0;
    if (is_decimal_separator(s, i)) {
        fraction = digits_at(s, i + 1);
        if (whole + fraction > 0) i += 1 + fraction;
    }
    if (whole + fraction == 0) return 0;
    // The exponent belongs to the number only if it has digits: "2e+3" has length 4, but "2e+" has
    // length 1 and leaves "e+" behind.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t exponent = digits_at(s, j);
        if (exponent > 0) i = j + exponent;
    }
    return i;
}

InputStream::Read InputStream::read_int16(std::int16_t& value) {
    if (!skip_blanks()) return Read::needs_line;
    std::size_t length = integer_length();
    if (length == 0) return Read::not_a_number;
    std::string_view s = pending().substr(0, length);
    const bool negative = s[0] == '-';
    long magnitude = 0;
    for (char c : s) {
        if (!is_digit(c)) continue;
        // The cap keeps long digit strings from overflowing and still lies outside the 16-bit
        // range, so the clamp below sees them as too large: "-99999999" stops at 100000 and
        // becomes -32768.
        magnitude = std::min<long>(magnitude * 10 + (c - '0'), 100000);
    }
    long v = negative ? -magnitude : magnitude;
    value = static_cast<std::int16_t>(std::clamp<long>(v, std::numeric_limits<std::int16_t>::min(),
                                                       std::numeric_limits<std::int16_t>::max()));
    position_ += length;
    return Read::number;
}

InputStream::Read InputStream::read_float(float& value) {
    if (!skip_blanks()) return Read::needs_line;
    std::size_t length = float_length();
    if (length == 0) return Read::not_a_number;
    // Numbers are read with a point as the decimal separator, whatever the user's locale says.
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    // The copy ends where the measured number ends, so strtof_l cannot read further: from "0x10"
    // it gets only "0", not a hexadecimal 16.
    std::string token(pending().substr(0, length));
    std::replace(token.begin(), token.end(), ',', '.');
    value = strtof_l(token.c_str(), nullptr, c_locale);
    position_ += length;
    return Read::number;
}

void InputStream::discard_line() {
    // After a successful read the number's own line end is still pending, so this drops the rest
    // of that same line. Without a line end, everything left goes.
    std::size_t end = buffer_.find('\n', position_);
    position_ = end == std::string::npos ? buffer_.size() : end + 1;
    compact();
}

}  // namespace platform
