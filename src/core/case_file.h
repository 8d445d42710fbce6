#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/design_case.h"

namespace wallcheck::core {

// Largest case file read; a case file is 25 numbers, so anything near this is
// not one (and /dev/zero must not be read forever).
inline constexpr std::size_t kMaxCaseFileBytes = 1 << 20;

// The design file's own format name and version, as WriteCaseFile writes them.
inline constexpr std::string_view kCaseFormat = "wallcheck-case";
inline constexpr int kCaseFormatVersion = 1;

// Applies a JSON case file (UTF-8) to `designCase`. The file is one object:
// either flat, field names to numbers, or grouped, the groups FillSoil,
// WallSection and CalcParams each holding their fields; a design file as
// WriteCaseFile writes it is the grouped form with all 25 fields and the keys
// "format": "wallcheck-case" and "version": 1, which any file may carry and
// which are checked when present. Fields left out keep their values. Numbers
// are read by the number-field rule of the forms, from their own text, so
// that -0 and every digit come through. Nothing but blanks may follow the
// object. On an error `designCase` is left unchanged and the message says what
// is wrong and where (line and column of a JSON syntax error, the field, the
// value).
[[nodiscard]] std::optional<std::string> ReadCaseFile(std::string_view bytes,
                                                      DesignCase& designCase);

// The design file of a case: the grouped form with "format" and "version",
// every field in record order, each number in the shortest text that reads
// back as the same double (-0 stays -0), two-blank indents, LF line ends and
// a final line end. A value that is not finite, which no form or file can
// give, is written as null and so refused when read.
std::string WriteCaseFile(const DesignCase& designCase);

// Reads a whole file of at most kMaxCaseFileBytes into `bytes`; the error
// names the file and the reason.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const std::string& path, std::string& bytes);

}  // namespace wallcheck::core
