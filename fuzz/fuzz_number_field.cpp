// The number-field rule on arbitrary text. An accepted text must be exactly
// what the C library reads as a finite decimal number (and give the same
// double); a text the C library reads whole as a finite decimal must be
// accepted; and every accepted value, shown in its field, must read back.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/number_field.h"
#include "fuzz_check.h"

namespace {

using wallcheck::core::FieldText;
using wallcheck::core::ReadNumberField;

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// strtod's reading of a text made only of decimal-number characters (so no
// hex, inf or nan, and no blanks that strtod would skip on its own): the value
// when the whole text is one finite number, else nothing.
std::optional<double> ReadWithStrtod(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || std::isinf(value)) {
    return std::nullopt;
  }
  return value;
}

bool SameDouble(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<double> value = ReadNumberField(text);
  const std::optional<double> reference = ReadWithStrtod(TrimBlanks(text));

  FUZZ_CHECK(value.has_value() == reference.has_value());
  if (!value) {
    return 0;
  }
  FUZZ_CHECK(std::isfinite(*value));
  FUZZ_CHECK(SameDouble(*value, *reference));

  // The field shows the value with 15 significant digits; saving the form
  // again must read that text back, to a value that shows the same.
  const std::string shown = FieldText(*value);
  const std::optional<double> again = ReadNumberField(shown);
  if (!again) {
    std::fprintf(stderr, "field text %s of an accepted value is refused\n", shown.c_str());
  }
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(FieldText(*again) == shown);
  return 0;
}
