#include "core/slope/overall_stability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "build_speed.h"
#include "core/drawing/section_drawing.h"
#include "core/gb50007/standard_formulas.h"
#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

// The sanitizers and an unoptimised build run the brute force coarser.
using test::kSlowBuild;

constexpr double kRad = std::numbers::pi / 180;

// A wall of two rectangles on a flat base: a stem 2 m wide and 4.5 m high
// and a toe slab 0.5 m by 0.5 m in front of it under 0.5 m of soil; level
// fill to the stem's top. The toe's front edge at x = 0, the heel at
// (2.5, 0), the front ground at y = 1, the fill's top at y = 4.5 (relative
// elevation 0, so the heel lies at −4.5).
DesignCase ToeWall() {
  DesignCase d;
  WallSection& w = d.wallSection;
  w.B1 = 500, w.B2 = 0, w.B3 = 2000, w.B4 = 0;
  w.H1 = 0, w.H2 = 500, w.H3 = 500, w.H4 = 3500, w.H5 = 0;
  w.beta = 0;
  w.elevation = 0;
  FillSoil& f = d.fillSoil;
  f.c = 10, f.psi = 25, f.gamma = 18;
  f.gammaDry = 15, f.porosity = 40, f.voidRatio = 0.8;  // r` = 15 − 0.4/0.8·9.8 = 10.1
  f.groundwaterLevel = -20;                             // far below anything
  d.calcParams.wallUnitWeight = 24;
  d.calcParams.q = 0;
  StandardCheckParams& s = d.standardCheck;
  s.foundationC = 15, s.foundationPhi = 22, s.foundationGamma = 19, s.foundationGammaSat = 20.5;
  return d;
}

// The simplified Bishop F of ToeWall's section on one circle, in 20 000
// columns written straight from the section's description: the wall, the
// fill behind the stem above y = 0, the foundation everywhere else (the soil
// over the toe included); the water at yw behind the heel, at min(yw, 1) in
// front of the toe, straight between, but never above the ground: the front
// ground, the line from the front ground's end (0.5, 1) to the fill's top
// at the back (2.5, 4.5) through the wall, the fill's top; q on x > 2.5.
double ToeWallBishop(const DesignCase& d, const SlipCircle& circle, double kh) {
  const double yw = d.fillSoil.groundwaterLevel + 4.5, yFront = std::min(yw, 1.0);
  const auto ground = [](double x) {
    return x <= 0.5 ? 1 : x >= 2.5 ? 4.5 : 1 + 3.5 * (x - 0.5) / 2;
  };
  const auto water = [&](double x) {
    const double line = x <= 0 ? yFront : x >= 2.5 ? yw : yFront + (yw - yFront) * x / 2.5;
    return std::min(line, ground(x));
  };
  const auto inWall = [](double x, double y) {
    return y > 0 && ((x > 0 && x < 0.5 && y < 0.5) || (x > 0.5 && x < 2.5 && y < 4.5));
  };
  const FillSoil& f = d.fillSoil;
  const StandardCheckParams& s = d.standardCheck;
  const double fillSat = f.gammaDry - f.porosity / 100 / f.voidRatio * 9.8 + 9.8;
  const auto top = [](double x) { return x < 0.5 ? 1.0 : 4.5; };
  const auto unitWeight = [&](double x, double y) {
    if (inWall(x, y)) {
      return d.calcParams.wallUnitWeight;
    }
    if (y > top(x)) {
      return 0.0;
    }
    const bool wet = y < water(x);
    if (x > 2.5 && y > 0) {
      return wet ? fillSat : f.gamma;
    }
    return wet ? s.foundationGammaSat : s.foundationGamma;
  };
  const auto arc = [&](double x) {
    return circle.yc - std::sqrt(circle.R * circle.R - (x - circle.xc) * (x - circle.xc));
  };
  const auto reach = [&](double y) {
    return std::sqrt(circle.R * circle.R - (circle.yc - y) * (circle.yc - y));
  };
  const double x1 = circle.xc - reach(1), x2 = circle.xc + reach(4.5);
  const int n = 20000;
  const double b = (x2 - x1) / n;
  std::vector<double> resisting, sines, cosines, tans;
  double driving = 0;
  for (int i = 0; i < n; ++i) {
    const double x = x1 + (i + 0.5) * b;
    const double yb = arc(x);
    std::vector<double> ys = {yb, top(x), 0, 0.5, 1, water(x)};
    std::sort(ys.begin(), ys.end());
    double w = 0, moment = 0;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
      const double lo = std::max(ys[k], yb), hi = std::min(ys[k + 1], top(x));
      if (hi > lo) {
        const double piece = unitWeight(x, 0.5 * (lo + hi)) * (hi - lo);
        w += piece;
        moment += piece * 0.5 * (lo + hi);
      }
    }
    const double Ws = w * b;
    const double W = Ws + (x > 2.5 ? d.calcParams.q * b : 0);
    const double u = 9.8 * std::max(0.0, water(x) - yb);
    const bool inFill = yb > 0 && x > 2.5;
    const double c = inFill ? f.c : s.foundationC;
    const double tanPhi = std::tan((inFill ? f.psi : s.foundationPhi) * kRad);
    const double sine = (x - circle.xc) / circle.R, cosine = (circle.yc - yb) / circle.R;
    resisting.push_back(c * b + std::max(0.0, W - u * b) * tanPhi);
    sines.push_back(sine);
    cosines.push_back(cosine);
    tans.push_back(tanPhi);
    driving += W * sine + kh * Ws * (circle.yc - moment / w) / circle.R;
  }
  double F = 1;
  for (int iteration = 0; iteration < 200; ++iteration) {
    double sum = 0;
    for (std::size_t i = 0; i < resisting.size(); ++i) {
      sum += resisting[i] / (cosines[i] + sines[i] * tans[i] / F);
    }
    F = sum / driving;
  }
  return F;
}

