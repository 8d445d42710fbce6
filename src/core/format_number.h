#pragma once

#include <cstdint>
#include <string>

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

}  // namespace wallcheck::core
