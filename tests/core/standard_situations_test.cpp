// The standard check's situations beyond the static one with the water mixed
// into the soil: groundwater apart from the soil, the earthquake by the
// seismic angle method, and the foundation's bearing capacity.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/gb50007/standard_check.h"
#include "core/gb50007/standard_formulas.h"
#include "core/model/design_case.h"
#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

using namespace gb50007;

constexpr double kPi = std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();

double Rad(double degrees) { return degrees * kPi / 180; }

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// A published figure holds when ours rounds to it: within half a unit of its
// last digit.
#define EXPECT_PUBLISHED(ours, published, lastDigit) \
  EXPECT_NEAR(ours, published, 0.5 * (lastDigit)) << #ours

// --- Independent references -------------------------------------------------

// The layered pressure diagram by brute force: the vertical effective stress
// accumulated slice by slice (γ above the water's depth tw, γ' below), the
// pressure Ka·σ'v, its area and the height of its centroid above the heel.
struct Diagram {
  double E;
  double z;
};

Diagram LayeredDiagram(double gamma, double gammaBelow, double tw, double h, double Ka) {
  constexpr int kSlices = 200000;  // in each layer
  double sigma = 0;
  double force = 0;
  double moment = 0;
  const double layers[][3] = {{0, std::min(tw, h), gamma}, {std::min(tw, h), h, gammaBelow}};
  for (const auto& [top, bottom, weight] : layers) {
    const double dy = (bottom - top) / kSlices;
    for (int i = 0; i < kSlices; ++i) {
      const double middle = top + (i + 0.5) * dy;
      const double above = sigma;
      sigma += weight * dy;
      const double p = Ka * (above + sigma) / 2;
      force += p * dy;
      moment += p * dy * middle;
    }
  }
  return {force, h - moment / force};
}

// Mononobe–Okabe with kv = 0 and kh = tanθ for a back ψ = 90° − α from the
// vertical, the fill at i = β, the wall friction δ (all degrees).
double MononobeOkabe(double alpha, double beta, double phi, double delta, double theta) {
  const double psi = Rad(90 - alpha);
  const double f = Rad(phi), d = Rad(delta), t = Rad(theta), i = Rad(beta);
  const double root = std::sqrt(std::sin(f + d) * std::sin(f - t - i) /
                                (std::cos(d + psi + t) * std::cos(i - psi)));
  return std::pow(std::cos(f - t - psi), 2) /
         (std::cos(t) * std::pow(std::cos(psi), 2) * std::cos(d + psi + t) * std::pow(1 + root, 2));
}

// --- Published check values -------------------------------------------------

TEST(StandardSituationsPublished, WaterApartFromTheSoilBehindAVerticalSmoothBack) {
  // γw = 10 in these sources: γsat 20 gives γ' = 10. E(h) without ψa.
  struct Row {
    double H, tw;
    double Ea, Pwx;
  };
  const Row rows[] = {{8, 4, 170.667, 80}, {6, 2, 86.667, 80}};
  const AppendixLTerms t = AppendixLTermsOf(90, 0, 30, 0);
  EXPECT_NEAR(ActiveCoefficient(t, 1, 0), 1.0 / 3, 1e-15);
  for (const Row& row : rows) {
    const FillLoad fill = LayeredFill(18, 20 - 10, row.tw, row.H, 0, 0);
    EXPECT_PUBLISHED(ThrustAbove(t, fill, row.H), row.Ea, 0.001) << row.H;
    // The same through the check's path: ½·γe(h)·h²·Ka with Ka at γe(h).
    const double gammaE = EffectiveWeight(fill, row.H);
    const double Ka = ActiveCoefficient(t, SurfaceLoadFactor(t, 0, gammaE, row.H),
                                        CohesionTerm(0, gammaE, row.H));
    EXPECT_PUBLISHED(0.5 * gammaE * row.H * row.H * Ka, row.Ea, 0.001) << row.H;
    const double hw = row.H - row.tw;
    EXPECT_PUBLISHED(WaterThrustOf(hw, 10, 90, 0, 3, 3).Pwx, row.Pwx, 1) << row.H;
  }
}

TEST(StandardSituationsPublished, MononobeOkabeThroughTheSeismicAngle) {
  // φ 35°, δ 17.5°, vertical back, level fill, kh 0.2: θ = atan 0.2.
  const double theta = std::atan(0.2) * 180 / kPi;
  const double Ka = ActiveCoefficient(90, 0, 35 - theta, 17.5 + theta, 1, 0);
  EXPECT_PUBLISHED(Ka, 0.37237, 1e-5);
  EXPECT_PUBLISHED(Ka / std::cos(Rad(theta)), 0.3797, 1e-4);
  // The weight over cosθ in the thrust is the same K_AE.
  const AppendixLTerms t = AppendixLTermsOf(90, 0, 35 - theta, 17.5 + theta);
  const double E = ThrustAbove(t, FillLoad{SeismicWeight(18, theta), 0, 0}, 6);
  EXPECT_PUBLISHED(E / (0.5 * 18 * 6 * 6), 0.3797, 1e-4);
}

