#include "core/design_explorer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "core/solve.h"
#include "core/standard_check.h"

namespace wallcheck::core {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();

// Equal bit for bit, so that two NaNs of one computation compare equal.
bool Same(double a, double b) { return SameBits(a, b); }

const DesignField& Field(const char* name) {
  const DesignField* field = FindDesignField(name);
  EXPECT_NE(field, nullptr) << name;
  return *field;
}

DesignCase With(DesignCase base, const DesignField& field, double value) {
  field.ref(base) = value;
  return base;
}

// Fields and ranges over which the report's verdicts change, in different ways.
struct Sweep {
  const char* field;
  double low;
  double high;
  double mu;  // the base case's friction coefficient
};
const Sweep kSweeps[] = {
    {"B3", 200, 6000, 0.3},    // sliding passes from some crest width on
    {"mu", 0.1, 0.8, 0.3},     // sliding passes from some friction on
    {"H4", 1000, 8000, 0.45},  // passes up to some height
    {"beta", -20, 40, 0.4},    // the fill's slope
    {"B1", 0, 4000, 0.4},      // the toe
    {"psi", 0, 45, 0.3},       // the friction angle
};

DesignCase SweepBase(const Sweep& sweep) {
  DesignCase base;
  base.calcParams.mu = sweep.mu;
  return base;
}

TEST(SampleCurve, EachPointIsTheCoresCaseForBothMethods) {
  for (const Sweep& sweep : kSweeps) {
    const DesignField& field = Field(sweep.field);
    const DesignCase base = SweepBase(sweep);
    const ExplorerCurve curve = SampleCurve(base, field, {sweep.low, sweep.high}, 41);
    ASSERT_EQ(curve.values.size(), 41U);
    ASSERT_EQ(curve.report.size(), 41U);
    ASSERT_EQ(curve.standard.size(), 41U);
    EXPECT_EQ(curve.values.front(), sweep.low);
    EXPECT_EQ(curve.values.back(), sweep.high);
    for (std::size_t i = 0; i < 41; ++i) {
      SCOPED_TRACE(std::string(sweep.field) + " point " + std::to_string(i));
      EXPECT_NEAR(curve.values[i], sweep.low + (sweep.high - sweep.low) * i / 40.0,
                  1e-12 * (sweep.high - sweep.low));
      const DesignCase trial = With(base, field, curve.values[i]);
      const CalcValues v = CalculateValues(trial);
      const CheckFigures& report = curve.report[i];
      EXPECT_TRUE(report.applicable);
      EXPECT_TRUE(Same(report.Kt, v.Kt));
      EXPECT_TRUE(Same(report.Ks, v.Ks));
      EXPECT_TRUE(Same(report.eOverB, v.eOverB));
      EXPECT_TRUE(Same(report.Pkmax, v.Pkmax));
      EXPECT_EQ(report.AllPass(), v.overturningOk && v.slidingOk && v.eccentricityOk);

      const StandardCheck s = CheckStandard(trial);
      const CheckFigures& standard = curve.standard[i];
      EXPECT_EQ(standard.applicable, s.applicable);
      EXPECT_EQ(standard.AllPass(), s.AllPass());
      if (s.applicable) {
        EXPECT_TRUE(Same(standard.Kt, s.Kt));
        EXPECT_TRUE(Same(standard.Ks, s.Ks));
        EXPECT_TRUE(Same(standard.eOverB, std::abs(s.e) / s.B));
        EXPECT_TRUE(Same(standard.Pkmax, s.pkmax));
      }
    }
  }
}

// The shaded stretches against a scan ten times as fine as the curve: every
// scanned value inside a stretch passes, every one outside fails, save those
// within the bisection's resolution of an edge. Each inner edge passes and a
// value just beyond it fails. The first stretch starts where the solver's
// smallest passing value is.
TEST(PassingStretches, AgreeWithABruteForceScan) {
  constexpr int kScan = 4000;
  for (const Sweep& sweep : kSweeps) {
    for (const CheckMethod method : {CheckMethod::kReport, CheckMethod::kStandard}) {
      SCOPED_TRACE(std::string(sweep.field) +
                   (method == CheckMethod::kReport ? " report" : " standard"));
      const DesignField& field = Field(sweep.field);
      const DesignCase base = SweepBase(sweep);
      const ValueRange range{sweep.low, sweep.high};
      const double width = sweep.high - sweep.low;
      const std::vector<PassingStretch> stretches =
          PassingStretches(base, field, SampleCurve(base, field, range), method);
      const auto passes = [&](double value) {
        return AllChecksPass(With(base, field, value), method);
      };

      for (int i = 0; i <= kScan; ++i) {
        const double value = sweep.low + width * i / kScan;
        bool inside = false;
        bool nearEdge = false;
        for (const PassingStretch& s : stretches) {
          inside = inside || (s.from <= value && value <= s.to);
          nearEdge = nearEdge || std::abs(value - s.from) < 2e-6 * width ||
                     std::abs(value - s.to) < 2e-6 * width;
        }
        if (!nearEdge) {
          EXPECT_EQ(inside, passes(value)) << "at " << value;
        }
      }
      for (const PassingStretch& s : stretches) {
        EXPECT_LE(s.from, s.to);
        EXPECT_TRUE(passes(s.from));
        EXPECT_TRUE(passes(s.to));
        if (s.from > sweep.low) {
          EXPECT_FALSE(passes(s.from - 2e-6 * width)) << "below " << s.from;
        }
        if (s.to < sweep.high) {
          EXPECT_FALSE(passes(s.to + 2e-6 * width)) << "above " << s.to;
        }
      }

      const SolveResult solved = SolveSmallestPassing(base, field, sweep.low, sweep.high, method);
      ASSERT_EQ(solved.found, !stretches.empty());
      if (solved.found) {
        EXPECT_NEAR(stretches.front().from, solved.value, 2e-6 * width);
      }
    }
  }
}

TEST(PassingStretches, TheReportSweepsCoverBoundedAndOpenStretches) {
  // Guards the table above: it must hold an edge inside the range, a stretch
  // reaching the low end and one reaching the high end, or the scan proves little.
  bool inner = false;
  bool atLow = false;
  bool atHigh = false;
  for (const Sweep& sweep : kSweeps) {
    const DesignCase base = SweepBase(sweep);
    const DesignField& field = Field(sweep.field);
    for (const PassingStretch& s :
         PassingStretches(base, field, SampleCurve(base, field, {sweep.low, sweep.high}),
                          CheckMethod::kReport)) {
      atLow = atLow || s.from == sweep.low;
      atHigh = atHigh || s.to == sweep.high;
      inner = inner || s.from > sweep.low || s.to < sweep.high;
    }
  }
  EXPECT_TRUE(inner);
  EXPECT_TRUE(atLow);
  EXPECT_TRUE(atHigh);
}

TEST(OutcomeOf, TheFirstFailingCheckInReportOrder) {
  const auto figures = [](bool applicable, bool overturning, bool sliding, bool eccentricity) {
    CheckFigures f;
    f.applicable = applicable;
    f.overturningOk = overturning;
    f.slidingOk = sliding;
    f.eccentricityOk = eccentricity;
    return f;
  };
  EXPECT_EQ(OutcomeOf(figures(true, true, true, true)), CaseOutcome::kPasses);
  EXPECT_EQ(OutcomeOf(figures(true, false, false, false)), CaseOutcome::kOverturning);
  EXPECT_EQ(OutcomeOf(figures(true, true, false, false)), CaseOutcome::kSliding);
  EXPECT_EQ(OutcomeOf(figures(true, true, true, false)), CaseOutcome::kEccentricity);
  EXPECT_EQ(OutcomeOf(figures(false, true, true, true)), CaseOutcome::kNotApplicable);
}

// The map's cells against the report's own verdicts at each cell's centre.
TEST(DesignMap, CellsAreTheReportsVerdictsAtTheirCentres) {
  const DesignCase base;
  MapPlan plan;
  plan.xField = &Field("B3");
  plan.x = {300, 4000};
  plan.columns = 37;
  plan.yField = &Field("H4");
  plan.y = {1000, 12000};
  plan.rows = 23;
  const std::vector<CaseOutcome> cells = ComputeDesignMap(base, plan);
  ASSERT_EQ(cells.size(), 37U * 23U);

  int seen[5] = {};
  for (int row = 0; row < plan.rows; ++row) {
    for (int column = 0; column < plan.columns; ++column) {
      SCOPED_TRACE("cell " + std::to_string(column) + ", " + std::to_string(row));
      const double x = MapColumnValue(plan, column);
      const double y = MapRowValue(plan, row);
      EXPECT_NEAR(x, 300 + 3700 * (column + 0.5) / 37, 1e-9);
      EXPECT_NEAR(y, 1000 + 11000 * (row + 0.5) / 23, 1e-9);
      DesignCase trial = base;
      trial.wallSection.B3 = x;
      trial.wallSection.H4 = y;
      const CalcValues v = CalculateValues(trial);
      const CaseOutcome expected = !v.overturningOk    ? CaseOutcome::kOverturning
                                   : !v.slidingOk      ? CaseOutcome::kSliding
                                   : !v.eccentricityOk ? CaseOutcome::kEccentricity
                                                       : CaseOutcome::kPasses;
      const CaseOutcome cell =
          cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(plan.columns) +
                static_cast<std::size_t>(column)];
      EXPECT_EQ(cell, expected);
      ++seen[static_cast<int>(cell)];
    }
  }
  // The ranges are chosen so that the map shows passing cells and more than
  // one way of failing.
  EXPECT_GT(seen[static_cast<int>(CaseOutcome::kPasses)], 0);
  EXPECT_GT(seen[static_cast<int>(CaseOutcome::kOverturning)] +
                seen[static_cast<int>(CaseOutcome::kEccentricity)],
            0);
  EXPECT_GT(seen[static_cast<int>(CaseOutcome::kSliding)], 0);
}

