#include "core/calculation_book.h"

#include <cmath>

#include "core/calculation.h"
#include "core/format_number.h"
#include "core/wall_state.h"

namespace wallcheck::core {
namespace {

BookValueRow ValueRow(const StandardValueField& field, const StandardCheck& check) {
  return {std::string(field.symbol), ValueText(check.*field.member), std::string(field.unit)};
}

Verdict Of(bool pass) { return pass ? Verdict::Pass : Verdict::Fail; }

}  // namespace

CalculationBook BuildCalculationBook(const DesignCase& designCase) {
  CalculationBook book;
  book.drawing = BuildSectionDrawing(designCase.wallSection);

  // The report exactly as the calculate command gives it after the three
  // forms were saved with these values.
  WallState state;
  state.SaveDesignCase(designCase);
  book.inputText = state.InputSummary();
  RunCalculation(state);
  book.processText = state.processText();

  book.standard = CheckStandard(designCase, &book.standardText);
  if (book.standard.applicable) {
    for (const StandardValueField& field : StandardValueFields()) {
      book.standardValues.push_back(ValueRow(field, book.standard));
    }
    for (const StandardVerdictField& verdict : StandardVerdictFields()) {
      book.standardVerdicts.push_back(
          {std::string(verdict.rule), Of(book.standard.*verdict.member)});
    }
  }
  return book;
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back(text);
      break;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace wallcheck::core
