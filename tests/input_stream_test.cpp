// The input stream that every number read shares: what a typed line gives to float reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input_stream.h"

namespace {

using platform::InputStream;

struct TypedLine {
    const char* line;
    std::vector<float> values;  // what the float reads take from it, in order
    const char* left;           // what stays at the front, not a number ("" when the line is used up)
};

void PrintTo(const TypedLine& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.line)); }

class FloatReads : public ::testing::TestWithParam<TypedLine> {};

// A comma between two digits is the decimal point, as Ukrainian writes decimals; blanks still
// separate numbers, and a comma anywhere else ends a number or is none.
INSTANTIATE_TEST_SUITE_P(
    InputStream, FloatReads,
    ::testing::Values(TypedLine{"0,5", {0.5f}, ""}, TypedLine{"0.5", {0.5f}, ""},
                      TypedLine{"1,5e-3", {1.5e-3f}, ""}, TypedLine{"-2,25E+2", {-225.0f}, ""},
                      TypedLine{"+12,0", {12.0f}, ""}, TypedLine{"1,5 2,5\t3", {1.5f, 2.5f, 3.0f}, ""},
                      TypedLine{"1, 5", {1.0f}, ", 5"}, TypedLine{",5", {}, ",5"}, TypedLine{"5,", {5.0f}, ","},
                      TypedLine{"-,5", {}, "-,5"}, TypedLine{"1,5,3", {1.5f}, ",3"}, TypedLine{"1.5,3", {1.5f}, ",3"},
                      TypedLine{"1,,5", {1.0f}, ",,5"}, TypedLine{"1,e5", {1.0f}, ",e5"},
                      TypedLine{"1.e5", {1e5f}, ""}, TypedLine{"1,5x", {1.5f}, "x"}));

TEST_P(FloatReads, GiveTheseValues) {
    const TypedLine c = GetParam();
    InputStream in;
    in.append_line(c.line);
    std::vector<float> values;
    float v = 0;
    InputStream::Read result;
    while ((result = in.read_float(v)) == InputStream::Read::number) values.push_back(v);
    EXPECT_EQ(values, c.values);
    if (std::string(c.left).empty()) {
        EXPECT_EQ(result, InputStream::Read::needs_line);
    } else {
        EXPECT_EQ(result, InputStream::Read::not_a_number);
        EXPECT_EQ(in.pending(), std::string(c.left) + "\n");
    }
}

// A count is a whole number: its read stops at a comma, as at a point, and leaves the rest.
TEST(InputStream, IntegerReadsStopAtAComma) {
    InputStream in;
    in.append_line("3,5");
    std::int16_t n = 0;
    ASSERT_EQ(in.read_int16(n), InputStream::Read::number);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(in.pending(), ",5\n");
}

}  // namespace
