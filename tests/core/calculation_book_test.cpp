#include "core/book/calculation_book.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/book/conclusion.h"
#include "core/gb50007/standard_check.h"
#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

std::string GoldenReport() {
  std::ifstream file(WALLCHECK_TEST_DATA "/default_report.txt", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// A fill the earthquake's method applies to: level, φ 30°.
DesignCase SeismicCase(double intensity) {
  DesignCase designCase;
  designCase.wallSection.beta = 0;
  designCase.fillSoil.psi = 30;
  designCase.standardCheck.seismicIntensity = intensity;
  return designCase;
}

TEST(CalculationBook, AppendixIsTheReportOfTheCalculateCommand) {
  const CalculationBook book = BuildCalculationBook(DesignCase{});
  EXPECT_EQ(book.reportText, GoldenReport());
  ASSERT_TRUE(book.drawing);
  EXPECT_EQ(book.drawing->outline[2].x, 4400);  // the heel, Bs
}

// The drawing carries the critical circle of each situation, in its
// millimetres: the static one solid, the earthquake's dashed, each where the
// overall-stability check found it.
TEST(CalculationBook, DrawingShowsTheCriticalCircles) {
  const DesignCase designCase = SeismicCase(8);
  const CalculationBook book = BuildCalculationBook(designCase);
  const OverallStability overall = CheckOverallStability(designCase);
  ASSERT_TRUE(overall.applicable && overall.seismic);
  ASSERT_TRUE(book.drawing);
  ASSERT_EQ(book.drawing->circles.size(), 2u);
  const WallSection& section = designCase.wallSection;
  const double Hs = section.H1 + section.H2 + section.H3 + section.H4 + section.H5;
  const auto expect = [&](const DrawingCircle& drawn, const OverallSituation& s, bool dashed) {
    EXPECT_EQ(drawn.dashed, dashed);
    EXPECT_DOUBLE_EQ(drawn.centre.x, s.xc * 1000);
    EXPECT_DOUBLE_EQ(drawn.centre.d, Hs - s.yc * 1000);
    EXPECT_DOUBLE_EQ(drawn.radius, s.R * 1000);
    EXPECT_DOUBLE_EQ(drawn.exit.x, s.exitX * 1000);
    EXPECT_LE(book.drawing->minX, s.exitX * 1000);
  };
  expect(book.drawing->circles[0], overall.staticSituation, false);
  expect(book.drawing->circles[1], *overall.seismic, true);
  EXPECT_EQ(book.drawing->circles[0].label, "F=" + ValueText(overall.staticSituation.F));
  EXPECT_EQ(book.overallTables.size(), 2u);
}

TEST(CalculationBook, InputsListEveryFieldByGroup) {
  DesignCase designCase;
  designCase.standardCheck.waterMode = 1;
  designCase.wallSection.H4 = 2616.666666666667;
  const CalculationBook book = BuildCalculationBook(designCase);
  std::vector<std::string> titles;
  std::size_t rows = 0;
  for (const BookValueTable& table : book.inputs) {
    titles.push_back(table.title);
    rows += table.rows.size();
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"土层资料", "截面信息", "计算参数", "规范复核参数"}));
  EXPECT_EQ(rows, DesignFields().size());
  // As the forms show a value, a choice by its meaning.
  const BookValueRow& h4 = book.inputs[1].rows[7];
  EXPECT_EQ(h4.symbol, "H4 墙身高");
  EXPECT_EQ(h4.value, "2616.66666666667");
  EXPECT_EQ(h4.unit, "mm");
  EXPECT_EQ(book.inputs[3].rows[0].value, "水土分算");
}

// One table of values for each situation and part the check holds, in the
// order of the working.
TEST(CalculationBook, StandardValuesBySituation) {
  DesignCase designCase = SeismicCase(8);
  designCase.standardCheck.waterMode = 1;
  designCase.standardCheck.fak = 200;
  const CalculationBook book = BuildCalculationBook(designCase);
  std::string text;
  const StandardCheck check = CheckStandard(designCase, &text);
  EXPECT_EQ(book.standardText, text);
  std::vector<std::string> titles;
  for (const BookValueTable& table : book.standardTables) {
    titles.push_back(table.title);
  }
  EXPECT_EQ(titles,
            (std::vector<std::string>{"静力工况", "地下水（水土分算）", "地震工况", "地基承载力",
                                      "墙身截面强度 墙底截面", "墙身截面强度 台顶截面"}));
  ASSERT_EQ(book.standardTables[2].rows.size(), StandardSeismicFields().size());
  for (std::size_t i = 0; i < StandardSeismicFields().size(); ++i) {
    EXPECT_EQ(book.standardTables[2].rows[i].value,
              ValueText((*check.seismic).*StandardSeismicFields()[i].member));
  }

  DesignCase flat;
  flat.wallSection.H1 = flat.wallSection.H2 = flat.wallSection.H3 = 0;
  flat.wallSection.H4 = flat.wallSection.H5 = 0;
  const CalculationBook refused = BuildCalculationBook(flat);
  EXPECT_FALSE(refused.drawing);
  EXPECT_TRUE(refused.standardTables.empty());
  EXPECT_TRUE(refused.reportText.ends_with("....计算结束"));
}

