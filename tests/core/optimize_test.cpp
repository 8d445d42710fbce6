#include "core/explore/optimize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "build_speed.h"
#include "core/check/design_check.h"
#include "core/explore/solve.h"
#include "core/gb50007/standard_check.h"
#include "core/slope/overall_stability.h"

namespace wallcheck::core {
namespace {

using test::kSlowBuild;

// Uniform in [low, high) from the generator's own output, which the standard
// fixes, unlike its distributions.
double Uniform(std::mt19937& random, double low, double high) {
  return low + (high - low) * (static_cast<double>(random()) / 4294967296.0);
}

// A wall of plausible proportions, soil and situations: retained heights of
// 2 to 6 m, the earthquake and the bearing capacity in some.
DesignCase RandomWall(std::mt19937& random) {
  DesignCase c;
  WallSection& w = c.wallSection;
  w.H1 = std::round(Uniform(random, 0, 6)) * 100;
  w.H2 = std::round(Uniform(random, 3, 10)) * 100;
  w.H3 = std::round(Uniform(random, 0, 10)) * 100;
  w.H4 = std::round(Uniform(random, 15, 45)) * 100;
  // Widths in proportion to the height, some too narrow, some ample.
  const double h = w.H2 + w.H3 + w.H4;
  w.B1 = std::round(Uniform(random, 0, 0.15) * h / 50) * 50;
  w.B2 = std::round(Uniform(random, 0, 0.3) * h / 50) * 50;
  w.B3 = std::round(Uniform(random, 0.1, 0.35) * h / 50) * 50;
  w.B4 = std::round(Uniform(random, 0, 0.2) * h / 50) * 50;
  w.beta = std::round(Uniform(random, 0, 10));
  c.fillSoil.psi = std::round(Uniform(random, 18, 34));
  c.fillSoil.c = std::round(Uniform(random, 0, 15));
  c.calcParams.mu = std::round(Uniform(random, 30, 50)) / 100;
  c.calcParams.q = std::round(Uniform(random, 0, 20));
  const double situation = Uniform(random, 0, 1);
  c.standardCheck.seismicIntensity = situation < 0.3 ? 7 : situation < 0.45 ? 8 : 0;
  c.standardCheck.fak = Uniform(random, 0, 1) < 0.4 ? std::round(Uniform(random, 12, 30)) * 10 : 0;
  c.standardCheck.wallMaterial = Uniform(random, 0, 1) < 0.3 ? 1 : 0;
  return c;
}

OptimizeRange Range(const char* name, double from, double to, double step) {
  return {FindDesignField(name), from, to, step};
}

// The oracle: every lattice point in order of area (ties by the values'
// indices, as the search breaks them), each judged from scratch by the
// solver's pass function; the first that passes.
struct Exhaustive {
  bool found = false;
  double area = 0;
  std::vector<double> values;
};

Exhaustive SearchEveryPoint(const DesignCase& base, const std::vector<OptimizeRange>& ranges) {
  std::vector<std::vector<double>> axes;
  std::size_t points = 1;
  for (const OptimizeRange& range : ranges) {
    axes.push_back(LatticeValues(range));
    points *= axes.back().size();
  }
  std::vector<std::tuple<double, std::vector<std::size_t>>> order;
  for (std::size_t n = 0; n < points; ++n) {
    std::vector<std::size_t> index(ranges.size());
    std::size_t rest = n;
    DesignCase c = base;
    for (std::size_t f = ranges.size(); f-- > 0;) {
      index[f] = rest % axes[f].size();
      rest /= axes[f].size();
      ranges[f].field->ref(c) = axes[f][index[f]];
    }
    order.emplace_back(SectionAreaOf(c), index);
  }
  std::sort(order.begin(), order.end());
  for (const auto& [area, index] : order) {
    DesignCase c = base;
    std::vector<double> values;
    for (std::size_t f = 0; f < ranges.size(); ++f) {
      values.push_back(axes[f][index[f]]);
      ranges[f].field->ref(c) = values.back();
    }
    if (AllChecksPass(c, CheckMethod::kStandard)) {
      return {true, area, values};
    }
  }
  return {};
}

std::string Describe(const DesignCase& c, const std::vector<OptimizeRange>& ranges) {
  std::string text = "H4=" + std::to_string(c.wallSection.H4) +
                     " psi=" + std::to_string(c.fillSoil.psi) +
                     " intensity=" + std::to_string(c.standardCheck.seismicIntensity) +
                     " fak=" + std::to_string(c.standardCheck.fak) + " varying";
  for (const OptimizeRange& range : ranges) {
    text += " " + std::string(range.field->name);
  }
  return text;
}

// The adapter over the checks agrees with the checks' own verdicts, and names
// what fails as the standard check's json names it.
TEST(DesignChecksTest, FailingChecksAreTheChecksVerdicts) {
  std::mt19937 random(7);
  std::vector<DesignCase> cases = {DesignCase{}};
  DesignCase narrow;
  narrow.wallSection.B1 = 0;
  narrow.wallSection.B2 = 300;
  narrow.wallSection.B3 = 400;
  cases.push_back(narrow);
  // A slender stem on a toe step: the toe step's section has no φ for its
  // slenderness, no verdict, and so does not pass.
  DesignCase slender;
  WallSection& stem = slender.wallSection;
  std::tie(stem.B2, stem.B3, stem.B4) = std::tuple(0, 200, 0);
  std::tie(stem.H1, stem.H2, stem.H3, stem.H4) = std::tuple(200, 800, 100, 3600);
  stem.beta = 4;
  slender.fillSoil.psi = 34;
  slender.fillSoil.c = 11;
  slender.calcParams.mu = 0.31;
  slender.standardCheck.seismicIntensity = 7;
  cases.push_back(slender);
  DesignCase noEarthquakePressure;  // ψ − θ − β ≤ 0
  noEarthquakePressure.standardCheck.seismicIntensity = 8;
  cases.push_back(noEarthquakePressure);
  for (int i = 0; i < (kSlowBuild ? 6 : 30); ++i) {
    cases.push_back(RandomWall(random));
  }
  for (const DesignCase& c : cases) {
    const bool passes = CheckDesign(c).pass;
    EXPECT_EQ(FailingDesignChecks(c).empty(), passes) << Describe(c, {});
  }
  EXPECT_EQ(FailingDesignChecks(narrow),
            (std::vector<std::string>{"overturning", "sliding", "eccentricity"}));
  EXPECT_EQ(FailingDesignChecks(slender), (std::vector<std::string>{"body.toe_step.compression"}));
  EXPECT_EQ(FailingDesignChecks(noEarthquakePressure),
            (std::vector<std::string>{"seismic.applicable"}));

  std::set<std::string> names;
  for (const DesignCheckName& name : DesignCheckNames()) {
    EXPECT_TRUE(names.insert(name.name).second) << name.name;
    EXPECT_FALSE(name.label.empty()) << name.name;
  }
  for (const char* name : {"overturning", "bearing", "seismic.lifted", "body.base.compression",
                           "body.toe_step.shear", "global.static", "global.seismic"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
}

// On lattices searched whole (two fields) and on those the descents and the
// proof take (four fields, fewer points searched whole than the lattice
// holds), the answer is the exhaustive search's: the same point, or the same
// verdict that none passes.
TEST(OptimizeSectionTest, EqualsAnExhaustiveSearchOfTheLattice) {
  std::mt19937 random(2024);
  const char* const widths[] = {"B1", "B2", "B3", "B4"};
  struct Trial {
    DesignCase base;
    std::vector<OptimizeRange> ranges;
    long long wholePoints = kMaxWholePoints;
  };
  std::vector<Trial> trials;
  for (int i = 0; i < (kSlowBuild ? 4 : 16); ++i) {
    const int first = static_cast<int>(Uniform(random, 0, 4));
    const int second = (first + 1 + static_cast<int>(Uniform(random, 0, 3))) % 4;
    const double step = kSlowBuild ? 400 : 200;
    trials.push_back({RandomWall(random),
                      {Range(widths[first], 0, 2800, step), Range(widths[second], 0, 2800, step)}});
  }
  for (int i = 0; i < (kSlowBuild ? 1 : 4); ++i) {
    trials.push_back({RandomWall(random),
                      {Range("B1", 0, 2400, 400), Range("B2", 0, 2400, 400),
                       Range("B3", 200, 2600, 400), Range("B4", 0, 2400, 400)},
                      kSlowBuild ? 1000 : 2000});  // of 7⁴ = 2401 points
  }
  int found = 0;
  for (const Trial& trial : trials) {
    OptimizeOptions options;
    options.wholePoints = trial.wholePoints;
    const OptimizeResult result = OptimizeSection(trial.base, trial.ranges, options);
    const Exhaustive oracle = SearchEveryPoint(trial.base, trial.ranges);
    const std::string where = Describe(trial.base, trial.ranges);
    EXPECT_TRUE(result.proved) << where;
    ASSERT_EQ(result.found, oracle.found) << where;
    found += result.found ? 1 : 0;
    if (oracle.found) {
      EXPECT_EQ(result.values, oracle.values) << where;
      EXPECT_EQ(result.area, oracle.area) << where;
      EXPECT_TRUE(FailingDesignChecks(result.design).empty()) << where;
    } else {
      EXPECT_FALSE(result.failingChecks.empty()) << where;
    }
  }
  EXPECT_GT(found, 0);  // the trials are not all hopeless
}

// The descents alone (nothing searched whole, no proof) over B1 … B4: never
// worse than the best of many random lattice points, and the same on any
// number of threads.
TEST(OptimizeSectionTest, DescentsBeatRandomLatticePoints) {
  std::mt19937 random(99);
  const std::vector<OptimizeRange> ranges = {Range("B1", 0, 3000, 100), Range("B2", 0, 3000, 100),
                                             Range("B3", 0, 3000, 100), Range("B4", 0, 3000, 100)};
  const int samples = kSlowBuild ? 40 : 1000;
  for (const DesignCase& base : {DesignCase{}, RandomWall(random)}) {
    OptimizeOptions options;
    options.wholePoints = 0;
    const OptimizeResult result = OptimizeSection(base, ranges, options);
    EXPECT_FALSE(result.proved);

    double bestRandom = std::numeric_limits<double>::infinity();
    for (int i = 0; i < samples; ++i) {
      DesignCase c = base;
      for (const OptimizeRange& range : ranges) {
        range.field->ref(c) = std::floor(Uniform(random, 0, 31)) * 100;
      }
      if (SectionAreaOf(c) < bestRandom && AllChecksPass(c, CheckMethod::kStandard)) {
        bestRandom = SectionAreaOf(c);
      }
    }
    const std::string where = Describe(base, ranges);
    if (bestRandom < std::numeric_limits<double>::infinity()) {
      ASSERT_TRUE(result.found) << where;
      EXPECT_LE(result.area, bestRandom) << where;
    }
    EXPECT_TRUE(FailingDesignChecks(result.design).empty() || !result.found) << where;

    options.threads = 3;
    const OptimizeResult threaded = OptimizeSection(base, ranges, options);
    EXPECT_EQ(threaded.values, result.values) << where;
    EXPECT_EQ(threaded.judged, result.judged) << where;
    EXPECT_EQ(threaded.overallSearched, result.overallSearched) << where;
  }
}

TEST(OptimizeSectionTest, ReportsTheDesignItsSavingAndWhatHoldsIt) {
  // The defaults' base is far wider than sliding needs: the least crest on
  // the lattice is where sliding would fail a step narrower.
  const std::vector<OptimizeRange> ranges = {Range("B3", 0, 3000, 50)};
  const OptimizeResult result = OptimizeSection(DesignCase{}, ranges);
  ASSERT_TRUE(result.found);
  EXPECT_TRUE(result.proved);
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.baseArea, SectionAreaOf(DesignCase{}));
  EXPECT_EQ(result.area, SectionAreaOf(result.design));
  EXPECT_GT(result.Saving(), 0);
  ASSERT_EQ(result.values.size(), 1U);
  EXPECT_EQ(result.design.wallSection.B3, result.values[0]);
  DesignCase narrower = result.design;
  narrower.wallSection.B3 -= 50;
  const std::vector<std::string> failing = FailingDesignChecks(narrower);
  ASSERT_FALSE(failing.empty());
  for (const std::string& name : failing) {
    EXPECT_NE(std::find(result.activeChecks.begin(), result.activeChecks.end(), name),
              result.activeChecks.end())
        << name;
  }

  // Nowhere passes: the earthquake's pressure does not exist for this fill
  // (ψ 12° against a slope of 15°), which the nearest point says.
  DesignCase hopeless;
  hopeless.standardCheck.seismicIntensity = 8;
  const OptimizeResult none = OptimizeSection(hopeless, ranges);
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(none.proved);
  EXPECT_EQ(none.failingChecks, (std::vector<std::string>{"seismic.applicable"}));
  EXPECT_EQ(none.judged, 61);
}

TEST(OptimizeSectionTest, ProgressReportsPhasesAndStopsWhenAsked) {
  const std::vector<OptimizeRange> ranges = {Range("B1", 0, 3000, 100), Range("B2", 0, 3000, 100),
                                             Range("B3", 0, 3000, 100), Range("B4", 0, 3000, 100)};
  std::vector<OptimizePhase> phases;
  OptimizeOptions options;
  options.wholePoints = 0;
  options.progress = [&phases](const OptimizeProgress& progress) {
    if (phases.empty() || phases.back() != progress.phase) {
      phases.push_back(progress.phase);
    }
    return true;
  };
  const OptimizeResult result = OptimizeSection(DesignCase{}, ranges, options);
  EXPECT_TRUE(result.found);
  EXPECT_EQ(phases, (std::vector<OptimizePhase>{OptimizePhase::kCoarse, OptimizePhase::kDescent,
                                                OptimizePhase::kNeighbours}));

  int calls = 0;
  options.progress = [&calls](const OptimizeProgress&) { return ++calls < 3; };
  const OptimizeResult stopped = OptimizeSection(DesignCase{}, ranges, options);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_FALSE(stopped.proved);
  EXPECT_LT(stopped.judged, result.judged);
}

TEST(OptimizePlanTest, RefusesWhatCannotBeSearched) {
  using enum OptimizePlanProblem;
  const DesignField* b3 = FindDesignField("B3");
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::vector<OptimizeRange> ranges;
    OptimizePlanCheck expected;
  };
  const Case cases[] = {
      {"two widths at 50 mm", {Range("B3", 300, 3000, 50), Range("B4", 0, 2500, 50)}, {}},
      {"nothing varied", {}, {kNoField, -1}},
      {"nine fields",
       {Range("B1", 0, 1, 1), Range("B2", 0, 1, 1), Range("B3", 0, 1, 1), Range("B4", 0, 1, 1),
        Range("H1", 0, 1, 1), Range("H2", 0, 1, 1), Range("H3", 0, 1, 1), Range("H4", 0, 1, 1),
        Range("H5", 0, 1, 1)},
       {kTooManyFields, -1}},
      {"a field of choices",
       {Range("B3", 0, 1, 1), Range("waterMode", 0, 1, 1)},
       {kNotExplored, 1}},
      {"a field twice", {Range("B3", 0, 1, 1), Range("B3", 0, 2, 1)}, {kRepeated, 1}},
      {"an endless range", {{b3, 0, inf, 50}}, {kNotFinite, 0}},
      {"step 0", {Range("B3", 0, 100, 0)}, {kStepNotPositive, 0}},
      {"a negative step", {Range("B3", 100, 0, -50)}, {kStepNotPositive, 0}},
      {"ends reversed", {Range("B3", 100, 0, 50)}, {kEndsReversed, 0}},
      {"10001 steps", {Range("B3", 0, 10001, 1)}, {kTooManySteps, 0}},
      {"10000 steps", {Range("B3", 0, 10000, 1)}, {}},
      {"a step lost in the value", {Range("B3", 1e17, 1e17 + 64, 1)}, {kTooManySteps, 0}},
      {"two fields over a million points",
       {Range("B3", 0, 1000, 1), Range("B4", 0, 999, 1)},
       {kTooManyPoints, -1}},
      {"two fields at a million points", {Range("B3", 0, 999, 1), Range("B4", 0, 999, 1)}, {}},
      {"three fields over a million points",
       {Range("B1", 0, 1000, 1), Range("B3", 0, 1000, 1), Range("B4", 0, 1000, 1)},
       {}},
  };
  for (const Case& c : cases) {
    const OptimizePlanCheck check = CheckOptimizePlan(c.ranges);
    EXPECT_EQ(check.problem, c.expected.problem) << c.name;
    EXPECT_EQ(check.range, c.expected.range) << c.name;
  }
}

TEST(OptimizePlanTest, LatticeValuesReadAsTheDecimalsOfTheRange) {
  EXPECT_EQ(LatticeValues(Range("B3", 300, 500, 50)),
            (std::vector<double>{300, 350, 400, 450, 500}));
  // TO is reached within a thousandth of a step, and not passed.
  EXPECT_EQ(LatticeValues(Range("B3", 0, 99.95, 50)), (std::vector<double>{0, 50, 100}));
  EXPECT_EQ(LatticeValues(Range("B3", 0, 99.9, 50)), (std::vector<double>{0, 50}));
  // 0.1 + 2 × 0.05 is 0.2 to the double, not 0.20000000000000001.
  EXPECT_EQ(LatticeValues(Range("mu", 0.1, 0.2, 0.05)), (std::vector<double>{0.1, 0.15, 0.2}));
  // Off the field's display grid the values are the range's own.
  EXPECT_EQ(LatticeValues(Range("B3", 300.5, 400.5, 50)),
            (std::vector<double>{300.5, 350.5, 400.5}));

  EXPECT_EQ(DefaultOptimizeStep(*FindDesignField("B1")), 50);
  EXPECT_EQ(DefaultOptimizeStep(*FindDesignField("groundwaterLevel")), 0.05);
  EXPECT_EQ(DefaultOptimizeStep(*FindDesignField("psi")), 1);
}

}  // namespace
}  // namespace wallcheck::core
