#include "core/gb50007/standard_check.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/gb50007/standard_formulas.h"
#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

using namespace gb50007;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

bool AnyNoteContains(const StandardCheck& r, const std::string& piece) {
  for (const std::string& note : r.notes) {
    if (Contains(note, piece)) {
      return true;
    }
  }
  return false;
}

// A published figure holds when ours rounds to it: within half a unit of its
// last digit.
#define EXPECT_PUBLISHED(ours, published, lastDigit) \
  EXPECT_NEAR(ours, published, 0.5 * (lastDigit)) << #ours

// --- Published check values -------------------------------------------------

TEST(StandardPublished, CoulombKaForAVerticalBackAndLevelFill) {
  // φ 30°, δ 20°, α 90°, β 0, no load and no cohesion: 0.2973.
  EXPECT_PUBLISHED(ActiveCoefficient(90, 0, 30, 20, 1, 0), 0.2973, 1e-4);
}

TEST(StandardPublished, SlidingOnAnInclinedBase) {
  // G 480, Ea 400, α 75°, α0 10°, δ 15°, μ 0.4.
  const Sliding s = SlidingOf(480, 400, 75, 10, 15, 0.4);
  EXPECT_PUBLISHED(s.Gn, 472.7, 0.1);
  EXPECT_PUBLISHED(s.Gt, 83.4, 0.1);
  EXPECT_PUBLISHED(s.Eat, 306.4, 0.1);
  EXPECT_PUBLISHED(s.Ean, 257.1, 0.1);
  EXPECT_PUBLISHED(s.Ks, 1.309, 0.001);
}

TEST(StandardPublished, TrapezoidalWallOverturning) {
  // Crest 1.0 m, base 3.0 m, 5 m high, vertical front, 24 kN/m3; Ea 160 at
  // h/3, δ 15°. As the hexagon: no toe, no inclined base, the back leaning
  // 2 m over the full height.
  WallSection w;
  w.B1 = 0, w.B2 = 0, w.B3 = 1000, w.B4 = 2000;
  w.H1 = 0, w.H2 = 0, w.H3 = 0, w.H4 = 5000, w.H5 = 0;
  const SectionGeometry g = GeometryOf(w);
  EXPECT_PUBLISHED(g.alpha, 68.2, 0.1);
  EXPECT_PUBLISHED(24 * g.area, 240, 1);
  EXPECT_PUBLISHED(g.xc, 1.08, 0.01);
  const Overturning o = OverturningOf(24 * g.area, g.xc, 160, g.alpha, 15, g.h / 3, g.b, g.alpha0);
  EXPECT_PUBLISHED(o.Eax, 128.1, 0.1);
  EXPECT_PUBLISHED(o.Eaz, 95.8, 0.1);
  EXPECT_PUBLISHED(o.xf, 2.333, 0.001);
  EXPECT_PUBLISHED(o.zf, 1.667, 0.001);
  EXPECT_PUBLISHED(o.Kt, 2.27, 0.01);  // published as "≈ 2.27"
}

TEST(StandardPublished, BackLeaningNineDegreesIntoTheFillUnderASurfaceLoad) {
  // α 99°, β 0, φ 40°, δ 20°, q 54 kPa, γ 18, H 6 m, no ψa: Eax ≈ 92.6.
  const AppendixLTerms t = AppendixLTermsOf(99, 0, 40, 20);
  const double Kq = SurfaceLoadFactor(t, 54, 18, 6);
  EXPECT_DOUBLE_EQ(Kq, 2.0);  // k = 1 for level fill
  const double Ea = 0.5 * 18 * 6 * 6 * ActiveCoefficient(t, Kq, 0);
  const double Eax = OverturningOf(0, 0, Ea, 99, 20, 2, 3, 0).Eax;
  EXPECT_NEAR(Eax, 92.6, 0.001 * 92.6);  // "≈": within 0.1 %
}