struct RowText {
  std::string situation, check, value, requirement;
  Verdict verdict;
  std::string clause;
  bool operator==(const RowText&) const = default;
};

std::vector<RowText> Rows(const Conclusion& conclusion) {
  std::vector<RowText> rows;
  for (const ConclusionRow& r : conclusion.rows) {
    rows.push_back({std::string(SituationName(r.situation)), r.check, r.value, r.requirement,
                    r.verdict, r.clause});
  }
  return rows;
}

void PrintTo(const RowText& r, std::ostream* out) {
  *out << r.situation << "|" << r.check << "|" << r.value << "|" << r.requirement << "|"
       << (r.verdict == Verdict::Pass ? "满足" : "不满足") << "|" << r.clause;
}

constexpr Verdict kPass = Verdict::Pass;
constexpr Verdict kFail = Verdict::Fail;

// The defaults pass the standard check though the report's own Ks (1.163)
// falls short: the check governs. The numbers are those of the check's
// working (wallcheck-cli --format standard): Kt 10.571, Ks 1.782,
// e = −0.007 m on B = 4.440 m; the wall body in plain concrete C20 at both
// sections; the overall stability's circle F 1.607.
TEST(Conclusion, DefaultsPassByTheStandardCheck) {
  const CalculationBook book = BuildCalculationBook(DesignCase{});
  EXPECT_EQ(Rows(book.conclusion),
            (std::vector<RowText>{
                {"静力工况", "抗倾覆稳定性", "Kt = 10.571", "Kt ≥ Ktm = 1.600", kPass,
                 "GB 50007-2011 6.7.5-2"},
                {"静力工况", "抗滑移稳定性", "Ks = 1.782", "Ks ≥ Ksm = 1.300", kPass,
                 "GB 50007-2011 6.7.5-1"},
                {"静力工况", "偏心距", "|e| = 0.007 m", "|e| ≤ 0.250B = 1.110 m", kPass,
                 "GB 50007-2011 6.7.5 第4款"},
                {"静力工况", "墙底截面 偏心距", "|e| = 0.007 m", "|e| ≤ [e] = 1.998 m", kPass,
                 "GB 50010-2010 D.2.1"},
                {"静力工况", "墙底截面 受压承载力", "Nd = 610.882 kN/m",
                 "Nd ≤ φ·fcc·A′c = 36111.115 kN/m", kPass, "GB 50010-2010 D.2.1"},
                {"静力工况", "台顶截面 偏心距", "|e| = 0.039 m", "|e| ≤ [e] = 1.706 m", kPass,
                 "GB 50010-2010 D.2.1"},
                {"静力工况", "台顶截面 受压承载力", "Nd = 430.627 kN/m",
                 "Nd ≤ φ·fcc·A′c = 30299.371 kN/m", kPass, "GB 50010-2010 D.2.1"},
                {"静力工况", "整体稳定", "F = 1.607", "F ≥ Kglobal = 1.200", kPass,
                 "GB 50007-2011 5.4.1"},
            }));
  EXPECT_TRUE(book.conclusion.pass);
  EXPECT_EQ(book.conclusion.overall, "结论：满足（GB 50007-2011 规范复核，各项验算均满足）");
}

