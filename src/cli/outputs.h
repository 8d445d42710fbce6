#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "core/calc_values.h"
#include "core/design_case.h"

namespace wallcheck {

// The json output: {"input": {the 25 fields}, "values": {every working value},
// "checks": {the three verdicts}}, fields in record order, values in run
// order, doubles with enough digits to read back the same bits, null for a
// value that is not finite. Ends with a line end.
std::string ValuesJson(const DesignCase& designCase, const CalcValues& values);

// The header and the rows of a sweep over `base`, the last range varying
// fastest, handed to `write` in chunks of some kilobytes. Values only: no
// report text is built.
void WriteSweep(const DesignCase& base, const std::vector<SweepRange>& ranges,
                const std::function<void(std::string_view)>& write);

// The report re-encoded for tools that expect code page 936. Fails only on
// bytes that are not UTF-8 or when the system has no GB18030 converter.
[[nodiscard]] std::optional<std::string> Utf8ToGb18030(std::string_view utf8, std::string& out);

}  // namespace wallcheck