TEST(StandardPublished, BasePressureOnAPartlyLiftingBase) {
  // 5.2.2: pkmax = 2N/(3a) once e > b/6, a = b/2 − e; N = 300 kN/m, B = 3 m.
  struct Row {
    const char* name;
    double M;  // kN·m/m about the toe
    double e, pkmax, pkmin;
    bool lifts, outside;
  };
  const Row rows[] = {
      {"centred", 450, 0, 100, 100, false, false},
      {"e = 0.3 m, trapezoid", 360, 0.3, 160, 40, false, false},
      {"e = -0.3 m, towards the heel", 540, -0.3, 160, 40, false, false},
      {"e = B/6 exactly, triangle", 300, 0.5, 200, 0, false, false},
      {"e = 0.7 m, base lifts", 240, 0.7, 250, 0, true, false},
      {"resultant at the toe", 0, 1.5, kInf, 0, true, true},
  };
  for (const Row& row : rows) {
    const BasePressure p = BasePressureOf(300, row.M, 3);
    EXPECT_NEAR(p.e, row.e, 1e-12) << row.name;
    EXPECT_NEAR(p.pk, 100, 1e-12) << row.name;
    if (std::isinf(row.pkmax)) {
      EXPECT_EQ(p.pkmax, kInf) << row.name;
    } else {
      EXPECT_NEAR(p.pkmax, row.pkmax, 1e-9) << row.name;
    }
    EXPECT_NEAR(p.pkmin, row.pkmin, 1e-9) << row.name;
    EXPECT_EQ(p.lifts, row.lifts) << row.name;
    EXPECT_EQ(p.outside, row.outside) << row.name;
  }
  // Both forms meet at e = B/6; no normal force presses nothing.
  EXPECT_NEAR(BasePressureOf(300, 300 * (1 - 1e-9), 3).pkmax, 200, 1e-6);
  const BasePressure none = BasePressureOf(-1, 10, 3);
  EXPECT_TRUE(none.outside);
  EXPECT_TRUE(std::isnan(none.e) && std::isnan(none.pkmax));
  EXPECT_EQ(RequiredBearing(100, 160), 160 / 1.2);
  EXPECT_EQ(RequiredBearing(100, 110), 100);
}

// --- Against independent computations ---------------------------------------

// The shoelace formula over the six corners, in m.
struct Shoelace {
  double area;
  double xc;
  double zc;
};

Shoelace ShoelaceOf(const WallSection& w) {
  const double B1 = w.B1 / 1000, B2 = w.B2 / 1000, B3 = w.B3 / 1000, B4 = w.B4 / 1000;
  const double H1 = w.H1 / 1000, H2 = w.H2 / 1000;
  const double Hs = (w.H1 + w.H2 + w.H3 + w.H4 + w.H5) / 1000;
  const double x[6] = {0, 0, B1, B1 + B2, B1 + B2 + B3, B1 + B2 + B3 + B4};
  const double z[6] = {H1, H1 + H2, H1 + H2, Hs, Hs, 0};
  double twiceArea = 0;
  double sixTimesMoment = 0;
  double sixTimesMomentZ = 0;
  for (int i = 0; i < 6; ++i) {
    const int j = (i + 1) % 6;
    const double cross = x[i] * z[j] - x[j] * z[i];
    twiceArea += cross;
    sixTimesMoment += (x[i] + x[j]) * cross;
    sixTimesMomentZ += (z[i] + z[j]) * cross;
  }
  // The corners run clockwise (x to the fill, z up): the signed area is negative.
  return {-twiceArea / 2, sixTimesMoment / (3 * twiceArea), sixTimesMomentZ / (3 * twiceArea)};
}

WallSection Section(double B1, double B2, double B3, double B4, double H1, double H2, double H3,
                    double H4, double H5) {
  WallSection w;
  w.B1 = B1, w.B2 = B2, w.B3 = B3, w.B4 = B4;
  w.H1 = H1, w.H2 = H2, w.H3 = H3, w.H4 = H4, w.H5 = H5;
  return w;
}

