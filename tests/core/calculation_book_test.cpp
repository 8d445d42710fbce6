#include "core/book/calculation_book.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The slip circles' figure carries the critical circle of each situation,
// in the drawing's millimetres: the static one solid, the earthquake's
// dashed, each where the overall-stability check found it, with the origin
// of the check's coordinates (the toe's front at the heel's level) and
// without the section's chains. The section's own figure has no circle.
TEST(CalculationBook, SlipFigureShowsTheCriticalCircles) {
  const DesignCase designCase = SeismicCase(8);
  const CalculationBook book = BuildCalculationBook(designCase);
  const OverallStability overall = CheckOverallStability(designCase);
  ASSERT_TRUE(overall.applicable && overall.seismic);
  ASSERT_TRUE(book.drawing && book.slipDrawing);
  EXPECT_TRUE(book.drawing->circles.empty());
  const SectionDrawing& slip = *book.slipDrawing;
  ASSERT_EQ(slip.circles.size(), 2u);
  const WallSection& section = designCase.wallSection;
  const double Hs = section.H1 + section.H2 + section.H3 + section.H4 + section.H5;
  const auto expect = [&](const DrawingCircle& drawn, const OverallSituation& s, bool dashed) {
    EXPECT_EQ(drawn.dashed, dashed);
    EXPECT_DOUBLE_EQ(drawn.centre.x, s.xc * 1000);
    EXPECT_DOUBLE_EQ(drawn.centre.d, Hs - s.yc * 1000);
    EXPECT_DOUBLE_EQ(drawn.radius, s.R * 1000);
    EXPECT_DOUBLE_EQ(drawn.exit.x, s.exitX * 1000);
    EXPECT_LE(slip.minX, s.exitX * 1000);
  };
  expect(slip.circles[0], overall.staticSituation, false);
  expect(slip.circles[1], *overall.seismic, true);
  const OverallSituation& s = overall.staticSituation;
  EXPECT_EQ(slip.circles[0].label, "F=" + ValueText(s.F));
  EXPECT_EQ(slip.circles[0].centreLabel, "O1(" + ValueText(s.xc) + ", " + ValueText(s.yc) + ")");
  EXPECT_EQ(slip.circles[1].radiusLabel, "R2=" + ValueText(overall.seismic->R) + " m");
  EXPECT_EQ(slip.circles[1].exitLabel, "滑出点2");
  ASSERT_TRUE(slip.origin);
  EXPECT_EQ(slip.origin->x, 0);
  EXPECT_EQ(slip.origin->d, Hs);
  EXPECT_TRUE(slip.heights.ticks.empty() && slip.base.ticks.empty() && slip.levels.empty());
  EXPECT_FALSE(slip.thrust);
  EXPECT_EQ(book.overallTables.size(), 2u);
}

// The section's figure carries the static earth pressure where the check
// puts it: on the back face, z above the heel and xf from the toe, its
// components and arms labelled with the check's values.
TEST(CalculationBook, SectionFigureShowsTheEarthPressure) {
  const CalculationBook book = BuildCalculationBook(DesignCase{});
  ASSERT_TRUE(book.drawing && book.drawing->thrust);
  const StandardCheck& r = book.standard;
  const DrawingThrust& thrust = *book.drawing->thrust;
  const SectionDrawing& drawing = *book.drawing;
  EXPECT_DOUBLE_EQ(thrust.at.x, r.xf * 1000);
  EXPECT_DOUBLE_EQ(thrust.at.d, 5800 - r.z * 1000);
  // On the back face from B (3400, 0) to the heel C (4400, 5800).
  EXPECT_NEAR(thrust.at.x, 3400 + 1000 * thrust.at.d / 5800, 1e-9);
  EXPECT_EQ(thrust.Eax, r.Eax);
  EXPECT_EQ(thrust.heelD, drawing.outline[2].d);
  EXPECT_EQ(thrust.toeD, drawing.outline[3].d);
  EXPECT_EQ(thrust.eaLabel, "Ea=" + ValueText(r.Ea) + " kN/m");
  EXPECT_EQ(thrust.zLabel, "z=" + WholeMmText(r.z * 1000));

  DesignCase refused;  // the check does not apply: no earth pressure to draw
  refused.fillSoil.c = -1;
  const CalculationBook none = BuildCalculationBook(refused);
  ASSERT_TRUE(none.drawing);
  EXPECT_FALSE(none.standard.applicable);
  EXPECT_FALSE(none.drawing->thrust);
}

