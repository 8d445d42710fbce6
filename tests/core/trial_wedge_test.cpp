#include "core/gb50007/trial_wedge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/gb50007/standard_check.h"
#include "core/gb50007/standard_formulas.h"

namespace wallcheck::core::gb50007 {
namespace {

WedgeFill Fill(double gamma, double phi, double delta, double c = 0, double q = 0) {
  WedgeFill fill;
  fill.gamma = gamma;
  fill.gammaBelow = gamma;
  fill.phi = phi;
  fill.delta = delta;
  fill.c = c;
  fill.q = q;
  return fill;
}

// Appendix L's thrust E(h) and its point of action, as the standard check
// takes them, for a fill uniform or in two layers.
struct Closed {
  double E = 0;
  PointOfAction action;
};
Closed AppendixL(double h, double alpha, double beta, const WedgeFill& w) {
  const double theta = w.theta;
  const AppendixLTerms t = AppendixLTermsOf(alpha, beta, w.phi - theta, w.delta + theta);
  FillLoad fill = LayeredFill(SeismicWeight(w.gamma, theta), SeismicWeight(w.gammaBelow, theta),
                              std::isinf(w.waterDepth) ? h : w.waterDepth, h, w.c, w.q);
  const bool layered = fill.waterDepth > 0 && fill.waterDepth < h;
  Closed closed;
  closed.E = ThrustAbove(t, fill, h);
  if (w.c > 0) {
    closed.action = PointOfActionWithCohesion(t, fill, h);
  } else {
    closed.action.z = layered ? PointOfActionLayeredWithoutCohesion(fill, h, t.k)
                              : PointOfActionWithoutCohesion(h, fill.gamma, fill.q, t.k);
  }
  return closed;
}

// On plane surfaces the wedge is Appendix L's closed form: seeded random
// backs, slopes, soils, loads, cohesion, water in two layers (under level
// fill, where Appendix L's profile weight is the wedge's own) and seismic
// angles; the surface given as β or as two points far enough out.
TEST(TrialWedgeTest, EqualsAppendixLOnPlaneSurfaces) {
  std::mt19937 random(20240611);
  const auto uniform = [&random](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random);
  };
  int compared = 0;
  int withPressureCompared = 0;
  for (int n = 0; n < 400 && compared < 160; ++n) {
    const double h = uniform(2, 10);
    const double alpha = uniform(70, 105);
    const double phi = uniform(15, 40);
    const bool layered = n % 3 == 2;
    const double beta = layered ? 0 : uniform(-10, phi - 3);
    WedgeFill w = Fill(uniform(16, 21), phi, uniform(0, phi / 2), n % 2 == 0 ? uniform(0, 20) : 0,
                       n % 4 < 2 ? uniform(0, 30) : 0);
    if (layered) {
      w.gammaBelow = uniform(8, 11);
      w.waterDepth = uniform(0.1, 0.9) * h;
    }
    const double thetas[] = {0, 1.5, 3, 6};
    w.theta = thetas[n % 4];
    const AppendixLTerms t = AppendixLTermsOf(alpha, beta, phi - w.theta, w.delta + w.theta);
    const Closed closed = AppendixL(h, alpha, beta, w);
    if (!RootRealOverBack(t, FillLoad{w.gamma, w.c, w.q}, h) || !(closed.E > 1)) {
      continue;
    }
    Ground ground;
    if (n % 5 == 0) {
      // The plane as two points, so far out that no wedge reaches past them.
      const double far = 50 * h;
      ground.surface = {{0, 0}, {far, far * std::tan(Radians(beta))}};
      if (beta < 0) {
        ground.surface[1] = {0.9 * h / std::tan(Radians(-beta)), -0.9 * h};
      }
    }
    const TrialWedge wedge = TrialWedgeOf(h, alpha, beta, ground, w);
    ASSERT_TRUE(wedge.applicable) << n << ": " << wedge.reason;
    const TrialWedge alone = TrialWedgeOf(h, alpha, beta, ground, w, WedgeDetail::kThrustOnly);
    EXPECT_EQ(alone.Ea, wedge.Ea) << n;
    EXPECT_EQ(alone.planeAngle, wedge.planeAngle) << n;
    if (!ground.surface.empty() && wedge.reach > ground.surface.back().x) {
      continue;  // the critical wedge reaches the level part: not the plane
    }
    ++compared;
    EXPECT_NEAR(wedge.Ea, closed.E, 1e-9 * closed.E)
        << n << ": h " << h << " α " << alpha << " β " << beta << " φ " << phi << " θ " << w.theta
        << " c " << w.c << " q " << w.q << " tw " << w.waterDepth;
    if (closed.action.z > 0) {
      ++withPressureCompared;
      EXPECT_NEAR(wedge.action.z, closed.action.z, 0.005 * closed.action.z) << n;
      EXPECT_NEAR(wedge.action.tensionDepth, closed.action.tensionDepth, 0.005 * h) << n;
    }
  }
  EXPECT_GE(compared, 100);
  EXPECT_GE(withPressureCompared, 100);
}

// The finite fill against a stable rock face: a 2010 exam (H 6 m, back and
// face 60°, γ 17, φ 30°, δ = δr = 15°) keys 250 for 249.85 kN/m without ψa,
// where the unbounded Coulomb wedge gives 186.3; and the formula of GB
// 50330-2013 6.2.8 with cohesion on a slope (its exam rounds Ka to 0.48).
TEST(TrialWedgeTest, RockFaceGivesTheFiniteFillFormula) {
  // GB 50007-2011 6.7.3 / GB 50330-2013 6.2.8, here in the test's own terms.
  const auto finiteFill = [](double h, double a, double b, double t, double d, double dr,
                             double gamma, double c) {
    const double A = Radians(a), B = Radians(b), T = Radians(t), D = Radians(d), R = Radians(dr);
    const double eta = 2 * c / (gamma * h);
    const double k = std::sin(A + B) / (std::sin(A - D + T - R) * std::sin(T - B)) *
                     (std::sin(A + T) * std::sin(T - R) / (std::sin(A) * std::sin(A)) -
                      eta * std::cos(R) / std::sin(A));
    return 0.5 * gamma * h * h * k;
  };
  Ground rock;
  rock.rockFace = RockFace{60, 15};
  const TrialWedge exam = TrialWedgeOf(6, 60, 0, rock, Fill(17, 30, 15));
  ASSERT_TRUE(exam.applicable) << exam.reason;
  EXPECT_NEAR(exam.Ea, 249.85, 0.005);
  EXPECT_NEAR(exam.Ea, finiteFill(6, 60, 0, 60, 15, 15, 17, 0), 1e-9 * exam.Ea);
  EXPECT_TRUE(exam.onRockFace);
  EXPECT_NEAR(exam.planeAngle, 60, 1e-12);
  EXPECT_NEAR(exam.action.z, 2, 0.005 * 2);  // a triangle: the face scales with the depth
  EXPECT_NEAR(TrialWedgeOf(6, 60, 0, Ground{}, Fill(17, 30, 15)).Ea, 186.3, 0.05);

  Ground slope;
  slope.rockFace = RockFace{50, 12};
  const TrialWedge cohesive = TrialWedgeOf(6, 70, 30, slope, Fill(20, 30, 10, 25));
  ASSERT_TRUE(cohesive.applicable) << cohesive.reason;
  EXPECT_NEAR(cohesive.Ea, finiteFill(6, 70, 30, 50, 10, 12, 20, 25), 1e-9 * cohesive.Ea);
  EXPECT_NEAR(cohesive.Ea, 178.05, 0.005);

  // A face flatter than the fill's own critical plane, as rough as the fill,
  // does not govern: the planes above it are searched as without it. As
  // smooth as δr = 15° it does: the fill slides on it.
  Ground gentle;
  gentle.rockFace = RockFace{40, 30};
  const TrialWedge free = TrialWedgeOf(6, 90, 0, Ground{}, Fill(18, 30, 15));
  const TrialWedge bounded = TrialWedgeOf(6, 90, 0, gentle, Fill(18, 30, 15));
  EXPECT_FALSE(bounded.onRockFace);
  EXPECT_NEAR(bounded.Ea, free.Ea, 1e-12 * free.Ea);
  gentle.rockFace->delta = 15;
  const TrialWedge smooth = TrialWedgeOf(6, 90, 0, gentle, Fill(18, 30, 15));
  EXPECT_TRUE(smooth.onRockFace);
  EXPECT_NEAR(smooth.Ea, finiteFill(6, 90, 0, 40, 15, 15, 18, 0), 1e-9 * smooth.Ea);
}

// A textbook's Culmann construction with a line load (back 75° through the
// fill, 10 m, slope 10°, φ 36°, δ 18°, γ 15, 90 kN/m at 5 m from the
// crest): a trial wedge over 40 000 planes computed apart gives 306.28 and
// 349.43 kN/m, the first Coulomb's closed form.
TEST(TrialWedgeTest, TextbookCulmannWithALineLoad) {
  Ground line;
  line.lines = {{90, 5}};
  EXPECT_NEAR(TrialWedgeOf(10, 75, 10, Ground{}, Fill(15, 36, 18)).Ea, 306.28, 0.005);
  const TrialWedge loaded = TrialWedgeOf(10, 75, 10, line, Fill(15, 36, 18));
  EXPECT_NEAR(loaded.Ea, 349.43, 0.005);
  EXPECT_NEAR(loaded.planeAngle, 66.27, 0.01);
  EXPECT_EQ(loaded.lineLoad, 90);
}

// A broken surface in several segments with loads, the fill dry and in two
// layers: the wedge's thrust is never below that of any plane of a fine
// grid of angles computed apart (each wedge's polygon clipped at the water
// and summed by the shoelace formula), and within that grid's step of the
// best of them.
TEST(TrialWedgeTest, BrokenSurfaceIsTheLargestOfEveryPlane) {
  struct Point {
    double x, y;
  };
  const double h = 6, alpha = 80, gamma = 18, gammaBelow = 9.5, phi = 28, delta = 14, c = 8, q = 5;
  Ground ground;
  ground.surface = {{0, 0}, {1.5, 0.6}, {4, 0.6}, {7, 2.4}, {9, 1.8}};
  ground.strips = {{20, 1.0, 4.5}, {12, 5.5, 8}};
  ground.lines = {{40, 3.2}};
  const double cot = std::cos(Radians(alpha)) / std::sin(Radians(alpha));
  for (const double waterDepth : {std::numeric_limits<double>::infinity(), 2.5}) {
    // The surface from the heel, level past its last point.
    std::vector<Point> surface;
    for (const GroundPoint& p : ground.surface) {
      surface.push_back({p.x - h * cot, p.y + h});
    }
    surface.push_back({surface.back().x + 1e4, surface.back().y});
    const double level = h - waterDepth;
    const auto thrust = [&](double rho) {
      const double ux = std::cos(rho), uy = std::sin(rho);
      for (std::size_t j = 0; j + 1 < surface.size(); ++j) {
        const Point a = surface[j], b = surface[j + 1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double den = ux * dy - uy * dx;
        const double s = (a.x * dy - a.y * dx) / den;
        const double t = (a.x * uy - a.y * ux) / den;
        if (den == 0 || s <= 0 || t < 0 || t > 1) {
          continue;
        }
        std::vector<Point> polygon = {{0, 0}};
        for (std::size_t i = 0; i <= j; ++i) {
          polygon.push_back(surface[i]);
        }
        const Point S{s * ux, s * uy};
        polygon.push_back(S);
        double area = 0, wet = 0;
        std::vector<Point> below;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
          const Point p = polygon[i], r = polygon[(i + 1) % polygon.size()];
          area += p.x * r.y - r.x * p.y;
          if (p.y < level) {
            below.push_back(p);
          }
          if ((p.y < level) != (r.y < level)) {
            below.push_back({p.x + (level - p.y) / (r.y - p.y) * (r.x - p.x), level});
          }
        }
        for (std::size_t i = 0; i < below.size(); ++i) {
          const Point p = below[i], r = below[(i + 1) % below.size()];
          wet += p.x * r.y - r.x * p.y;
        }
        const double xs = S.x + h * cot;  // from Q
        double V = gamma * std::abs(area) / 2 + (gammaBelow - gamma) * std::abs(wet) / 2 + q * xs;
        for (const StripLoad& strip : ground.strips) {
          V += strip.q * std::max(0.0, std::min(strip.to, xs) - strip.from);
        }
        for (const LineLoad& line : ground.lines) {
          V += line.at <= xs ? line.P : 0;
        }
        const double f = Radians(phi);
        return (V * std::sin(rho - f) - c * s * std::cos(f)) /
               std::sin(Radians(alpha) + rho - f - Radians(delta));
      }
      return -std::numeric_limits<double>::infinity();
    };
    double best = -std::numeric_limits<double>::infinity();
    const int steps = 40000;
    const double from = Radians(phi), to = Radians(180 - alpha);
    for (int i = 1; i < steps; ++i) {
      best = std::max(best, thrust(from + (to - from) * i / steps));
    }
    WedgeFill fill = Fill(gamma, phi, delta, c, q);
    fill.gammaBelow = gammaBelow;
    fill.waterDepth = waterDepth;
    const TrialWedge wedge = TrialWedgeOf(h, alpha, 0, ground, fill);
    ASSERT_TRUE(wedge.applicable) << wedge.reason;
    EXPECT_GE(wedge.Ea, best - 1e-9 * best) << waterDepth;
    EXPECT_LE(wedge.Ea, best * (1 + 1e-4)) << waterDepth;
    EXPECT_NEAR(wedge.Ea, thrust(Radians(wedge.planeAngle)), 1e-9 * best) << waterDepth;
  }
}

// The point of action on a broken surface: the pressure dE/dy by
// differences of the thrust on the top y metres at 600 depths, its
// negative part dropped, gives the same centroid.
TEST(TrialWedgeTest, PointOfActionIsTheCentroidOfThePressure) {
  Ground ground;
  ground.surface = {{0, 0}, {2, 0.5}, {6, 0.5}, {10, 3}};
  ground.strips = {{20, 1.0, 4.5}, {10, 7, 9}};
  ground.lines = {{50, 3.0}};
  const double h = 5;
  for (const double c : {0.0, 12.0}) {
    const WedgeFill fill = Fill(18, 30, 10, c, 5);
    const TrialWedge wedge = TrialWedgeOf(h, 85, 0, ground, fill);
    ASSERT_TRUE(wedge.applicable) << wedge.reason;
    const int n = 600;
    double force = 0, moment = 0, before = 0;
    for (int i = 1; i <= n; ++i) {
      const double y = h * i / n;
      const double E = TrialWedgeOf(y, 85, 0, ground, fill).Ea;
      const double p = (E - before) * n / h;
      if (p > 0) {
        force += p;
        moment += p * (y - 0.5 * h / n);
      }
      before = E;
    }
    const double z = h - moment / force;
    EXPECT_NEAR(wedge.action.z, z, 0.005 * z) << c;
  }
}

// A strip over the whole surface is the uniform q; one beyond every wedge
// changes nothing; a line load moving away from the wall lowers the thrust
// until it leaves the wedge, and then changes nothing.
TEST(TrialWedgeTest, LoadsCountWhereTheyStandOnTheWedge) {
  Ground ground;
  ground.surface = {{0, 0}, {1.5, 0.8}, {5, 0.8}, {8, 2.5}};
  const double h = 5, alpha = 85;
  const WedgeFill fill = Fill(18, 30, 10, 6);
  const TrialWedge bare = TrialWedgeOf(h, alpha, 0, ground, fill);
  ASSERT_TRUE(bare.applicable) << bare.reason;

  Ground covered = ground;
  covered.strips = {{15, 0, 1000}};
  WedgeFill loaded = fill;
  loaded.q = 15;
  const TrialWedge strip = TrialWedgeOf(h, alpha, 0, covered, fill);
  const TrialWedge uniform = TrialWedgeOf(h, alpha, 0, ground, loaded);
  EXPECT_NEAR(strip.Ea, uniform.Ea, 1e-12 * uniform.Ea);
  EXPECT_NEAR(strip.action.z, uniform.action.z, 1e-9);
  EXPECT_NEAR(strip.surfaceLoad, uniform.surfaceLoad, 1e-9);

  // A light strip just beyond the critical wedge, and a heavy one beyond the
  // reach of the flattest plane tried (at φ from the heel).
  for (const StripLoad& load :
       {StripLoad{5, bare.reach + 0.5, bare.reach + 2}, StripLoad{500, 16, 20}}) {
    Ground far = ground;
    far.strips = {load};
    const TrialWedge beyond = TrialWedgeOf(h, alpha, 0, far, fill);
    EXPECT_NEAR(beyond.Ea, bare.Ea, 1e-12 * bare.Ea) << load.q;
    EXPECT_NEAR(beyond.action.z, bare.action.z, 1e-9) << load.q;
    EXPECT_EQ(beyond.surfaceLoad, 0) << load.q;
  }

  double previous = std::numeric_limits<double>::infinity();
  bool left = false;
  for (double at = 0; at <= 8; at += 0.25) {
    Ground line = ground;
    line.lines = {{60, at}};
    const TrialWedge w = TrialWedgeOf(h, alpha, 0, line, fill);
    ASSERT_TRUE(w.applicable) << w.reason;
    if (left) {
      EXPECT_NEAR(w.Ea, bare.Ea, 1e-12 * bare.Ea) << at;
      EXPECT_EQ(w.lineLoad, 0) << at;
      continue;
    }
    EXPECT_LE(w.Ea, previous * (1 + 1e-12)) << at;
    EXPECT_GT(w.Ea, bare.Ea) << at;
    EXPECT_EQ(w.lineLoad, 60) << at;
    previous = w.Ea;
    // Once the load wedge is no stronger than the bare one, it has left.
    Ground next = ground;
    next.lines = {{60, at + 0.25}};
    left = TrialWedgeOf(h, alpha, 0, next, fill).lineLoad == 0;
  }
  EXPECT_TRUE(left);
}

// What the standard check must find the same: the design case's static and
// seismic thrusts through the adapter, for the check's own defaults and with
// water in either mode, and the thrust above a section.
TEST(TrialWedgeTest, CaseWedgeIsTheStandardChecksThrustOnPlaneGround) {
  struct Case {
    const char* name;
    double waterMode;
    double groundwaterLevel;
    double beta;
    double intensity;
  };
  const Case cases[] = {
      {"defaults", 0, -0.5, 15, 0},
      {"water mixed, above the heel", 0, -2.0, 15, 0},
      {"water apart, level fill", 1, -2.0, 0, 0},
      {"earthquake, level fill", 0, -0.5, 0, 8},
      {"earthquake, water apart", 1, -2.0, 0, 9},
  };
  for (const Case& c : cases) {
    DesignCase d;
    d.standardCheck.waterMode = c.waterMode;
    d.fillSoil.groundwaterLevel = c.groundwaterLevel;
    d.fillSoil.psi = 25;
    d.wallSection.beta = c.beta;
    d.standardCheck.seismicIntensity = c.intensity;
    const StandardCheck check = CheckStandard(d);
    ASSERT_TRUE(check.applicable) << c.name << ": " << check.reason;
    const TrialWedge wedge = CaseTrialWedge(d, false);
    ASSERT_TRUE(wedge.applicable) << c.name << ": " << wedge.reason;
    EXPECT_NEAR(check.psi_a * wedge.Ea, check.Ea, 1e-9 * check.Ea) << c.name;
    EXPECT_NEAR(wedge.action.z, check.z, 0.005 * check.z) << c.name;
    if (c.intensity > 0) {
      ASSERT_TRUE(check.seismic && check.seismic->applicable) << c.name;
      const TrialWedge quake = CaseTrialWedge(d, true);
      EXPECT_NEAR(check.psi_a * quake.Ea, check.seismic->Ea, 1e-9 * check.seismic->Ea) << c.name;
      EXPECT_NEAR(quake.action.z, check.seismic->z, 0.005 * check.seismic->z) << c.name;
    }
  }
  // The back above the toe step: E(y) of the whole fill's weight.
  const DesignCase d;
  const SectionGeometry g = GeometryOf(d.wallSection);
  const double y = (d.wallSection.H3 + d.wallSection.H4) / 1000;
  const FillLoad fill{FillUnitWeight(d.fillSoil, d.wallSection.elevation, g.h).gamma, d.fillSoil.c,
                      d.calcParams.q};
  const double closed = ThrustAbove(AppendixLTermsOf(g.alpha, d.wallSection.beta, d.fillSoil.psi,
                                                     d.calcParams.deltaRatio * d.fillSoil.psi),
                                    fill, y);
  EXPECT_NEAR(CaseTrialWedge(d, false, y).Ea, closed, 1e-9 * std::abs(closed));
}

// Grounds the wedge cannot take, each with its reason.
TEST(TrialWedgeTest, RefusesGroundsThatMakeNoWedge) {
  const WedgeFill fill = Fill(18, 30, 10);
  Ground intoWall;
  intoWall.surface = {{0, 0}, {1, -2}};  // steeper down than the back leans over the heel
  EXPECT_NE(TrialWedgeOf(5, 60, 0, intoWall, fill).reason.find("填土面低于墙背线"),
            std::string::npos);
  Ground overBack;
  overBack.surface = {{0, 0}, {0.5, 0.2}, {1.5, -4.9}};  // dips below the back within its reach
  EXPECT_NE(TrialWedgeOf(5, 60, 0, overBack, fill).reason.find("填土面低于墙背线"),
            std::string::npos);
  EXPECT_NE(TrialWedgeOf(5, 90, 32, Ground{}, fill).reason.find("破裂楔体无界"), std::string::npos);
  Ground steepRock;
  steepRock.rockFace = RockFace{80, 10};
  EXPECT_NE(TrialWedgeOf(5, 105, 0, steepRock, fill).reason.find("岩坡面陡于墙背"),
            std::string::npos);
  EXPECT_NE(TrialWedgeOf(5, 20, 0, Ground{}, Fill(18, 30, 25)).reason.find("墙背倾角α不大于"),
            std::string::npos);
  WedgeFill shaken = Fill(18, 2, 1);
  shaken.theta = 3;
  EXPECT_FALSE(TrialWedgeOf(5, 90, 0, Ground{}, shaken).applicable);
}

}  // namespace
}  // namespace wallcheck::core::gb50007
