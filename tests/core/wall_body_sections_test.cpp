#include "core/body/wall_body_sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/gb50007/standard_check.h"
#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

constexpr double kPi = std::numbers::pi;

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

double Rad(double degrees) { return degrees * kPi / 180; }

// --- The forces on the sections, against a wall worked by hand ----------------

// A wall of two rectangles: a toe slab B1 × H2 and a stem B3 wide standing on
// the level base over the full height (B2 = B4 = 0, H1 = 0), the fill level
// (β = 0) without cohesion or load, so that Ka is Rankine's tan²(45° − φ/2)
// (δ = 0) or Coulomb's for a vertical back and level fill, and the pressure
// is γ·t·Ka at the depth t: every force and its point follows by hand.
struct RectangleWall {
  const char* name;
  double B1, B3, H2, H3, H4, H5;  // mm
  double phi, deltaRatio;
  double waterMode;
  double groundwaterLevel;  // m; the fill's top at 0
};

constexpr double kWall = 24;  // kN/m3
constexpr double kFill = 18;  // kN/m3
constexpr double kWater = 9.8;

DesignCase CaseOf(const RectangleWall& row) {
  DesignCase d;
  WallSection& w = d.wallSection;
  w.B1 = row.B1, w.B2 = 0, w.B3 = row.B3, w.B4 = 0;
  w.H1 = 0, w.H2 = row.H2, w.H3 = row.H3, w.H4 = row.H4, w.H5 = row.H5;
  w.beta = 0;
  w.elevation = 0;
  d.fillSoil.gamma = kFill;
  d.fillSoil.c = 0;
  d.fillSoil.psi = row.phi;
  d.fillSoil.groundwaterLevel = row.groundwaterLevel;
  d.calcParams.q = 0;
  d.calcParams.deltaRatio = row.deltaRatio;
  d.calcParams.wallUnitWeight = kWall;
  d.standardCheck.waterMode = row.waterMode;
  return d;
}

// Ka for a vertical back and level fill: Rankine without wall friction,
// Coulomb's closed form with it.
double KaByHand(double phi, double delta) {
  if (delta == 0) {
    return std::pow(std::tan(Rad(45 - phi / 2)), 2);
  }
  const double f = Rad(phi), d = Rad(delta);
  const double root = std::sqrt(std::sin(f + d) * std::sin(f) / std::cos(d));
  return std::pow(std::cos(f), 2) / (std::cos(d) * std::pow(1 + root, 2));
}

// The thrust on the top y metres of the back (without ψa) and its height
// above their bottom, the fill weighing γ down to the depth tw and γ' below:
// the pressure diagram Ka·σ'v as two trapezoids.
struct Thrust {
  double E;
  double z;
};
Thrust ThrustByHand(double Ka, double y, double tw, double gammaBelow) {
  const double t = std::min(tw, y);
  const double atWater = kFill * t;
  const double bottom = atWater + gammaBelow * (y - t);
  const double upper = atWater * t / 2;                   // triangle 0 … t
  const double lower = (atWater + bottom) * (y - t) / 2;  // trapezoid t … y
  // Depth of each piece's centroid below the top.
  const double upperDepth = 2 * t / 3;
  const double lowerDepth =
      y - t > 0 ? t + (y - t) * (atWater + 2 * bottom) / (3 * (atWater + bottom)) : 0;
  const double force = upper + lower;
  return {Ka * force, y - (upper * upperDepth + lower * lowerDepth) / force};
}

struct SectionByHand {
  double h, H, N, V, e;
};

