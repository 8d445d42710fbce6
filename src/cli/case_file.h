#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/design_case.h"

namespace wallcheck {

// Largest case file the tool reads; a case file is 25 numbers, so anything
// near this is not one (and /dev/zero must not be read forever).
inline constexpr std::size_t kMaxCaseFileBytes = 1 << 20;

// Applies a JSON case file to `designCase`: either one flat object of field
// names to numbers, or an object of the groups FillSoil, WallSection and
// CalcParams holding them. Fields left out keep their values. Numbers are read
// by the number-field rule of the forms. On an error `designCase` is left
// unchanged and the message says what is wrong and where (line and column of
// a JSON syntax error, the field, the value).
[[nodiscard]] std::optional<std::string> ReadCaseFile(std::string_view bytes,
                                                      DesignCase& designCase);

// Reads a whole file of at most kMaxCaseFileBytes into `bytes`; the error
// names the file and the reason.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const std::string& path, std::string& bytes);

}  // namespace wallcheck