TEST(DesignMap, BandsOfRowsMakeTheWholeMapAndTheStandardMapFollowsItsCheck) {
  const DesignCase base;
  MapPlan plan;
  plan.xField = &Field("mu");
  plan.x = {0.6, 0.1};  // reversed: the cells follow the ends as given
  plan.columns = 9;
  plan.yField = &Field("beta");
  plan.y = {0, 30};
  plan.rows = 7;
  plan.method = CheckMethod::kStandard;
  std::vector<CaseOutcome> banded(std::size_t{9} * 7, CaseOutcome::kPasses);
  ComputeMapRows(base, plan, 4, 99, banded);
  ComputeMapRows(base, plan, -3, 4, banded);
  EXPECT_EQ(banded, ComputeDesignMap(base, plan));
  for (int row = 0; row < plan.rows; ++row) {
    for (int column = 0; column < plan.columns; ++column) {
      const StandardCheck s = CheckStandard(MapCellCase(base, plan, column, row));
      const CaseOutcome cell =
          banded[static_cast<std::size_t>(row) * 9 + static_cast<std::size_t>(column)];
      EXPECT_EQ(cell == CaseOutcome::kNotApplicable, !s.applicable);
      EXPECT_EQ(cell == CaseOutcome::kPasses, s.AllPass());
    }
  }

  // No fields, no cells, or too small a buffer: nothing computed, nothing written.
  plan.yField = nullptr;
  EXPECT_TRUE(ComputeDesignMap(base, plan).empty());
  plan.yField = &Field("beta");
  plan.rows = 0;
  EXPECT_TRUE(ComputeDesignMap(base, plan).empty());
  plan.rows = 7;
  std::vector<CaseOutcome> small(5, CaseOutcome::kSliding);
  ComputeMapRows(base, plan, 0, 7, small);
  EXPECT_EQ(small, std::vector<CaseOutcome>(5, CaseOutcome::kSliding));
}