// Every corner of the wall lies on or inside the circle: the mass holds it.
bool HoldsTheWall(const SlopeModel& model, double xc, double yc, double R) {
  return std::all_of(model.regions[0].outline.begin(), model.regions[0].outline.end(),
                     [&](const Point& p) { return std::hypot(p.x - xc, p.y - yc) <= R + 1e-6; });
}

// A circle centred at (1.2, 8) with R 9 passes 1 m beneath the base, leaves
// the front ground at x = 1.2 − √32 and enters the fill's top at
// x = 1.2 + √68.75.
constexpr SlipCircle kUnderTheWall{1.2, 8, 9};

TEST(OverallStabilityTest, WallWithAToeAgainstItsSectionByHand) {
  // φ = 0 and one unit weight everywhere: F = c·R·L / M, L the arc's length
  // and M the mass's moment about the centre, γ·∫(x − xc)·(top − arc) dx with
  // the top at 1 in front of the stem and at 4.5 from its front face on.
  DesignCase cohesive = ToeWall();
  cohesive.fillSoil.psi = 0, cohesive.standardCheck.foundationPhi = 0;
  cohesive.fillSoil.c = 20, cohesive.standardCheck.foundationC = 20;
  cohesive.fillSoil.gamma = 20, cohesive.standardCheck.foundationGamma = 20;
  cohesive.calcParams.wallUnitWeight = 20;
  {
    const double xc = kUnderTheWall.xc, yc = kUnderTheWall.yc, R = kUnderTheWall.R;
    const double u1 = -std::sqrt(R * R - (yc - 1) * (yc - 1));
    const double u2 = std::sqrt(R * R - (yc - 4.5) * (yc - 4.5));
    const double u0 = 0.5 - xc;  // the stem's front face
    // ∫u·(−arc) du and ∫u du as functions of u = x − xc.
    const auto belowArc = [&](double u) {
      return -yc * u * u / 2 - std::pow(R * R - u * u, 1.5) / 3;
    };
    const auto lever = [](double u) { return u * u / 2; };
    const double M = 20 * (belowArc(u2) - belowArc(u1) + 1 * (lever(u0) - lever(u1)) +
                           4.5 * (lever(u2) - lever(u0)));
    const double L = R * (std::asin(u2 / R) - std::asin(u1 / R));
    const double byHand = 20 * L * R / M;
    const CircleResult result = BishopOnCircle(*WallSlopeModel(cohesive), kUnderTheWall);
    ASSERT_EQ(result.status, CircleStatus::kValid) << CircleStatusText(result.status);
    EXPECT_NEAR(result.F, byHand, 1e-3 * byHand);
    EXPECT_NEAR(result.exit.x, xc + u1, 1e-9);
    EXPECT_NEAR(result.entry.x, xc + u2, 1e-9);
  }

  // Friction, water, a surcharge and the earthquake: against the columns.
  struct Case {
    const char* name;
    double groundwaterLevel;  // relative; the heel is at −4.5
    double q;
    double kh;
  };
  const Case cases[] = {
      {"dry", -20, 0, 0},
      {"water 3 m above the heel", -1.5, 0, 0},
      {"water at the fill's top", 0, 0, 0},
      {"water above the fill's top", 1, 0, 0},
      {"water below the front ground", -4, 0, 0},
      {"surcharge", -20, 10, 0},
      {"earthquake with water", -1.5, 0, 0.05},
  };
  for (const Case& c : cases) {
    DesignCase d = ToeWall();
    d.fillSoil.groundwaterLevel = c.groundwaterLevel;
    d.calcParams.q = c.q;
    std::string why;
    std::optional<SlopeModel> model = WallSlopeModel(d, &why);
    ASSERT_TRUE(model) << c.name << ": " << why;
    model->kh = c.kh;
    const CircleResult result = BishopOnCircle(*model, kUnderTheWall);
    ASSERT_EQ(result.status, CircleStatus::kValid) << c.name;
    const double reference = ToeWallBishop(d, kUnderTheWall, c.kh);
    EXPECT_NEAR(result.F, reference, 1e-3 * reference) << c.name;
  }

  // The whole check: water and the earthquake lower F; each critical circle
  // holds the wall.
  DesignCase dry = ToeWall(), wet = ToeWall();
  wet.fillSoil.groundwaterLevel = -1;
  wet.standardCheck.seismicIntensity = 8;
  const OverallStability a = CheckOverallStability(dry), b = CheckOverallStability(wet);
  ASSERT_TRUE(a.applicable) << a.reason;
  ASSERT_TRUE(b.applicable) << b.reason;
  EXPECT_FALSE(a.seismic);
  ASSERT_TRUE(b.seismic);
  EXPECT_LT(b.staticSituation.F, a.staticSituation.F);
  EXPECT_LT(b.seismic->F, b.staticSituation.F);
  EXPECT_DOUBLE_EQ(b.seismic->kh, 0.25 * 0.2);
  const SlopeModel model = *WallSlopeModel(wet);
  for (const OverallSituation* s : {&a.staticSituation, &b.staticSituation, &*b.seismic}) {
    EXPECT_TRUE(HoldsTheWall(model, s->xc, s->yc, s->R));
    EXPECT_GT(s->F, 0.5);
    EXPECT_LT(s->F, 5);
  }
}

