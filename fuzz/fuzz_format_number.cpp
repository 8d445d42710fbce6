// FormatNumber, AppendNumber and NumberToInt on arbitrary doubles, each input
// read as a run of 8-byte values, each value checked with its two neighbours so
// that the edges at ±2^63, ±2^31 and the thousandths are reached from any
// nearby seed.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/text/format_number.h"
#include "fuzz_check.h"

namespace {

using wallcheck::core::AppendNumber;
using wallcheck::core::FormatNumber;
using wallcheck::core::NumberToInt;

// Truncation toward zero as the report defines it: not finite, or outside the
// signed 64-bit range, counts as 0.
std::int64_t WholePart(double value) {
  if (!std::isfinite(value) || value < -0x1p63 || value >= 0x1p63) {
    return 0;
  }
  return static_cast<std::int64_t>(std::trunc(value));
}

// The first three decimals cut off, from the product with 1000 as a double.
int Thousandths(double value) {
  const double product = value * 1000.0;
  if (!std::isfinite(product) || product < -0x1p63 || product >= 0x1p63) {
    return 0;
  }
  return static_cast<int>(std::fmod(std::fabs(std::trunc(product)), 1000.0));
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

void CheckValue(double value) {
  const std::string text = FormatNumber(value);

  // Shape: optional "-", digits, ".", exactly three digits, nothing else.
  std::size_t at = text.starts_with('-') ? 1 : 0;
  const std::size_t integerBegin = at;
  while (at < text.size() && IsDigit(text[at])) {
    ++at;
  }
  FUZZ_CHECK(at > integerBegin);
  FUZZ_CHECK(at + 4 == text.size());
  FUZZ_CHECK(text[at] == '.');
  FUZZ_CHECK(IsDigit(text[at + 1]) && IsDigit(text[at + 2]) && IsDigit(text[at + 3]));

  // Content: the integer part, the sign of values in (-1, 0) and of NaN, and
  // the cut-off thousandths.
  const std::int64_t whole = WholePart(value);
  std::string expected;
  if (whole == 0 && (value < 0 || std::isnan(value))) {
    expected += '-';
  }
  expected += std::to_string(whole);
  const int thousandths = Thousandths(value);
  expected += '.';
  expected += static_cast<char>('0' + thousandths / 100);
  expected += static_cast<char>('0' + thousandths / 10 % 10);
  expected += static_cast<char>('0' + thousandths % 10);
  FUZZ_CHECK(text == expected);

  std::string appended = "x=";
  AppendNumber(appended, value);
  FUZZ_CHECK(appended == "x=" + text);

  // NumberToInt reads the text's integer part back, saturating at 32 bits.
  const long long readBack = std::strtoll(text.c_str(), nullptr, 10);
  FUZZ_CHECK(readBack == whole);
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::int64_t saturated = whole < kMin ? kMin : (whole > kMax ? kMax : whole);
  FUZZ_CHECK(NumberToInt(value) == saturated);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::size_t offset = 0;
  do {
    unsigned char bytes[sizeof(double)] = {};
    if (offset < size) {
      std::memcpy(bytes, data + offset, std::min(size - offset, sizeof bytes));
    }
    double value;
    std::memcpy(&value, bytes, sizeof value);
    CheckValue(value);
    CheckValue(std::nextafter(value, kInf));
    CheckValue(std::nextafter(value, -kInf));
    offset += sizeof(double);
  } while (offset < size);
  return 0;
}
