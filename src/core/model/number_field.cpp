#include "core/model/number_field.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace wallcheck::core {
namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// The decimal grammar, checked by hand so that nothing the conversion itself
// would tolerate (inf, nan, hex) slips through. On success, `order` estimates
// the decimal exponent of the value, to tell an overflow from an underflow.
bool MatchesDecimal(std::string_view text, long long& order) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    ++i;
  }
  std::size_t digits = 0;
  long long integerDigits = 0;  // significant digits before the point
  long long fractionZeros = 0;  // zeros after the point before the first other digit
  bool significant = false;
  for (; i < n && IsDigit(text[i]); ++i, ++digits) {
    significant = significant || text[i] != '0';
    integerDigits += significant ? 1 : 0;
  }
  if (i < n && text[i] == '.') {
    for (++i; i < n && IsDigit(text[i]); ++i, ++digits) {
      significant = significant || text[i] != '0';
      fractionZeros += significant ? 0 : 1;
    }
  }
  if (digits == 0) {
    return false;
  }
  long long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      ++i;
    }
    if (i == n || !IsDigit(text[i])) {
      return false;
    }
    while (i < n && IsDigit(text[i])) {
      if (exponent < 1'000'000'000) {  // saturate: only the sign of the order matters
        exponent = exponent * 10 + (text[i] - '0');
      }
      ++i;
    }
    exponent = negative ? -exponent : exponent;
  }
  order = exponent + (integerDigits > 0 ? integerDigits : -fractionZeros);
  return i == n;
}

}  // namespace

std::optional<double> ReadNumberField(std::string_view text) {
  text = TrimBlanks(text);
  long long order = 0;
  if (!MatchesDecimal(text, order)) {
    return std::nullopt;
  }
  // from_chars takes no leading '+'.
  const bool negative = text.front() == '-';
  if (text.front() == '+' || negative) {
    text.remove_prefix(1);
  }
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (order > 0) {
      return std::nullopt;  // beyond the largest double
    }
    value = 0.0;  // below the smallest subnormal
  } else if (ec != std::errc{} || ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::string FieldText(double value) {
  std::array<char, 64> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::general, 15)
                       .ptr;
  std::string text(buffer.data(), end);
  // Next to the largest double, 15 digits round beyond it (1.79769313486232e+308)
  // and the field could not be saved again: show the shortest exact form there.
  if (std::isfinite(value) && !ReadNumberField(text).has_value()) {
    text.assign(buffer.data(),
                std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr);
  }
  return text;
}

}  // namespace wallcheck::core