TEST(WallBodySections, ForcesOfARectangleWallByHand) {
  const double inf = std::numeric_limits<double>::infinity();
  const RectangleWall rows[] = {
      {"dry, smooth back", 500, 1200, 800, 500, 3000, 300, 30, 0, 0, -100},
      {"dry, wall friction", 600, 1000, 700, 400, 3200, 0, 32, 0.5, 0, -100},
      {"dry, tall wall (ψa 1.1)", 800, 1600, 1000, 600, 4800, 200, 34, 0.4, 0, -100},
      {"water apart, level within the upper body", 500, 1400, 800, 500, 3000, 300, 30, 0.3, 1,
       -1.5},
      {"water apart, level below the step", 500, 1400, 800, 500, 3000, 300, 30, 0.3, 1, -4.0},
  };
  for (const RectangleWall& row : rows) {
    const DesignCase d = CaseOf(row);
    const StandardCheck r = CheckStandard(d);
    ASSERT_TRUE(r.applicable) << row.name << ": " << r.reason;
    ASSERT_TRUE(r.body) << row.name;

    const double B1 = row.B1 / 1000, B3 = row.B3 / 1000, H2 = row.H2 / 1000;
    const double H3 = row.H3 / 1000, H4 = row.H4 / 1000, H5 = row.H5 / 1000;
    const double h = H2 + H3 + H4, Hs = h + H5, b = B1 + B3;
    const double psiA = h < 5 ? 1.0 : 1.1;
    const double delta = row.deltaRatio * row.phi;
    const double Ka = KaByHand(row.phi, delta);
    const bool apart = row.waterMode == 1;
    const double tw = apart ? -row.groundwaterLevel : inf;
    const double buoyant = 13.3 - 51.0 / 100 / 1.06 * kWater;  // the defaults' γd, n, e
    const double hw = apart && tw < h ? h - tw : 0;

    // The base: the wall, the soil over the toe, the thrust on the whole back
    // at the heel, the water on the back and under the base.
    const double toeSlab = kWall * B1 * H2, stem = kWall * B3 * Hs, toeSoil = kFill * H3 * B1;
    const Thrust whole = ThrustByHand(Ka, h, tw, buoyant);
    const double Ea = psiA * whole.E;
    const double Pw = 0.5 * kWater * hw * hw, U = 0.5 * kWater * hw * b;
    SectionByHand base;
    base.h = b;
    base.H = Hs;
    base.N = toeSlab + stem + toeSoil + Ea * std::sin(Rad(delta)) - U;
    base.V = Ea * std::cos(Rad(delta)) + Pw;
    const double baseMoment = toeSlab * B1 / 2 + stem * (B1 + B3 / 2) + toeSoil * B1 / 2 +
                              Ea * std::sin(Rad(delta)) * b - Ea * std::cos(Rad(delta)) * whole.z -
                              Pw * hw / 3 - U * 2 * b / 3;
    base.e = b / 2 - baseMoment / base.N;

    // The top of the toe step: the stem above it, the thrust and the water
    // above it on the back, B3 from the front end.
    const double above = kWall * B3 * (H3 + H4 + H5);
    const Thrust upper = ThrustByHand(Ka, H3 + H4, tw, buoyant);
    const double E = psiA * upper.E;
    const double head = hw > H2 ? hw - H2 : 0;
    const double Pwu = 0.5 * kWater * head * head;
    SectionByHand step;
    step.h = B3;
    step.H = H3 + H4 + H5;
    step.N = above + E * std::sin(Rad(delta));
    step.V = E * std::cos(Rad(delta)) + Pwu;
    const double stepMoment = above * B3 / 2 + E * std::sin(Rad(delta)) * B3 -
                              E * std::cos(Rad(delta)) * upper.z - Pwu * head / 3;
    step.e = B3 / 2 - stepMoment / step.N;

    for (const auto& [section, hand, label] :
         {std::tuple{&r.body->base, base, "base"}, std::tuple{&r.body->toeStep, step, "step"}}) {
      const WallBodyCheck& c = section->check;
      ASSERT_TRUE(section->cut && c.applicable) << row.name << ", " << label << ": " << c.reason;
      EXPECT_NEAR(c.h, hand.h, 1e-12) << row.name << ", " << label;
      EXPECT_NEAR(c.H, hand.H, 1e-12) << row.name << ", " << label;
      EXPECT_NEAR(c.N, hand.N, 1e-10 * hand.N) << row.name << ", " << label;
      EXPECT_NEAR(c.V, hand.V, 1e-10 * hand.V) << row.name << ", " << label;
      EXPECT_NEAR(c.e, hand.e, 1e-10) << row.name << ", " << label;
    }
    EXPECT_EQ(r.body->base.level, 0) << row.name;
    EXPECT_NEAR(r.body->toeStep.level, H2, 1e-15) << row.name;
  }
}