TEST(Ranges, WhatTheExplorerRefuses) {
  EXPECT_EQ(CheckRange(750, 2250), RangeProblem::kNone);
  EXPECT_EQ(CheckRange(2250, 750), RangeProblem::kNone);  // either order
  EXPECT_EQ(CheckRange(-kLargest, 0), RangeProblem::kNone);
  EXPECT_EQ(CheckRange(kNaN, 1), RangeProblem::kNotFinite);
  EXPECT_EQ(CheckRange(1, kNaN), RangeProblem::kNotFinite);
  EXPECT_EQ(CheckRange(-kInf, 1), RangeProblem::kNotFinite);
  EXPECT_EQ(CheckRange(1, kInf), RangeProblem::kNotFinite);
  EXPECT_EQ(CheckRange(3, 3), RangeProblem::kEmpty);
  EXPECT_EQ(CheckRange(0.0, -0.0), RangeProblem::kEmpty);
  EXPECT_EQ(CheckRange(-kLargest, kLargest), RangeProblem::kTooWide);
  EXPECT_EQ(CheckRange(kLargest, -1e308), RangeProblem::kTooWide);
}

TEST(Ranges, DefaultIsHalfEitherSideAndAlwaysUsable) {
  struct Row {
    double value;
    double low;
    double high;
  };
  const Row rows[] = {
      {1500, 750, 2250},
      {-0.5, -0.75, -0.25},
      {0.3, 0.15, 0.44999999999999996},
      {0, -1, 1},
      {-0.0, -1, 1},
      {kNaN, -1, 1},
      {kInf, -1, 1},
      {1.5e308, 7.5e307, kLargest},
      {-kLargest, -kLargest, -kLargest / 2},
      {5e-324, -1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    const ValueRange range = DefaultRange(Field("B3"), row.value);
    EXPECT_EQ(range.low, row.low);
    EXPECT_EQ(range.high, row.high);
    EXPECT_EQ(CheckRange(range.low, range.high), RangeProblem::kNone);
  }
}

TEST(SampleCurve, DegenerateRangesStayFiniteInLengthAndValues) {
  const DesignCase base;
  const DesignField& b3 = Field("B3");
  // Too few points are taken as two: the two ends.
  const ExplorerCurve two = SampleCurve(base, b3, {100, 200}, -5);
  EXPECT_EQ(two.values, (std::vector<double>{100, 200}));
  // The whole double range: every value is finite, the ends are exact.
  const ExplorerCurve wide = SampleCurve(base, b3, {-kLargest, kLargest}, 9);
  ASSERT_EQ(wide.values.size(), 9U);
  EXPECT_EQ(wide.values.front(), -kLargest);
  EXPECT_EQ(wide.values.back(), kLargest);
  for (double value : wide.values) {
    EXPECT_TRUE(std::isfinite(value)) << value;
  }
  EXPECT_TRUE(PassingStretches(base, b3, {}, CheckMethod::kReport).empty());
}

TEST(AxisTicks, RoundStepsWithinTheRange) {
  struct Row {
    const char* name;
    double low;
    double high;
    int maxTicks;
    std::vector<double> ticks;
  };
  const Row rows[] = {
      {"unit steps", 0, 5, 5, {0, 1, 2, 3, 4, 5}},
      {"twos", 0, 10, 5, {0, 2, 4, 6, 8, 10}},
      {"fives inside", 750, 2250, 6, {1000, 1500, 2000}},
      {"across zero", -1, 1, 4, {-1, -0.5, 0, 0.5, 1}},
      {"negative", -0.75, -0.25, 5, {-0.7, -0.6, -0.5, -0.4, -0.3}},
      {"huge", 1e300, 1.5e300, 5, {1e300, 1.1e300, 1.2e300, 1.3e300, 1.4e300, 1.5e300}},
      {"reversed", 2, 1, 5, {}},
      {"empty", 1, 1, 5, {}},
      {"not a number", kNaN, 1, 5, {}},
      {"infinite", 0, kInf, 5, {}},
      {"wider than doubles", -kLargest, kLargest, 5, {}},
      {"no tick wanted", 0, 1, 0, {}},
      {"below the smallest step", 0, 5e-324, 3, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<double> ticks = AxisTicks(row.low, row.high, row.maxTicks);
    ASSERT_EQ(ticks.size(), row.ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_NEAR(ticks[i], row.ticks[i], 1e-12 * std::abs(row.ticks[i])) << i;
    }
  }
  // A range finer than the doubles around it gives at most a few ticks, all
  // inside it, and returns.
  const double one = 1;
  for (const std::vector<double>& ticks :
       {AxisTicks(one, std::nextafter(one, 2.0), 5), AxisTicks(1e20, 1e20 + 65536, 8)}) {
    EXPECT_LE(ticks.size(), 9U);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
      EXPECT_LT(ticks[i - 1], ticks[i]);
    }
  }
}

}  // namespace
}  // namespace wallcheck::core