TEST(StandardGeometry, AreaCentroidAndAnglesMatchTheShoelacePolygon) {
  struct Row {
    const char* name;
    WallSection w;
  };
  const Row rows[] = {
      {"defaults", WallSection{}},
      {"trapezoid", Section(0, 0, 1000, 2000, 0, 0, 0, 5000, 0)},
      {"vertical back, level base", Section(400, 1500, 1500, 0, 0, 600, 600, 3800, 200)},
      {"back leaning over the heel", Section(400, 1500, 2500, -800, 300, 600, 0, 4000, 300)},
      {"pointed crest", Section(500, 1200, 0, 1200, 500, 800, 400, 3000, 0)},
      {"front overhanging the toe", Section(1200, -400, 1000, 900, 200, 700, 300, 2500, 100)},
  };
  for (const Row& row : rows) {
    const SectionGeometry g = GeometryOf(row.w);
    const Shoelace s = ShoelaceOf(row.w);
    EXPECT_NEAR(g.area, s.area, 1e-12 * s.area) << row.name;
    EXPECT_NEAR(g.xc, s.xc, 1e-12 * std::abs(s.xc)) << row.name;
    EXPECT_NEAR(g.zc, s.zc, 1e-12 * std::abs(s.zc)) << row.name;
    const double Hs = (row.w.H1 + row.w.H2 + row.w.H3 + row.w.H4 + row.w.H5) / 1000;
    EXPECT_NEAR(g.alpha, 90 - std::atan(row.w.B4 / 1000 / Hs) * 180 / kPi, 1e-12) << row.name;
    EXPECT_NEAR(g.alpha0, std::atan(row.w.H1 / 1000 / g.b) * 180 / kPi, 1e-12) << row.name;
    EXPECT_FALSE(OutlineCrossesItself(row.w)) << row.name;
  }
  // The front face over a wide toe runs through the back face.
  EXPECT_TRUE(OutlineCrossesItself(Section(3000, -2000, 0, 0, 600, 600, 600, 3800, 200)));
}

// A case whose fill stays dry: the groundwater far below the heel.
DesignCase DryCase() {
  DesignCase d;
  d.fillSoil.groundwaterLevel = -100;
  return d;
}

TEST(StandardCheck, RankineForAVerticalSmoothBackWithLevelFill) {
  // Vertical back (B4 = 0), δ = 0, β = 0, level base (H1 = 0): Appendix L is
  // Rankine, p(y) = Kr·(γy + q) − 2c·√Kr, Kr = tan²(45° − φ/2), and Ea the
  // whole area of p, tension included; z the centroid of its positive part.
  struct Row {
    const char* name;
    double phi, c, q, H4;
  };
  const Row rows[] = {
      {"sand, h < 5 m", 30, 0, 0, 3000},        {"sand under a load", 35, 0, 15, 3800},
      {"clay, tension crack", 20, 10, 0, 3800}, {"clay, load fills the crack", 25, 5, 40, 6000},
      {"clay, partial crack", 25, 8, 10, 7800}, {"weak clay", 12, 13, 0, 3800},
  };
  for (const Row& row : rows) {
    DesignCase d = DryCase();
    d.wallSection.B4 = 0;
    d.wallSection.H1 = 0;
    d.wallSection.beta = 0;
    d.wallSection.H4 = row.H4;
    d.calcParams.deltaRatio = 0;
    d.fillSoil.psi = row.phi;
    d.fillSoil.c = row.c;
    d.calcParams.q = row.q;
    const double gamma = d.fillSoil.gamma;
    const double mu = d.calcParams.mu;
    const StandardCheck r = CheckStandard(d);
    ASSERT_TRUE(r.applicable) << row.name << ": " << r.reason;

    const double h = (d.wallSection.H2 + d.wallSection.H3 + row.H4) / 1000;
    const double psiA = h < 5 ? 1.0 : (h <= 8 ? 1.1 : 1.2);
    const double Kr = std::pow(std::tan(kPi / 4 - row.phi * kPi / 360), 2);
    const double root = std::sqrt(Kr);
    const double Ea = psiA * (Kr * (0.5 * gamma * h * h + row.q * h) - 2 * row.c * h * root);
    const double top = Kr * row.q - 2 * row.c * root;  // pressure at the top
    const double crack = top < 0 ? -top / (gamma * Kr) : 0;
    const double bottom = top + gamma * Kr * h;
    const double z = top < 0 ? (h - crack) / 3 : h * (2 * top + bottom) / (3 * (top + bottom));
    const Shoelace s = ShoelaceOf(d.wallSection);
    const double toeSoil = gamma * d.wallSection.H3 / 1000 * d.wallSection.B1 / 1000;
    const double G = d.calcParams.wallUnitWeight * s.area + toeSoil;
    const double x0 =
        (d.calcParams.wallUnitWeight * s.area * s.xc + toeSoil * d.wallSection.B1 / 2000) / G;
    const double b = (d.wallSection.B1 + d.wallSection.B2 + d.wallSection.B3) / 1000;

    EXPECT_NEAR(r.alpha, 90, 1e-12) << row.name;
    EXPECT_EQ(r.alpha0, 0) << row.name;
    EXPECT_EQ(r.psi_a, psiA) << row.name;
    EXPECT_NEAR(r.Ka, Ea / psiA / (0.5 * gamma * h * h), 1e-12) << row.name;
    EXPECT_NEAR(r.Ea, Ea, 1e-10 * Ea) << row.name;
    EXPECT_NEAR(r.z, z, 5e-4 * z) << row.name;  // the integration's promise
    EXPECT_NEAR(r.G, G, 1e-12 * G) << row.name;
    EXPECT_NEAR(r.x0, x0, 1e-12 * x0) << row.name;
    // Horizontal thrust, no vertical component, level base.
    EXPECT_NEAR(r.Eax, r.Ea, 1e-12 * Ea) << row.name;
    EXPECT_NEAR(r.Eaz, 0, 1e-12 * Ea) << row.name;
    EXPECT_NEAR(r.Kt, G * x0 / (r.Ea * r.z), 1e-9 * r.Kt) << row.name;
    EXPECT_NEAR(r.Ks, G * mu / r.Ea, 1e-9 * r.Ks) << row.name;
    EXPECT_NEAR(r.N, G, 1e-9 * G) << row.name;
    EXPECT_NEAR(r.B, b, 1e-15) << row.name;
    const double e = b / 2 - (G * x0 - r.Ea * r.z) / G;
    EXPECT_NEAR(r.e, e, 1e-9) << row.name;
    EXPECT_NEAR(r.pk, G / b, 1e-9) << row.name;
    if (std::abs(e) <= b / 6) {
      EXPECT_NEAR(r.pkmax, G / b + 6 * G * std::abs(e) / (b * b), 1e-9) << row.name;
      EXPECT_NEAR(r.pkmin, G / b - 6 * G * std::abs(e) / (b * b), 1e-9) << row.name;
    }
  }
}