// The inputs by group as the forms name them: symbol and name apart, a
// choice by its meaning, and only the strengths of the wall's own material.
TEST(CalculationBook, InputsListTheWallsOwnFieldsByGroup) {
  for (const double material : {0.0, 1.0}) {
    DesignCase designCase;
    designCase.standardCheck.waterMode = 1;
    designCase.standardCheck.wallMaterial = material;
    designCase.wallSection.H4 = 2616.666666666667;
    const CalculationBook book = BuildCalculationBook(designCase);
    std::vector<std::string> titles;
    std::vector<std::string> symbols;
    for (const BookValueTable& table : book.inputs) {
      titles.push_back(table.title);
      for (const BookValueRow& row : table.rows) {
        symbols.push_back(row.symbol);
      }
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"土层资料", "截面信息", "计算参数", "规范复核参数"}));
    const auto listed = [&](const char* symbol) {
      return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
    };
    const bool masonry = material == 1;
    EXPECT_EQ(symbols.size(), DesignFields().size() - (masonry ? 2 : 5)) << material;
    EXPECT_EQ(listed("fc") && listed("ft"), !masonry) << material;
    for (const char* symbol : {"f", "fv", "γβ", "α", "αv"}) {
      EXPECT_EQ(listed(symbol), masonry) << symbol;
    }
    EXPECT_TRUE(listed("γ0") && listed("γL"));  // both materials'
    // As the forms show a value, a choice by its meaning.
    const BookValueRow& h4 = book.inputs[1].rows[7];
    EXPECT_EQ(h4.symbol, "H4");
    EXPECT_EQ(h4.name, "墙身高");
    EXPECT_EQ(h4.value, "2616.66666666667");
    EXPECT_EQ(h4.unit, "mm");
    EXPECT_EQ(book.inputs[3].rows[0].value, "水土分算");
  }
}

// A wall-body value of the other material, or of a check the section did
// not need, does not apply: the book prints "—" for it, not the record's 0.
TEST(CalculationBook, BodyValuesOfChecksNotMade) {
  const auto baseTable = [](const CalculationBook& book) {
    for (const BookValueTable& table : book.standardTables) {
      if (table.title == "墙身截面强度 墙底截面") {
        return table;
      }
    }
    return BookValueTable{};
  };
  const auto value = [](const BookValueTable& table, const char* symbol) {
    for (const BookValueRow& row : table.rows) {
      if (row.symbol == symbol) {
        return row.value;
      }
    }
    return std::string("<none>");
  };
  const CalculationBook c = BuildCalculationBook(DesignCase{});  // C20
  const WallBodyCheck& cc = c.standard.body->base.check;
  ASSERT_EQ(cc.crack, BodyVerdict::kNotChecked);  // the resultant near the middle
  const BookValueTable plain = baseTable(c);
  for (const char* symbol : {"Ncr", "Vu", "A", "γa", "f'", "fv'", "φ0", "σ0", "μ"}) {
    EXPECT_EQ(value(plain, symbol), "—") << symbol;
  }
  EXPECT_EQ(value(plain, "fcc"), ValueText(cc.fcc));
  EXPECT_EQ(value(plain, "A'c"), ValueText(cc.Ac));
  EXPECT_EQ(value(plain, "Nu"), ValueText(cc.compressionResistance));

  DesignCase stone;
  stone.standardCheck.wallMaterial = 1;
  const CalculationBook m = BuildCalculationBook(stone);
  const WallBodyCheck& mc = m.standard.body->base.check;
  const BookValueTable masonry = baseTable(m);
  for (const char* symbol : {"0.45y0'", "Ncr", "A'c", "fcc", "fct", "γ"}) {
    EXPECT_EQ(value(masonry, symbol), "—") << symbol;
  }
  EXPECT_EQ(value(masonry, "Vu"), ValueText(mc.shearResistance));
  EXPECT_EQ(value(masonry, "σ0"), ValueText(mc.sigma0));
  EXPECT_EQ(value(masonry, "Nd"), ValueText(mc.Nd));  // both materials'
}

// The levels in the datum of the case's elevation H, given at the fill's
// top against the back, and the water's.
TEST(CalculationBook, ElevationsInTheCasesDatum) {
  DesignCase designCase;
  designCase.wallSection.elevation = 102.35;
  designCase.fillSoil.groundwaterLevel = 101.8;
  const CalculationBook book = BuildCalculationBook(designCase);
  std::vector<std::pair<std::string, std::string>> rows;
  for (const BookValueRow& row : book.elevations.rows) {
    rows.emplace_back(row.name, row.value);
  }
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                      {"墙顶", "102.550"},
                      {"墙后填土顶（墙背处，H）", "102.350"},
                      {"墙前地面", "98.550"},
                      {"墙趾底", "97.350"},
                      {"墙踵底", "96.750"},
                      {"地下水位", "101.800"},
                  }));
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
