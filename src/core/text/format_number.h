#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wallcheck::core {

// The report's number text: the integer part, ".", and exactly three decimals,
// cut off toward zero and never rounded ("1.005" prints as 1.004, because
// 1.005 * 1000 is 1004.9999999999999 as a double). A value that is not finite,
// or whose truncation does not fit 64 bits, contributes 0 to either part;
// a negative value or NaN whose integer part is 0 gets a leading "-".
std::string FormatNumber(double value);

// Appends FormatNumber(value) to out without a temporary string.
void AppendNumber(std::string& out, double value);

// The value truncated toward zero, as the report text of FormatNumber reads
// back with an atoi-style conversion. Values beyond 32 bits saturate.
std::int32_t NumberToInt(double value);

// How every text meant for a reader shows a value that is not finite: "∞" or
// "-∞" (the minus sign of the report's numbers) for an infinite one, a safety
// factor where nothing overturns or slides; kNoValue for NaN, a value that
// does not exist.
inline constexpr std::string_view kNoValue = "—";
std::string_view NonFiniteText(double value);

// A value in a table for a reader: FormatNumber's text when finite, else
// NonFiniteText.
std::string ValueText(double value);

// A value on an axis or in a short readout: at most six significant digits
// without trailing zeros (1500, 0.35, 1.2e+07, "0" for either zero), else
// NonFiniteText. Independent of the C locale.
std::string ShortValueText(double value);

// FormatNumber's text when finite, else kNoValue: the step-by-step working,
// where a value that is not finite has already been said in words.
void AppendNumberOrDash(std::string& out, double value);

}  // namespace wallcheck::core
