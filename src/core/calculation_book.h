#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/design_case.h"
#include "core/report_verdict.h"
#include "core/section_drawing.h"
#include "core/standard_check.h"

namespace wallcheck::core {

// One row of the standard check's table in the calculation book.
struct BookValueRow {
  std::string symbol;  // "Kt", "α0", …
  std::string value;   // ValueText of the value
  std::string unit;    // "kN/m", "°", or empty
};

// One of the standard check's three verdicts.
struct BookVerdictRow {
  std::string check;  // "抗倾覆 Kt ≥ Ktm"
  Verdict verdict = Verdict::None;
};

// What the calculation book (计算书) holds, whatever it is printed on: the
// dimensioned section, the report of the calculate command for the case as if
// all three forms had been saved, and the standard check. The title block
// (file name, date, pages) belongs to whoever prints it.
struct CalculationBook {
  std::optional<SectionDrawing> drawing;  // nullopt: the section has no shape to draw
  std::string inputText;                  // the three input blocks (CR LF)
  std::string processText;                // "[计算过程]" … "....计算结束"

  StandardCheck standard;
  std::string standardText;  // the check's step-by-step working (CR LF)
  std::vector<BookValueRow> standardValues;
  std::vector<BookVerdictRow> standardVerdicts;  // empty when not applicable
};

CalculationBook BuildCalculationBook(const DesignCase& designCase);

// The lines of a CR LF text, without their line ends; a final line end does
// not start another line.
std::vector<std::string_view> TextLines(std::string_view text);

}  // namespace wallcheck::core
