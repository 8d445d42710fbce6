#include "core/slope/slip_circle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "build_speed.h"

namespace wallcheck::core {
namespace {

// The sanitizers and an unoptimised build run the brute force coarser.
using test::kSlowBuild;

// ACADS 1(a): a 2:1 slope 10 m high in one soil, no water.
SlopeModel Acads1a() {
  SlopeModel model;
  model.surface = {{20, 25}, {30, 25}, {50, 35}, {70, 35}};
  model.layers = {{3, 19.6, 20, std::nullopt, {}}};
  return model;
}

// ACADS 1(c): the same slope in three soils, a weak one dipping under the toe.
SlopeModel Acads1c() {
  SlopeModel model;
  model.surface = {{20, 25}, {30, 25}, {50, 35}, {70, 35}};
  model.layers = {{0, 38, 19.5, std::nullopt, {{30, 25}, {40, 27}, {50, 29}, {54, 31}, {70, 31}}},
                  {5.3, 23, 19.5, std::nullopt, {{30, 25}, {40, 27}, {52, 24}, {70, 24}}},
                  {7.2, 20, 19.5, std::nullopt, {}}};
  return model;
}

Polyline Mirrored(Polyline line) {
  for (Point& p : line) {
    p.x = -p.x;
  }
  std::reverse(line.begin(), line.end());
  return line;
}

// The model seen from the other side: x → −x.
SlopeModel MirroredModel(SlopeModel model) {
  model.surface = Mirrored(model.surface);
  for (SoilLayer& layer : model.layers) {
    if (!layer.bottom.empty()) {
      layer.bottom = Mirrored(layer.bottom);
    }
  }
  if (!model.water.empty()) {
    model.water = Mirrored(model.water);
  }
  return model;
}

// The smallest F over centres on a grid of `spacing` over the search's
// default bounds and, for each, radii every `step` from those reaching the
// highest ground to those reaching the farthest corner of the model and those through every surface
// vertex and given point; the engine's Evaluate refuses the circles that are not admissible.
struct BruteForce {
  double F = std::numeric_limits<double>::infinity();
  SlipCircle circle;
};
BruteForce BruteForceMinimum(const SlopeModel& model, double spacing, double step,
                             const std::vector<std::size_t>& hold = {},
                             const std::vector<Point>& points = {}) {
  const SlipCircleAnalysis analysis(model);
  const CentreBounds bounds = analysis.DefaultCentreBounds();
  std::vector<Point> through = model.surface;
  through.insert(through.end(), points.begin(), points.end());
  double top = -std::numeric_limits<double>::infinity();
  for (const Point& p : model.surface) {
    top = std::max(top, p.y);
  }
  BruteForce best;
  for (double xc = bounds.xmin; xc <= bounds.xmax + 1e-9; xc += spacing) {
    for (double yc = bounds.ymin; yc <= bounds.ymax + 1e-9; yc += spacing) {
      const double farthest = std::max(std::hypot(xc - model.surface.front().x, yc - bounds.ymin),
                                       std::hypot(xc - model.surface.back().x, yc - bounds.ymin));
      // Smaller circles cannot reach down to the highest ground.
      const double shortest = std::max(step, yc - top);
      std::vector<double> radii;
      for (double R = shortest; R <= farthest; R += step) {
        radii.push_back(R);
      }
      for (const Point& p : through) {
        radii.push_back(std::hypot(p.x - xc, p.y - yc));
      }
      for (double R : radii) {
        const CircleResult result = analysis.Evaluate({xc, yc, R});
        const bool held = std::all_of(hold.begin(), hold.end(), [&result](std::size_t r) {
          return r < result.regions.size() && result.regions[r] == RegionPlacement::kHeld;
        });
        if (result.status == CircleStatus::kValid && held && result.F < best.F) {
          best = {result.F, {xc, yc, R}};
        }
      }
    }
  }
  return best;
}

TEST(SlipCircleTest, AcadsBenchmarksWithinThePublishedRanges) {
  // 1(a): referee 1.00, Bishop programs 0.985–0.993.
  const SlipSearchResult a = SearchCriticalCircle(Acads1a());
  ASSERT_TRUE(a.found);
  EXPECT_GE(a.F, 0.980);
  EXPECT_LE(a.F, 1.000);
  // The critical circle leaves through the toe and enters behind the crest.
  EXPECT_NEAR(a.exit.x, 30, 0.5);
  EXPECT_GT(a.entry.x, 50);

  // 1(c): referee 1.39; Slide's Bishop 1.405 on the circle (34.121, 43.254),
  // R 18.781.
  const SlipSearchResult c = SearchCriticalCircle(Acads1c());
  ASSERT_TRUE(c.found);
  EXPECT_GE(c.F, 1.37);
  EXPECT_LE(c.F, 1.41);
  const CircleResult given = BishopOnCircle(Acads1c(), {34.121, 43.254, 18.781});
  ASSERT_EQ(given.status, CircleStatus::kValid);
  EXPECT_NEAR(given.F, 1.405, 0.005 * 1.405);
}

TEST(SlipCircleTest, SearchFindsTheBruteForceMinimum) {
  const double spacing = kSlowBuild ? 2.0 : 0.5;
  const double step = kSlowBuild ? 0.5 : 0.2;
  for (const SlopeModel& model : {Acads1a(), Acads1c()}) {
    const SlipSearchResult search = SearchCriticalCircle(model);
    const BruteForce brute = BruteForceMinimum(model, spacing, step);
    ASSERT_TRUE(search.found);
    // Never worse than the brute force by more than 0.5 %; a little better,
    // as it refines between the brute force's points.
    EXPECT_LE(search.F, brute.F * 1.005)
        << brute.circle.xc << " " << brute.circle.yc << " " << brute.circle.R;
    EXPECT_GE(search.F, brute.F * 0.995);
    // The circle found is what Evaluate says of it.
    EXPECT_EQ(BishopOnCircle(model, search.circle).F, search.F);
  }
}

TEST(SlipCircleTest, BishopOfGivenSlicesAgainstHandComputedValues) {
  // φ = 0: mα = cosα and F = Σ(c·b/cosα) / Σ(W·sinα) needs no iteration:
  // 40·(1/cos30° + 2/cos10°) = 127.42215 over 100·sin30° + 70·sin10° = 62.15537.
  std::vector<Slice> cohesive(3);
  const double alphas[] = {30, 10, -10}, weights[] = {100, 150, 80};
  for (std::size_t i = 0; i < 3; ++i) {
    cohesive[i].width = 2;
    cohesive[i].alpha = alphas[i];
    cohesive[i].weight = weights[i];
    cohesive[i].c = 20;
  }
  const BishopSolution plain = SolveBishop(cohesive, 20, 15, 0);
  ASSERT_TRUE(plain.solved);
  EXPECT_NEAR(plain.F, 2.0500585145, 1e-9);
  EXPECT_NEAR(cohesive[0].mAlpha, std::cos(std::numbers::pi / 6), 1e-15);

  // Friction, pore pressure, a surcharge, water pushing on the toe slice
  // (T = −5 kN/m at yt = 8 m) and kh = 0.1 about a centre 20 m up with R 15 m;
  // F from the formula iterated by hand (in a spreadsheet) to convergence:
  // D = 98.66326, F = 1.89924999.
  struct Row {
    double b, alpha, weight, load, yg, u, c, phi, thrust, yt;
  };
  const Row rows[] = {{2, 40, 60, 10, 9, 0, 5, 30, 0, 0},
                      {2, 20, 120, 0, 7, 15, 5, 30, 0, 0},
                      {2, 0, 110, 0, 6, 25, 10, 20, 0, 0},
                      {2, -15, 50, 0, 6.5, 10, 10, 20, -5, 8}};
  std::vector<Slice> slices;
  for (const Row& r : rows) {
    Slice s;
    s.width = r.b, s.alpha = r.alpha, s.weight = r.weight, s.load = r.load;
    s.yCentroid = r.yg, s.u = r.u, s.c = r.c, s.phi = r.phi;
    s.waterThrust = r.thrust, s.yTop = r.yt;
    slices.push_back(s);
  }
  const BishopSolution full = SolveBishop(slices, 20, 15, 0.1);
  ASSERT_TRUE(full.solved);
  EXPECT_NEAR(full.driving, 98.66326428867863, 1e-9);
  EXPECT_NEAR(full.F, 1.899249985913147, 2e-6);
  // mα of the toe slice at that F.
  const double toe = -15 * std::numbers::pi / 180;
  EXPECT_NEAR(slices[3].mAlpha,
              std::cos(toe) + std::sin(toe) * std::tan(20 * std::numbers::pi / 180) / full.F,
              1e-12);

  // Driving nothing: not solved.
  for (Slice& s : cohesive) {
    s.alpha = 0;
  }
  EXPECT_FALSE(SolveBishop(cohesive, 20, 15, 0).solved);
}

// Everything the columns carry, against a column-by-column integration of
// the same model in 20 000 slices written straight from the definitions: the
// quadrature's F within 0.05 % of the converged sum, the classical 50 slices
// off by more.
TEST(SlipCircleTest, SlicesAgreeWithAFineIntegrationOfTheModel) {
  SlopeModel model;
  model.surface = {{0, 10}, {10, 10}, {30, 20}, {50, 20}};
  model.layers = {{8, 28, 18, 20, {{0, 6}, {20, 12}, {50, 13}}}, {15, 18, 19, 21, {}}};
  model.water = {{0, 11}, {25, 14}, {50, 15}};  // above the toe's ground: ponded there
  model.kh = 0.15;
  model.surcharges = {{35, 42, 20}};
  model.regions = {{{{33, 20}, {37, 20}, {37, 22}, {33, 22}}, 24}};  // a block on the crest
  const SlipCircle circle{18, 34, 26};

  const CircleResult result = BishopOnCircle(model, circle, true);
  ASSERT_EQ(result.status, CircleStatus::kValid) << CircleStatusText(result.status);
  ASSERT_EQ(result.regions.size(), 1u);
  EXPECT_EQ(result.regions[0], RegionPlacement::kHeld);

  // The reference: the ends where the lower arc meets the surface, found by
  // bisection; the material at any point by its definition.
  const auto arc = [&](double x) {
    return circle.yc - std::sqrt(circle.R * circle.R - (x - circle.xc) * (x - circle.xc));
  };
  const auto meet = [&](double inside, double outside) {
    for (int i = 0; i < 200; ++i) {
      const double middle = 0.5 * (inside + outside);
      (HeightAt(model.surface, middle) > arc(middle) ? inside : outside) = middle;
    }
    return inside;
  };
  const double x1 = meet(circle.xc, circle.xc - circle.R);
  const double x2 = meet(circle.xc, circle.xc + circle.R);
  EXPECT_NEAR(result.exit.x, x1, 1e-9);
  EXPECT_NEAR(result.entry.x, x2, 1e-9);
  const auto inBlock = [](double x, double y) { return x > 33 && x < 37 && y > 20 && y < 22; };
  const auto unitWeight = [&](double x, double y) {
    if (inBlock(x, y)) {
      return 24.0;
    }
    if (y > HeightAt(model.surface, x)) {
      return 0.0;
    }
    const bool wet = y < HeightAt(model.water, x);
    const SoilLayer& layer =
        y > HeightAt(model.layers[0].bottom, x) ? model.layers[0] : model.layers[1];
    return wet ? *layer.gammaSat : layer.gamma;
  };
  const double tanPhi[] = {std::tan(28 * std::numbers::pi / 180),
                           std::tan(18 * std::numbers::pi / 180)};
  const double c[] = {8, 15};
  const int n = 20000;
  const double b = (x2 - x1) / n;
  std::vector<double> resisting, sines, cosines, tans;
  double driving = 0, weightSum = 0;
  for (int i = 0; i < n; ++i) {
    const double x = x1 + (i + 0.5) * b;
    const double yb = arc(x), ys = HeightAt(model.surface, x), yw = HeightAt(model.water, x);
    // Integrate the column between the heights where the material changes.
    std::vector<double> ys_ = {
        yb, ys, std::max(ys, 22.0), 20, 22, yw, HeightAt(model.layers[0].bottom, x)};
    std::sort(ys_.begin(), ys_.end());
    double w = 0, moment = 0;
    for (std::size_t k = 0; k + 1 < ys_.size(); ++k) {
      const double lo = std::max(ys_[k], yb), hi = ys_[k + 1];
      if (hi > lo) {
        const double piece = unitWeight(x, 0.5 * (lo + hi)) * (hi - lo);
        w += piece;
        moment += piece * 0.5 * (lo + hi);
      }
    }
    const double Ws = w * b;
    // Ponded water: its weight, and its push on the rising face, back
    // against the sliding.
    const double pond = 9.81 * std::max(0.0, yw - ys);
    const double load = (x > 35 && x < 42 ? 20 * b : 0) + pond * b;
    const double thrust =
        -pond * (HeightAt(model.surface, x + b / 2) - HeightAt(model.surface, x - b / 2));
    const double u = 9.81 * std::max(0.0, yw - yb);
    const int layer = yb > HeightAt(model.layers[0].bottom, x) ? 0 : 1;
    const double W = Ws + load;
    const double sine = (x - circle.xc) / circle.R, cosine = (circle.yc - yb) / circle.R;
    resisting.push_back(c[layer] * b + std::max(0.0, W - u * b) * tanPhi[layer]);
    sines.push_back(sine);
    cosines.push_back(cosine);
    tans.push_back(tanPhi[layer]);
    driving += W * sine + model.kh * Ws * (circle.yc - moment / w) / circle.R +
               thrust * (circle.yc - ys) / circle.R;
    weightSum += Ws;
  }
  double F = 1;
  for (int iteration = 0; iteration < 200; ++iteration) {
    double sum = 0;
    for (std::size_t i = 0; i < resisting.size(); ++i) {
      sum += resisting[i] / (cosines[i] + sines[i] * tans[i] / F);
    }
    F = sum / driving;
  }
  double engineWeight = 0;
  for (const Slice& s : result.slices) {
    engineWeight += s.weight;
  }
  EXPECT_NEAR(engineWeight, weightSum, 1e-4 * weightSum);
  EXPECT_NEAR(result.F, F, 5e-4 * F);
  // The engine's own classical sum converges to the same value.
  EXPECT_NEAR(SlipCircleAnalysis(model).Evaluate(circle, false, 20000).F, F, 1e-5 * F);
}

// On random circles through three models (one soil, three soils, a block on
// the crest with water and a strip), the quadrature's F lies within 0.05 % of
// the same circle summed in 10 000 slices.
// With φ = 0 Bishop's F is c·R·L over the driving moment, and on level
// ground the soil's own moment about a centre above it cancels: a line load
// Q at x from the centre gives F = c·R·L/(Q·x), a strip q from a to b
// c·R·L/(q·(b² − a²)/2). A load beyond the mass adds nothing; one on its
// end counts. The same by quadrature and by classical slices.
TEST(SlipCircleTest, LineLoadsAgainstTheClosedFormOfAFrictionlessSoil) {
  SlopeModel model;
  model.surface = {{-10, 0}, {10, 0}};
  model.layers = {{20, 0, 18, std::nullopt, {}}};
  const SlipCircle circle{0, 3, 5};                            // meets the ground at x = ±4
  const double resisting = 20 * 5 * (2 * std::acos(0.6) * 5);  // c·R·L, L = 9.27295 m
  struct Case {
    std::vector<SurfaceLineLoad> lines;
    std::vector<SurchargeStrip> strips;
    double moment;  // kN·m/m about the centre
  };
  const Case cases[] = {
      {{{2, 100}}, {}, 200},           {{{2, 100}, {6, 500}}, {}, 200}, {{{4, 100}}, {}, 400},
      {{{2, 100}, {-1, 50}}, {}, 150}, {{}, {{1, 3, 40}}, 160},
  };
  for (const Case& c : cases) {
    SlopeModel loaded = model;
    loaded.lineLoads = c.lines;
    loaded.surcharges = c.strips;
    const SlipCircleAnalysis analysis(loaded);
    ASSERT_EQ(analysis.error(), std::nullopt);
    const CircleResult quadrature = analysis.Evaluate(circle);
    ASSERT_EQ(quadrature.status, CircleStatus::kValid) << c.moment;
    EXPECT_NEAR(quadrature.F, resisting / c.moment, 1e-6 * quadrature.F) << c.moment;
    EXPECT_NEAR(analysis.Evaluate(circle, false, 50).F, resisting / c.moment, 1e-3 * quadrature.F)
        << c.moment;
  }
  EXPECT_NEAR(BishopOnCircle(
                  [&] {
                    SlopeModel m = model;
                    m.lineLoads = {{2, 100}};
                    return m;
                  }(),
                  circle)
                  .F,
              4.63648, 5e-6);
}

TEST(SlipCircleTest, QuadratureAgreesWithTenThousandSlices) {
  SlopeModel block = Acads1a();
  block.water = {{20, 26}, {40, 29}, {70, 31}};
  block.surcharges = {{55, 62, 25}};
  block.regions = {{{{52, 35}, {56, 35}, {56, 38}, {52, 38}}, 24}};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(25, 55), y(36, 70), r(5, 45);
  for (const SlopeModel& model : {Acads1a(), Acads1c(), block}) {
    const SlipCircleAnalysis analysis(model);
    int compared = 0;
    while (compared < (kSlowBuild ? 4 : 12)) {
      const SlipCircle circle{x(random), y(random), r(random)};
      const CircleResult quadrature = analysis.Evaluate(circle);
      // Circles with nothing to drive them have no meaningful F.
      if (quadrature.status != CircleStatus::kValid || !(quadrature.F < 10)) {
        continue;
      }
      const double sliced = analysis.Evaluate(circle, false, 10000).F;
      EXPECT_NEAR(quadrature.F, sliced, 5e-4 * sliced)
          << circle.xc << ", " << circle.yc << ", " << circle.R;
      ++compared;
    }
  }
}

TEST(SlipCircleTest, SlidingTowardsPlusXIsTheMirrorImage) {
  for (const SlopeModel& model : {Acads1a(), Acads1c()}) {
    const SlopeModel mirrored = MirroredModel(model);
    EXPECT_FALSE(SlidesTowardsMinusX(mirrored));
    const CircleResult left = BishopOnCircle(model, {34.121, 43.254, 18.781});
    const CircleResult right = BishopOnCircle(mirrored, {-34.121, 43.254, 18.781});
    ASSERT_EQ(right.status, CircleStatus::kValid);
    EXPECT_NEAR(right.F, left.F, 1e-9);
    EXPECT_NEAR(right.exit.x, -left.exit.x, 1e-9);
    EXPECT_NEAR(right.entry.x, -left.entry.x, 1e-9);
    EXPECT_NEAR(SearchCriticalCircle(mirrored).F, SearchCriticalCircle(model).F, 0.001 * left.F);
  }
}

TEST(SlipCircleTest, CirclesThatAreNotAdmissibleHaveNoFactor) {
  SlopeModel model = Acads1a();
  // A ditch in the crest, over which an arc can rise above the surface
  // between two pieces of mass.
  model.surface = {{20, 25}, {30, 25}, {50, 35}, {55, 35}, {57, 32}, {59, 35}, {70, 35}};
  model.regions = {{{{36, 26}, {40, 26}, {40, 28}, {36, 28}}, 20}};  // buried under the slope
  struct Case {
    const char* what;
    SlipCircle circle;
    CircleStatus status;
  };
  const Case cases[] = {
      {"above the ground", {40, 60, 20}, CircleStatus::kNoMass},
      {"beyond the extent's left end", {30, 45, 25}, CircleStatus::kLeavesExtent},
      {"the crest rises above the centre", {45, 34, 8}, CircleStatus::kUpperHalf},
      {"through the buried block", {38, 40, 13}, CircleStatus::kCutsRegion},
      {"under both sides of the ditch", {57, 48, 15}, CircleStatus::kSeveralMasses},
      {"ends so steep that cosα < 0.2", {27, 25.5, 4}, CircleStatus::kLowMAlpha},
      {"a valid circle holding the block", {34, 45, 20.5}, CircleStatus::kValid},
      {"zero radius", {40, 40, 0}, CircleStatus::kNotSolved},
      {"not a number", {std::nan(""), 40, 10}, CircleStatus::kNotSolved},
  };
  const SlipCircleAnalysis analysis(model);
  for (const Case& c : cases) {
    const CircleResult result = analysis.Evaluate(c.circle);
    EXPECT_EQ(result.status, c.status) << c.what << ": " << CircleStatusText(result.status);
  }
  // An invalid model evaluates nothing.
  SlopeModel invalid = model;
  invalid.layers[0].phi = 95;
  EXPECT_EQ(BishopOnCircle(invalid, {34, 45, 20.5}).status, CircleStatus::kNotSolved);
  EXPECT_FALSE(SearchCriticalCircle(invalid).found);
}

// A circle through a solid region is left out, and a search can be made to
// keep only circles that hold a region wholly, as the wall's check does.
TEST(SlipCircleTest, ACircleThatCutsARegionIsNeverTheMinimum) {
  const SlipSearchResult open = SearchCriticalCircle(Acads1a());
  ASSERT_TRUE(open.found);

  // A block of the soil's own weight buried across the free critical circle
  // under the middle of the slope: the weights stay the same, only the
  // circles through the block go.
  SlopeModel buried = Acads1a();
  const double x = 40;
  const double y =
      open.circle.yc - std::sqrt(std::pow(open.circle.R, 2) - std::pow(x - open.circle.xc, 2));
  buried.regions = {{{{x - 1, y - 0.5}, {x + 1, y - 0.5}, {x + 1, y + 0.5}, {x - 1, y + 0.5}}, 20}};
  const SlipCircleAnalysis analysis(buried);
  EXPECT_EQ(analysis.Evaluate(open.circle).status, CircleStatus::kCutsRegion);
  const SlipSearchResult blocked = analysis.Search();
  ASSERT_TRUE(blocked.found);
  EXPECT_NE(analysis.Evaluate(blocked.circle).regions[0], RegionPlacement::kCut);
  EXPECT_GT(blocked.F, open.F);
  // A circle passing beneath the block weighs the same with it as without
  // (but for the slices cut at the block's corners).
  const SlipCircle deeper{open.circle.xc, open.circle.yc, open.circle.R + 1};
  const CircleResult under = analysis.Evaluate(deeper);
  ASSERT_EQ(under.status, CircleStatus::kValid);
  EXPECT_EQ(under.regions[0], RegionPlacement::kHeld);
  EXPECT_NEAR(under.F, BishopOnCircle(Acads1a(), deeper).F, 1e-5 * under.F);

  // A wall-like block standing on the crest, across the free circle's entry.
  SlopeModel standing = Acads1a();
  const double e = open.entry.x;
  standing.regions = {{{{e - 2, 35}, {e + 2, 35}, {e + 2, 38}, {e - 2, 38}}, 24}};
  const SlipCircleAnalysis wall(standing);
  EXPECT_EQ(wall.Evaluate(open.circle).status, CircleStatus::kCutsRegion);
  // Holding it: the circle passes beneath and through its far corner,
  // found because the corners are must-try points.
  SlipSearchOptions hold;
  hold.holdRegions = {0};
  hold.mustTry = {{e - 2, 35}, {e + 2, 35}};
  hold.withSlices = true;
  const SlipSearchResult held = wall.Search(hold);
  ASSERT_TRUE(held.found);
  EXPECT_EQ(wall.Evaluate(held.circle).regions[0], RegionPlacement::kHeld);
  EXPECT_NEAR(held.entry.x, e + 2, 1e-6);
  EXPECT_FALSE(held.slices.empty());
  const BruteForce brute = BruteForceMinimum(standing, kSlowBuild ? 2.0 : 1.0,
                                             kSlowBuild ? 0.5 : 0.2, {0}, hold.mustTry);
  EXPECT_LE(held.F, brute.F * 1.005);
  EXPECT_GE(held.F, brute.F * 0.995);

  // A further rule of the caller's: exits left of the toe only.
  SlipSearchOptions deep;
  deep.admissible = [](const SlipCircle&, const Point&, const Point& exit) { return exit.x < 29; };
  const SlipSearchResult ruled = SearchCriticalCircle(Acads1a(), deep);
  ASSERT_TRUE(ruled.found);
  EXPECT_LT(ruled.exit.x, 29);
  EXPECT_GT(ruled.F, open.F);
}

TEST(SlipCircleTest, SearchStaysInsideGivenCentreBounds) {
  SlipSearchOptions options;
  options.centres = CentreBounds{35, 40, 45, 50};
  const SlipSearchResult result = SearchCriticalCircle(Acads1c(), options);
  ASSERT_TRUE(result.found);
  EXPECT_GE(result.circle.xc, 35);
  EXPECT_LE(result.circle.xc, 40);
  EXPECT_GE(result.circle.yc, 45);
  EXPECT_LE(result.circle.yc, 50);
  // Centres under the ground: every circle meets it on its upper half.
  options.centres = CentreBounds{35, 40, 0, 10};
  options.gridSize = 1000000;  // clamped
  EXPECT_FALSE(SearchCriticalCircle(Acads1c(), options).found);
}

}  // namespace
}  // namespace wallcheck::core