TEST(StandardSituationsPublished, BearingCapacityCorrectedForWidthAndDepth) {
  const CorrectedBearing shallow = CorrectedBearingOf(180, 0.5, 20, 4, 2.0, 19, 1.2);
  EXPECT_PUBLISHED(shallow.fa, 216.6, 0.1);
  // A base wider than 6 m counts as 6 m.
  const CorrectedBearing deep = CorrectedBearingOf(300, 3.0, 9, 7.5, 4.4, 19, 6);
  EXPECT_EQ(deep.b, 6);
  EXPECT_PUBLISHED(deep.fa, 840.8, 0.1);
  EXPECT_PUBLISHED(SeismicBearing(1.3, deep.fa), 1093.04, 0.01);
  // Narrower than 3 m and shallower than 0.5 m: both corrections vanish.
  const CorrectedBearing small = CorrectedBearingOf(150, 3.0, 19, 2, 4.4, 19, 0.3);
  EXPECT_EQ(small.b, 3);
  EXPECT_EQ(small.fa, 150);
}

// --- The building blocks against independent computations ------------------

TEST(StandardSituationsFormulas, LayeredFillAgreesWithTheHandIntegratedDiagram) {
  // c = 0, q = 0: E(h) = Ka·∫σ'v and z its centroid, for several backs.
  struct Row {
    const char* name;
    double alpha, beta, phi, delta;
    double gamma, gammaBelow, tw, h;
  };
  const Row rows[] = {
      {"vertical smooth back", 90, 0, 30, 0, 18, 10, 4, 8},
      {"water near the top", 90, 0, 30, 0, 18.1, 8.584, 0.5, 5.6},
      {"leaning back, sloping fill", 80, 10, 32, 16, 19, 9.5, 2.3, 6.4},
      {"back into the fill", 99, 5, 36, 12, 17, 11, 5.9, 7},
      {"buoyant fill heavier than the dry", 85, 0, 28, 10, 12, 14, 3, 6},
  };
  for (const Row& row : rows) {
    const AppendixLTerms t = AppendixLTermsOf(row.alpha, row.beta, row.phi, row.delta);
    const double Ka = ActiveCoefficient(t, 1, 0);
    const Diagram diagram = LayeredDiagram(row.gamma, row.gammaBelow, row.tw, row.h, Ka);
    const FillLoad fill = LayeredFill(row.gamma, row.gammaBelow, row.tw, row.h, 0, 0);
    EXPECT_NEAR(ThrustAbove(t, fill, row.h), diagram.E, 1e-9 * diagram.E) << row.name;
    EXPECT_NEAR(PointOfActionLayeredWithoutCohesion(fill, row.h, t.k), diagram.z, 1e-9 * row.h)
        << row.name;
    // The integrated centroid meets the closed form as the cohesion vanishes.
    FillLoad almost = fill;
    almost.c = 1e-7;
    EXPECT_NEAR(PointOfActionWithCohesion(t, almost, row.h).z, diagram.z, 1e-6 * row.h) << row.name;
  }
  // Above the water and on a uniform fill, the weight is the fill's own.
  const FillLoad fill = LayeredFill(18, 10, 4, 8, 0, 0);
  EXPECT_EQ(EffectiveWeight(fill, 3), 18);
  EXPECT_EQ(LayeredFill(18, 10, 0, 8, 0, 0).gamma, 10);  // all below the water
  EXPECT_EQ(LayeredFill(18, 10, 8, 8, 0, 0).gamma, 18);  // water at the heel
}

// E(y) = ½·γe(y)·y²·Ka(y) from the Ka formula at every depth, with γe(y)
// from the stress accumulated slice by slice: the reference for a layered
// fill with cohesion and load, its increments over many panels giving the
// pressure, the negative ones dropped.
double ReferenceLayeredPointOfAction(const AppendixLTerms& t, const FillLoad& f, double h) {
  constexpr int kPanels = 200000;
  const double dy = h / kPanels;
  double sigma = 0;
  double integral = 0;  // ∫σ'v dt
  double before = 0;
  double force = 0;
  double moment = 0;
  for (int i = 1; i <= kPanels; ++i) {
    const double y = i * dy;
    const double middle = y - dy / 2;
    const double above = sigma;
    sigma += (middle < f.waterDepth ? f.gamma : f.gammaBelow) * dy;
    integral += (above + sigma) / 2 * dy;
    const double gammaE = 2 * integral / (y * y);
    const double Ka =
        ActiveCoefficient(t, SurfaceLoadFactor(t, f.q, gammaE, y), CohesionTerm(f.c, gammaE, y));
    const double after = 0.5 * gammaE * y * y * Ka;
    const double dE = after - before;
    before = after;
    if (dE > 0) {
      force += dE;
      moment += dE * middle;
    }
  }
  return h - moment / force;
}

