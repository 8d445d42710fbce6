/*
 * Checks the two directions between a field's text and its number. ReadNumberField must take one
 * whole decimal number or return nothing, and FieldText must give text that it reads back. The
 * last test joins the two, up to the largest double.
 */
#include "core/model/number_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wallcheck::core {
namespace {

TEST(ReadNumberField, AcceptsOneDecimalNumberWithBlanksAround) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"18.1", 18.1},
      {"-0.5", -0.5},
      {"+3", 3},
      {"400", 400},
      {"0", 0},
      {"5.", 5},
      {".25", 0.25},
      {"1e3", 1000},
      {"-2.5E-2", -0.025},
      {"1e+2", 100},
      {"  12\t", 12},
      {"\t-7 ", -7},
      {"007", 7},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"4e-320", 4e-320},  // subnormal
  };
  for (const auto& c : cases) {
    const auto value = ReadNumberField(c.text);
    ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
  }
}

// Blanks are spaces and tabs, so a newline on either side refuses the text. Overflow such as 1e309
// is refused too, not read as infinity.
TEST(ReadNumberField, RefusesEverythingElse) {
  const char* const refused[] = {
      "",     " ",     "\t",    "12a",  "1,5",  "1 2",  "-",     "+",     ".",        "e5",
      "1e",   "1e+",   "--1",   "+-1",  "nan",  "NaN",  "inf",   "-inf",  "infinity", "0x1p3",
      "0x10", "1.2.3", "1e5.5", "１２", "12\n", "\n12", "1_000", "1e999", "-1e999",   "1e309",
  };
  for (const char* text : refused) {
    EXPECT_FALSE(ReadNumberField(text).has_value()) << '"' << text << '"';
  }
}

TEST(ReadNumberField, ValuesTooSmallForADoubleReadAsZero) {
  EXPECT_EQ(ReadNumberField("1e-999"), 0.0);
  const auto negative = ReadNumberField("-1e-999");
  ASSERT_TRUE(negative.has_value());
  // The sign bit is tested separately because -0.0 == 0.0 holds.
  EXPECT_TRUE(*negative == 0.0 && std::signbit(*negative));
}

TEST(FieldText, ShowsFifteenSignificantDigits) {
  EXPECT_EQ(FieldText(18.1), "18.1");
  EXPECT_EQ(FieldText(-0.5), "-0.5");
  EXPECT_EQ(FieldText(400), "400");
  EXPECT_EQ(FieldText(0), "0");
  EXPECT_EQ(FieldText(1.06), "1.06");
  // The sum is 0.30000000000000004 as a double; fifteen digits drop the tail.
  EXPECT_EQ(FieldText(0.1 + 0.2), "0.3");
  EXPECT_EQ(FieldText(123456789012345678.0), "1.23456789012346e+17");
  EXPECT_EQ(FieldText(1e-7), "1e-07");
  EXPECT_EQ(FieldText(3200.001), "3200.001");
}

TEST(FieldText, WhatAFieldShowsReadsBack) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  // Fifteen digits would round up to 1.79769313486232e+308, beyond the largest double, and the
  // reader would refuse it; hence the longer text.
  EXPECT_EQ(FieldText(kLargest), "1.7976931348623157e+308");
  EXPECT_EQ(FieldText(1.7976931348623e308), "1.7976931348623e+308");
  for (double value : {18.1, -0.5, 1e300, -1e-300, 12345.678901234, 4e-320, kLargest, -kLargest,
                       std::nextafter(kLargest, 0.0)}) {
    const auto back = ReadNumberField(FieldText(value));
    ASSERT_TRUE(back.has_value()) << FieldText(value);
    // Allows four units in the last place, as fifteen digits cannot tell all neighbouring doubles
    // apart.
    EXPECT_DOUBLE_EQ(*back, value) << FieldText(value);
  }
}

}  // namespace
}  // namespace wallcheck::core