TEST(Conclusion, NamesEveryFailingCheckWithItsClause) {
  DesignCase designCase;
  designCase.calcParams.mu = 0.2;  // Ks 1.188
  designCase.standardCheck.fak = 80;
  const Conclusion conclusion = BuildCalculationBook(designCase).conclusion;
  ASSERT_EQ(conclusion.rows.size(), 9u);
  EXPECT_EQ(conclusion.rows[1].value, "Ks = 1.188");
  EXPECT_EQ(conclusion.rows[1].verdict, kFail);
  EXPECT_EQ(conclusion.rows[3].check, "地基承载力");
  EXPECT_EQ(conclusion.rows[3].verdict, kFail);
  EXPECT_FALSE(conclusion.pass);
  EXPECT_EQ(conclusion.overall,
            "结论：不满足（静力工况抗滑移稳定性不满足 GB 50007-2011 6.7.5-1；"
            "静力工况地基承载力不满足 GB 50007-2011 5.2.1、5.2.4）");
}

// The earthquake's rows follow the static ones; a situation asked for that
// the method does not apply to fails with its reason, as does a check that
// does not apply at all.
TEST(Conclusion, EverySituationAskedFor) {
  DesignCase designCase = SeismicCase(8);
  designCase.standardCheck.fak = 200;
  const Conclusion both = BuildCalculationBook(designCase).conclusion;
  std::vector<std::string> checks;
  for (const ConclusionRow& r : both.rows) {
    checks.push_back(std::string(SituationName(r.situation)) + r.check);
  }
  EXPECT_EQ(checks,
            (std::vector<std::string>{
                "静力工况抗倾覆稳定性", "静力工况抗滑移稳定性", "静力工况偏心距",
                "静力工况地基承载力", "静力工况墙底截面 偏心距", "静力工况墙底截面 受压承载力",
                "静力工况台顶截面 偏心距", "静力工况台顶截面 受压承载力", "静力工况整体稳定",
                "地震工况抗倾覆稳定性", "地震工况抗滑移稳定性", "地震工况基底零应力区",
                "地震工况地基承载力", "地震工况整体稳定"}));
  EXPECT_EQ(both.rows[1].value, "Ks = ∞");  // nothing slides
  EXPECT_EQ(both.rows[10].value, "Ks = 9.768");
  EXPECT_EQ(both.rows[11].value, "零应力区 = 0.000%");
  EXPECT_EQ(both.rows[12].requirement, "pk ≤ faE = 206.009 kPa，pkmax ≤ 1.2faE = 247.211 kPa");
  EXPECT_EQ(both.rows[13].requirement, "F ≥ Kglobal,E = 1.100");
  EXPECT_EQ(both.rows[13].clause, "GB 50330-2013 5.2.6");
  EXPECT_TRUE(both.pass);

  DesignCase steep;  // φ − θ − β < 0
  steep.standardCheck.seismicIntensity = 8;
  const Conclusion refused = BuildCalculationBook(steep).conclusion;
  ASSERT_EQ(refused.rows.size(), 10u);
  EXPECT_EQ(refused.rows[8].situation, Situation::kSeismic);
  EXPECT_EQ(refused.rows[8].requirement, "不适用：φ-θ-β=-8.000度≤0,地震角法不适用");
  EXPECT_FALSE(refused.pass);

  DesignCase flat;
  flat.wallSection.H1 = flat.wallSection.H2 = flat.wallSection.H3 = 0;
  flat.wallSection.H4 = flat.wallSection.H5 = 0;
  const Conclusion none = BuildCalculationBook(flat).conclusion;
  ASSERT_EQ(none.rows.size(), 1u);
  EXPECT_EQ(none.rows[0].verdict, kFail);
  EXPECT_TRUE(none.rows[0].requirement.starts_with("不适用："));
  EXPECT_FALSE(none.pass);
}

TEST(TextLines, SplitsAtCrLfOnly) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(TextLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(TextLines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(TextLines("a\nb"), (Lines{"a\nb"}));
  EXPECT_TRUE(TextLines("").empty());
}

TEST(LineVerdict, FailingBeforePassing) {
  EXPECT_EQ(LineVerdict("Kt>=1.600,抗倾覆稳定性满足."), Verdict::Pass);
  EXPECT_EQ(LineVerdict("Ks<1.300,抗滑移稳定性不满足."), Verdict::Fail);
  EXPECT_EQ(LineVerdict("=0.036<=0.250,满足偏心要求。"), Verdict::Pass);
  EXPECT_EQ(LineVerdict(">0.250,不满足偏心要求。"), Verdict::Fail);
  EXPECT_EQ(LineVerdict("Kt(抗倾覆稳定性系数)=(G*x0+Eaz*xf)/Eax/zf=3.231"), Verdict::None);
  EXPECT_EQ(LineVerdict(""), Verdict::None);
}

}  // namespace
}  // namespace wallcheck::core