TEST(StandardCheck, GroundwaterCountsTheFillBelowItSaturated) {
  // Defaults: h = 5.6 m, the fill meeting the back at elevation 0, so the
  // heel at -5.6 m; saturated r` + 9.8 = 13.3 − 0.51/1.06·9.8 + 9.8.
  const double saturated = 13.3 - 0.51 / 1.06 * 9.8 + 9.8;
  struct Row {
    double level;
    double gamma;
    bool wet;
  };
  const Row rows[] = {
      {-100, 18.1, false},
      {-5.6, 18.1, false},  // at the heel: nothing below it
      {-0.5, (18.1 * 0.5 + saturated * 5.1) / 5.6, true},
      {-4.2, (18.1 * 4.2 + saturated * 1.4) / 5.6, true},
      {0, saturated, true},
      {3, saturated, true},
  };
  for (const Row& row : rows) {
    DesignCase d;
    d.fillSoil.groundwaterLevel = row.level;
    std::string text;
    const StandardCheck r = CheckStandard(d, &text);
    ASSERT_TRUE(r.applicable) << row.level;
    EXPECT_NEAR(r.gamma, row.gamma, 1e-12) << row.level;
    EXPECT_EQ(AnyNoteContains(r, "水土合算"), row.wet) << row.level;
    EXPECT_EQ(Contains(text, "水土合算"), row.wet) << row.level;
    EXPECT_NEAR(r.Ea, r.psi_a * 0.5 * row.gamma * r.h * r.h * r.Ka, 1e-12 * r.Ea) << row.level;
  }
}

TEST(StandardFormulas, HeightFactorBands) {
  EXPECT_EQ(HeightFactor(4.999), 1.0);
  EXPECT_EQ(HeightFactor(5), 1.1);
  EXPECT_EQ(HeightFactor(8), 1.1);
  EXPECT_EQ(HeightFactor(8.001), 1.2);
}

// One fill on one back, for the point of action.
struct Back {
  const char* name;
  double alpha, beta, phi, delta, gamma, c, q, h;
};