// Only circles that hold the whole wall count: the one found passes beneath
// the base, while shallower circles through the fill or the wall would give
// less.
TEST(OverallStabilityTest, OnlyCirclesHoldingTheWholeWallCount) {
  const DesignCase d;
  const OverallStability check = CheckOverallStability(d);
  ASSERT_TRUE(check.applicable) << check.reason;
  const OverallSituation& s = check.staticSituation;
  const SlopeModel model = *WallSlopeModel(d);
  const SlipCircleAnalysis analysis(model);
  const CircleResult found = analysis.Evaluate({s.xc, s.yc, s.R});
  ASSERT_EQ(found.status, CircleStatus::kValid);
  EXPECT_EQ(found.regions[0], RegionPlacement::kHeld);
  EXPECT_EQ(found.F, s.F);
  EXPECT_TRUE(HoldsTheWall(model, s.xc, s.yc, s.R));
  // Below the base everywhere under it: the base runs from the heel (4.4, 0)
  // to the toe (0, 0.6).
  for (double x = 0; x <= 4.4; x += 0.1) {
    EXPECT_LE(s.yc - std::sqrt(s.R * s.R - (x - s.xc) * (x - s.xc)), 0.6 * (1 - x / 4.4) + 1e-6);
  }
  // It leaves the ground in front of the wall and enters behind it.
  EXPECT_LT(s.exitX, 0);
  EXPECT_NEAR(s.exitY, 1.8, 1e-9);
  EXPECT_GT(s.entryX, 4.4);

  // The same circle a little smaller cuts the wall and has no F.
  EXPECT_EQ(analysis.Evaluate({s.xc, s.yc, s.R - 0.3}).status, CircleStatus::kCutsRegion);
  // In a loose fill, without the rule the search would find a shallow slip
  // of the fill behind the wall, lower, that leaves the wall out.
  DesignCase loose = d;
  loose.fillSoil.c = 0, loose.fillSoil.psi = 20;
  const OverallStability held = CheckOverallStability(loose);
  ASSERT_TRUE(held.applicable) << held.reason;
  const SlipCircleAnalysis looseAnalysis(*WallSlopeModel(loose));
  const SlipSearchResult free = looseAnalysis.Search();
  ASSERT_TRUE(free.found);
  EXPECT_LT(free.F, held.staticSituation.F);
  EXPECT_GE(free.exit.x, model.surface[2].x - 1e-9);  // at the back face or behind it
  EXPECT_EQ(looseAnalysis.Evaluate(free.circle).regions[0], RegionPlacement::kOutside);

  // The circle in the section drawing's coordinates: the heel is the
  // drawing's corner C, the fill's top at the back its point Q.
  const SectionDrawing drawing = *BuildSectionDrawing(d.wallSection);
  const SectionPoint heel = SectionDrawingPointOf(d.wallSection, {4.4, 0});
  EXPECT_NEAR(heel.x, drawing.outline[2].x, 1e-9);
  EXPECT_NEAR(heel.d, drawing.outline[2].d, 1e-9);
  const SectionPoint q = SectionDrawingPointOf(d.wallSection, model.surface[2]);
  EXPECT_NEAR(q.x, drawing.fill.x, 1e-9);
  EXPECT_NEAR(q.d, drawing.fill.d, 1e-9);
}

