#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "core/design_case.h"
#include "core/solve.h"

namespace wallcheck::core {

// What the design explorer shows of one case under one method: the figures it
// charts and the three verdicts behind them.
//
//   Kt      overturning safety factor (standard: +inf when nothing overturns)
//   Ks      sliding safety factor (standard: +inf when nothing slides)
//   eOverB  report: e/b, the eccentricity over the base width;
//           standard: |e|/B, over the width B of the inclined base
//   Pkmax   kN/m2 (= kPa), the larger edge pressure on the base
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

  bool AllPass() const { return applicable && overturningOk && slidingOk && eccentricityOk; }
};

// The report's figures come from CalculateValues, the standard's from
// CheckStandard; the verdicts are theirs, unchanged.
CheckFigures FiguresOf(const DesignCase& designCase, CheckMethod method);

// What decides a case: the first check that fails, taken in the report's
// order (overturning, sliding, eccentricity), or that all pass.
enum class CaseOutcome : std::uint8_t {
  kPasses,
  kOverturning,
  kSliding,
  kEccentricity,
  kNotApplicable,  // the standard check does not apply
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

// The explorer's curves over one field: `points` values in equal steps from
// the low end to the high end (both included), the other fields as in the base
// case, and the figures of both methods at each.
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

// Evaluates rows [firstRow, endRow) into `cells`, which holds the whole map
// row by row (columns × rows outcomes), so that bands of rows can be computed
// side by side.
void ComputeMapRows(const DesignCase& base, const MapPlan& plan, int firstRow, int endRow,
                    std::span<CaseOutcome> cells);

// The whole map, row by row; empty when the map lacks a field or has no cells.
std::vector<CaseOutcome> ComputeDesignMap(const DesignCase& base, const MapPlan& plan);

// Round axis values between low and high (1, 2 or 5 times a power of ten
// apart), at most `maxTicks` + 1 of them; empty when the range is not finite,
// not ascending or too fine for doubles to tell its ticks apart.
std::vector<double> AxisTicks(double low, double high, int maxTicks);

}  // namespace wallcheck::core