// The reference: E(y) = ½γy²·Ka(y) from the Ka formula itself at every
// depth, its increments over 100 000 equal panels giving the pressure, the
// negative panels dropped. Independent of the closed form the check
// integrates.
double ReferencePointOfAction(const Back& b) {
  const AppendixLTerms t = AppendixLTermsOf(b.alpha, b.beta, b.phi, b.delta);
  const auto E = [&](double y) {
    if (y == 0) {
      return 0.0;
    }
    const double Kq = SurfaceLoadFactor(t, b.q, b.gamma, y);
    return 0.5 * b.gamma * y * y * ActiveCoefficient(t, Kq, CohesionTerm(b.c, b.gamma, y));
  };
  constexpr int kPanels = 100000;
  const double dy = b.h / kPanels;
  double force = 0;
  double moment = 0;
  double before = 0;
  for (int i = 1; i <= kPanels; ++i) {
    const double after = E(i * dy);
    const double dE = after - before;
    before = after;
    if (dE > 0) {
      force += dE;
      moment += dE * (i - 0.5) * dy;
    }
  }
  return b.h - moment / force;
}

TEST(StandardFormulas, IntegratedPointOfActionWithinAPointZeroFivePercentOfAFineReference) {
  const Back backs[] = {
      {"defaults", 80.2175929682, 15, 12, 3.96, 18.3594676550, 13, 0, 5.6},
      {"Rankine clay", 90, 0, 20, 0, 18, 10, 0, 6},
      {"steep fill, full wall friction", 60, 42.75, 45, 45, 18, 0.1778, 0, 6},
      {"load outweighs the cohesion", 99, 0, 40, 20, 18, 5, 54, 6},
      {"tall wall", 75, 20, 30, 15, 19, 2, 10, 9},
      {"hardly any cohesion", 85, 10, 25, 12, 18, 1e-4, 0, 5},
      {"strong cohesion", 80, 5, 15, 5, 17, 25, 20, 10},
      // β > φ: the root's factor reaches 0 at the heel, where p grows without bound.
      {"fill steeper than φ, held by cohesion", 74.462168, 15, 2.634266, 1.148125, 17.40004, 13, 0,
       6.66},
      {"back over the fill, fill steeper than φ", 107.000545, 29.981064, 20.015863, 4.4558,
       24.263161, 20.155342, 0, 12.641735},
  };
  for (const Back& b : backs) {
    const AppendixLTerms t = AppendixLTermsOf(b.alpha, b.beta, b.phi, b.delta);
    const FillLoad fill{b.gamma, b.c, b.q};
    const PointOfAction action = PointOfActionWithCohesion(t, fill, b.h);
    ASSERT_TRUE(action.anyPressure) << b.name;
    const double reference = ReferencePointOfAction(b);
    EXPECT_NEAR(action.z, reference, 5e-4 * reference) << b.name;
    // The closed form E(y) is Appendix L's ½γy²Ka at every depth.
    const double Kq = SurfaceLoadFactor(t, b.q, b.gamma, b.h);
    const double Ka = ActiveCoefficient(t, Kq, CohesionTerm(b.c, b.gamma, b.h));
    EXPECT_NEAR(ThrustAbove(t, fill, b.h), 0.5 * b.gamma * b.h * b.h * Ka, 1e-9 * b.gamma * b.h)
        << b.name;
  }
}

TEST(StandardFormulas, IntegratedPointOfActionApproachesTheClosedFormAsCohesionVanishes) {
  for (const double q : {0.0, 10.0, 60.0}) {
    const AppendixLTerms t = AppendixLTermsOf(82, 12, 28, 14);
    const double closed = PointOfActionWithoutCohesion(6, 18, q, t.k);
    double previous = kInf;
    for (const double c : {1e-3, 1e-5, 1e-7}) {
      const double z = PointOfActionWithCohesion(t, FillLoad{18, c, q}, 6).z;
      const double gap = std::abs(z - closed) / closed;
      EXPECT_LT(gap, 5e-4) << "q " << q << ", c " << c;
      EXPECT_LE(gap, previous) << "q " << q << ", c " << c;
      previous = gap;
    }
    EXPECT_LT(previous, 1e-7) << "q " << q;
  }
  // Without cohesion or load the closed form is h/3.
  EXPECT_DOUBLE_EQ(PointOfActionWithoutCohesion(6, 18, 0, 0.9), 2.0);
}

