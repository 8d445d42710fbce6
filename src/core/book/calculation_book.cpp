#include "core/book/calculation_book.h"

#include "core/check/design_check.h"
#include "core/legacy/calculation.h"
#include "core/model/number_field.h"
#include "core/model/wall_state.h"
#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

// An input as its form shows it; a choice by its meaning.
BookValueRow InputRow(const DesignField& field, const DesignCase& designCase) {
  const double value = field.get(designCase);
  std::string text = FieldText(value);
  for (const FieldChoice& choice : field.choices) {
    if (choice.value == value) {
      text = choice.label;
    }
  }
  return {field.Caption(), std::move(text), std::string(field.unit)};
}

std::vector<BookValueTable> InputTables(const DesignCase& designCase) {
  std::vector<BookValueTable> tables;
  for (const FieldGroup group : FieldGroups()) {
    BookValueTable& table = tables.emplace_back();
    table.title = GroupTitle(group);
    for (const DesignField& field : DesignFields()) {
      if (field.group == group) {
        table.rows.push_back(InputRow(field, designCase));
      }
    }
  }
  return tables;
}

template <class Part, class Field>
BookValueTable ValueTable(std::string title, const Part& part, std::span<const Field> fields) {
  BookValueTable table{std::move(title), {}};
  for (const Field& field : fields) {
    table.rows.push_back(
        {std::string(field.symbol), ValueText(part.*field.member), std::string(field.unit)});
  }
  return table;
}

// The check's values, one table per situation and part it holds.
std::vector<BookValueTable> StandardTables(const StandardCheck& r) {
  std::vector<BookValueTable> tables;
  if (!r.applicable) {
    return tables;
  }
  tables.push_back(ValueTable("静力工况", r, StandardValueFields()));
  if (r.water) {
    tables.push_back(ValueTable("地下水（水土分算）", *r.water, StandardWaterFields()));
  }
  if (r.seismic && r.seismic->applicable) {
    tables.push_back(ValueTable("地震工况", *r.seismic, StandardSeismicFields()));
  }
  if (r.bearing) {
    tables.push_back(ValueTable("地基承载力", *r.bearing, StandardBearingFields()));
  }
  if (r.body) {
    for (const StandardBodySectionField& section : StandardBodySections()) {
      const StandardBodySection& s = (*r.body).*section.member;
      if (s.cut && s.check.applicable) {
        tables.push_back(ValueTable("墙身截面强度 " + std::string(section.label), s.check,
                                    StandardBodyFields()));
      }
    }
  }
  return tables;
}

std::vector<BookValueTable> OverallTables(const OverallStability& overall) {
  std::vector<BookValueTable> tables;
  if (!overall.applicable) {
    return tables;
  }
  tables.push_back(ValueTable("静力工况", overall.staticSituation, OverallSituationFields()));
  if (overall.seismic) {
    tables.push_back(ValueTable("地震工况", *overall.seismic, OverallSituationFields()));
  }
  return tables;
}

// The critical circle of a situation in the drawing's millimetres.
DrawingCircle CircleOf(const WallSection& section, const OverallSituation& s, bool dashed) {
  return {SectionDrawingPointOf(section, {s.xc, s.yc}),
          s.R * 1000,
          SectionDrawingPointOf(section, {s.entryX, s.entryY}),
          SectionDrawingPointOf(section, {s.exitX, s.exitY}),
          dashed,
          (dashed ? "F(地震)=" : "F=") + ValueText(s.F)};
}

}  // namespace

CalculationBook BuildCalculationBook(const DesignCase& designCase) {
  CalculationBook book;
  book.project = designCase.project;
  book.inputs = InputTables(designCase);
  book.drawing = BuildSectionDrawing(designCase);

  DesignCheck check = CheckDesign(designCase, {.working = true});
  book.standard = std::move(check.standard);
  book.standardText = std::move(check.standardText);
  book.standardTables = StandardTables(book.standard);
  book.overall = std::move(*check.overall);
  book.overallText = std::move(check.overallText);
  book.overallTables = OverallTables(book.overall);
  if (book.drawing && book.overall.applicable) {
    const WallSection& section = designCase.wallSection;
    AddDrawingCircle(*book.drawing, CircleOf(section, book.overall.staticSituation, false));
    if (book.overall.seismic) {
      AddDrawingCircle(*book.drawing, CircleOf(section, *book.overall.seismic, true));
    }
  }
  book.conclusion = std::move(check.conclusion);

  // The report exactly as the calculate command gives it after the three
  // forms were saved with these values.
  WallState state;
  state.SaveDesignCase(designCase);
  book.reportText = RunCalculation(state).text;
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