// --- Where the toe-step section lies, and when it is skipped -------------------

TEST(WallBodySections, TheToeStepPlaneIsSkippedWhereItDoesNotCutTheWall) {
  struct Row {
    const char* name;
    double H1, H2, H3, H4, H5;  // mm
    const char* skipped;        // a piece of the reason; null: the section is cut
  };
  const Row rows[] = {
      {"step below the heel", -800, 600, 600, 3800, 200, "低于墙踵"},
      {"level base without a step", 0, 0, 600, 3800, 200, "基底面"},
      {"nothing above the step", 600, 600, 0, 0, 0, "无墙身"},
      {"plane through the heel corner", -600, 600, 600, 3800, 200, nullptr},
      {"toe wedge without height", 600, 0, 600, 3800, 200, nullptr},
  };
  for (const Row& row : rows) {
    DesignCase d;
    WallSection& w = d.wallSection;
    w.H1 = row.H1, w.H2 = row.H2, w.H3 = row.H3, w.H4 = row.H4, w.H5 = row.H5;
    std::string text;
    const StandardCheck r = CheckStandard(d, &text);
    ASSERT_TRUE(r.applicable) << row.name << ": " << r.reason;
    const StandardBodySection& step = r.body->toeStep;
    EXPECT_TRUE(r.body->base.cut) << row.name;
    if (row.skipped != nullptr) {
      EXPECT_FALSE(step.cut) << row.name;
      EXPECT_TRUE(Contains(step.skipped, row.skipped)) << row.name << ": " << step.skipped;
      EXPECT_TRUE(Contains(text, "(2)台顶截面(过墙趾台阶顶面的水平面,自墙面至墙背):\r\n" +
                                     step.skipped + ",截面不贯通墙身,不验算.\r\n"))
          << row.name;
      // A section that is not there fails nothing.
      EXPECT_TRUE(step.Passes()) << row.name;
      EXPECT_EQ(r.body->AllPass(), r.body->base.check.AllPass()) << row.name;
      continue;
    }
    ASSERT_TRUE(step.cut) << row.name << ": " << step.skipped;
    EXPECT_TRUE(step.skipped.empty()) << row.name;
    // h = B2 + B3 + B4 − B4·zs/Hs, H = H3 + H4 + H5.
    const double zs = (row.H1 + row.H2) / 1000;
    const double Hs = (row.H1 + row.H2 + row.H3 + row.H4 + row.H5) / 1000;
    EXPECT_NEAR(step.check.h, (w.B2 + w.B3 + w.B4) / 1000 - w.B4 / 1000 * zs / Hs, 1e-12)
        << row.name;
    EXPECT_NEAR(step.check.H, (row.H3 + row.H4 + row.H5) / 1000, 1e-12) << row.name;
    EXPECT_NEAR(step.level, zs, 1e-15) << row.name;
  }
}

TEST(WallBodySections, TheBaseSectionTakesTheBaseCheck) {
  // N, e and B of the base check; T = Eat + Pwt − Gt; H from the base's
  // mid-height.
  for (const double waterMode : {0.0, 1.0}) {
    DesignCase d;
    d.standardCheck.waterMode = waterMode;
    const StandardCheck r = CheckStandard(d);
    ASSERT_TRUE(r.applicable);
    const WallBodyCheck& base = r.body->base.check;
    EXPECT_EQ(base.h, r.B);
    EXPECT_EQ(base.N, r.N);
    EXPECT_EQ(base.e, r.e);
    const double Pwt = r.water ? r.water->Pwt : 0;
    EXPECT_DOUBLE_EQ(base.V, r.Eat + Pwt - r.Gt) << waterMode;
    EXPECT_DOUBLE_EQ(base.H, 5.8 - 0.3);
    EXPECT_DOUBLE_EQ(r.body->base.level, 0.3);
    // Ks is what the same forces give against sliding.
    EXPECT_NEAR(r.Ks, (r.N * d.calcParams.mu) / base.V, 1e-12 * r.Ks) << waterMode;
  }
}

