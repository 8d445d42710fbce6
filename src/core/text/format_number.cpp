#include "core/text/format_number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace wallcheck::core {
namespace {

// Truncation toward zero that never performs an undefined conversion: values
// that are not finite or lie outside [-2^63, 2^63) give 0.
std::int64_t TruncateToInt64(double value) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (!(value >= -kTwoTo63 && value < kTwoTo63)) {
    return 0;  // also catches NaN
  }
  return static_cast<std::int64_t>(value);
}

}  // namespace

void AppendNumber(std::string& out, double value) {
  const std::int64_t milli = TruncateToInt64(value * 1000.0);
  const std::int64_t whole = TruncateToInt64(value);
  // |milli| in unsigned arithmetic: -2^63 has no signed absolute value.
  const std::uint64_t magnitude =
      milli < 0 ? 0 - static_cast<std::uint64_t>(milli) : static_cast<std::uint64_t>(milli);
  const auto thousandths = static_cast<unsigned>(magnitude % 1000);

  // Built in a local buffer and appended once: the report has some sixty numbers.
  std::array<char, 32> text{};
  char* at = text.data();
  // "-0.500": the integer 0 carries no sign of its own.
  if (whole == 0 && (value < 0 || std::isnan(value))) {
    *at++ = '-';
  }
  at = std::to_chars(at, text.data() + text.size(), whole).ptr;
  *at++ = '.';
  *at++ = static_cast<char>('0' + thousandths / 100);
  *at++ = static_cast<char>('0' + thousandths / 10 % 10);
  *at++ = static_cast<char>('0' + thousandths % 10);
  out.append(text.data(), at);
}

std::string FormatNumber(double value) {
  std::string text;
  AppendNumber(text, value);
  return text;
}

std::int32_t NumberToInt(double value) {
  // The integer part of FormatNumber's text is exactly TruncateToInt64(value)
  // ("-0" for values in (-1, 0) reads as 0), so read it back without the text.
  const std::int64_t whole = TruncateToInt64(value);
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(whole < kMin ? kMin : (whole > kMax ? kMax : whole));
}

std::string_view NonFiniteText(double value) {
  if (std::isinf(value)) {
    return value > 0 ? "∞" : "-∞";
  }
  return kNoValue;
}

std::string ValueText(double value) {
  return std::isfinite(value) ? FormatNumber(value) : std::string(NonFiniteText(value));
}

std::string ShortValueText(double value) {
  if (!std::isfinite(value)) {
    return std::string(NonFiniteText(value));
  }
  if (value == 0) {
    return "0";  // not "-0"
  }
  std::array<char, 32> text{};
  const auto end =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 6);
  return {text.data(), end.ptr};
}

void AppendNumberOrDash(std::string& out, double value) {
  if (std::isfinite(value)) {
    AppendNumber(out, value);
  } else {
    out += kNoValue;
  }
}

}  // namespace wallcheck::core
