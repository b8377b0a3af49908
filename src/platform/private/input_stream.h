// The line-buffered input stream that every number read shares. Lines are typed into it whole;
// reads take numbers from its front and leave the rest for the reads that follow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class InputStream {
public:
    enum class Read {
        number,        // a number was taken from the front
        not_a_number,  // the front holds something else; nothing was taken but blanks
        needs_line,    // only blanks and line ends were left (and are gone): type another line
    };

    // Appends a typed line (code page 866 codes) and its line end.
    void append_line(std::string_view line);

    // A signed 16-bit integer: optional sign, digits. Values outside the range are limited to it.
    Read read_int16(std::int16_t& value);
    // A float: optional sign, digits with an optional point and fraction, an optional exponent.
    // A comma between two digits is a decimal point too ("0,5" is 0.5); any other comma ends the
    // number, or is none.
    // A value beyond the float range becomes infinity; one too small for it, zero.
    Read read_float(float& value);
    // Throws away the rest of the line at the front, its line end included.
    void discard_line();
    // What is still to be read.
    std::string_view pending() const { return std::string_view(buffer_).substr(position_); }

private:
    // Skips blanks and line ends; false when nothing else is left.
    bool skip_blanks();
    // The length of the number at the front, 0 if there is none.
    std::size_t integer_length() const;
    std::size_t float_length() const;
    void compact();

    std::string buffer_;
    std::size_t position_ = 0;
};

}  // namespace platform