// --- The defaults --------------------------------------------------------------

TEST(WallBodySections, DefaultsAgreeWithAnIndependentImplementation) {
  // Figures of a separate script: the geometry by the shoelace formula,
  // Appendix L's Ka at each depth, the point of action by 400 000 panels of
  // the pressure without its tension; then both materials by the codes'
  // formulas. Every check of both sections passes with either material.
  struct Figures {
    double h, H, N, V, e;
    double concreteResistance;  // φ = 1: l0/h < 4
    double beta, phi, masonryResistance, shearResistance;
  };
  const Figures base = {4.44072066223,     5.5,           452.505759126, 76.1678581256,
                        -0.00766940598917, 36111.1158981, 3.71561313017, 0.978027293758,
                        2649.31906709,     794.706311236};
  const Figures step = {3.79310344828,    4.6,           318.983607096, 59.8228616269,
                        -0.0399726161566, 30299.3710423, 3.63818181818, 0.969485531176,
                        2243.18893593,    666.950916708};
  for (const double material : {0.0, 1.0}) {
    DesignCase d;
    d.standardCheck.wallMaterial = material;
    const StandardCheck r = CheckStandard(d);
    ASSERT_TRUE(r.applicable && r.body);
    EXPECT_TRUE(r.AllPass());
    for (const auto& [section, f] :
         {std::pair{&r.body->base, base}, std::pair{&r.body->toeStep, step}}) {
      const WallBodyCheck& c = section->check;
      ASSERT_TRUE(section->cut && c.applicable) << c.reason;
      EXPECT_NEAR(c.h, f.h, 1e-9);
      EXPECT_NEAR(c.H, f.H, 1e-12);
      EXPECT_NEAR(c.N, f.N, 1e-7);
      EXPECT_NEAR(c.V, f.V, 1e-7);
      EXPECT_NEAR(c.e, f.e, 1e-8);
      EXPECT_NEAR(c.Nd, 1.35 * f.N, 1e-7);
      EXPECT_TRUE(c.AllPass());
      if (material == 0) {
        EXPECT_EQ(c.phi, 1);
        EXPECT_NEAR(c.compressionResistance, f.concreteResistance, 1e-5);
        EXPECT_EQ(c.crack, BodyVerdict::kNotChecked);  // |e| < 0.225·h
        EXPECT_EQ(c.shear, BodyVerdict::kNotChecked);
      } else {
        EXPECT_NEAR(c.slenderness, f.beta, 1e-9);
        EXPECT_NEAR(c.phi, f.phi, 1e-9);
        EXPECT_NEAR(c.compressionResistance, f.masonryResistance, 1e-5);
        EXPECT_NEAR(c.shearResistance, f.shearResistance, 1e-5);
        EXPECT_EQ(c.shear, BodyVerdict::kPass);
      }
    }
  }
}

// --- The body checks in the verdict --------------------------------------------