// Random walls of every kind the check takes, in turn static and in an
// earthquake of intensity 8 or 9, dry and with the water above the heel,
// with and without a surcharge.
std::vector<DesignCase> SeededWalls(int count, unsigned seed) {
  std::mt19937 random(seed);
  const auto between = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  std::vector<DesignCase> walls;
  for (int i = 0; static_cast<int>(walls.size()) < count; ++i) {
    DesignCase d;
    WallSection& w = d.wallSection;
    w.B1 = between(0, 1000), w.B2 = between(0, 2000), w.B3 = between(300, 3000);
    w.B4 = between(-500, 2500), w.H1 = between(0, 1000), w.H2 = between(300, 1500);
    w.H3 = between(0, 1500), w.H4 = between(2000, 8000), w.H5 = between(0, 500);
    w.beta = between(0, 30);
    FillSoil& f = d.fillSoil;
    f.c = between(0, 25), f.psi = between(10, 35), f.gamma = between(17, 20);
    f.gammaDry = between(13, 16), f.porosity = between(35, 50), f.voidRatio = between(0.6, 1.1);
    const double h = (w.H1 + w.H2 + w.H3 + w.H4) / 1000;
    f.groundwaterLevel = i % 2 == 0 ? -100 : between(-0.8 * h, 0.5);
    d.calcParams.q = i % 4 >= 2 ? between(5, 30) : 0;
    StandardCheckParams& s = d.standardCheck;
    s.foundationC = between(0, 40), s.foundationPhi = between(10, 35);
    s.foundationGamma = between(17, 20), s.foundationGammaSat = between(19, 21.5);
    s.seismicIntensity = i % 3 == 0 ? 0 : i % 3 == 1 ? 8 : 9;
    if (CheckOverallStability(d).applicable) {
      walls.push_back(d);
    }
  }
  return walls;
}

