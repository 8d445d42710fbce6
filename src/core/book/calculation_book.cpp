#include "core/book/calculation_book.h"

#include <algorithm>
#include <span>

#include "core/check/design_check.h"
#include "core/legacy/calculation.h"
#include "core/model/number_field.h"
#include "core/model/wall_state.h"
#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

// The strengths and factors of one wall material, by the field's name.
constexpr std::string_view kConcreteInputs[] = {"fc", "ft"};
constexpr std::string_view kMasonryInputs[] = {"f", "fv", "gammaBeta", "mortarAlpha", "shearAlpha"};

// An input as its form shows it; a choice by its meaning.
BookValueRow InputRow(const DesignField& field, const DesignCase& designCase) {
  const double value = field.get(designCase);
  std::string text = FieldText(value);
  for (const FieldChoice& choice : field.choices) {
    if (choice.value == value) {
      text = choice.label;
    }
  }
  return {std::string(field.symbol), std::string(field.label), std::move(text),
          std::string(field.unit)};
}

std::vector<BookValueTable> InputTables(const DesignCase& designCase) {
  std::vector<BookValueTable> tables;
  for (const FieldGroup group : FieldGroups()) {
    BookValueTable& table = tables.emplace_back();
    table.title = GroupTitle(group);
    for (const DesignField& field : DesignFields()) {
      if (field.group == group && BookListsInput(field, designCase)) {
        table.rows.push_back(InputRow(field, designCase));
      }
    }
  }
  return tables;
}

// A situation's record with base pressures and the eccentricity that
// places them.
template <class Part>
concept HasBasePressures = requires(const Part& part) {
  part.pkmax + part.pkmin + part.e;
};

// A row's name, given the record it reads: the base pressures say at which
// end of the base they act.
template <class Part, class Field>
std::string RowName(const Part& part, const Field& field) {
  std::string name(field.label);
  if constexpr (HasBasePressures<Part>) {
    // e is positive towards the toe, where the pressure is then the greater.
    const bool toeMost = !(part.e < 0);
    if (field.member == &Part::pkmax) {
      name += toeMost ? "（墙趾）" : "（墙踵）";
    } else if (field.member == &Part::pkmin) {
      name += toeMost ? "（墙踵）" : "（墙趾）";
    }
  }
  return name;
}

// A value as the book prints it: kNoValue (不验算) where its field says it
// does not apply to the record (a quantity of the other wall material, of a
// check not made), never the record's 0.
template <class Part, class Field>
std::string BookValue(const Part& part, const Field& field) {
  if constexpr (requires { field.AppliesTo(part); }) {
    if (!field.AppliesTo(part)) {
      return std::string(kNoValue);
    }
  }
  return ValueText(part.*field.member);
}

