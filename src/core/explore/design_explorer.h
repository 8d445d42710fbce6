#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "core/check/verdict_table.h"
#include "core/explore/solve.h"
#include "core/model/design_case.h"
#include "core/slope/overall_stability.h"

namespace wallcheck::core {

// What the design explorer shows of one case under one method: the figures it
// charts and the verdicts behind them.
//
//   Kt      overturning safety factor (standard: +inf when nothing overturns)
//   Ks      sliding safety factor (standard: +inf when nothing slides)
//   eOverB  report: e/b, the eccentricity over the base width;
//           standard: |e|/B, over the width B of the inclined base
//   Pkmax   kN/m2 (= kPa), the larger edge pressure on the base
//
// The figures are the static situation's. The verdicts beyond the first
// three are the standard check's further situations and checks; each is true
// where the case does not ask for it, and always under the report's method:
//
//   bearingOk           fak given: pk ≤ fa and pkmax ≤ 1.2·fa, and in an
//                       earthquake the same against faE (GB 50007 5.2.1,
//                       GB 50011 4.2.4)
//   seismicOk           seismicIntensity > 0: the earthquake situation applies
//                       and its overturning, sliding and lifted-base checks pass
//   wallBodyOk          the wall-body sections' strength
//   overallStabilityOk  the slip-circle search's factor against its limit
//
// A standard check that does not apply to the case leaves `applicable` false
// and every figure 0; such a case passes nothing.
struct CheckFigures {
  bool applicable = false;
  double Kt = 0;
  double Ks = 0;
  double eOverB = 0;
  double Pkmax = 0;
  bool overturningOk = false;
  bool slidingOk = false;
  bool eccentricityOk = false;
  bool bearingOk = true;
  bool seismicOk = true;
  bool wallBodyOk = true;
  bool overallStabilityOk = true;

