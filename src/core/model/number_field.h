#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wallcheck::core {

// Reads the text of a number field. Accepted is exactly one decimal
// floating-point number (optional sign, digits, optional point and fraction,
// optional exponent) with blanks or tabs around it. Refused (nullopt): an empty
// text, anything else around or inside the number (12a, 1,5, 1 2), nan, inf,
// hexadecimal forms, full-width digits, and values beyond the range of a double
// (1e999). A value too small for a double (1e-999) reads as zero of its sign.
// Independent of the C locale.
std::optional<double> ReadNumberField(std::string_view text);

// A value as a number field shows it: general format with 15 significant
// digits, as printf's "%.15g" in the C locale (18.1, -0.5, 400, 0, 1e+20);
// the few values next to the largest double, whose 15 digits would round out
// of range, show in their shortest exact form.
std::string FieldText(double value);

}  // namespace wallcheck::core
