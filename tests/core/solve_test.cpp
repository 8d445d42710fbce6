#include "core/explore/solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/gb50007/standard_check.h"
#include "core/legacy/calculation.h"

namespace wallcheck::core {
namespace {

// A brute-force scan, ten times finer than the solver's: the first passing
// point and the number of changes along the way.
struct BruteForce {
  bool found = false;
  double lastFail = 0;
  double firstPass = 0;
  int crossings = 0;
};

BruteForce Scan(double from, double to, const std::function<bool(double)>& passes) {
  BruteForce scan;
  const double low = std::min(from, to);
  const double high = std::max(from, to);
  constexpr int kSteps = 10 * kSolveScanSteps;
  bool previous = false;
  for (int i = 0; i <= kSteps; ++i) {
    const double x = std::lerp(low, high, static_cast<double>(i) / kSteps);
    const bool now = passes(x);
    if (i > 0 && now != previous) {
      ++scan.crossings;
    }
    if (now && !scan.found) {
      scan.found = true;
      scan.firstPass = x;
      scan.lastFail = i > 0 ? std::lerp(low, high, static_cast<double>(i - 1) / kSteps) : x;
    }
    previous = now;
  }
  return scan;
}

TEST(FindSmallestPassingTest, AgreesWithABruteForceScan) {
  struct Case {
    const char* name;
    double from;
    double to;
    std::function<bool(double)> passes;
    int crossings;  // as the solver's own scan counts them
  };
  const Case cases[] = {
      {"threshold", 0, 10, [](double x) { return x >= 3.7; }, 1},
      {"threshold, range downwards", 10, 0, [](double x) { return x >= 3.7; }, 1},
      {"negative range", -50, -10, [](double x) { return x * x <= 400; }, 1},
      {"passes everywhere", 2, 5, [](double) { return true; }, 0},
      {"passes at the low end only", 0, 10, [](double x) { return x <= 4; }, 1},
      {"passes in a band", 0, 10, [](double x) { return x >= 2.25 && x <= 3.5; }, 2},
      {"two bands", 0, 10, [](double x) { return (x >= 2 && x <= 3) || x >= 7.123; }, 3},
      {"passes nowhere", 0, 10, [](double) { return false; }, 0},
      {"threshold at the top", 0, 10, [](double x) { return x >= 10; }, 1},
  };
  for (const Case& c : cases) {
    const SolveResult result = FindSmallestPassing(c.from, c.to, c.passes);
    const BruteForce scan = Scan(c.from, c.to, c.passes);
    EXPECT_EQ(result.found, scan.found) << c.name;
    EXPECT_EQ(result.crossings, c.crossings) << c.name;
    if (!scan.found) {
      continue;
    }
    const double width = std::fabs(c.to - c.from) * kSolveTolerance;
    EXPECT_TRUE(c.passes(result.value)) << c.name;
    EXPECT_GT(result.value, scan.lastFail - width) << c.name;
    EXPECT_LE(result.value, scan.firstPass) << c.name;
    if (result.value > std::min(c.from, c.to)) {
      EXPECT_FALSE(c.passes(result.value - width)) << c.name << ": not the smallest";
    }
  }
}

TEST(FindSmallestPassingTest, EdgesOfTheRange) {
  int calls = 0;
  const auto counted = [&calls](double x) {
    ++calls;
    return x >= 0;
  };
  // Ends that are not finite are refused without a single evaluation.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(FindSmallestPassing(0, inf, counted).found);
  EXPECT_FALSE(FindSmallestPassing(std::nan(""), 1, counted).found);
  EXPECT_EQ(calls, 0);

  // A range of one value is that value, or nothing.
  SolveResult one = FindSmallestPassing(5, 5, counted);
  EXPECT_TRUE(one.found);
  EXPECT_EQ(one.value, 5);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(FindSmallestPassing(-5, -5, counted).found);

  // The whole double range: no overflow, and the work stays bounded.
  calls = 0;
  const double max = std::numeric_limits<double>::max();
  const SolveResult wide = FindSmallestPassing(-max, max, counted);
  ASSERT_TRUE(wide.found);
  EXPECT_GE(wide.value, 0);
  EXPECT_LE(wide.value, 2 * (max / 1e6));
  EXPECT_LE(calls, kSolveScanSteps + 1 + 20);

  // Neighbouring doubles: the bisection stops when halving cannot move.
  const double next = std::nextafter(1.0, 2.0);
  const SolveResult tight = FindSmallestPassing(1.0, next, [next](double x) { return x >= next; });
  ASSERT_TRUE(tight.found);
  EXPECT_EQ(tight.value, next);

  // A passing stretch narrower than a scan step can be missed: the limit of
  // a scan of 1000 steps, which the documentation states.
  EXPECT_FALSE(FindSmallestPassing(0, 1000, [](double x) { return x > 2.25 && x < 2.75; }).found);
}

TEST(SolveSmallestPassingTest, FindsTheCrestWidthAtWhichTheReportPasses) {
  const DesignField& b3 = *FindDesignField("B3");
  const DesignField& h4 = *FindDesignField("H4");
  struct Case {
    const char* name;
    const DesignField* field;
    double from;
    double to;
    double mu;
  };
  const Case cases[] = {
      {"crest width", &b3, 500, 3000, 0.3},
      {"crest width, more friction", &b3, 3000, 0, 0.4},
      {"retained height, a band", &h4, 0, 8000, 0.3},
      {"crest width, none passes", &b3, 500, 600, 0.3},
  };
  for (const Case& c : cases) {
    DesignCase base;
    base.calcParams.mu = c.mu;
    const auto passes = [&](double value) {
      DesignCase trial = base;
      c.field->ref(trial) = value;
      return AllChecksPass(trial, CheckMethod::kReport);
    };
    const SolveResult result =
        SolveSmallestPassing(base, *c.field, c.from, c.to, CheckMethod::kReport);
    const BruteForce scan = Scan(c.from, c.to, passes);
    ASSERT_EQ(result.found, scan.found) << c.name;
    EXPECT_EQ(result.crossings > 1, scan.crossings > 1) << c.name;
    if (scan.found) {
      EXPECT_TRUE(passes(result.value)) << c.name;
      EXPECT_GT(result.value, scan.lastFail) << c.name;
      EXPECT_LE(result.value, scan.firstPass) << c.name;
    }
  }
}

TEST(SolveSmallestPassingTest, TheStandardMethodUsesTheStandardChecksVerdicts) {
  // Whether or not the standard check applies to these cases, the solver
  // follows its AllPass, and the report's verdicts play no part.
  const DesignField& b3 = *FindDesignField("B3");
  const DesignCase base;
  const SolveResult result = SolveSmallestPassing(base, b3, 500, 4000, CheckMethod::kStandard);
  const auto passes = [&](double value) {
    DesignCase trial = base;
    trial.wallSection.B3 = value;
    return CheckStandard(trial).AllPass();
  };
  const BruteForce scan = Scan(500, 4000, passes);
  ASSERT_EQ(result.found, scan.found);
  if (result.found) {
    EXPECT_TRUE(passes(result.value));
    EXPECT_LE(result.value, scan.firstPass);
  }
}

}  // namespace
}  // namespace wallcheck::core
