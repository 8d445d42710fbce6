/*
 * Pins down how a double turns into display text and into a 32-bit integer. One table feeds both
 * FormatNumber and NumberToInt, so the printed digits and the whole part are held to the same cut
 * towards zero. Further tests walk the edges of 64 and 32 bits, then the signs shown for
 * infinities and NaN. Strings are compared exactly, so rounding in place of cutting would fail.
 */
#include "core/text/format_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace wallcheck::core {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One input with both expected results: text from FormatNumber, whole from NumberToInt.
struct FormatCase {
  double value;
  const char* text;
  std::int32_t whole;
};

// The minus sign follows the value, not the digits left after the cut: -0.0004 stays "-0.000",
// while -0.0 prints without a sign.
TEST(FormatNumber, CutsOffToThreeDecimals) {
  const FormatCase cases[] = {
      {0, "0.000", 0},
      {-0.0, "0.000", 0},
      {0.5, "0.500", 0},
      {-0.5, "-0.500", 0},
      {0.001, "0.001", 0},
      {0.0029, "0.002", 0},
      {-0.05, "-0.050", 0},
      {-0.0004, "-0.000", 0},
      {1.0005, "1.000", 1},  // product 1000.5, cut off
      {1.005, "1.004", 1},   // product 1004.9999999999999
      {-1.5, "-1.500", -1},
      {7, "7.000", 7},
      {-7, "-7.000", -7},
      {18.1, "18.100", 18},
      {-99.9999, "-99.999", -99},
      {12345.6789, "12345.678", 12345},
      {3000000, "3000000.000", 3000000},
      {kInf, "0.000", 0},
      {-kInf, "-0.000", 0},
      {kNaN, "-0.000", 0},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value), c.text) << "value " << c.value;
    EXPECT_EQ(NumberToInt(c.value), c.whole) << "value " << c.value;
  }
}

TEST(FormatNumber, BeyondSixtyFourBitsTheMissingPartIsZero) {
  EXPECT_EQ(FormatNumber(1e10), "10000000000.000");
  // The thousandths no longer fit 64 bits, the integer part still does.
  EXPECT_EQ(FormatNumber(1e17), "100000000000000000.000");
  EXPECT_EQ(FormatNumber(-1e17), "-100000000000000000.000");
  // Neither fits: both parts are 0, and a negative value keeps its "-".
  EXPECT_EQ(FormatNumber(9223372036854775808.0), "0.000");
  // The next double below -2^63, which lies 2048 further down, so it is the closest input that
  // misses the lower limit.
  EXPECT_EQ(FormatNumber(-9223372036854777856.0), "-0.000");
  EXPECT_EQ(FormatNumber(1e300), "0.000");
  // -2^63 itself fits; its thousandths do not.
  EXPECT_EQ(FormatNumber(-9223372036854775808.0), "-9223372036854775808.000");
  // The last double below 2^63, 1024 less than it: the integer part still prints in full.
  EXPECT_EQ(FormatNumber(std::nextafter(9223372036854775808.0, 0.0)), "9223372036854774784.000");
}

TEST(FormatNumber, SubnormalsAndTinyValues) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::denorm_min()), "0.000");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::denorm_min()), "-0.000");
}

TEST(NumberToInt, SaturatesBeyondThirtyTwoBits) {
  // Cutting the fraction gives exactly the largest 32-bit value, so this one fits without
  // saturating.
  EXPECT_EQ(NumberToInt(2147483647.9), 2147483647);
  EXPECT_EQ(NumberToInt(2147483648.0), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(NumberToInt(-2147483648.5), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(NumberToInt(-1e12), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(NumberToInt(1e12), std::numeric_limits<std::int32_t>::max());
  // Beyond 64 bits the text reads 0.000, and so does the integer.
  EXPECT_EQ(NumberToInt(1e300), 0);
}

// Every table, readout and axis shows what is not finite the same way: one
// minus sign (the report's), one "—".
TEST(ValueText, FiniteAsTheReportElseTheSignOfWhatIsNotANumber) {
  EXPECT_EQ(ValueText(1.005), "1.004");
  EXPECT_EQ(ValueText(-0.5), "-0.500");
  for (const auto& [value, text] : {std::pair{kInf, "∞"}, {-kInf, "-∞"}, {kNaN, "—"}}) {
    EXPECT_EQ(ValueText(value), text);
    EXPECT_EQ(ShortValueText(value), text);
  }
  std::string working;
  // Here an infinity becomes the dash, where ValueText gives "-∞"; the second call adds to the
  // text already there.
  AppendNumberOrDash(working, -kInf);
  AppendNumberOrDash(working, 2.5);
  EXPECT_EQ(working, "—2.500");
}

TEST(ShortValueText, SixSignificantDigitsAsPrintfGeneral) {
  for (const double value : {1500.0, 0.35, 1.2e7, -2616.666666666667, 1e-300, 123456789.0}) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.6g", value);
    EXPECT_EQ(ShortValueText(value), expected) << value;
  }
  // Kept out of the loop because printf would give "-0".
  EXPECT_EQ(ShortValueText(-0.0), "0");
}

}  // namespace
}  // namespace wallcheck::core