// The smallest F of the circles that hold the wall, over centres `spacing`
// apart in `bounds` and radii `step` apart in each one's admissible range,
// within `window` of `around` when given.
struct BruteForce {
  double F = std::numeric_limits<double>::infinity();
  SlipCircle circle;
};
BruteForce BruteForceMinimum(const SlipCircleAnalysis& analysis, const CentreBounds& bounds,
                             double spacing, double step, const SlipCircle* around = nullptr,
                             double window = 0) {
  BruteForce best;
  const std::vector<std::size_t> hold = {0};
  for (double xc = bounds.xmin; xc <= bounds.xmax; xc += spacing) {
    for (double yc = bounds.ymin; yc <= bounds.ymax; yc += spacing) {
      const auto range = analysis.RadiusRange(xc, yc, hold);
      if (!range) {
        continue;
      }
      double from = range->first, to = range->second;
      if (around != nullptr) {
        from = std::max(from, around->R - window);
        to = std::min(to, around->R + window);
      }
      for (double R = from; R <= to; R += step) {
        const CircleResult result = analysis.Evaluate({xc, yc, R});
        if (result.status == CircleStatus::kValid && result.regions[0] == RegionPlacement::kHeld &&
            result.F < best.F) {
          best = {result.F, {xc, yc, R}};
        }
      }
    }
  }
  return best;
}

// On seeded random walls, each situation's F is never above that of a brute
// force over the same centres (a grid h/4 apart with radii h/40 apart, then
// around its best a grid ten times finer) by more than 0.1 %.
TEST(OverallStabilityTest, SearchFindsTheBruteForceMinimumOnRandomWalls) {
  const std::vector<DesignCase> walls = SeededWalls(kSlowBuild ? 3 : 9, 2026);
  for (std::size_t i = 0; i < walls.size(); ++i) {
    const DesignCase& d = walls[i];
    const OverallStability check = CheckOverallStability(d);
    ASSERT_TRUE(check.applicable) << i;
    std::vector<OverallSituation> situations = {check.staticSituation};
    if (check.seismic) {
      situations.push_back(*check.seismic);
    }
    const double h =
        (d.wallSection.H1 + d.wallSection.H2 + d.wallSection.H3 + d.wallSection.H4) / 1000;
    for (const OverallSituation& s : situations) {
      SlopeModel model = *WallSlopeModel(d);
      model.kh = s.kh;
      const SlipCircleAnalysis analysis(model);
      const CentreBounds all = analysis.DefaultCentreBounds();
      const CentreBounds near = {std::max(all.xmin, -3 * h), std::min(all.xmax, 4 * h), all.ymin,
                                 std::min(all.ymax, 7 * h)};
      BruteForce brute = BruteForceMinimum(analysis, near, h / 4, h / 40);
      ASSERT_TRUE(std::isfinite(brute.F)) << i;
      const CentreBounds around = {brute.circle.xc - h / 4, brute.circle.xc + h / 4,
                                   brute.circle.yc - h / 4, brute.circle.yc + h / 4};
      const BruteForce fine =
          BruteForceMinimum(analysis, around, h / 40, h / 400, &brute.circle, h / 20);
      brute = fine.F < brute.F ? fine : brute;
      EXPECT_LE(s.F, brute.F * 1.001)
          << "wall " << i << ", kh " << s.kh << ": brute force " << brute.F << " on ("
          << brute.circle.xc << ", " << brute.circle.yc << "), R " << brute.circle.R;
      EXPECT_GE(s.F, brute.F * 0.99) << "wall " << i;
    }
  }
}

