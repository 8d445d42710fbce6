#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "core/format_number.h"

namespace wallcheck {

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
// into (`text` null) a run computes its values and costs nothing more.
class ReportLines {
 public:
  explicit ReportLines(std::string* text, NonFinite nonFinite = NonFinite::kAsFormatted)
      : text_(text), nonFinite_(nonFinite) {}

  template <class... Pieces>
  void Line(const Pieces&... pieces) {
    if (text_ != nullptr) {
      (Put(pieces), ...);
    }
  }

 private:
  void Put(std::string_view literal) { *text_ += literal; }
  void Put(N number) {
    if (nonFinite_ == NonFinite::kAsDash && !std::isfinite(number.value)) {
      *text_ += "—";
    } else {
      AppendNumber(*text_, number.value);
    }
  }

  std::string* text_;
  NonFinite nonFinite_;
};

}  // namespace wallcheck