  // Applicable, and every verdict of OutcomeRules() passes: for the standard
  // method, StandardCheck::AllPass.
  bool AllPass() const;
};

// The report's figures come from CalculateValues, the standard's from
// CheckStandard; the verdicts are theirs, unchanged. The overall stability,
// a slip-circle search of a millisecond or two against microseconds for the
// rest, is left out: overallStabilityOk stays true.
CheckFigures FiguresOf(const DesignCase& designCase, CheckMethod method);

// The same with the overall stability's verdict, for the standard method
// where everything else passes, its searches starting from `start`, which
// then holds the case's circles for a neighbouring case.
CheckFigures FiguresOf(const DesignCase& designCase, CheckMethod method, OverallStart& start);

// One way of failing: the outcome and the verdict that decides it.
struct OutcomeRule {
  CaseOutcome outcome;
  bool CheckFigures::*passes;
};

// The ways of failing in the order in which they decide a case: the static
// situation's three checks in the report's order, the bearing capacity, the
// earthquake situation, the wall body, the overall stability. A new verdict
// of the verdict table names one of these outcomes and needs nothing here; a
// new outcome is one verdict in CheckFigures, one CaseOutcome and one row.
inline constexpr OutcomeRule kOutcomeRules[] = {
    {CaseOutcome::kOverturning, &CheckFigures::overturningOk},
    {CaseOutcome::kSliding, &CheckFigures::slidingOk},
    {CaseOutcome::kEccentricity, &CheckFigures::eccentricityOk},
    {CaseOutcome::kBearing, &CheckFigures::bearingOk},
    {CaseOutcome::kSeismic, &CheckFigures::seismicOk},
    {CaseOutcome::kWallBody, &CheckFigures::wallBodyOk},
    {CaseOutcome::kOverallStability, &CheckFigures::overallStabilityOk},
};

CaseOutcome OutcomeOf(const CheckFigures& figures);

// A range of a field's values, low end first.
struct ValueRange {
  double low = 0;
  double high = 0;
};

// Why a pair of range ends cannot be explored; the ends may come in either order.
enum class RangeProblem {
  kNone,
  kNotFinite,  // an end is NaN or infinite
  kEmpty,      // both ends are the same value
  kTooWide,    // high − low overflows a double
};

RangeProblem CheckRange(double from, double to);

// The ends in ascending order. Only for ends that CheckRange accepts.
inline ValueRange OrderedRange(double from, double to) {
  return from <= to ? ValueRange{from, to} : ValueRange{to, from};
}

// The range a field starts with, by its explore rule: a fixed range, or the
// value ± a fraction of itself (±50 % for every field of the report's forms).
// Around a value of zero (or one that is not finite) it is −1 to 1 instead,
// and value ± 1 around a subnormal too small to take a part of; an end beyond
// the double range is held at the largest double, so that the result always
// passes CheckRange.
ValueRange DefaultRange(const DesignField& field, double value);

// The value a fraction t of the way from the low end to the high end; exact
// at both ends, and without overflow across the whole double range.
inline double ValueAt(ValueRange range, double t) { return std::lerp(range.low, range.high, t); }

// How a value goes onto a step.
enum class StepRounding : std::uint8_t {
  kNearest,
  kUp,
  kDown,
};

// The value on a multiple of `step` (> 0) as the decimal reads: with step
// 0.001, 0.34826572265625 becomes 0.348 (the double nearest to 0.348, not
// 348 × 0.001 = 0.34800000000000003), so that a form shows "0.348". Steps of
// a few units times a power of ten (1, 0.1, 0.5, 0.001 …) take the multiple
// as a whole number of units divided by the power of ten, exactly rounded. A
// value within a billionth of a step of a multiple is on it: rounding up does
// not move 0.348 to 0.349. A result of zero is +0. Unchanged: a value that is
// not finite, a step that is not positive and finite, and a value more than
// 2^52 steps from zero, whose multiples the doubles no longer tell apart.
double RoundToStep(double value, double step, StepRounding rounding = StepRounding::kNearest);

// A value as the field shows it: RoundToStep to the field's display step (the
// `step` column of core/design_fields.def: 1 mm, 0.1°, 0.001, 0.1 kPa …).
double RoundToStep(const DesignField& field, double value);

// The most positions a StepGrid offers: a slider or the arrow keys over more
// would move by less than anyone can place.
inline constexpr int kMaxGridSteps = 100000;

// The values the explorer offers over a range: the multiples of a step inside
// it, index 0 the lowest. The step is the field's display step, or that times
// a power of ten when the range would hold more than kMaxGridSteps of it. A
// range holding fewer than two multiples (narrower than a step) has no grid:
// its values are taken as they come.
struct StepGrid {
  double step = 0;   // units / scale
  double units = 0;  // the step as a whole number of units …
  double scale = 1;  // … of 1/scale, a power of ten ≥ 1
  double first = 0;  // the lowest multiple in the range, in steps from zero
  int count = 0;     // steps from the lowest multiple to the highest; 0: no grid