TEST(StandardCheck, DefaultsAgreeWithAnIndependentImplementation) {
  // Figures of the same method written separately (a script integrating the
  // pressure over 200 000 panels): the defaults pass all three checks.
  const StandardCheck r = CheckStandard(DesignCase{});
  ASSERT_TRUE(r.applicable) << r.reason;
  EXPECT_NEAR(r.alpha, 80.21759297, 1e-8);
  EXPECT_NEAR(r.gamma, 18.35946765, 1e-8);
  EXPECT_NEAR(r.Ka, 0.44411346, 1e-8);
  EXPECT_NEAR(r.Ea, 140.6347883, 1e-6);
  EXPECT_NEAR(r.z, 1.3710192, 1e-6);
  EXPECT_NEAR(r.G, 404.6562722, 1e-6);
  EXPECT_NEAR(r.Kt, 10.5719592, 1e-5);
  EXPECT_NEAR(r.Ks, 1.7822705, 1e-6);
  EXPECT_NEAR(r.e, -0.0076694, 1e-6);
  EXPECT_NEAR(r.pkmax, 102.955090, 1e-5);
  EXPECT_NEAR(r.pkmin, 100.843254, 1e-5);
  EXPECT_NEAR(r.fa_required, 101.899172, 1e-5);
  EXPECT_TRUE(r.AllPass());
}

// --- Verdicts, infinities and notes ---------------------------------------

TEST(StandardCheck, VerdictsTakeTheCaseLimitsInclusively) {
  const StandardCheck base = CheckStandard(DesignCase{});
  DesignCase d;
  d.calcParams.Ktm = base.Kt;
  d.calcParams.Ksm = base.Ks;
  d.calcParams.eccentricityLimit = std::abs(base.e) / base.B;
  EXPECT_TRUE(CheckStandard(d).AllPass());
  d.calcParams.Ktm = std::nextafter(base.Kt, kInf);
  const StandardCheck kt = CheckStandard(d);
  EXPECT_FALSE(kt.overturningOk);
  EXPECT_TRUE(kt.slidingOk && kt.eccentricityOk);
  d.calcParams.Ktm = 1.6;
  d.calcParams.Ksm = std::nextafter(base.Ks, kInf);
  EXPECT_FALSE(CheckStandard(d).slidingOk);
  d.calcParams.Ksm = 1.3;
  d.calcParams.eccentricityLimit = 0.99 * std::abs(base.e) / base.B;
  EXPECT_FALSE(CheckStandard(d).eccentricityOk);
}

TEST(StandardCheck, CohesionHoldingTheFillLeavesNothingToOverturnOrSlide) {
  DesignCase d;
  d.fillSoil.c = 100;
  std::string text;
  const StandardCheck r = CheckStandard(d, &text);
  ASSERT_TRUE(r.applicable);
  EXPECT_EQ(r.Ka, 0);
  EXPECT_EQ(r.Ea, 0);
  EXPECT_EQ(r.Kt, kInf);
  EXPECT_EQ(r.Ks, kInf);
  EXPECT_TRUE(r.overturningOk && r.slidingOk);
  EXPECT_TRUE(AnyNoteContains(r, "取Ka=0"));
  EXPECT_TRUE(AnyNoteContains(r, "Kt为无穷大"));
  EXPECT_TRUE(AnyNoteContains(r, "Ks为无穷大"));
  EXPECT_TRUE(Contains(text, "<0;取Ka=0"));
  EXPECT_TRUE(Contains(text, "Kt=(G*x0+Eaz*xf)/(Eax*zf)=—"));
  EXPECT_TRUE(Contains(text, "Ks=(Gn+Ean)*μ/(Eat-Gt)=—"));
}

TEST(StandardCheck, BaseThatPartlyLiftsOrMissesTheResultant) {
  DesignCase lifting;
  lifting.calcParams.q = 150;
  std::string text;
  const StandardCheck r = CheckStandard(lifting, &text);
  ASSERT_TRUE(r.applicable);
  EXPECT_GT(std::abs(r.e), r.B / 6);
  EXPECT_EQ(r.pkmin, 0);
  EXPECT_NEAR(r.pkmax, 2 * r.N / (3 * (r.B / 2 - std::abs(r.e))), 1e-9 * r.pkmax);
  EXPECT_TRUE(AnyNoteContains(r, "基底部分脱开"));
  EXPECT_TRUE(Contains(text, "|e|>B/6,基底部分脱开:\r\n"));

  // Past the toe the eccentricity fails whatever its limit.
  DesignCase outside;
  outside.wallSection.B3 = 300;
  outside.calcParams.q = 80;
  outside.calcParams.eccentricityLimit = 5;
  const StandardCheck o = CheckStandard(outside, &text);
  ASSERT_TRUE(o.applicable);
  EXPECT_GT(std::abs(o.e), o.B / 2);
  EXPECT_EQ(o.pkmax, kInf);
  EXPECT_EQ(o.fa_required, kInf);
  EXPECT_FALSE(o.eccentricityOk);
  EXPECT_TRUE(AnyNoteContains(o, "基底以外"));
  EXPECT_TRUE(Contains(text, "要求地基承载力fa≥—"));
}

