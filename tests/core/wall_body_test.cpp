/*
 * Tests the wall body check on plain concrete and masonry sections, from single formulas up to the
 * report text. Sections and materials go through CheckWallBody, and the returned WallBodyCheck is
 * compared with published figures, hand computations and expected verdicts. The formula functions
 * are also called directly, so a wrong factor shows up apart from the section that uses it.
 * Further tests cover refused input, the notes derived from a result, and the optional text, which
 * must not alter the values. The tests share constants and small builders but no mutable state, so
 * their order does not matter.
 */
#include "core/body/wall_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/body/wall_body_formulas.h"

namespace wallcheck::core {
namespace {

using namespace body;

// In the expected columns this means "must come back as NaN"; as an input it stands for a number
// that is not finite. NaN never equals itself, so the comparisons below branch on std::isnan
// first.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A published figure holds when ours rounds to it: within half a unit of its
// last digit.
#define EXPECT_PUBLISHED(ours, published, lastDigit) \
  EXPECT_NEAR(ours, published, 0.5 * (lastDigit)) << #ours

// Equal to a hand computation up to the rounding of a few operations.
#define EXPECT_HAND(ours, hand, context) \
  EXPECT_NEAR(ours, hand, 1e-9 * std::abs(hand) + 1e-12) << #ours << ", " << context

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// Sets the strengths, the two load factors and wallMaterial 0, which selects the concrete rules.
// The remaining fields keep their defaults.
WallBodyMaterial Concrete(double fc, double ft, double gamma0, double loadFactor) {
  WallBodyMaterial m;
  m.wallMaterial = 0;
  m.fc = fc;
  m.ft = ft;
  m.gamma0 = gamma0;
  m.loadFactor = loadFactor;
  return m;
}

// Leaves the masonry strengths and coefficients at their defaults, so the hand-computed masonry
// rows depend on those defaults: changing one in WallBodyMaterial means recomputing the rows.
WallBodyMaterial Masonry(double gamma0, double loadFactor) {
  WallBodyMaterial m;
  m.wallMaterial = 1;
  m.gamma0 = gamma0;
  m.loadFactor = loadFactor;
  return m;
}

// The base section of a published calculation book: plain concrete C25
// (fc 11.9, ft 1.27), γ0 1.1, the book's combination (loadFactor 1.0),
// section 4.8 m, N 771.110 kN/m, e 0.539 m. The book does not print H; any
// H below 9.6 m gives l0/h < 4 and its φ 1.00.
const WallBodySection kBookSection{4.8, 8.0, 771.110, 0, 0.539};
const WallBodyMaterial kBookConcrete = Concrete(11.9, 1.27, 1.1, 1.0);

// --- Published check values -------------------------------------------------

TEST(WallBodyPublished, PlainConcreteBaseOfACalculationBook) {
  // With H = 8.0 the effective height is l0 = 2H = 16 m, so l0/h = 16/4.8 = 3.33, which falls in
  // the "< 4" column.
  const WallBodyCheck r = CheckWallBody(kBookSection, kBookConcrete);
  ASSERT_TRUE(r.applicable) << r.reason;
  EXPECT_PUBLISHED(r.crackThreshold, 1.080, 0.001);  // 0.45·y0′ = 0.225·B
  EXPECT_PUBLISHED(r.eLimit, 2.160, 0.001);          // 0.9·y0′
  // The compressed depth is h − 2e = 4.8 − 2·0.539 = 3.722 m, taken per metre of wall and
  // therefore also an area in m².
  EXPECT_PUBLISHED(r.Ac, 3.722, 0.001);
  EXPECT_PUBLISHED(r.Nd, 848.221, 0.001);  // γ0·N
  // Exact equality is right here: the first column gives 1.00 as it stands, with no interpolation
  // to round.
  EXPECT_EQ(r.phi, 1.0);
  // The book prints 37 649.223 from its unrounded e; with e = 0.539 it is
  // 10 115 kPa × 3.722 m² = 37 648.03.
  EXPECT_PUBLISHED(r.compressionResistance, 37648, 1);
  EXPECT_EQ(r.eccentricity, BodyVerdict::kPass);
  EXPECT_EQ(r.compression, BodyVerdict::kPass);
  EXPECT_EQ(r.crack, BodyVerdict::kNotChecked);  // e below 0.45·y0′
  EXPECT_EQ(r.shear, BodyVerdict::kNotChecked);  // Appendix D has no shear rule
  EXPECT_TRUE(r.AllPass());
}

TEST(WallBodyPublished, MasonryInfluenceFactorByAppendixDFormulas) {
  // M5 mortar, α 0.0015. GB 50003-2011 table D.0.1-1 prints 0.48 for the
  // first; the second is published as 0.685.
  EXPECT_PUBLISHED(MasonryInfluenceFactor(22.5, 0.05, 0.0015), 0.4782, 1e-4);
  // The same value against the coarser table entry: 0.4782 lies within 0.005 of 0.48. The tighter
  // line above it catches drift that this one would let through.
  EXPECT_PUBLISHED(MasonryInfluenceFactor(22.5, 0.05, 0.0015), 0.48, 0.01);
  EXPECT_PUBLISHED(MasonryInfluenceFactor(13.75, 0.042, 0.0015), 0.6851, 1e-4);
  EXPECT_PUBLISHED(MasonryInfluenceFactor(13.75, 0.042, 0.0015), 0.685, 0.001);
}

TEST(WallBodyPublished, BrickPierShearOfAnExamSolution) {
  // Brick pier 490×370 mm, MU10/M5: f 1.5, fv 0.11 MPa, design N 30 kN
  // (permanent load governing, factor 1.35), α 0.64. A = 0.1813 m² < 0.3.
  const double A = 0.49 * 0.37;
  // Below 0.3 m² the factor is A + 0.7, here 0.1813 + 0.7 = 0.8813.
  const double gammaA = MasonryAreaFactor(A);
  EXPECT_PUBLISHED(gammaA, 0.8813, 1e-4);
  // The caller reduces both strengths by γa before the call, and 30 kN is already a design force.
  // The 1.35 therefore does not scale the load; it picks the μ formula: σ0 = 30/0.1813 = 165.5
  // kPa, f = 1.322 MPa, μ = 0.23 − 0.065·0.1655/1.322 = 0.222.
  const MasonryShear s = MasonryShearOf(30, A, gammaA * 1.5, gammaA * 0.11, 0.64, 1.35);
  EXPECT_PUBLISHED(s.mu, 0.222, 0.001);
  EXPECT_PUBLISHED(s.resistance, 21.84, 0.01);
}

// --- Building blocks against hand computations -----------------------------

TEST(WallBodyFormulas, TableD21ReadLinearlyBetweenColumns) {
  // The rows sit on both sides of each edge. From 3.9 to 4 the factor steps from 1.00 to 0.98
  // rather than sloping, and just past 30 there is no value, since the table is not extrapolated.
  // Between columns it is linear: 12.5 and 13 differ by 0.0125, which is 0.025 per unit of l0/h.
  const struct {
    double slenderness;
    double phi;  // NaN: no value
  } rows[] = {
      {0, 1.00},      {3.9, 1.00},  // the column "< 4"
      {4, 0.98},      {5, 0.97},   {12.5, 0.8075}, {13, 0.795},
      {29, 0.455},    {30, 0.44},  // the last column
      {30.001, kNaN}, {45, kNaN},  {kInf, kNaN},   {kNaN, kNaN},
  };
  for (const auto& row : rows) {
    const double phi = ConcreteStabilityFactor(row.slenderness);
    // A NaN expectation needs its own branch, because EXPECT_NEAR fails whenever either side is
    // NaN.
    if (std::isnan(row.phi)) {
      EXPECT_TRUE(std::isnan(phi)) << "l0/h " << row.slenderness;
    } else {
      EXPECT_NEAR(phi, row.phi, 1e-12) << "l0/h " << row.slenderness;
    }
  }
}

TEST(WallBodyFormulas, AreaFactorBelowThreeTenthsOfASquareMetre) {
  // The factor A + 0.7 reaches 1 exactly at 0.3 m² and stays there, so 0.2999 and 0.3001 pin the
  // join from both sides.
  const struct {
    double A, gammaA;
  } rows[] = {{0.1, 0.8}, {0.29, 0.99}, {0.2999, 0.9999}, {0.3, 1}, {0.3001, 1}, {2, 1}};
  for (const auto& row : rows) {
    EXPECT_NEAR(MasonryAreaFactor(row.A), row.gammaA, 1e-12) << "A " << row.A;
  }
}

TEST(WallBodyFormulas, CrackCheckOfD22) {
  // γ = (0.7 + 120/h_mm)·1.55 with h_mm clamped to 400…1600.
  EXPECT_NEAR(ConcretePlasticFactor(0.3), 1.55, 1e-12);  // taken as 400 mm
  // Inside the clamp: (0.7 + 120/1000)·1.55 = 0.82·1.55 = 1.271.
  EXPECT_NEAR(ConcretePlasticFactor(1.0), 1.271, 1e-12);
  EXPECT_NEAR(ConcretePlasticFactor(2.0), 1.20125, 1e-12);  // taken as 1600 mm
  // h 1 m, e 0.3 m, C20 (ft 1.10), φ 1: 1.271 × 605 kPa × 1 m / (1.8 − 1).
  EXPECT_HAND(ConcreteCrackResistance(1, 1.10, 1.0, 0.3), 961.19375, "h 1, e 0.3");
  // The sign of e only tells which face the resultant leans to; the resistance follows |e|, so the
  // value must match the line above.
  EXPECT_HAND(ConcreteCrackResistance(1, 1.10, 1.0, -0.3), 961.19375, "e towards the back");
  // The whole section compressed (6|e|/h ≤ 1): nothing cracks.
  EXPECT_EQ(ConcreteCrackResistance(1, 1.10, 1.0, 1.0 / 6), kInf);
}

TEST(WallBodyFormulas, MasonryShearFactorAndTheCapOnSigma0) {
  // f 1, fv 0.1 MPa, A 1 m². σ0 = Nd/A in MPa, at most 0.8·f.
  const struct {
    const char* name;
    double Nd, loadFactor;
    double sigma0, mu;
  } rows[] = {
      {"permanent load governs", 500, 1.35, 0.5, 0.23 - 0.065 * 0.5},
      {"variable load governs", 500, 1.2, 0.5, 0.26 - 0.082 * 0.5},
      {"σ0 capped at 0.8·f", 2000, 1.35, 0.8, 0.178},
      {"no compression", 0, 1.35, 0, 0.23},
  };
  for (const auto& row : rows) {
    // With A = 1 m² a force in kN is also a stress in kPa, so 500 kN gives σ0 = 0.5 MPa. 2000 kN
    // would give 2 MPa but is held at 0.8·f = 0.8, hence μ = 0.23 − 0.065·0.8 = 0.178.
    const MasonryShear s = MasonryShearOf(row.Nd, 1, 1, 0.1, 0.64, row.loadFactor);
    EXPECT_NEAR(s.sigma0, row.sigma0, 1e-12) << row.name;
    EXPECT_NEAR(s.mu, row.mu, 1e-12) << row.name;
    // The factor 1000 turns MPa times m² into kN. The capped σ0 enters here as well as in μ, so a
    // cap applied in just one place would fail.
    EXPECT_HAND(s.resistance, (0.1 + 0.64 * row.mu * row.sigma0) * 1000, row.name);
  }
}

// --- Sections against hand computations -----------------------------------

TEST(WallBodyCheck, SectionsAgainstAHandComputation) {
  using enum BodyVerdict;
  // Each row computed by hand from the clauses (Python, outside this code);
  // the defaults of the material unless a factor is given.
  const struct {
    const char* name;
    bool masonry;
    // e is signed and its magnitude governs. For the first row h − 2|e| = 2.0 − 1.2 = 0.8 m, and
    // φ·fcc·Ac = 0.72·8160 kPa·0.8 = 4700.16 kN/m.
    WallBodySection section;  // h, H, N, V, e
    double gamma0, loadFactor;
    double Nd, phi, compression;
    // Empty means the resistance is not compared for that row, while NaN means it must come back
    // as NaN. The verdicts are compared either way.
    std::optional<double> crack, shear;
    // kNotProven is distinct from kFail: beyond the stability table there is no φ, so neither
    // compression nor cracking can be decided, though the eccentricity limit still can.
    BodyVerdict eccentricityOk, compressionOk, crackOk, shearOk;
  } rows[] = {
      {"concrete, l0/h 16, crack checked",
       false,
       {2.0, 16, 500, 100, 0.6},
       1.0,
       1.35,
       675,
       0.72,
       4700.16,
       1308.16125,
       {},
       kPass,
       kPass,
       kPass,
       kNotChecked},
      {"concrete, l0/h 12.5 interpolated, e towards the back",
       false,
       {1.2, 7.5, 300, 80, -0.4},
       1.0,
       1.35,
       405,
       0.8075,
       2635.68,
       726.9438,
       {},
       kPass,
       kPass,
       kPass,
       kNotChecked},
      {"concrete, the crack check fails",
       false,
       {1.2, 7.5, 600, 80, 0.5},
       1.0,
       1.35,
       810,
       0.8075,
       1317.84,
       484.6292,
       {},
       kPass,
       kPass,
       kFail,
       kNotChecked},
      {"concrete, eccentricity fails, the rest still computed",
       false,
       {1.0, 1.5, 100, 20, 0.46},
       1.0,
       1.35,
       135,
       1.0,
       652.8,
       436.90625,
       {},
       kFail,
       kPass,
       kPass,
       kNotChecked},
      {"concrete, l0/h 32 beyond table D.2.1",
       false,
       {0.5, 8, 100, 20, 0.2},
       1.0,
       1.35,
       135,
       kNaN,
       kNaN,
       kNaN,
       {},
       kPass,
       kNotProven,
       kNotProven,
       kNotChecked},
      {"concrete, resultant outside the section",
       false,
       {1.0, 1, 50, 10, 0.55},
       1.0,
       1.35,
       67.5,
       1.0,
       0,
       334.32826086956527,
       {},
       kFail,
       kFail,
       kPass,
       kNotChecked},
      {"masonry, the defaults",
       true,
       {1.0, 4, 200, 50, 0.1},
       1.0,
       1.35,
       270,
       0.6031385682982022,
       367.9145266619033,
       {},
       194.77245901639344,
       kPass,
       kPass,
       kNotChecked,
       kPass},
      {"masonry, 0.25 m thin (γa 0.95), γ0 1.1, loadFactor 1.2",
       true,
       {0.25, 1.0, 40, 12, 0.05},
       1.1,
       1.2,
       52.8,
       0.42735269605997667,
       61.91272184168912,
       {},
       45.776043601725625,
       kPass,
       kPass,
       kNotChecked,
       kPass},
      {"masonry, resultant outside, shear still checked",
       true,
       {1.0, 4, 200, 50, 0.6},
       1.0,
       1.35,
       270,
       0.1339053281077672,
       0,
       {},
       194.77245901639344,
       kFail,
       kFail,
       kNotChecked,
       kPass},
      {"masonry, shear fails",
       true,
       {1.0, 4, 200, 150, 0.1},
       1.0,
       1.35,
       270,
       0.6031385682982022,
       367.9145266619033,
       {},
       194.77245901639344,
       kPass,
       kPass,
       kNotChecked,
       kFail},
      {"masonry, β 1.5 ≤ 3",
       true,
       {2.0, 1.0, 300, 100, -0.2},
       1.0,
       1.35,
       405,
       0.8928571428571428,
       1089.2857142857142,
       {},
       374.0230163934427,
       kPass,
       kPass,
       kNotChecked,
       kPass},
  };
  for (const auto& row : rows) {
    // The concrete rows use fc 9.6 and ft 1.10 MPa, so fcc = 0.85·9.6 = 8.16 MPa in the hand
    // values.
    const WallBodyMaterial m = row.masonry ? Masonry(row.gamma0, row.loadFactor)
                                           : Concrete(9.6, 1.10, row.gamma0, row.loadFactor);
    const WallBodyCheck r = CheckWallBody(row.section, m);
    ASSERT_TRUE(r.applicable) << row.name << ": " << r.reason;
    EXPECT_HAND(r.Nd, row.Nd, row.name);
    // Both materials have φ and a compression resistance, so these are compared for each row. When
    // φ is NaN, the resistance computed from it is NaN too.
    for (const auto& [ours, hand] :
         {std::pair{r.phi, row.phi}, std::pair{r.compressionResistance, row.compression}}) {
      if (std::isnan(hand)) {
        EXPECT_TRUE(std::isnan(ours)) << row.name;
      } else {
        EXPECT_HAND(ours, hand, row.name);
      }
    }
    if (row.crack && std::isnan(*row.crack)) {
      EXPECT_TRUE(std::isnan(r.crackResistance)) << row.name;
    } else if (row.crack) {
      EXPECT_HAND(r.crackResistance, *row.crack, row.name);
    }
    if (row.shear) {
      EXPECT_HAND(r.shearResistance, *row.shear, row.name);
    }
    EXPECT_EQ(r.eccentricity, row.eccentricityOk) << row.name;
    EXPECT_EQ(r.compression, row.compressionOk) << row.name;
    EXPECT_EQ(r.crack, row.crackOk) << row.name;
    EXPECT_EQ(r.shear, row.shearOk) << row.name;
    // Rebuilds the overall verdict from the row: a check that does not apply counts as passed, but
    // kFail or kNotProven spoils it.
    bool allPass = true;
    for (BodyVerdict v : {row.eccentricityOk, row.compressionOk, row.crackOk, row.shearOk}) {
      allPass = allPass && (v == kPass || v == kNotChecked);
    }
    EXPECT_EQ(r.AllPass(), allPass) << row.name;
  }
}

TEST(WallBodyCheck, InputOutsideTheMethodIsRefusedWithAReason) {
  const struct {
    const char* name;
    WallBodySection section;
    double wallMaterial;
    // Breaks one material field after the defaults are set, or is null when the section or
    // wallMaterial is already the bad input. A plain function pointer suffices because the lambdas
    // capture nothing.
    void (*edit)(WallBodyMaterial&);
    // A piece the refusal must contain, so that a row refused for some other reason does not pass.
    const char* inReason;
  } rows[] = {
      {"h not finite", {kNaN, 4, 200, 50, 0.1}, 0, nullptr, "h不是有限数"},
      {"h zero", {0, 4, 200, 50, 0.1}, 0, nullptr, "截面厚度"},
      {"crest below the centre", {1, -1, 200, 50, 0.1}, 1, nullptr, "H="},
      {"tension", {1, 4, -1, 50, 0.1}, 1, nullptr, "截面受拉"},
      {"unknown material", {1, 4, 200, 50, 0.1}, 2, nullptr, "wallMaterial"},
      {"fc zero", {1, 4, 200, 50, 0.1}, 0, [](WallBodyMaterial& m) { m.fc = 0; }, "fc"},
      {"fv negative", {1, 4, 200, 50, 0.1}, 1, [](WallBodyMaterial& m) { m.fv = -1; }, "fv"},
      {"mortarAlpha negative",
       {1, 4, 200, 50, 0.1},
       1,
       [](WallBodyMaterial& m) { m.mortarAlpha = -0.1; },
       "mortarAlpha"},
      {"loadFactor infinite",
       {1, 4, 200, 50, 0.1},
       0,
       [](WallBodyMaterial& m) { m.loadFactor = kInf; },
       "loadFactor"},
      {"Nd overflows", {1, 4, 1e308, 50, 0.1}, 1, [](WallBodyMaterial& m) { m.gamma0 = 10; }, "Nd"},
  };
  for (const auto& row : rows) {
    // A fresh material for each row keeps one row's edit from reaching the next. In the overflow
    // row each input is finite; it is γ0·N = 10·1e308 that passes the largest double, about
    // 1.8e308.
    WallBodyMaterial m;
    m.wallMaterial = row.wallMaterial;
    if (row.edit != nullptr) {
      row.edit(m);
    }
    std::string text;
    const WallBodyCheck r = CheckWallBody(row.section, m, &text);
    EXPECT_FALSE(r.applicable) << row.name;
    EXPECT_FALSE(r.AllPass()) << row.name;
    EXPECT_TRUE(Contains(r.reason, row.inReason)) << row.name << ": " << r.reason;
    // The working of a refused section is exactly this one line, with no partial steps before it.
    EXPECT_EQ(text, "不适用:" + r.reason + "\r\n") << row.name;
    EXPECT_EQ(r.Nd, 0) << row.name;  // nothing kept
  }
  // A strength of the other material is not read.
  WallBodyMaterial masonry = Masonry(1, 1.35);
  // The same fc of 0 is refused for concrete in the table above.
  masonry.fc = 0;
  EXPECT_TRUE(CheckWallBody({1, 4, 200, 50, 0.1}, masonry).applicable);
}

TEST(WallBodyCheck, NotesNameTheOpenChoicesThatTouchedTheSection) {
  // Joins the notes of one check into a single string for searching. The bar after each note keeps
  // a search from matching across two notes, and an empty result means there were none.
  const auto notes = [](const WallBodySection& section, const WallBodyMaterial& m) {
    std::string all;
    for (const std::string& note : WallBodyNotes(CheckWallBody(section, m), m)) {
      all += note + "|";
    }
    return all;
  };
  const WallBodyMaterial concrete = Concrete(9.6, 1.10, 1, 1.35);
  const std::string book = notes(kBookSection, kBookConcrete);
  EXPECT_TRUE(Contains(book, "l0=2H")) << book;
  EXPECT_TRUE(Contains(book, "附录D无素混凝土受剪的规定")) << book;
  EXPECT_FALSE(Contains(book, "插值")) << book;  // l0/h < 4 reads no column
  // l0/h = 2·7.5/1.2 = 12.5 falls between two columns, so the interpolation must be declared; the
  // next section has 2·8/0.5 = 32, past the last column.
  EXPECT_TRUE(Contains(notes({1.2, 7.5, 300, 80, -0.4}, concrete), "线性插值"));
  EXPECT_TRUE(Contains(notes({0.5, 8, 100, 20, 0.2}, concrete), ">30"));
  EXPECT_TRUE(Contains(notes({1.0, 1, 50, 10, 0.55}, concrete), "受压承载力取0"));

  // A metre of wall 0.25 m thick has A = 0.25 m², under the 0.3 limit, so the note must show γa =
  // 0.25 + 0.7 = 0.950.
  const std::string thin = notes({0.25, 1.0, 40, 12, 0.05}, Masonry(1, 1.35));
  EXPECT_TRUE(Contains(thin, "H0=2H")) << thin;
  EXPECT_TRUE(Contains(thin, "α=0.0015")) << thin;
  EXPECT_TRUE(Contains(thin, "γa=A+0.7=0.950")) << thin;
  EXPECT_TRUE(Contains(thin, "受剪修正系数α=0.640")) << thin;
  EXPECT_FALSE(Contains(notes({1.0, 4, 200, 50, 0.1}, Masonry(1, 1.35)), "γa")) << "A = 1 m²";
  EXPECT_EQ(notes({0, 4, 200, 50, 0.1}, concrete), "");  // outside the method
}

// --- The working -------------------------------------------------------------

TEST(WallBodyWorking, ShowsEachStepWithItsClauseInTheReportStyle) {
  std::string concrete;
  const WallBodyCheck c = CheckWallBody(kBookSection, kBookConcrete, &concrete);
  for (const char* line : {
           "Nd=γ0*γL*N=1.100*1.000*771.110=848.221 kN/m(γL:基本组合与标准组合之比)",
           "|e|=0.539 m<=0.9y0'=2.160 m,偏心距满足.",
           "φ=1.000(表D.2.1,l0/h<4)",
           "fcc=0.85*fc=10.115 MPa",
           "Nd=848.221<=37648.030 kN/m,受压承载力满足.",
           "|e|=0.539 m<0.45y0'=1.080 m,不需验算.",
           "4.受剪:附录D无素混凝土受剪的规定,不作验算.",
       }) {
    // Appending CR LF pins the end of the line, so extra text after the expected words fails the
    // test. The start is not pinned, which lets a line be given without its lead-in.
    EXPECT_TRUE(Contains(concrete, std::string(line) + "\r\n")) << line << "\n" << concrete;
  }

  std::string masonry;
  // The result is dropped because this section's values are already in the table test. The μ line
  // follows from Nd = 270: σ0 = 0.27 MPa, and 0.23 − 0.065·0.27/0.61 = 0.201.
  CheckWallBody({1.0, 4, 200, 50, 0.1}, Masonry(1, 1.35), &masonry);
  for (const char* line : {
           "1.偏心距(5.1.5):|e|=0.100 m<=0.6y=0.3h=0.300 m,偏心距满足.",
           "H0=2H=8.000 m,β=γβ*H0/h=1.500*8.000/1.000=12.000",
           "φ0=1/(1+α*β^2)=0.822(α=0.0015)",
           "μ=0.23-0.065*σ0/f'=0.201(γL>=1.35)",
           "|Vd|=67.500<=194.772 kN/m,受剪承载力满足.",
       }) {
    EXPECT_TRUE(Contains(masonry, std::string(line) + "\r\n")) << line << "\n" << masonry;
  }

  // Every line ends in CR LF, and the text changes no value.
  for (const std::string* text : {&concrete, &masonry}) {
    for (std::size_t at = text->find('\n'); at != std::string::npos;
         at = text->find('\n', at + 1)) {
      // Testing at > 0 first keeps the index from wrapping below zero when the text begins with a
      // line feed.
      ASSERT_TRUE(at > 0 && (*text)[at - 1] == '\r');
    }
  }
  const WallBodyCheck valuesOnly = CheckWallBody(kBookSection, kBookConcrete);
  // Goes through the list of member pointers, so a value added to that list is compared here
  // without editing the test. Equality is exact, since asking for the text must not change the
  // arithmetic; a NaN in a field would fail.
  for (const WallBodyValueField& field : WallBodyValueFields()) {
    EXPECT_EQ(valuesOnly.*field.member, c.*field.member) << field.name;
  }
}

}  // namespace
}  // namespace wallcheck::core