// The ground behind the wall enters the model: its points from Q, strips and
// line loads where they stand. The plane at β given as points is the model
// without a ground; a line load is the limit of a narrow strip of its load;
// loads on the fill lower F; the search still finds the brute force's
// minimum.
TEST(OverallStabilityTest, GroundBehindTheWallEntersTheModel) {
  const DesignCase plane;
  const SlopeModel planeModel = *WallSlopeModel(plane);
  const Point Q = planeModel.surface[2];
  const Point top = planeModel.surface[3];
  DesignCase points = plane;
  points.ground.surface = {{0, 0}, {top.x - Q.x, top.y - Q.y}};
  const double Fplane = CheckOverallStability(plane).staticSituation.F;
  EXPECT_NEAR(CheckOverallStability(points).staticSituation.F, Fplane, 1e-5 * Fplane);

  DesignCase broken;
  broken.ground.surface = {{0, 0}, {2, 0.5}, {6, 0.5}, {10, 3}};
  const OverallStability bare = CheckOverallStability(broken);
  ASSERT_TRUE(bare.applicable) << bare.reason;
  broken.ground.strips = {{20, 1.0, 4.5}};
  broken.ground.lines = {{50, 3.0}};
  const SlopeModel model = *WallSlopeModel(broken);
  const double h = Q.y;
  ASSERT_EQ(model.surface.size(), 7u);
  EXPECT_EQ(model.surface[3].x, Q.x + 2);
  EXPECT_EQ(model.surface[5].y, h + 3);
  EXPECT_EQ(model.surface[6].y, h + 3);
  ASSERT_EQ(model.surcharges.size(), 1u);
  EXPECT_EQ(model.surcharges[0].from, Q.x + 1);
  ASSERT_EQ(model.lineLoads.size(), 1u);
  EXPECT_EQ(model.lineLoads[0].x, Q.x + 3);
  std::string text;
  const OverallStability loaded = CheckOverallStability(broken, &text);
  ASSERT_TRUE(loaded.applicable) << loaded.reason;
  EXPECT_LT(loaded.staticSituation.F, bare.staticSituation.F);
  EXPECT_NE(text.find("线荷载P=50.000 kN/m"), std::string::npos) << text;
  EXPECT_NE(text.find("条形荷载q=20.000 kPa"), std::string::npos) << text;

  // The line load against a strip of 500 kPa over 0.1 m, on the critical circle.
  const OverallSituation& s = loaded.staticSituation;
  SlopeModel narrow = model;
  narrow.lineLoads.clear();
  narrow.surcharges.push_back({Q.x + 2.95, Q.x + 3.05, 500});
  const double Fline = BishopOnCircle(model, {s.xc, s.yc, s.R}).F;
  EXPECT_NEAR(BishopOnCircle(narrow, {s.xc, s.yc, s.R}).F, Fline, 2e-4 * Fline);

  const SlipCircleAnalysis analysis(model);
  const CentreBounds all = analysis.DefaultCentreBounds();
  const CentreBounds near = {std::max(all.xmin, -3 * h), std::min(all.xmax, 4 * h), all.ymin,
                             std::min(all.ymax, 7 * h)};
  BruteForce brute = BruteForceMinimum(analysis, near, h / 4, h / 40);
  const CentreBounds around = {brute.circle.xc - h / 4, brute.circle.xc + h / 4,
                               brute.circle.yc - h / 4, brute.circle.yc + h / 4};
  const BruteForce fine = BruteForceMinimum(analysis, around, h / (kSlowBuild ? 20 : 40), h / 400,
                                            &brute.circle, h / 20);
  brute = fine.F < brute.F ? fine : brute;
  EXPECT_LE(s.F, brute.F * 1.001) << "brute force on (" << brute.circle.xc << ", "
                                  << brute.circle.yc << "), R " << brute.circle.R << "; search on ("
                                  << s.xc << ", " << s.yc << "), R " << s.R << " h " << h;
  EXPECT_GE(s.F, brute.F * 0.99);
}