TEST(WallBodySections, BodyChecksEnterTheVerdict) {
  struct Row {
    const char* name;
    double wallMaterial, fc, f, wallUnitWeight, c;
    const char* conclusion;  // the working's conclusion line
  };
  const Row rows[] = {
      {"weak masonry", 1, 9.6, 0.05, 25, 13,
       "复核结论:墙底截面受压承载力、台顶截面受压承载力不满足。\r\n"},
      {"weak concrete", 0, 0.1, 0.61, 25, 13,
       "复核结论:墙底截面受压承载力、台顶截面受压承载力不满足。\r\n"},
      {"no material strength", 0, 0, 0.61, 25, 13,
       "复核结论:墙底截面(无法验算)、台顶截面(无法验算)不满足。\r\n"},
  };
  for (const Row& row : rows) {
    DesignCase d;
    d.standardCheck.wallMaterial = row.wallMaterial;
    d.standardCheck.fc = row.fc;
    d.standardCheck.f = row.f;
    std::string text;
    const StandardCheck r = CheckStandard(d, &text);
    ASSERT_TRUE(r.applicable) << row.name;
    EXPECT_TRUE(r.overturningOk && r.slidingOk && r.eccentricityOk) << row.name;
    EXPECT_FALSE(r.body->AllPass()) << row.name;
    EXPECT_FALSE(r.AllPass()) << row.name;
    EXPECT_TRUE(Contains(text, row.conclusion)) << row.name;
  }

  // A wall that weighs nothing over the toe step and a fill that stands by
  // its cohesion leave no compression on the section: it cannot be checked,
  // and the check does not pass.
  DesignCase d;
  d.calcParams.wallUnitWeight = 0;
  d.fillSoil.c = 100;
  std::string text;
  const StandardCheck r = CheckStandard(d, &text);
  ASSERT_TRUE(r.applicable) << r.reason;
  const StandardBodySection& step = r.body->toeStep;
  ASSERT_TRUE(step.cut);
  EXPECT_FALSE(step.check.applicable);
  EXPECT_TRUE(Contains(step.check.reason, "截面不受压")) << step.check.reason;
  EXPECT_FALSE(step.Passes());
  EXPECT_FALSE(r.AllPass());
  EXPECT_TRUE(Contains(text, "不适用:" + step.check.reason + "\r\n"));
  EXPECT_TRUE(Contains(text, "台顶截面(无法验算)"));

  // With the situations the body has a line of its own in the conclusion.
  DesignCase weak;
  weak.standardCheck.fak = 200;
  weak.standardCheck.wallMaterial = 1;
  weak.standardCheck.f = 0.05;
  std::string situations;
  const StandardCheck s = CheckStandard(weak, &situations);
  EXPECT_TRUE(s.overturningOk && s.slidingOk && s.eccentricityOk && s.bearingOk);
  EXPECT_FALSE(s.AllPass());
  EXPECT_TRUE(
      Contains(situations, "\r\n墙身截面强度:墙底截面受压承载力、台顶截面受压承载力不满足。\r\n"));
  EXPECT_TRUE(Contains(situations, "\r\n复核不满足。\r\n"));
}

// --- The text and the tables ----------------------------------------------------

TEST(WallBodySectionsText, AChapterAfterTheStaticSituationThatRenumbersNothing) {
  struct Row {
    const char* name;
    DesignCase d;
    std::vector<std::string> order;
  };
  DesignCase situations;
  situations.wallSection.beta = 0;
  situations.standardCheck.waterMode = 1;
  situations.standardCheck.seismicIntensity = 8;
  situations.standardCheck.fak = 200;
  situations.standardCheck.wallMaterial = 1;
  const Row rows[] = {
      {"static situation alone",
       DesignCase{},
       {"\r\n四.基底偏心距与压力", "\r\n墙身截面强度(每延米):\r\n", "(1)墙底截面", "(2)台顶截面",
        "\r\n复核结论:抗倾覆稳定性、抗滑移稳定性、偏心距、墙身截面强度均满足。\r\n",
        "\r\n五.与计算书方法的不同:\r\n"}},
      {"every situation",
       situations,
       {"\r\n4.基底偏心距与压力", "\r\n墙身截面强度(静力工况,每延米):\r\n", "(1)墙底截面",
        "(2)台顶截面", "\r\n二.地震工况(", "\r\n三.地基承载力", "\r\n墙身截面强度:均满足。\r\n",
        "\r\n四.与计算书方法的不同:\r\n"}},
  };
  for (const Row& row : rows) {
    std::string text;
    const StandardCheck r = CheckStandard(row.d, &text);
    ASSERT_TRUE(r.body) << row.name;
    std::size_t last = 0;
    for (const std::string& piece : row.order) {
      const std::size_t at = text.find(piece);
      ASSERT_NE(at, std::string::npos) << row.name << ": " << piece;
      EXPECT_GE(at, last) << row.name << ": " << piece;
      last = at;
    }
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << row.name << ": bare LF at " << at;
    }
    // The forces as the working found them, and each section's own working.
    const WallBodyCheck& step = r.body->toeStep.check;
    EXPECT_TRUE(Contains(text, "h=B2+B3+B4-B4*(H1+H2)/Hs=" + FormatNumber(step.h) + " m"));
    EXPECT_TRUE(Contains(text, "e=h/2-M/N=" + FormatNumber(step.e) + " m"));
    EXPECT_TRUE(Contains(text, "Nd=γ0*γL*N=1.000*1.350*" + FormatNumber(step.N)));

    // The values do not depend on whether the text is written.
    const StandardCheck valuesOnly = CheckStandard(row.d);
    for (const StandardBodySectionField& section : StandardBodySections()) {
      for (const StandardPartField<WallBodyCheck>& field : StandardBodyFields()) {
        EXPECT_TRUE(SameBits((*r.body.*section.member).check.*field.member,
                             (*valuesOnly.body.*section.member).check.*field.member))
            << row.name << ": " << section.name << "." << field.name;
      }
    }
  }
}