  bool valid() const { return count > 0; }
  // The multiple at index 0 … count, exact as RoundToStep's.
  double ValueAt(int index) const;
  // The index of the multiple nearest to the value, held to 0 … count.
  int IndexOf(double value) const;
  // The nearest multiple inside the range; the value itself without a grid.
  double Nearest(double value) const;
};

StepGrid StepGridOf(const DesignField& field, ValueRange range);

// The explorer's curves over one field: `points` values in equal steps from
// the low end to the high end (both included), the other fields as in the base
// case, and the figures of both methods at each, the standard's with the
// overall stability, each point's searches starting from the point before.
struct ExplorerCurve {
  std::vector<double> values;
  std::vector<CheckFigures> report;
  std::vector<CheckFigures> standard;
};

// The number of points a chart draws: about one per pixel of its width.
inline constexpr int kCurvePoints = 400;

// `points` below 2 is taken as 2.
ExplorerCurve SampleCurve(const DesignCase& base, const DesignField& field, ValueRange range,
                          int points = kCurvePoints);

// A stretch of the range over which every check of a method passes.
struct PassingStretch {
  double from = 0;
  double to = 0;
};

// The stretches where the curve's points pass, in ascending order. An end
// that lies between a failing and a passing point is bisected, as
// SolveSmallestPassing does, until it is known to 1e-6 of the range; its
// passing side is taken. An end at an end of the range stays there. A passing
// stretch narrower than the points' spacing may fall between two points and go
// unseen.
std::vector<PassingStretch> PassingStretches(const DesignCase& base, const DesignField& field,
                                             const ExplorerCurve& curve, CheckMethod method);

// The smallest passing value as the explorer shows and takes it.
struct SmallestPassing {
  SolveResult solved;   // SolveSmallestPassing over the range
  double value = 0;     // the value shown: on the range's StepGrid when `onStep`
  bool onStep = false;  // a multiple of the step was found to pass
};

// SolveSmallestPassing, then its value on the range's StepGrid: the multiple
// at or above it (towards the passing side) when that passes, else the one
// below when that passes; each is checked. When neither passes (a passing
// stretch narrower than a step) or the range has no grid, the solver's own
// value, which passes, with onStep false.
SmallestPassing SmallestPassingOnStep(const DesignCase& base, const DesignField& field,
                                      ValueRange range, CheckMethod method);

// A two-field design map: `columns` × `rows` cells over the two ranges, each
// cell evaluated at its centre. Column 0 is at the low end of x, row 0 at the
// low end of y.
struct MapPlan {
  const DesignField* xField = nullptr;
  ValueRange x;
  int columns = 120;
  const DesignField* yField = nullptr;
  ValueRange y;
  int rows = 120;
  CheckMethod method = CheckMethod::kReport;
};

inline double MapColumnValue(const MapPlan& plan, int column) {
  return ValueAt(plan.x, (column + 0.5) / plan.columns);
}
inline double MapRowValue(const MapPlan& plan, int row) {
  return ValueAt(plan.y, (row + 0.5) / plan.rows);
}

// The base case with the cell's two values put in.
DesignCase MapCellCase(const DesignCase& base, const MapPlan& plan, int column, int row);

// The pair of values a click on a cell takes: the cell's centre on the StepGrid
// of each axis's range.
struct MapCellValues {
  double x = 0;
  double y = 0;
};
MapCellValues TakenCellValues(const MapPlan& plan, int column, int row);

// Evaluates rows [firstRow, endRow) into `cells`, which holds the whole map
// row by row (columns × rows outcomes), so that bands of rows can be computed
// side by side.
void ComputeMapRows(const DesignCase& base, const MapPlan& plan, int firstRow, int endRow,
                    std::span<CaseOutcome> cells);

// The whole map, row by row; empty when the map lacks a field or has no cells.
// The overall stability is left out, as in FiguresOf.
std::vector<CaseOutcome> ComputeDesignMap(const DesignCase& base, const MapPlan& plan);

// The overall-stability layer of a standard map. The overall stability
// (CheckOverallStability) decides a cell only where every other check passes,
// being the last of kOutcomeRules, and its slip-circle searches cost about a
// millisecond a situation from the neighbouring cell's circle (two cold)
// against microseconds for the rest, so a map computes it apart, after the
// other checks, for those cells alone, row by row, each search starting from
// the circle of the cell before it in the row.

// Whether a cell whose outcome so far is `others` awaits the layer: a
// standard map's cell that passes everything else.
bool NeedsOverallStability(const MapPlan& plan, CaseOutcome others);

// The cell's outcome with the overall stability: `others` where the cell
// does not need it, else kPasses or kOverallStability (also where the
// overall check does not apply). The searches start from `start`, which
// then holds the cell's own circles for the next cell.
CaseOutcome OverallLayerOutcome(const DesignCase& base, const MapPlan& plan, int column, int row,
                                CaseOutcome others, OverallStart& start);

// The layer over one row of `cells` (the whole map, row by row), in order,
// each cell's searches starting from the last circles found in the row.
void ComputeOverallLayerRow(const DesignCase& base, const MapPlan& plan, int row,
                            std::span<CaseOutcome> cells);

// The whole map with its layer, on one thread: ComputeDesignMap, then the
// layer row by row.
std::vector<CaseOutcome> ComputeDesignMapWithOverall(const DesignCase& base, const MapPlan& plan);

// Round axis values between low and high (1, 2 or 5 times a power of ten
// apart), at most `maxTicks` + 1 of them; empty when the range is not finite,
// not ascending or too fine for doubles to tell its ticks apart.
std::vector<double> AxisTicks(double low, double high, int maxTicks);

}  // namespace wallcheck::core