// A search from the critical circles of a neighbouring case (the cell before
// it in a map's row, the point before it in a sweep) finds what a cold search
// finds, along a sweep of the base's width and of the ground's friction.
TEST(OverallStabilityTest, SearchFromTheNeighbourFindsTheColdMinimum) {
  DesignCase base;
  base.standardCheck.seismicIntensity = 8;
  int fromStart = 0, searches = 0;
  for (const auto& [field, from, to, step] :
       {std::tuple{"B3", 800.0, 2400.0, 200.0}, std::tuple{"foundationPhi", 12.0, 32.0, 2.5}}) {
    const DesignField& f = *FindDesignField(field);
    OverallStart start;
    for (double value = from; value <= to; value += step) {
      DesignCase d = base;
      f.ref(d) = value;
      const OverallStability warm = CheckOverallStability(d, nullptr, start);
      const OverallStability cold = CheckOverallStability(d);
      ASSERT_TRUE(warm.applicable && cold.applicable) << field << " " << value;
      EXPECT_NEAR(warm.staticSituation.F, cold.staticSituation.F, 1e-3 * cold.staticSituation.F)
          << field << " " << value;
      EXPECT_NEAR(warm.seismic->F, cold.seismic->F, 1e-3 * cold.seismic->F)
          << field << " " << value;
      fromStart += warm.staticSituation.fromStart + warm.seismic->fromStart;
      searches += 2;
      start = StartFrom(warm);
    }
  }
  // Nearly all found around the start, for a fraction of the circles.
  EXPECT_GE(fromStart, searches - 4);
}

TEST(OverallStabilityTest, WaterAndTheEarthquakeLowerTheFactor) {
  DesignCase dry;
  dry.fillSoil.groundwaterLevel = -20;
  const double Fdry = CheckOverallStability(dry).staticSituation.F;
  double previous = Fdry;
  for (const double level : {-4.0, -2.0, -0.5, 0.0}) {
    DesignCase wet;
    wet.fillSoil.groundwaterLevel = level;
    const double F = CheckOverallStability(wet).staticSituation.F;
    EXPECT_LT(F, previous) << level;
    previous = F;
  }
  // Either water mode: the model is the same.
  DesignCase apart;
  apart.standardCheck.waterMode = 1;
  EXPECT_EQ(CheckOverallStability(apart).staticSituation.F,
            CheckOverallStability(DesignCase{}).staticSituation.F);

  // Stronger shaking, smaller F; the static situation stays as it is.
  previous = Fdry;
  for (const double intensity : {7.0, 7.5, 8.0, 8.5, 9.0}) {
    DesignCase d = dry;
    d.standardCheck.seismicIntensity = intensity;
    const OverallStability check = CheckOverallStability(d);
    ASSERT_TRUE(check.seismic) << intensity;
    EXPECT_EQ(check.staticSituation.F, Fdry);
    EXPECT_NEAR(check.seismic->kh, 0.25 * gb50007::SeismicAngleOf(intensity)->Kh, 1e-15);
    EXPECT_LT(check.seismic->F, previous) << intensity;
    previous = check.seismic->F;
  }
}

