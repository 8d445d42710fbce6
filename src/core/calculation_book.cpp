#include "core/calculation_book.h"

#include <cmath>

#include "core/calculation.h"
#include "core/format_number.h"
#include "core/wall_state.h"

namespace wallcheck::core {
namespace {

struct SymbolAndUnit {
  std::string_view name;  // as in StandardValueFields()
  std::string_view symbol;
  std::string_view unit;
};

// How the book prints the standard check's values; a value this table does
// not know is printed under its own name without a unit.
constexpr SymbolAndUnit kStandardSymbols[] = {
    {"alpha", "α", "°"},
    {"alpha0", "α0", "°"},
    {"h", "h", "m"},
    {"gamma", "γ", "kN/m3"},
    {"psi_a", "ψa", ""},
    {"Kq", "Kq", ""},
    {"eta", "η", ""},
    {"Ka", "Ka", ""},
    {"Ea", "Ea", "kN/m"},
    {"z", "z", "m"},
    {"G", "G", "kN/m"},
    {"x0", "x0", "m"},
    {"Eax", "Eax", "kN/m"},
    {"Eaz", "Eaz", "kN/m"},
    {"xf", "xf", "m"},
    {"zf", "zf", "m"},
    {"Kt", "Kt", ""},
    {"Gn", "Gn", "kN/m"},
    {"Gt", "Gt", "kN/m"},
    {"Eat", "Eat", "kN/m"},
    {"Ean", "Ean", "kN/m"},
    {"Ks", "Ks", ""},
    {"N", "N", "kN/m"},
    {"B", "B", "m"},
    {"e", "e", "m"},
    {"pk", "pk", "kPa"},
    {"pkmax", "pkmax", "kPa"},
    {"pkmin", "pkmin", "kPa"},
    {"fa_required", "fa", "kPa"},
};

BookValueRow ValueRow(const StandardValueField& field, const StandardCheck& check) {
  BookValueRow row{std::string(field.name), BookNumber(check.*field.member), ""};
  for (const SymbolAndUnit& known : kStandardSymbols) {
    if (known.name == field.name) {
      row.symbol = known.symbol;
      row.unit = known.unit;
    }
  }
  return row;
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
    book.standardVerdicts = {
        {"抗倾覆 Kt ≥ Ktm", Of(book.standard.overturningOk)},
        {"抗滑移 Ks ≥ Ksm", Of(book.standard.slidingOk)},
        {"偏心距 |e| ≤ 限值·B", Of(book.standard.eccentricityOk)},
    };
  }
  return book;
}

std::string BookNumber(double value) {
  if (std::isnan(value)) {
    return "—";
  }
  if (std::isinf(value)) {
    return value > 0 ? "∞" : "-∞";
  }
  return FormatNumber(value);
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