TEST(WallBodySectionsText, NotesSayWhereTheSectionsLieAndEachOpenChoiceOnce) {
  const auto count = [](const std::vector<std::string>& notes, const std::string& piece) {
    return std::count_if(notes.begin(), notes.end(),
                         [&](const std::string& note) { return Contains(note, piece); });
  };
  DesignCase d;
  d.standardCheck.wallMaterial = 1;
  const StandardCheck r = CheckStandard(d);
  const std::vector<std::string> notes =
      StandardBodyNotes(*r.body, WallBodyMaterialOf(d.standardCheck));
  EXPECT_EQ(count(notes, "墙底截面取基底面"), 1);
  EXPECT_EQ(count(notes, "台顶截面取过墙趾台阶顶面"), 1);
  // Both sections' masonry notes, said once and for both.
  for (const char* shared : {"H0=2H", "φ按附录D.0.1的公式", "受剪修正系数α"}) {
    EXPECT_EQ(count(notes, shared), 1) << shared;
    EXPECT_EQ(count(notes, std::string("截面:") + shared), 0) << shared;
  }

  // The toe step skipped: said so, and the base's notes name their section.
  d.wallSection.H1 = -800;
  const StandardCheck skipped = CheckStandard(d);
  const std::vector<std::string> alone =
      StandardBodyNotes(*skipped.body, WallBodyMaterialOf(d.standardCheck));
  EXPECT_EQ(count(alone, "台顶截面:台顶面低于墙踵(H1+H2<0),不与墙背相交,截面不贯通墙身"), 1);
  EXPECT_EQ(count(alone, "墙底截面:H0=2H"), 1);
}

TEST(WallBodySectionsText, TablesNameWhatTheSectionCheckHolds) {
  // The values table is the section's own json list with its words added.
  const auto fields = StandardBodyFields();
  const auto values = WallBodyValueFields();
  ASSERT_EQ(fields.size(), values.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].name, values[i].name);
    EXPECT_EQ(fields[i].member, values[i].member) << fields[i].name;
    EXPECT_FALSE(fields[i].symbol.empty() || fields[i].label.empty()) << fields[i].name;
  }
  std::vector<std::string> sections;
  for (const StandardBodySectionField& s : StandardBodySections()) {
    sections.emplace_back(s.name);
  }
  EXPECT_EQ(sections, (std::vector<std::string>{"base", "toe_step"}));
  // Not applicable: no body part at all.
  DesignCase d;
  d.fillSoil.c = -1;
  EXPECT_FALSE(CheckStandard(d).body);
}

}  // namespace
}  // namespace wallcheck::core