// --- Not applicable ----------------------------------------------------------

TEST(StandardCheck, CasesOutsideTheMethodComputeNothing) {
  struct Row {
    const char* reason;  // a piece of the reason given
    std::function<void(DesignCase&)> change;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Row rows[] = {
      {"输入值gamma不是有限数", [&](DesignCase& d) { d.fillSoil.gamma = nan; }},
      {"输入值B3不是有限数", [](DesignCase& d) { d.wallSection.B3 = kInf; }},
      {"输入值Ktm不是有限数", [](DesignCase& d) { d.calcParams.Ktm = -kInf; }},
      {"尺寸H5=-1.000 mm为负", [](DesignCase& d) { d.wallSection.H5 = -1; }},
      {"b=B1+B2+B3+B4≤0", [](DesignCase& d) { d.wallSection.B4 = -4400; }},
      {"h=H1+H2+H3+H4≤0",
       [](DesignCase& d) {
         d.wallSection.H1 = d.wallSection.H2 = d.wallSection.H3 = d.wallSection.H4 = 0;
       }},
      {"截面轮廓自相交",
       [](DesignCase& d) {
         d.wallSection.B1 = 3000, d.wallSection.B2 = -2000;
         d.wallSection.B3 = 0, d.wallSection.B4 = 0;
       }},
      {"粘聚力c为负", [](DesignCase& d) { d.fillSoil.c = -1; }},
      {"荷载q为负", [](DesignCase& d) { d.calcParams.q = -5; }},
      {"填土重度γ=",
       [](DesignCase& d) { d.fillSoil.groundwaterLevel = -100, d.fillSoil.gamma = 0; }},
      {"墙重G=", [](DesignCase& d) { d.calcParams.wallUnitWeight = 0, d.wallSection.H3 = 0; }},
      {"α+β=", [](DesignCase& d) { d.wallSection.beta = 100; }},
      {"α+β-φ-δ=", [](DesignCase& d) { d.fillSoil.psi = 80; }},
      {"根号内为负", [](DesignCase& d) { d.wallSection.beta = 30; }},
      {"不是有限数(输入超出可计算的范围)", [](DesignCase& d) { d.wallSection.B1 = 1e300; }},
  };
  for (const Row& row : rows) {
    DesignCase d;
    row.change(d);
    std::string text;
    const StandardCheck r = CheckStandard(d, &text);
    EXPECT_FALSE(r.applicable) << row.reason;
    EXPECT_FALSE(r.AllPass()) << row.reason;
    EXPECT_TRUE(Contains(r.reason, row.reason)) << row.reason << " / got: " << r.reason;
    for (const StandardValueField& field : StandardValueFields()) {
      EXPECT_EQ(r.*field.member, 0) << row.reason << ": " << field.name;
    }
    EXPECT_TRUE(r.notes.empty()) << row.reason;
    EXPECT_EQ(text, "[规范复核 GB 50007-2011]\r\n不适用:" + r.reason + "\r\n") << row.reason;
  }
}

// --- The text ----------------------------------------------------------------

TEST(StandardCheckText, WorkingInTheReportStyle) {
  std::string text;
  const StandardCheck r = CheckStandard(DesignCase{}, &text);
  const StandardCheck valuesOnly = CheckStandard(DesignCase{});
  for (const StandardValueField& field : StandardValueFields()) {
    EXPECT_EQ(r.*field.member, valuesOnly.*field.member) << field.name;
  }
  EXPECT_EQ(r.notes, valuesOnly.notes);

  // CR LF line ends only, sections in order, the differences last.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare LF at " << at;
  }
  std::size_t last = 0;
  for (const char* heading :
       {"[规范复核 GB 50007-2011]\r\n", "一.土压力", "二.抗倾覆稳定性验算", "三.抗滑移稳定性验算",
        "四.基底偏心距与压力", "复核结论:", "五.与计算书方法的不同:\r\n"}) {
    const std::size_t at = text.find(heading);
    ASSERT_NE(at, std::string::npos) << heading;
    EXPECT_GE(at, last) << heading;
    last = at;
  }
  const std::string tail = "9.基底部分脱开时pkmin取0,pkmax=2N/(3a).\r\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

  // Numbers cut to three decimals, as the report prints them.
  for (const std::string& line :
       {"Ka(附录L)=" + FormatNumber(r.Ka) + "\r\n", "Ea=ψa*γ*h*h*Ka/2=" + FormatNumber(r.Ea),
        "z=" + FormatNumber(r.z) + " m", "Kt=(G*x0+Eaz*xf)/(Eax*zf)=" + FormatNumber(r.Kt),
        "Ks=(Gn+Ean)*μ/(Eat-Gt)=" + FormatNumber(r.Ks), "e=B/2-M/N=" + FormatNumber(r.e),
        "pkmax=pk*(1+6|e|/B)=" + FormatNumber(r.pkmax),
        "要求地基承载力fa≥max(pk,pkmax/1.2)=" + FormatNumber(r.fa_required),
        std::string("Kt>=1.600,抗倾覆稳定性满足.\r\n"),
        std::string("Ks>=1.300,抗滑移稳定性满足.\r\n"),
        std::string("<=0.250,满足偏心要求。\r\n")}) {
    EXPECT_TRUE(Contains(text, line)) << line;
  }
  // How the groundwater is taken, in the text and the notes.
  EXPECT_TRUE(Contains(text, "水位以下5.100 m填土按饱和重度计(水土合算),不计浮托力\r\n"));
  EXPECT_TRUE(AnyNoteContains(r, "地下水位-0.500 m高于墙踵标高-5.600 m"));
  EXPECT_TRUE(AnyNoteContains(r, "拉力区"));
  // Ea nets the tension zone off; the text must not say it is left out.
  EXPECT_TRUE(
      Contains(text, " m为拉力区:Ea按附录L计入其抵消,作用点z按去掉拉力区后的压力分布求得\r\n"));
  EXPECT_FALSE(Contains(text, "不计\r\n"));
}

}  // namespace
}  // namespace wallcheck::core