template <class Part, class Field>
BookValueTable ValueTable(std::string title, const Part& part, std::span<const Field> fields) {
  BookValueTable table{std::move(title), {}};
  for (const Field& field : fields) {
    table.rows.push_back({std::string(field.symbol), RowName(part, field), BookValue(part, field),
                          std::string(field.unit)});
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

// The levels of the section and the water's, in the datum of the elevation
// H given at the fill's top against the back.
BookValueTable ElevationTable(const DesignCase& designCase) {
  const WallSection& w = designCase.wallSection;
  const double H = w.elevation;
  const double Hs = w.H1 + w.H2 + w.H3 + w.H4 + w.H5;
  const auto row = [](const char* name, std::string value) {
    return BookValueRow{"", name, std::move(value), "m"};
  };
  BookValueTable table{"标高", {}};
  table.rows = {
      row("墙顶", ElevationText(H, -w.H5)),
      row("墙后填土顶（墙背处，H）", ElevationText(H, 0)),
      row("墙前地面", ElevationText(H, w.H4)),
      row("墙趾底", ElevationText(H, w.H2 + w.H3 + w.H4)),
      row("墙踵底", ElevationText(H, Hs - w.H5)),
      row("地下水位", ElevationText(designCase.fillSoil.groundwaterLevel, 0)),
  };
  return table;
}

// Where and how the static situation's earth pressure acts, in the
// drawing's millimetres: z above the heel on the back, xf from the toe;
// the forces in kN/m.
DrawingThrust ThrustOf(const WallSection& section, const StandardCheck& r) {
  const double Hs = section.H1 + section.H2 + section.H3 + section.H4 + section.H5;
  const auto label = [](const char* symbol, double value, const char* unit) {
    return std::string(symbol) + "=" + ValueText(value) + " " + unit;
  };
  DrawingThrust thrust;
  thrust.at = {r.xf * 1000, Hs - r.z * 1000};
  thrust.Eax = r.Eax;
  thrust.Eaz = r.Eaz;
  thrust.heelD = Hs;
  thrust.toeD = Hs - section.H1;
  thrust.eaLabel = label("Ea", r.Ea, "kN/m");
  thrust.eaxLabel = label("Eax", r.Eax, "kN/m");
  thrust.eazLabel = label("Eaz", r.Eaz, "kN/m");
  // The arms are dimensions of the drawing: whole mm, as its chains.
  thrust.zLabel = "z=" + WholeMmText(r.z * 1000);
  thrust.xfLabel = "xf=" + WholeMmText(r.xf * 1000);
  thrust.zfLabel = "zf=" + WholeMmText(r.zf * 1000);
  return thrust;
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

// A point of the check's coordinates as the figure names it: "(3.157, 17.032)".
std::string Coordinates(double x, double y) {
  return "(" + ValueText(x) + ", " + ValueText(y) + ")";
}

// The critical circle of a situation in the drawing's millimetres: its
// centre named in the check's metres, its points by the situation's number
// (the tables give their coordinates).
DrawingCircle CircleOf(const WallSection& section, const OverallSituation& s, bool dashed) {
  const std::string number = dashed ? "2" : "1";
  return {SectionDrawingPointOf(section, {s.xc, s.yc}),
          s.R * 1000,
          SectionDrawingPointOf(section, {s.entryX, s.entryY}),
          SectionDrawingPointOf(section, {s.exitX, s.exitY}),
          dashed,
          (dashed ? "F(地震)=" : "F=") + ValueText(s.F),
          "O" + number + Coordinates(s.xc, s.yc),
          "R" + number + "=" + ValueText(s.R) + " m",
          "滑入点" + number,
          "滑出点" + number};
}

// The section with the critical circles and the origin of their
// coordinates, without the chains the section's own figure gives.
std::optional<SectionDrawing> SlipDrawing(const std::optional<SectionDrawing>& section,
                                          const WallSection& wall,
                                          const OverallStability& overall) {
  if (!section || !overall.applicable) {
    return std::nullopt;
  }
  SectionDrawing drawing = *section;
  drawing.base = drawing.width = drawing.crest = drawing.heights = {};
  drawing.levels.clear();
  drawing.thrust.reset();
  AddDrawingCircle(drawing, CircleOf(wall, overall.staticSituation, false));
  if (overall.seismic) {
    AddDrawingCircle(drawing, CircleOf(wall, *overall.seismic, true));
  }
  if (drawing.circles.empty()) {
    return std::nullopt;
  }
  drawing.origin = SectionDrawingPointOf(wall, {0, 0});
  return drawing;
}

}  // namespace

bool BookListsInput(const DesignField& field, const DesignCase& designCase) {
  const auto listed = [&](std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), field.name) != names.end();
  };
  const bool masonry = designCase.standardCheck.wallMaterial == 1;
  return !listed(masonry ? std::span<const std::string_view>(kConcreteInputs)
                         : std::span<const std::string_view>(kMasonryInputs));
}

CalculationBook BuildCalculationBook(const DesignCase& designCase) {
  CalculationBook book;
  book.project = designCase.project;
  book.inputs = InputTables(designCase);
  book.drawing = BuildSectionDrawing(designCase);
  book.elevations = ElevationTable(designCase);

  DesignCheck check = CheckDesign(designCase, {.working = true});
  book.standard = std::move(check.standard);
  book.standardText = std::move(check.standardText);
  book.standardTables = StandardTables(book.standard);
  if (book.drawing && book.standard.applicable) {
    AddDrawingThrust(*book.drawing, ThrustOf(designCase.wallSection, book.standard));
  }
  book.overall = std::move(*check.overall);
  book.overallText = std::move(check.overallText);
  book.overallTables = OverallTables(book.overall);
  book.slipDrawing = SlipDrawing(book.drawing, designCase.wallSection, book.overall);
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