TEST(StandardSituationsFormulas, LayeredFillWithCohesionAgreesWithAFineReference) {
  struct Row {
    const char* name;
    double alpha, beta, phi, delta;
    FillLoad fill;
    double h;
  };
  const Row rows[] = {
      {"defaults, water apart", 80.2175929682, 15, 12, 3.96, {18.1, 13, 0, 0.5, 8.584}, 5.6},
      {"tension crack reaching the water", 90, 0, 20, 0, {18, 15, 0, 2.0, 9}, 6},
      {"load and cohesion, deep water", 85, 10, 28, 14, {19, 6, 20, 4.5, 10}, 7.5},
      {"seismic weights", 80, 0, 25, 17, {18.5, 8, 5, 1.5, 9.1}, 6.2},
  };
  for (const Row& row : rows) {
    const AppendixLTerms t = AppendixLTermsOf(row.alpha, row.beta, row.phi, row.delta);
    ASSERT_TRUE(RootRealOverBack(t, row.fill, row.h)) << row.name;
    const PointOfAction action = PointOfActionWithCohesion(t, row.fill, row.h);
    ASSERT_TRUE(action.anyPressure) << row.name;
    const double reference = ReferenceLayeredPointOfAction(t, row.fill, row.h);
    EXPECT_NEAR(action.z, reference, 5e-4 * reference) << row.name;
  }
}

TEST(StandardSituationsFormulas, SeismicAngleIsMononobeOkabeWithoutCohesionOrLoad) {
  struct Row {
    double alpha, beta, phi, delta, theta;
  };
  const Row rows[] = {
      {90, 0, 35, 17.5, 11.309932}, {90, 0, 30, 0, 3},  {80, 10, 30, 15, 5},
      {75, 5, 38, 19, 10},          {95, 8, 32, 10, 6}, {85, 0, 26, 13, 1.5},
  };
  for (const Row& row : rows) {
    const double ours =
        ActiveCoefficient(row.alpha, row.beta, row.phi - row.theta, row.delta + row.theta, 1, 0) /
        std::cos(Rad(row.theta));
    const double mo = MononobeOkabe(row.alpha, row.beta, row.phi, row.delta, row.theta);
    EXPECT_NEAR(ours, mo, 1e-12) << row.alpha << " " << row.beta << " " << row.theta;
  }
}

// The actions as vectors: a force (fx, fz) through a point (x, z) measured
// from the toe, x towards the fill and z up.
struct Action {
  double x, z, fx, fz;
};

TEST(StandardSituationsFormulas, WallActionsAreTheResultantOfTheForcesAsVectors) {
  // A leaning back and an inclined base: N, the force along the base and the
  // moment about the toe from the forces' vector sum, each force in the
  // direction the method gives it.
  struct Row {
    double alpha, alpha0, delta, hw, Fi;
  };
  const Row rows[] = {
      {80, 8, 10, 3.1, 0}, {95, 5, 20, 4.5, 30}, {72, 12, 0, 1.2, 55}, {88, 0, 15, 0, 40}};
  const double G = 420, x0 = 2.1, Ea = 150, z = 1.9, b = 4.2, mu = 0.4, yG = 2.3;
  for (const Row& row : rows) {
    const double B = b / std::cos(Rad(row.alpha0));
    const double H1 = b * std::tan(Rad(row.alpha0));  // the toe above the heel
    const Overturning o = OverturningOf(G, x0, Ea, row.alpha, row.delta, z, b, row.alpha0);
    const Sliding s = SlidingOf(G, Ea, row.alpha, row.alpha0, row.delta, mu);
    const WaterThrust w = WaterThrustOf(row.hw, 9.8, row.alpha, row.alpha0, b, B);
    const WallActions a = WallActionsOf(G, x0, o, s, &w, row.Fi, yG, row.alpha0, mu);

    // Into the wall, normal to the back (α from the horizontal on the fill
    // side), turned by δ downwards: the fill settles along the back.
    const double a1 = Rad(row.alpha), d1 = Rad(row.delta);
    const double ex = -std::sin(a1 - d1), ez = -std::cos(a1 - d1);
    const double nx = -std::sin(a1), nz = -std::cos(a1);
    const auto onBack = [&](double height) {
      return std::pair{b - height / std::tan(a1), height - H1};
    };
    const auto [eaX, eaZ] = onBack(z);
    const auto [pwX, pwZ] = onBack(row.hw / 3);
    const double Pw = 0.5 * 9.8 * row.hw * row.hw / std::sin(a1);
    // The base from the toe towards the heel, and its normal up into the wall.
    const double tx = std::cos(Rad(row.alpha0)), tz = -std::sin(Rad(row.alpha0));
    const double upX = -tz, upZ = tx;
    const double U = 0.5 * 9.8 * row.hw * B;
    const Action actions[] = {
        {x0, 0, 0, -G},
        {eaX, eaZ, Ea * ex, Ea * ez},
        {pwX, pwZ, Pw * nx, Pw * nz},
        {2 * B / 3 * tx, 2 * B / 3 * tz, U * upX, U * upZ},
        {0, yG, -row.Fi, 0},
    };
    double fx = 0, fz = 0, moment = 0;
    for (const Action& f : actions) {
      fx += f.fx;
      fz += f.fz;
      moment += f.z * f.fx - f.x * f.fz;  // about the toe, positive away from it
    }
    const double N = -(fx * upX + fz * upZ);
    const double alongTowardsToe = -(fx * tx + fz * tz);
    EXPECT_NEAR(a.N, N, 1e-9 * G) << row.alpha;
    EXPECT_NEAR(a.M, moment, 1e-9 * G * b) << row.alpha;
    EXPECT_NEAR(a.N * mu / a.Ks, alongTowardsToe, 1e-9 * G) << row.alpha;
  }
}

