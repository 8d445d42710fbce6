#include "core/explore/design_explorer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "build_speed.h"
#include "core/check/design_check.h"
#include "core/explore/solve.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calculation.h"
#include "core/slope/overall_stability.h"

namespace wallcheck::core {
namespace {

using test::kSlowBuild;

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

// The standard method searches slip circles wherever the rest passes: the
// sanitizers' build checks it on the first two sweeps alone.
bool SweepsStandard(const Sweep& sweep) { return !kSlowBuild || &sweep < kSweeps + 2; }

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
      // The overall stability too, searched afresh here.
      EXPECT_EQ(standard.AllPass(), CheckDesign(trial).pass);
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
  for (const Sweep& sweep : kSweeps) {
    for (const CheckMethod method : {CheckMethod::kReport, CheckMethod::kStandard}) {
      if (method == CheckMethod::kStandard && !SweepsStandard(sweep)) {
        continue;
      }
      // The standard method's overall stability costs a slip-circle search
      // where the rest passes: a coarser scan.
      const int scan = method == CheckMethod::kReport ? 4000 : kSlowBuild ? 100 : 800;
      SCOPED_TRACE(std::string(sweep.field) +
                   (method == CheckMethod::kReport ? " report" : " standard"));
      const DesignField& field = Field(sweep.field);
      const DesignCase base = SweepBase(sweep);
      const ValueRange range{sweep.low, sweep.high};
      const double width = sweep.high - sweep.low;
      const std::vector<PassingStretch> stretches =
          PassingStretches(base, field, SampleCurve(base, field, range), method);
      OverallStart start;
      const auto passes = [&](double value) {
        return AllChecksPass(With(base, field, value), method, &start);
      };

      for (int i = 0; i <= scan; ++i) {
        const double value = sweep.low + width * i / scan;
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

TEST(OutcomeOf, TheFirstFailingCheckInOrder) {
  struct Row {
    const char* name;
    bool applicable;
    bool overturning, sliding, eccentricity, bearing, seismic, wallBody, overall;
    CaseOutcome outcome;
  };
  const Row rows[] = {
      {"all pass", true, true, true, true, true, true, true, true, CaseOutcome::kPasses},
      {"every check fails", true, false, false, false, false, false, false, false,
       CaseOutcome::kOverturning},
      {"sliding first", true, true, false, false, false, false, false, false,
       CaseOutcome::kSliding},
      {"eccentricity", true, true, true, false, false, true, true, true,
       CaseOutcome::kEccentricity},
      {"bearing before the earthquake", true, true, true, true, false, false, true, true,
       CaseOutcome::kBearing},
      {"earthquake only", true, true, true, true, true, false, true, true, CaseOutcome::kSeismic},
      {"wall body", true, true, true, true, true, true, false, false, CaseOutcome::kWallBody},
      {"overall stability", true, true, true, true, true, true, true, false,
       CaseOutcome::kOverallStability},
      {"not applicable", false, true, true, true, true, true, true, true,
       CaseOutcome::kNotApplicable},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CheckFigures f;
    f.applicable = row.applicable;
    f.overturningOk = row.overturning;
    f.slidingOk = row.sliding;
    f.eccentricityOk = row.eccentricity;
    f.bearingOk = row.bearing;
    f.seismicOk = row.seismic;
    f.wallBodyOk = row.wallBody;
    f.overallStabilityOk = row.overall;
    EXPECT_EQ(OutcomeOf(f), row.outcome);
    EXPECT_EQ(f.AllPass(), row.outcome == CaseOutcome::kPasses);
  }
}

// The standard check's outcome worked out from its own record: the static
// situation's three checks, then either situation's bearing verdict, then the
// earthquake situation (which fails when it does not apply).
CaseOutcome StandardOutcome(const StandardCheck& s) {
  if (!s.applicable) {
    return CaseOutcome::kNotApplicable;
  }
  if (!s.overturningOk) {
    return CaseOutcome::kOverturning;
  }
  if (!s.slidingOk) {
    return CaseOutcome::kSliding;
  }
  if (!s.eccentricityOk) {
    return CaseOutcome::kEccentricity;
  }
  const bool seismicApplies = s.seismic && s.seismic->applicable;
  if (s.bearing && (!s.bearingOk || (seismicApplies && !s.seismic->bearingOk))) {
    return CaseOutcome::kBearing;
  }
  if (s.seismic && !(seismicApplies && s.seismic->overturningOk && s.seismic->slidingOk &&
                     s.seismic->liftedOk)) {
    return CaseOutcome::kSeismic;
  }
  if (s.body && !s.body->AllPass()) {
    return CaseOutcome::kWallBody;
  }
  return CaseOutcome::kPasses;
}

// A wall on a gentler fill of firmer soil, to which the earthquake situation
// applies (the defaults' fill at 15° is steeper than φ − θ).
DesignCase SeismicBase(double intensity, double mu, double fak) {
  DesignCase c;
  c.wallSection.beta = 5;
  c.fillSoil.psi = 20;
  c.calcParams.mu = mu;
  c.standardCheck.seismicIntensity = intensity;
  c.standardCheck.fak = fak;
  return c;
}

TEST(StandardOutcome, EverySituationDecides) {
  struct Row {
    const char* name;
    DesignCase designCase;
    CaseOutcome outcome;
  };
  DesignCase defaults8;
  defaults8.standardCheck.seismicIntensity = 8;
  defaults8.standardCheck.fak = 180;
  DesignCase weakGround;
  weakGround.standardCheck.fak = 80;
  DesignCase weakConcrete;  // 0.01 MPa: the body cannot carry its own weight
  weakConcrete.standardCheck.fc = 0.01;
  const Row rows[] = {
      {"static only, passes", DesignCase{}, CaseOutcome::kPasses},
      {"intensity 8 on the defaults: the fill too steep for the seismic angle", defaults8,
       CaseOutcome::kSeismic},
      {"intensity 9, slides only in the earthquake", SeismicBase(9, 0.2, 0), CaseOutcome::kSeismic},
      {"intensity 9, passes", SeismicBase(9, 0.3, 180), CaseOutcome::kPasses},
      {"fak 87: bearing fails only against faE", SeismicBase(9, 0.3, 87), CaseOutcome::kBearing},
      {"fak 80: the static bearing fails", weakGround, CaseOutcome::kBearing},
      {"bearing decides before the earthquake", SeismicBase(9, 0.2, 80), CaseOutcome::kBearing},
      {"the wall body crushes, the rest holds", weakConcrete, CaseOutcome::kWallBody},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const StandardCheck s = CheckStandard(row.designCase);
    const CheckFigures f = FiguresOf(row.designCase, CheckMethod::kStandard);
    EXPECT_EQ(StandardOutcome(s), row.outcome);
    EXPECT_EQ(OutcomeOf(f), row.outcome);
    EXPECT_EQ(f.AllPass(), s.AllPass());
    // The report's method knows none of the new situations.
    const CheckFigures report = FiguresOf(row.designCase, CheckMethod::kReport);
    EXPECT_TRUE(report.bearingOk && report.seismicOk);
  }
  // The earthquake-only failures really pass every static check.
  for (const DesignCase& c : {SeismicBase(9, 0.2, 0), SeismicBase(9, 0.3, 87)}) {
    const StandardCheck s = CheckStandard(c);
    EXPECT_TRUE(s.overturningOk && s.slidingOk && s.eccentricityOk);
    ASSERT_TRUE(s.seismic.has_value());
    EXPECT_TRUE(s.seismic->applicable);
  }
  EXPECT_TRUE(CheckStandard(SeismicBase(9, 0.3, 87)).bearingOk);
}

// A standard map across friction and the ground's capacity in an earthquake
// shows each of the new outcomes, cell by cell as the check's record says;
// the curve's passing stretches keep to every situation too.
TEST(StandardOutcome, MapsAndStretchesJudgeEverySituation) {
  const DesignCase base = SeismicBase(9, 0.3, 180);
  MapPlan plan;
  plan.xField = &Field("mu");
  plan.x = {0.1, 0.5};
  plan.columns = 17;
  plan.yField = &Field("fak");
  plan.y = {60, 200};
  plan.rows = 13;
  plan.method = CheckMethod::kStandard;
  const std::vector<CaseOutcome> cells = ComputeDesignMap(base, plan);
  ASSERT_EQ(cells.size(), 17U * 13U);
  int seen[kCaseOutcomes] = {};
  for (int row = 0; row < plan.rows; ++row) {
    for (int column = 0; column < plan.columns; ++column) {
      const CaseOutcome cell = cells[static_cast<std::size_t>(row) * 17 + column];
      EXPECT_EQ(cell, StandardOutcome(CheckStandard(MapCellCase(base, plan, column, row))))
          << column << ", " << row;
      ++seen[static_cast<int>(cell)];
    }
  }
  EXPECT_GT(seen[static_cast<int>(CaseOutcome::kPasses)], 0);
  EXPECT_GT(seen[static_cast<int>(CaseOutcome::kBearing)], 0);
  EXPECT_GT(seen[static_cast<int>(CaseOutcome::kSeismic)], 0);

  // Friction from 0.1 up: the static checks pass throughout, the earthquake's
  // sliding only from some value on; the stretch starts where the check does.
  const DesignField& mu = Field("mu");
  const ExplorerCurve curve = SampleCurve(base, mu, {0.1, 0.5}, 81);
  const std::vector<PassingStretch> stretches =
      PassingStretches(base, mu, curve, CheckMethod::kStandard);
  ASSERT_EQ(stretches.size(), 1U);
  EXPECT_GT(stretches[0].from, 0.1);
  EXPECT_TRUE(CheckStandard(With(base, mu, stretches[0].from)).AllPass());
  EXPECT_FALSE(CheckStandard(With(base, mu, stretches[0].from - 1e-6)).AllPass());
  EXPECT_TRUE(CheckStandard(With(base, mu, 0.1)).slidingOk);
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

// The overall-stability layer of a standard map over the ground's c and φ,
// on which every other check passes: each cell passes exactly when the
// command line's "ok" would (the standard check and the overall stability
// both pass), though its searches start from the cell before it in the row
// and the command line's search starts cold.
TEST(DesignMap, TheOverallStabilityLayerJudgesTheCellsThatPassTheRest) {
  DesignCase base;
  MapPlan plan;
  plan.xField = &Field("foundationPhi");
  plan.x = {12, 40};
  plan.columns = 5;
  plan.yField = &Field("foundationC");
  plan.y = {0, 8};
  plan.rows = 4;
  plan.method = CheckMethod::kStandard;
  const std::vector<CaseOutcome> others = ComputeDesignMap(base, plan);
  const std::vector<CaseOutcome> layered = ComputeDesignMapWithOverall(base, plan);
  ASSERT_EQ(layered.size(), 20u);
  int seen[kCaseOutcomes] = {};
  for (int row = 0; row < plan.rows; ++row) {
    for (int column = 0; column < plan.columns; ++column) {
      const std::size_t i = static_cast<std::size_t>(row) * 5 + static_cast<std::size_t>(column);
      const DesignCase cell = MapCellCase(base, plan, column, row);
      const bool ok = CheckDesign(cell).pass;
      EXPECT_EQ(others[i], CaseOutcome::kPasses) << column << ", " << row;
      EXPECT_EQ(layered[i] == CaseOutcome::kPasses, ok) << column << ", " << row;
      ++seen[static_cast<int>(layered[i])];
    }
  }
  EXPECT_GT(seen[static_cast<int>(CaseOutcome::kPasses)], 0);
  EXPECT_GT(seen[static_cast<int>(CaseOutcome::kOverallStability)], 0);

  // A cell that fails something else keeps that outcome, unsearched, and
  // leaves the start as it was; the report's map has no such layer.
  OverallStart start;
  EXPECT_FALSE(NeedsOverallStability(plan, CaseOutcome::kSliding));
  EXPECT_EQ(OverallLayerOutcome(base, plan, 0, 0, CaseOutcome::kSliding, start),
            CaseOutcome::kSliding);
  EXPECT_FALSE(start.staticCircle);
  MapPlan report = plan;
  report.method = CheckMethod::kReport;
  EXPECT_FALSE(NeedsOverallStability(report, CaseOutcome::kPasses));
  EXPECT_EQ(ComputeDesignMapWithOverall(base, report), ComputeDesignMap(base, report));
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

// The decimal a value prints as with `digits` decimals (glibc rounds the
// exact binary value), read back: the nearest multiple of 10^-digits, as an
// independent oracle of RoundToStep.
double PrintedAt(double value, int digits) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return std::strtod(text, nullptr);
}

TEST(RoundToStep, TheDecimalTheStepReads) {
  struct Row {
    double value;
    double step;
    StepRounding rounding;
    double rounded;
  };
  const Row rows[] = {
      // Values the explorer once wrote into the forms.
      {0.34826572265625, 0.001, StepRounding::kNearest, 0.348},
      {2616.666666666667, 1, StepRounding::kNearest, 2617},
      {1862.5917968749998, 1, StepRounding::kNearest, 1863},
      {12.345, 0.1, StepRounding::kNearest, 12.3},
      {7.74, 0.5, StepRounding::kNearest, 7.5},
      {7.76, 0.5, StepRounding::kNearest, 8},
      {0.3481, 0.001, StepRounding::kUp, 0.349},
      {0.3489, 0.001, StepRounding::kDown, 0.348},
      // On a multiple it stays, whichever way: 0.348·1000 is not quite 348.
      {0.348, 0.001, StepRounding::kUp, 0.348},
      {0.348, 0.001, StepRounding::kDown, 0.348},
      {-0.2504, 0.001, StepRounding::kNearest, -0.25},
      {-0.2504, 0.001, StepRounding::kUp, -0.25},
      {-0.2504, 0.001, StepRounding::kDown, -0.251},
      {1e14 + 0.3, 0.5, StepRounding::kNearest, 1e14 + 0.5},
      // Beyond 2^52 tenths the decimals are no longer whole: left as it is.
      {1e15 + 0.25, 0.5, StepRounding::kNearest, 1e15 + 0.25},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.value << " step " << row.step);
    EXPECT_TRUE(Same(RoundToStep(row.value, row.step, row.rounding), row.rounded))
        << RoundToStep(row.value, row.step, row.rounding);
  }
  // Zero is +0, so that a form does not show "-0".
  EXPECT_TRUE(Same(RoundToStep(-0.4, 1), 0.0));
  EXPECT_TRUE(Same(RoundToStep(-0.0, 0.1), 0.0));
  // Left alone: no number, no step, or beyond the doubles' whole numbers.
  EXPECT_TRUE(std::isnan(RoundToStep(kNaN, 1)));
  EXPECT_EQ(RoundToStep(kInf, 1), kInf);
  EXPECT_EQ(RoundToStep(1.5, 0), 1.5);
  EXPECT_EQ(RoundToStep(1.5, -1), 1.5);
  EXPECT_EQ(RoundToStep(1.5, kNaN), 1.5);
  EXPECT_EQ(RoundToStep(1e300, 0.001), 1e300);
  EXPECT_EQ(RoundToStep(kLargest, 1), kLargest);

  // Through the field table: each field's own step.
  EXPECT_TRUE(Same(RoundToStep(Field("mu"), 0.34826572265625), 0.348));
  EXPECT_TRUE(Same(RoundToStep(Field("H4"), 2616.666666666667), 2617.0));
  EXPECT_TRUE(Same(RoundToStep(Field("psi"), 12.345), 12.3));
  EXPECT_TRUE(Same(RoundToStep(Field("q"), 10.04), 10.0));
  EXPECT_TRUE(Same(RoundToStep(Field("fak"), 180.4), 180.0));

  // Against printf's correctly rounded decimals, over many values.
  std::uint64_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  for (int digits = 0; digits <= 4; ++digits) {
    const double step = digits == 0 ? 1 : std::pow(10.0, -digits);
    for (int i = 0; i < 5000; ++i) {
      const double value = (next() - 0.5) * std::pow(10.0, 1 + 5 * next());
      const double expected = PrintedAt(value, digits);
      ASSERT_TRUE(Same(RoundToStep(value, step), expected == 0 ? 0.0 : expected))
          << value << " to " << digits << " decimals";
    }
  }
}

TEST(StepGrid, TheMultiplesOfTheStepInsideTheRange) {
  // A crest width of 750 to 2250 mm: every millimetre.
  const StepGrid b3 = StepGridOf(Field("B3"), {750, 2250});
  ASSERT_TRUE(b3.valid());
  EXPECT_EQ(b3.step, 1);
  EXPECT_EQ(b3.count, 1500);
  EXPECT_EQ(b3.ValueAt(0), 750);
  EXPECT_EQ(b3.ValueAt(753), 1503);
  EXPECT_EQ(b3.ValueAt(1500), 2250);
  EXPECT_EQ(b3.IndexOf(1502.6), 753);
  EXPECT_EQ(b3.IndexOf(-5), 0);      // held to the range
  EXPECT_EQ(b3.IndexOf(1e9), 1500);  // held to the range
  EXPECT_EQ(b3.Nearest(1862.5917968749998), 1863);

  // γ 18.1 ± 50 %: ends off the step, the grid from 9.1 to 27.1 by 0.1, each
  // value the decimal.
  const ValueRange gammaRange = DefaultRange(Field("gamma"), 18.1);
  const StepGrid gamma = StepGridOf(Field("gamma"), gammaRange);
  ASSERT_TRUE(gamma.valid());
  EXPECT_EQ(gamma.count, 180);
  for (int i = 0; i <= gamma.count; ++i) {
    const double value = gamma.ValueAt(i);
    EXPECT_TRUE(Same(value, PrintedAt(9.1 + 0.1 * i, 1))) << i;
    EXPECT_GE(value, gammaRange.low);
    EXPECT_LE(value, gammaRange.high);
    EXPECT_EQ(gamma.IndexOf(value), i);
  }
  EXPECT_EQ(gamma.Nearest(9.05), 9.1);  // the range's own end: the multiple inside

  // A range of hundreds of kilometres takes coarser steps; one of the whole
  // doubles too, finite and ascending.
  const StepGrid wide = StepGridOf(Field("B3"), {0, 1e9});
  EXPECT_EQ(wide.step, 1e4);
  EXPECT_EQ(wide.count, 100000);
  const StepGrid all = StepGridOf(Field("B3"), {-1e307, 1e307});
  ASSERT_TRUE(all.valid());
  EXPECT_LE(all.count, kMaxGridSteps);
  for (int i = 1; i <= all.count; i += 997) {
    EXPECT_TRUE(std::isfinite(all.ValueAt(i)));
    EXPECT_LT(all.ValueAt(i - 1), all.ValueAt(i));
  }
  // Narrower than two steps: no grid, values taken as they come.
  for (const ValueRange range : {ValueRange{0, 1e-300}, ValueRange{0.2, 0.9}}) {
    const StepGrid none = StepGridOf(Field("B3"), range);
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.Nearest(0.5), 0.5);
  }
  EXPECT_FALSE(StepGridOf(Field("B3"), {1, 1}).valid());
  EXPECT_FALSE(StepGridOf(Field("B3"), {kNaN, 1}).valid());
}

// The smallest passing value on the step against a scan of every multiple in
// the range: it is the first one that passes.
TEST(SmallestPassingOnStep, IsTheFirstPassingMultiple) {
  for (const Sweep& sweep : kSweeps) {
    for (const CheckMethod method : {CheckMethod::kReport, CheckMethod::kStandard}) {
      if (method == CheckMethod::kStandard && !SweepsStandard(sweep)) {
        continue;
      }
      SCOPED_TRACE(std::string(sweep.field) +
                   (method == CheckMethod::kReport ? " report" : " standard"));
      const DesignField& field = Field(sweep.field);
      const DesignCase base = SweepBase(sweep);
      const ValueRange range{sweep.low, sweep.high};
      const SmallestPassing smallest = SmallestPassingOnStep(base, field, range, method);
      const StepGrid grid = StepGridOf(field, range);
      ASSERT_TRUE(grid.valid());
      int first = -1;
      OverallStart start;
      for (int i = 0; i <= grid.count && first < 0; ++i) {
        first = AllChecksPass(With(base, field, grid.ValueAt(i)), method, &start) ? i : -1;
      }
      ASSERT_EQ(smallest.solved.found, first >= 0);
      if (first < 0) {
        continue;
      }
      EXPECT_TRUE(smallest.onStep);
      EXPECT_TRUE(Same(smallest.value, grid.ValueAt(first)));
      EXPECT_TRUE(Same(smallest.value, RoundToStep(field, smallest.value)));
      EXPECT_GE(smallest.value, smallest.solved.value);
      EXPECT_LT(smallest.value, smallest.solved.value + grid.step);
    }
  }
  // μ for the defaults, as the report's method: 0.33519990234375 unrounded,
  // between 0.335, which fails, and 0.336.
  const SmallestPassing mu =
      SmallestPassingOnStep(DesignCase{}, Field("mu"), {0.15, 0.45}, CheckMethod::kReport);
  ASSERT_TRUE(mu.onStep);
  EXPECT_TRUE(Same(mu.value, 0.336)) << mu.value << " from " << mu.solved.value;
  EXPECT_FALSE(AllChecksPass(With(DesignCase{}, Field("mu"), 0.335), CheckMethod::kReport));
}

TEST(DesignMap, ACellIsTakenOnTheSteps) {
  MapPlan plan;
  plan.xField = &Field("mu");
  plan.x = {0.1, 0.6};
  plan.columns = 120;
  plan.yField = &Field("H4");
  plan.y = {1900, 5700};
  plan.rows = 120;
  for (int row = 0; row < plan.rows; row += 7) {
    for (int column = 0; column < plan.columns; column += 11) {
      const MapCellValues taken = TakenCellValues(plan, column, row);
      const double x = MapColumnValue(plan, column);
      const double y = MapRowValue(plan, row);
      EXPECT_TRUE(Same(taken.x, PrintedAt(x, 3))) << x;
      EXPECT_TRUE(Same(taken.y, std::round(y))) << y;
      EXPECT_LE(std::abs(taken.x - x), 0.0005 + 1e-12);
      EXPECT_LE(std::abs(taken.y - y), 0.5);
    }
  }
  // Row 9 of H4 1900 … 5700 is 2216.666… mm at its centre.
  EXPECT_EQ(MapRowValue(plan, 9), 1900 + 3800 * 9.5 / 120);
  EXPECT_EQ(TakenCellValues(plan, 0, 9).y, 2201);
}

}  // namespace
}  // namespace wallcheck::core
