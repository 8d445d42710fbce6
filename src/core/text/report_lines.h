#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/text/format_number.h"

namespace wallcheck::core {

// A number that enters a line of working as FormatNumber prints it: three
// decimals, cut off.
struct N {
  double value;
};

// How a text of working shows a number that is not finite.
enum class NonFinite {
  kAsFormatted,  // as FormatNumber prints it (0.000, -0.000), as the report always has
  kAsDash,       // "—": a safety factor with nothing to resist, a pressure the ground cannot take
};

// Builds a step-by-step text line by line: each line is one call, its literal
// texts and N{value} pieces in order, appended whole; with no text to write
// into (`text` null) a run computes its values and costs nothing more. The
// policy is a template argument so that a values-only run keeps every line
// inlined away.
template <NonFinite kNonFinite = NonFinite::kAsFormatted>
class BasicReportLines {
 public:
  explicit BasicReportLines(std::string* text) : text_(text) {}

  template <class... Pieces>
  void Line(const Pieces&... pieces) {
    if (text_ != nullptr) {
      (Put(pieces), ...);
    }
  }

 private:
  void Put(std::string_view literal) { *text_ += literal; }
  void Put(N number) {
    if constexpr (kNonFinite == NonFinite::kAsDash) {
      AppendNumberOrDash(*text_, number.value);
    } else {
      AppendNumber(*text_, number.value);
    }
  }

  std::string* text_;
};

using ReportLines = BasicReportLines<>;

// The working of the checks beyond the report (the standard check, the wall
// body, the overall stability): a number that is not finite reads "—".
using WorkingLines = BasicReportLines<NonFinite::kAsDash>;

// The pieces one after the other, in one allocation: a sentence of a note or
// a reason built from texts and numbers.
std::string Join(std::initializer_list<std::string_view> pieces);

}  // namespace wallcheck::core