TEST(OverallStabilityTest, VerdictsAndWorking) {
  DesignCase d;
  d.standardCheck.seismicIntensity = 8;
  std::string text;
  const OverallStability check = CheckOverallStability(d, &text);
  ASSERT_TRUE(check.applicable);
  const OverallSituation& s = check.staticSituation;
  const OverallSituation& e = *check.seismic;
  EXPECT_EQ(s.required, 1.2);
  EXPECT_EQ(e.required, 1.1);
  EXPECT_EQ(s.ok, s.F >= 1.2);
  EXPECT_NE(text.find("F=MR/MS=" + FormatNumber(s.F) + ">=Kg=1.200,整体稳定满足.\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("kh=αw=Cz*Kh=0.250*0.200=0.050"), std::string::npos);
  EXPECT_NE(text.find("F=MR/MS=" + FormatNumber(e.F) + ">=Kg,E=1.100"), std::string::npos);
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  // A required factor above F fails that situation alone.
  d.standardCheck.KglobalSeismic = e.F + 0.01;
  const OverallStability strict = CheckOverallStability(d);
  EXPECT_TRUE(strict.staticSituation.ok);
  EXPECT_FALSE(strict.seismic->ok);
}

// Sections of every shape the standard check takes give a factor or a
// reason, never a crash; what the standard check refuses, this refuses.
TEST(OverallStabilityTest, EveryCaseGivesAFactorOrAReason) {
  struct Case {
    const char* name;
    void (*change)(DesignCase&);
    bool applicable;
  };
  const Case cases[] = {
      {"vertical back", [](DesignCase& d) { d.wallSection.B4 = 0; }, true},
      {"back leaning over the heel", [](DesignCase& d) { d.wallSection.B4 = -300; }, true},
      {"vertical front, no toe", [](DesignCase& d) { d.wallSection.B1 = 0, d.wallSection.B2 = 0; },
       true},
      {"no soil over the toe, flat base",
       [](DesignCase& d) { d.wallSection.H3 = 0, d.wallSection.H1 = 0; }, true},
      {"fill meeting the crest", [](DesignCase& d) { d.wallSection.H5 = 0; }, true},
      {"level fill, surcharge", [](DesignCase& d) { d.wallSection.beta = 0, d.calcParams.q = 20; },
       true},
      {"water above the fill", [](DesignCase& d) { d.fillSoil.groundwaterLevel = 1; }, true},
      {"cohesionless fill", [](DesignCase& d) { d.fillSoil.c = 0, d.fillSoil.psi = 30; }, true},
      {"no base width", [](DesignCase& d) { d.wallSection.B3 = -4000; }, false},
      {"foundation φ beyond 89°", [](DesignCase& d) { d.standardCheck.foundationPhi = 95; }, false},
      {"negative foundation cohesion", [](DesignCase& d) { d.standardCheck.foundationC = -1; },
       false},
      {"weightless wall", [](DesignCase& d) { d.calcParams.wallUnitWeight = 0; }, false},
      {"not a number", [](DesignCase& d) { d.standardCheck.foundationGammaSat = NAN; }, false},
  };
  for (const Case& c : cases) {
    DesignCase d;
    c.change(d);
    std::string text;
    const OverallStability check = CheckOverallStability(d, &text);
    EXPECT_EQ(check.applicable, c.applicable) << c.name << ": " << check.reason;
    if (check.applicable) {
      EXPECT_TRUE(std::isfinite(check.staticSituation.F) && check.staticSituation.F > 0) << c.name;
      EXPECT_TRUE(HoldsTheWall(*WallSlopeModel(d), check.staticSituation.xc,
                               check.staticSituation.yc, check.staticSituation.R))
          << c.name;
    } else {
      EXPECT_FALSE(check.reason.empty()) << c.name;
      EXPECT_EQ(text, "不适用:" + check.reason + "\r\n") << c.name;
    }
  }
}

}  // namespace
}  // namespace wallcheck::core
