#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/book/conclusion.h"
#include "core/drawing/section_drawing.h"
#include "core/gb50007/standard_check.h"
#include "core/model/design_case.h"
#include "core/model/project_info.h"
#include "core/slope/overall_stability.h"

namespace wallcheck::core {

// One value of a table of the book: symbol, name, value, unit.
struct BookValueRow {
  std::string symbol;  // "Kt", "α0", "B3"; empty for an input the forms name in words
  std::string name;    // "抗倾覆安全系数", "墙顶宽"
  std::string value;   // ValueText of the value, kNoValue where it does not apply
                       // (StandardPartField::AppliesTo); an input as its form shows it
  std::string unit;    // "kN/m", "°", or empty
};

// A titled table of values: a group of inputs, or the values of one
// situation of the standard check.
struct BookValueTable {
  std::string title;  // "截面信息", "静力工况"
  std::vector<BookValueRow> rows;
};

// Whether the book lists an input: the strengths and factors of the wall
// material the case does not use are left out.
bool BookListsInput(const DesignField& field, const DesignCase& designCase);

// What the calculation book (计算书) holds, whatever it is printed on, in its
// order: the cover (the project), the conclusion, the inputs, the dimensioned
// section with the earth pressure and the elevations, the standard check (its
// values by situation and its working), the overall stability (the slip
// circles' figure, its values and working) and, as an appendix when the
// printer asks for it, the report of the calculate command for the case as
// if all three forms had been saved (the legacy method, for comparison). The
// page's title block (file name, date, pages) belongs to whoever prints it.
struct CalculationBook {
  ProjectInfo project;
  Conclusion conclusion;

  std::vector<BookValueTable> inputs;  // one per group of the field table
  // The section with its chains, the groundwater, the levels and the static
  // earth pressure (where the standard check applies); nullopt: the section
  // has no shape to draw.
  std::optional<SectionDrawing> drawing;
  BookValueTable elevations;  // 标高: the section's levels and the water's, m

  StandardCheck standard;
  std::vector<BookValueTable> standardTables;  // by situation; empty when not applicable
  std::string standardText;                    // the check's step-by-step working (CR LF)

  // 整体稳定: its circles in a figure of their own (the static one solid,
  // the earthquake's dashed, with the origin of their coordinates), its
  // verdicts in the conclusion.
  OverallStability overall;
  std::optional<SectionDrawing> slipDrawing;  // nullopt: no circle to draw
  std::vector<BookValueTable> overallTables;  // by situation; empty when not applicable
  std::string overallText;                    // the search's working (CR LF)

  // The report exactly as the main window shows it after 计算: the three
  // input blocks and "[计算过程]" … "....计算结束" (CR LF).
  std::string reportText;
};

// The legacy method's name wherever its report is set beside the standard
// check.
inline constexpr std::string_view kLegacyMethodName = "原程序算法";

// The appendix's heading and the one sentence under it: the report follows
// the legacy method and its verdicts do not govern.
inline constexpr std::string_view kAppendixTitle = "附录 原程序算法（供对照）";
inline constexpr std::string_view kAppendixNote =
    "本附录按原程序算法计算，仅供对照，其中的“满足”“不满足”不作为验算结论，"
    "结论以本计算书第一章为准。";

CalculationBook BuildCalculationBook(const DesignCase& designCase);

// The lines of a CR LF text, without their line ends; a final line end does
// not start another line.
std::vector<std::string_view> TextLines(std::string_view text);

}  // namespace wallcheck::core