// A load the method did not know is one more action: a vertical line load
// P on the heel's end of a level base adds P·b to the resisting moment and
// P to the normal force, and nothing else changes.
TEST(StandardSituationsFormulas, ANewLoadIsOneMoreAction) {
  const double G = 420, x0 = 2.1, Ea = 150, z = 1.9, b = 4.2, mu = 0.4, P = 35;
  const Overturning o = OverturningOf(G, x0, Ea, 80, 10, z, b, 0);
  const Sliding s = SlidingOf(G, Ea, 80, 0, 10, mu);
  WallActionList list = WallActionListOf(G, x0, o, s, nullptr, 0, 0, 0);
  const WallActions before = ResultantOf(list, mu);
  EXPECT_EQ(before.Kt, o.Kt);  // the weight and the thrust alone: the formulas' own, to the bit
  EXPECT_EQ(before.Ks, s.Ks);
  list.Add({"P", "线荷载", false, P * b, std::nullopt, P, std::nullopt});
  const WallActions after = ResultantOf(list, mu);
  EXPECT_DOUBLE_EQ(after.N, before.N + P);
  EXPECT_DOUBLE_EQ(after.M, before.M + P * b);
  EXPECT_DOUBLE_EQ(after.Ks, before.Ks * (before.N + P) / before.N);
}

TEST(StandardSituationsFormulas, LiftedPartOfTheBase) {
  // N = 300 kN/m on B = 3 m.
  EXPECT_EQ(LiftedRatio(BasePressureOf(300, 360, 3), 3), 0);  // e = 0.3 < B/6
  EXPECT_EQ(LiftedRatio(BasePressureOf(300, 300, 3), 3), 0);  // e = B/6: a triangle
  // e = 0.7: a = 0.8, pressed over 3a = 2.4 m of 3.
  EXPECT_NEAR(LiftedRatio(BasePressureOf(300, 240, 3), 3), 0.2, 1e-12);
  EXPECT_EQ(LiftedRatio(BasePressureOf(300, 0, 3), 3), 1);  // the resultant at the toe
  EXPECT_TRUE(std::isnan(LiftedRatio(BasePressureOf(-5, 0, 3), 3)));
}

// --- The design fields -----------------------------------------------------