namespace wallcheck::core {
namespace {

// A ground that changes nothing (a line load of nothing far beyond the
// wedge) takes the trial wedge and gives Appendix L's thrust to 1e-9, its
// point of action within 0.5 % and the same critical plane; a line load
// near the wall adds to the thrust, the static and the earthquake's, and the
// json's method says which.
TEST(StandardCheckGround, TheTrialWedgeOnAPlaneFillIsAppendixL) {
  for (const double intensity : {0.0, 8.0}) {
    DesignCase plane;
    plane.wallSection.beta = 0;
    plane.standardCheck.seismicIntensity = intensity;
    DesignCase wedge = plane;
    wedge.ground.lines.push_back({0, 100});
    const StandardCheck a = CheckStandard(plane);
    const StandardCheck w = CheckStandard(wedge);
    ASSERT_TRUE(a.applicable && w.applicable) << w.reason;
    EXPECT_FALSE(a.trialWedge);
    EXPECT_TRUE(w.trialWedge);
    EXPECT_NEAR(w.Ea, a.Ea, 1e-9 * a.Ea);
    EXPECT_NEAR(w.z, a.z, 0.005 * a.z);
    EXPECT_NEAR(w.planeAngle, a.planeAngle, 1e-6);
    EXPECT_TRUE(std::isnan(w.Kq) && std::isnan(w.eta));
    if (intensity > 0) {
      ASSERT_TRUE(a.seismic->applicable && w.seismic->applicable) << w.seismic->reason;
      EXPECT_NEAR(w.seismic->Ea, a.seismic->Ea, 1e-9 * a.seismic->Ea);
    }
    DesignCase loaded = plane;
    loaded.ground.lines.push_back({50, 0.5});
    const StandardCheck l = CheckStandard(loaded);
    EXPECT_GT(l.Ea, a.Ea + 1);
    if (intensity > 0) {
      EXPECT_GT(l.seismic->Ea, a.seismic->Ea + 1);
    }
    std::string text;
    CheckStandard(loaded, &text);
    EXPECT_NE(text.find("试楔法"), std::string::npos);
  }
}

}  // namespace
}  // namespace wallcheck::core