TEST(StandardSituationsFields, TheGroupAndItsChoices) {
  for (const char* name : {"waterMode", "seismicIntensity", "KsmSeismic", "KtmSeismic", "fak",
                           "etaB", "etaD", "foundationGamma", "zetaA"}) {
    const DesignField* field = FindDesignField(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_EQ(GroupName(field->group), "StandardCheck") << name;
  }
  const DesignField& intensity = *FindDesignField("seismicIntensity");
  const DesignField& water = *FindDesignField("waterMode");
  for (const double allowed : {0.0, 7.0, 7.5, 8.0, 8.5, 9.0}) {
    EXPECT_EQ(FieldValueProblem(intensity, allowed), std::nullopt) << allowed;
  }
  EXPECT_EQ(FieldValueProblem(intensity, 6),
            "seismicIntensity takes only 0 (不计地震), 7 (7度 0.10g), 7.5 (7度 0.15g), "
            "8 (8度 0.20g), 8.5 (8度 0.30g), 9 (9度 0.40g)");
  EXPECT_EQ(FieldValueProblem(water, 2), "waterMode takes only 0 (水土合算), 1 (水土分算)");
  EXPECT_EQ(FieldValueProblem(water, 1), std::nullopt);
  EXPECT_EQ(FieldValueProblem(*FindDesignField("fak"), -3), std::nullopt);  // any value

  // The check refuses what the fields refuse, naming the values allowed.
  DesignCase d;
  d.standardCheck.seismicIntensity = 6;
  const StandardCheck six = CheckStandard(d);
  EXPECT_FALSE(six.applicable);
  EXPECT_TRUE(Contains(six.reason, "seismicIntensity=6不是可选值(0 不计地震, 7 7度 0.10g"))
      << six.reason;
  d = DesignCase{};
  d.standardCheck.waterMode = 2;
  EXPECT_TRUE(Contains(CheckStandard(d).reason, "waterMode=2不是可选值(0 水土合算, 1 水土分算)"));
  d = DesignCase{};
  d.standardCheck.fak = -1;
  EXPECT_EQ(CheckStandard(d).reason, "地基承载力特征值fak为负");
}

// --- The check ---------------------------------------------------------------

// A vertical smooth back over a level base and level fill, no cohesion or
// load: Rankine, Ka = tan²(45° − φ/2), every force square to the wall or the
// base. The defaults' section otherwise, the stem 0.6 m taller for the
// level base: h = 5.6 m, b = B = 3.4 m.
DesignCase RankineWall(double phi) {
  DesignCase d;
  d.wallSection.B4 = 0;
  d.wallSection.H1 = 0;
  d.wallSection.H4 = 4400;
  d.wallSection.beta = 0;
  d.calcParams.deltaRatio = 0;
  d.fillSoil.c = 0;
  d.fillSoil.psi = phi;
  return d;
}

// The wall and the soil over its toe of RankineWall: weight, lever arm about
// the toe, height of the centroid, by the section's rectangles and triangle.
struct Weight {
  double G, x0, zG;
};

Weight RankineWallWeight(const DesignCase& d, double toeGamma) {
  const WallSection& w = d.wallSection;
  const double B1 = w.B1 / 1000, B2 = w.B2 / 1000, B3 = w.B3 / 1000;
  const double H2 = w.H2 / 1000, Hs = (w.H2 + w.H3 + w.H4 + w.H5) / 1000;
  const double b = B1 + B2 + B3;
  const double unit = d.calcParams.wallUnitWeight;
  // Base slab b × H2; the stem B3 × (Hs − H2); the front slope's triangle.
  const double pieces[][3] = {
      {unit * b * H2, b / 2, H2 / 2},
      {unit * B3 * (Hs - H2), B1 + B2 + B3 / 2, (H2 + Hs) / 2},
      {unit * B2 * (Hs - H2) / 2, B1 + 2 * B2 / 3, H2 + (Hs - H2) / 3},
      {toeGamma * (w.H3 / 1000) * B1, B1 / 2, H2 + w.H3 / 2000},
  };
  Weight total{0, 0, 0};
  for (const auto& piece : pieces) {
    total.G += piece[0];
    total.x0 += piece[0] * piece[1];
    total.zG += piece[0] * piece[2];
  }
  total.x0 /= total.G;
  total.zG /= total.G;
  return total;
}

TEST(StandardSituationsCheck, WaterApartPushesTheBackAndLiftsTheBase) {
  // Water 2 m below the fill's top, 3.6 m above the heel.
  DesignCase d = RankineWall(30);
  d.fillSoil.groundwaterLevel = -2;
  d.standardCheck.waterMode = 1;
  std::string text;
  const StandardCheck r = CheckStandard(d, &text);
  ASSERT_TRUE(r.applicable) << r.reason;
  ASSERT_TRUE(r.water.has_value());
  const StandardWater& water = *r.water;

  const double gamma = 18.1, buoyant = 13.3 - 0.51 / 1.06 * 9.8;
  const double h = 5.6, hw = 3.6, b = 3.4, mu = 0.3;
  const Diagram diagram = LayeredDiagram(gamma, buoyant, 2, h, 1.0 / 3);
  EXPECT_NEAR(water.gammaBuoyant, buoyant, 1e-12);
  EXPECT_NEAR(r.Ka, 1.0 / 3, 1e-12);
  EXPECT_NEAR(r.Ea, 1.1 * diagram.E, 1e-9 * r.Ea);
  EXPECT_NEAR(r.gamma, 2 * diagram.E / (1.0 / 3) / (h * h), 1e-9);  // γe(h)
  EXPECT_NEAR(r.z, diagram.z, 1e-7);

  const double Pwx = 0.5 * 9.8 * hw * hw;
  const double U = 0.5 * 9.8 * hw * b;
  EXPECT_NEAR(water.hw, hw, 1e-12);
  EXPECT_NEAR(water.Pwx, Pwx, 1e-9);
  EXPECT_NEAR(water.Pw, Pwx, 1e-9);
  EXPECT_NEAR(water.Pwz, 0, 1e-9);
  EXPECT_NEAR(water.zw, hw / 3, 1e-12);
  EXPECT_NEAR(water.U, U, 1e-9);
  EXPECT_NEAR(water.xU, 2 * b / 3, 1e-12);

  // The soil over the toe with its natural weight: the front drains.
  const Weight g = RankineWallWeight(d, gamma);
  EXPECT_NEAR(r.G, g.G, 1e-9);
  EXPECT_NEAR(r.x0, g.x0, 1e-12);
  const double overturning = r.Ea * r.z + Pwx * hw / 3 + U * 2 * b / 3;
  EXPECT_NEAR(r.Kt, g.G * g.x0 / overturning, 1e-9 * r.Kt);
  EXPECT_NEAR(r.Ks, (g.G - U) * mu / (r.Ea + Pwx), 1e-9 * r.Ks);
  EXPECT_NEAR(r.N, g.G - U, 1e-9);
  EXPECT_NEAR(r.e, b / 2 - (g.G * g.x0 - overturning) / (g.G - U), 1e-9);

  EXPECT_TRUE(Contains(text, "Ks=(Gn+Ean+Pwn-U)*μ/(Eat+Pwt-Gt)="));
  EXPECT_TRUE(Contains(text, "基底浮托力U=γw*hw*B/2=" + FormatNumber(U)));
  bool noted = false;
  for (const std::string& note : r.notes) {
    noted = noted || Contains(note, "水土分算");
  }
  EXPECT_TRUE(noted);
}

TEST(StandardSituationsCheck, WaterApartWithTheWaterBelowTheHeelIsTodaysCheck) {
  struct Row {
    const char* name;
    double c, psi, q, level;
  };
  const Row rows[] = {
      {"cohesion", 13, 12, 0, -5.6},  // the water at the heel
      {"sand under a load", 0, 32, 20, -7},
      {"clay under a load", 8, 20, 15, -100},
  };
  for (const Row& row : rows) {
    DesignCase d;
    d.fillSoil.c = row.c;
    d.fillSoil.psi = row.psi;
    d.calcParams.q = row.q;
    d.fillSoil.groundwaterLevel = row.level;
    DesignCase apart = d;
    apart.standardCheck.waterMode = 1;
    const StandardCheck mixed = CheckStandard(d);
    const StandardCheck separate = CheckStandard(apart);
    ASSERT_TRUE(mixed.applicable && separate.applicable) << row.name;
    for (const StandardValueField& field : StandardValueFields()) {
      EXPECT_TRUE(SameBits(mixed.*field.member, separate.*field.member))
          << row.name << ": " << field.name;
    }
    EXPECT_FALSE(mixed.water.has_value());
    ASSERT_TRUE(separate.water.has_value());
    EXPECT_EQ(separate.water->hw, 0) << row.name;
    EXPECT_EQ(separate.water->U, 0) << row.name;
  }
}

TEST(StandardSituationsCheck, EarthquakeByTheSeismicAngleAgainstMononobeOkabe) {
  // Dry fill; θ above the water, Fi = 0.25·Kh·G at G's centroid.
  struct Row {
    double intensity, phi;
    double theta, Kh;
  };
  const Row rows[] = {{7, 30, 1.5, 0.10}, {8, 34, 3.0, 0.20}, {9, 38, 6.0, 0.40}};
  for (const Row& row : rows) {
    DesignCase d = RankineWall(row.phi);
    d.fillSoil.groundwaterLevel = -100;
    d.standardCheck.seismicIntensity = row.intensity;
    const StandardCheck r = CheckStandard(d);
    ASSERT_TRUE(r.applicable && r.seismic) << row.intensity;
    const StandardSeismic& e = *r.seismic;
    ASSERT_TRUE(e.applicable) << e.reason;
    EXPECT_EQ(e.theta, row.theta);
    EXPECT_EQ(e.Kh, row.Kh);

    const double h = 5.6, b = 3.4, mu = 0.3;
    const double Ea = 1.1 * 0.5 * 18.1 * h * h * MononobeOkabe(90, 0, row.phi, 0, row.theta);
    EXPECT_NEAR(e.Ea, Ea, 1e-9 * Ea) << row.intensity;
    EXPECT_NEAR(e.z, h / 3, 1e-12) << row.intensity;
    const Weight g = RankineWallWeight(d, 18.1);
    const double Fi = 0.25 * row.Kh * g.G;
    EXPECT_NEAR(e.Fi, Fi, 1e-9) << row.intensity;
    EXPECT_NEAR(e.yG, g.zG, 1e-12) << row.intensity;  // the toe at the heel's level
    const double overturning = Ea * h / 3 + Fi * g.zG;
    EXPECT_NEAR(e.Kt, g.G * g.x0 / overturning, 1e-9 * e.Kt) << row.intensity;
    EXPECT_NEAR(e.Ks, g.G * mu / (Ea + Fi), 1e-9 * e.Ks) << row.intensity;
    EXPECT_NEAR(e.N, g.G, 1e-9) << row.intensity;
    const double ecc = b / 2 - (g.G * g.x0 - overturning) / g.G;
    EXPECT_NEAR(e.e, ecc, 1e-9) << row.intensity;
    const double a = b / 2 - std::abs(ecc);
    const double lifted = std::abs(ecc) <= b / 6 ? 0 : 1 - 3 * a / b;
    EXPECT_NEAR(e.liftedRatio, lifted, 1e-9) << row.intensity;
    EXPECT_EQ(e.liftedOk, lifted <= 0.15) << row.intensity;
    EXPECT_EQ(e.overturningOk, e.Kt >= 1.3);
    EXPECT_EQ(e.slidingOk, e.Ks >= 1.1);
    EXPECT_EQ(r.AllPass(), r.overturningOk && r.slidingOk && r.eccentricityOk && e.overturningOk &&
                               e.slidingOk && e.liftedOk);
  }
}

TEST(StandardSituationsCheck, TheWallsInertiaActsAtTheCentroidAboveTheToe) {
  // The defaults' base rises 0.6 m to the toe; the soil over the toe stands
  // H1 + H2 + H3/2 above the heel.
  DesignCase d;
  d.wallSection.beta = 0;
  d.standardCheck.seismicIntensity = 9;
  const StandardCheck r = CheckStandard(d);
  ASSERT_TRUE(r.seismic && r.seismic->applicable) << r.seismic->reason;
  const SectionGeometry g = GeometryOf(d.wallSection);
  const double wall = 25 * g.area;
  const double toe = r.G - wall;
  const double zG = (wall * g.zc + toe * (0.6 + 0.6 + 0.3)) / r.G;
  EXPECT_NEAR(r.seismic->yG, zG - 0.6, 1e-12);
  EXPECT_NEAR(r.seismic->Fi, 0.25 * 0.4 * r.G, 1e-12);
  EXPECT_EQ(r.seismic->theta, 10);  // the water above the heel
}

TEST(StandardSituationsCheck, EarthquakeWithTheWaterApart) {
  // Water 3.6 m above the heel: θ below the water, 5° at intensity 8; the
  // thrust Ka(φ−θ, θ)/cosθ on the layered diagram, water and uplift as in the
  // static situation, the wall's inertia on top.
  DesignCase d = RankineWall(30);
  d.fillSoil.groundwaterLevel = -2;
  d.standardCheck.waterMode = 1;
  d.standardCheck.seismicIntensity = 8;
  const StandardCheck r = CheckStandard(d);
  ASSERT_TRUE(r.applicable && r.seismic && r.seismic->applicable);
  const StandardSeismic& e = *r.seismic;
  EXPECT_EQ(e.theta, 5);
  const double h = 5.6, hw = 3.6, b = 3.4, mu = 0.3;
  const double buoyant = 13.3 - 0.51 / 1.06 * 9.8;
  const double K = MononobeOkabe(90, 0, 30, 0, 5);
  const Diagram diagram = LayeredDiagram(18.1, buoyant, 2, h, K);
  EXPECT_NEAR(e.Ea, 1.1 * diagram.E, 1e-9 * e.Ea);
  EXPECT_NEAR(e.z, diagram.z, 1e-7);
  const double Pwx = 0.5 * 9.8 * hw * hw, U = 0.5 * 9.8 * hw * b;
  const Weight g = RankineWallWeight(d, 18.1);
  const double Fi = 0.25 * 0.2 * g.G;
  const double overturning = e.Ea * e.z + Pwx * hw / 3 + U * 2 * b / 3 + Fi * g.zG;
  EXPECT_NEAR(e.Kt, g.G * g.x0 / overturning, 1e-9 * e.Kt);
  EXPECT_NEAR(e.Ks, (g.G - U) * mu / (e.Ea + Pwx + Fi), 1e-9 * e.Ks);
  EXPECT_NEAR(e.N, g.G - U, 1e-9);
}

TEST(StandardSituationsCheck, EarthquakeNotApplicableFailsTheWholeCheck) {
  // Dry sand with the fill at 28°: φ − θ − β = 0.5° at intensity 7, −1° at 8.
  DesignCase d = RankineWall(30);
  d.fillSoil.groundwaterLevel = -100;
  d.wallSection.beta = 28;
  d.calcParams.deltaRatio = 0.5;
  d.standardCheck.KsmSeismic = 0;
  d.standardCheck.KtmSeismic = 0;
  d.calcParams.Ksm = 0;
  d.calcParams.Ktm = 0;
  d.calcParams.eccentricityLimit = 100;
  d.standardCheck.seismicIntensity = 7;
  const StandardCheck seven = CheckStandard(d);
  ASSERT_TRUE(seven.seismic.has_value());
  EXPECT_TRUE(seven.seismic->applicable) << seven.seismic->reason;

  d.standardCheck.seismicIntensity = 8;
  std::string text;
  const StandardCheck eight = CheckStandard(d, &text);
  ASSERT_TRUE(eight.applicable);
  EXPECT_TRUE(eight.overturningOk && eight.slidingOk && eight.eccentricityOk);
  ASSERT_TRUE(eight.seismic.has_value());
  EXPECT_FALSE(eight.seismic->applicable);
  EXPECT_TRUE(Contains(eight.seismic->reason, "φ-θ-β=-1.000度≤0")) << eight.seismic->reason;
  EXPECT_EQ(eight.seismic->Ea, 0);
  EXPECT_FALSE(eight.AllPass());
  EXPECT_TRUE(Contains(text, "地震工况:不适用,不满足。"));

  // The defaults' fill stands at 15° on φ 12°, held by its cohesion alone:
  // no seismic angle applies.
  DesignCase defaults;
  defaults.standardCheck.seismicIntensity = 7;
  const StandardCheck held = CheckStandard(defaults);
  EXPECT_TRUE(held.applicable && !held.seismic->applicable);
  EXPECT_FALSE(held.AllPass());
}

TEST(StandardSituationsCheck, BearingVerdictsInBothSituations) {
  DesignCase d = RankineWall(34);
  d.fillSoil.groundwaterLevel = -100;
  d.calcParams.mu = 0.5;
  d.standardCheck.seismicIntensity = 8;
  const StandardCheck none = CheckStandard(d);
  ASSERT_TRUE(none.seismic && none.seismic->applicable);
  EXPECT_FALSE(none.bearing.has_value());
  EXPECT_FALSE(none.bearingOk);  // not judged
  EXPECT_TRUE(none.AllPass());
  EXPECT_EQ(none.seismic->faE_required, std::max(none.seismic->pk, none.seismic->pkmax / 1.2));

  // fa = fak + ηd·γm·(d − 0.5), d = H2 + H3 = 1.2 m, b = 3.4 m with ηb = 0.
  d.standardCheck.etaD = 1.6;
  d.standardCheck.zetaA = 1.1;
  const double depthTerm = 1.6 * 18.1 * (1.2 - 0.5);
  struct Row {
    double fak;
    bool staticOk, seismicOk;
  };
  const double required = none.fa_required;
  const double requiredE = none.seismic->faE_required / 1.1;
  ASSERT_LT(required, requiredE);  // the earthquake asks more of the ground
  const Row rows[] = {
      {requiredE * 1.001 - depthTerm, true, true},
      {(required + requiredE) / 2 - depthTerm, true, false},
      {required * 0.999 - depthTerm, false, false},
  };
  for (const Row& row : rows) {
    d.standardCheck.fak = row.fak;
    const StandardCheck r = CheckStandard(d);
    ASSERT_TRUE(r.bearing.has_value()) << row.fak;
    EXPECT_NEAR(r.bearing->fa, row.fak + depthTerm, 1e-9) << row.fak;
    EXPECT_NEAR(r.bearing->faE, 1.1 * r.bearing->fa, 1e-9) << row.fak;
    EXPECT_EQ(r.bearing->b, 3.4);
    EXPECT_EQ(r.bearingOk, row.staticOk) << row.fak;
    EXPECT_EQ(r.seismic->bearingOk, row.seismicOk) << row.fak;
    EXPECT_EQ(r.AllPass(), row.staticOk && row.seismicOk) << row.fak;
  }
}

// --- The text ----------------------------------------------------------------

TEST(StandardSituationsText, OneChapterPerSituationThenTheBearingCapacity) {
  DesignCase d;
  d.wallSection.beta = 0;  // the earthquake applies
  d.standardCheck.waterMode = 1;
  d.standardCheck.seismicIntensity = 8;
  d.standardCheck.fak = 200;
  std::string text;
  const StandardCheck r = CheckStandard(d, &text);
  ASSERT_TRUE(r.seismic && r.seismic->applicable && r.bearing);
  std::size_t last = 0;
  for (const char* heading :
       {"[规范复核 GB 50007-2011]\r\n一.静力工况:\r\n1.土压力(6.7.3,附录L):\r\n",
        "\r\n2.抗倾覆稳定性验算(6.7.5-2):\r\n", "\r\n3.抗滑移稳定性验算(6.7.5-1):\r\n",
        "\r\n4.基底偏心距与压力(5.2.1,5.2.2):\r\n", "\r\n二.地震工况(", "1.地震角与墙身地震惯性力:",
        "5.基底压力与零应力区(GB 50011 4.2.4):", "\r\n三.地基承载力(5.2.4", "\r\n复核结论:\r\n",
        "\r\n四.与计算书方法的不同:\r\n"}) {
    const std::size_t at = text.find(heading);
    ASSERT_NE(at, std::string::npos) << heading;
    EXPECT_GE(at, last) << heading;
    last = at;
  }
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare LF at " << at;
  }
  EXPECT_TRUE(Contains(
      text, "Kt=(G*x0+Eaz*xf+Pwz*xw)/(Eax*zf+Pwx*zw+U*2B/3+Fi*yG)=" + FormatNumber(r.seismic->Kt)));
  EXPECT_TRUE(Contains(text, "fa=fak+ηb*γb*(b-3)+ηd*γm*(d-0.5)=" + FormatNumber(r.bearing->fa)));
  EXPECT_TRUE(Contains(text, "(Ktm,E与Ksm,E由设计者按工程所依规范取用)"));
  EXPECT_TRUE(Contains(text, "不计动水压力"));

  // The values do not depend on whether the text is written.
  const StandardCheck valuesOnly = CheckStandard(d);
  for (const auto& field : StandardValueFields()) {
    EXPECT_TRUE(SameBits(r.*field.member, valuesOnly.*field.member)) << field.name;
  }
  for (const auto& field : StandardWaterFields()) {
    EXPECT_TRUE(SameBits(*r.water.*field.member, *valuesOnly.water.*field.member)) << field.name;
  }
  for (const auto& field : StandardSeismicFields()) {
    EXPECT_TRUE(SameBits(*r.seismic.*field.member, *valuesOnly.seismic.*field.member))
        << field.name;
  }
  for (const auto& field : StandardBearingFields()) {
    EXPECT_TRUE(SameBits(*r.bearing.*field.member, *valuesOnly.bearing.*field.member))
        << field.name;
  }
  EXPECT_EQ(r.notes, valuesOnly.notes);
}

TEST(StandardSituationsText, TheDefaultsAskForNoSituationBeyondTheStaticOne) {
  const StandardCheck r = CheckStandard(DesignCase{});
  EXPECT_FALSE(r.water || r.seismic || r.bearing);
  std::string text;
  CheckStandard(DesignCase{}, &text);
  EXPECT_TRUE(text.starts_with("[规范复核 GB 50007-2011]\r\n一.土压力(6.7.3,附录L):\r\n"));
  EXPECT_FALSE(Contains(text, "工况"));
}

}  // namespace
}  // namespace wallcheck::core
