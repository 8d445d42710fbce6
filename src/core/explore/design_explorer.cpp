/*
 * Shows how the verdicts on a design case change as one or two of its fields vary: sampled curves,
 * the stretches of values that pass, the smallest passing value on a round step, and a map of
 * outcomes over two fields. The explorations write trial values into a copy of the base case
 * through the field's ref, run the check and reduce it to CheckFigures or a CaseOutcome. StepGrid
 * and RoundToStep bring values to decimal multiples of a field's step. Maps are computed in two
 * layers: all cells without overall stability first, then the cells that passed again with it.
 */
#include "core/explore/design_explorer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "core/check/design_check.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calculation.h"

namespace wallcheck::core {
namespace {

// Takes the verdicts as CalculateValues gives them and is always applicable, whereas
// StandardFigures derives its verdicts from the states of the rule table.
CheckFigures ReportFigures(const DesignCase& designCase) {
  const CalcValues v = CalculateValues(designCase);
  CheckFigures figures;
  figures.applicable = true;
  figures.Kt = v.Kt;
  figures.Ks = v.Ks;
  figures.eOverB = v.eOverB;
  figures.Pkmax = v.Pkmax;
  figures.overturningOk = v.overturningOk;
  figures.slidingOk = v.slidingOk;
  figures.eccentricityOk = v.eccentricityOk;
  return figures;
}

// The figures of a standard check, each verdict of CheckFigures false where
// a row of the verdict table with its outcome fails.
CheckFigures StandardFigures(const DesignCheck& check) {
  CheckFigures figures;
  const StandardCheck& r = check.standard;
  if (!r.applicable) {
    return figures;
  }
  figures.applicable = true;
  figures.Kt = r.Kt;
  figures.Ks = r.Ks;
  // The eccentricity counts by its size, whichever side of the centre it lies on.
  figures.eOverB = std::abs(r.e) / r.B;
  figures.Pkmax = r.pkmax;
  // Starts from passing; the loop below can only turn a verdict to false, so one failing row is
  // enough and the order of the rows does not matter.
  figures.overturningOk = true;
  figures.slidingOk = true;
  figures.eccentricityOk = true;
  const std::span<const VerdictRule> rules = VerdictRules();
  // check.states runs parallel to VerdictRules(): state i is the result of rule i, so the two must
  // keep the same order and length.
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (!Fails(check.states[i])) {
      continue;
    }
    // Finds the verdict through the member pointer of the table. A failing row whose outcome is
    // not in kOutcomeRules changes no figure.
    for (const OutcomeRule& outcome : kOutcomeRules) {
      if (outcome.outcome == rules[i].outcome) {
        figures.*outcome.passes = false;
      }
    }
  }
  return figures;
}

// A value in steps of a decimal step, value·scale/units, while the doubles
// still tell its multiples apart: value·scale within their whole numbers, so
// that each multiple n·units/scale near it is a whole product divided by a
// power of ten, exactly rounded (for a step of whole units, value/units).
std::optional<double> InSteps(double value, double units, double scale) {
  constexpr double kLargestWhole = 4503599627370496.0;  // 2^52
  // For 0.35 in steps of 0.05 (units 5, scale 100) this is 35, and 35 / 5 gives step 7; for 325 in
  // steps of 50 it is 6.5 at once.
  const double scaled = scale > 1 ? value * scale : value / units;
  if (!std::isfinite(scaled) || std::abs(scaled) > kLargestWhole) {
    return std::nullopt;
  }
  return scale > 1 ? scaled / units : scaled;
}

// A number of steps made whole: one within a billionth of a whole number (or
// within the doubles' own rounding of so large a count) is that number.
double WholeSteps(double steps, StepRounding rounding) {
  // Without the tolerance a value such as 3.0000000001, a 3 with rounding noise, would go up to 4
  // under kUp. The relative part takes over from about 560,000 steps.
  const double nearest = std::round(steps);
  const double tolerance =
      std::max(1e-9, 8 * std::numeric_limits<double>::epsilon() * std::abs(steps));
  if (std::abs(steps - nearest) <= tolerance) {
    return nearest;
  }
  switch (rounding) {
    case StepRounding::kUp:
      return std::ceil(steps);
    case StepRounding::kDown:
      return std::floor(steps);
    case StepRounding::kNearest:
      break;
  }
  // std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  return nearest;
}

// The step as a whole number of units of 1/scale, scale a power of ten:
// 0.001 is 1/1000, 0.5 is 5/10, 1 is 1/1. A step that is no such decimal
// (1/3) is its own unit.
struct DecimalStep {
  double units;
  double scale;
};
DecimalStep DecimalOf(double step) {
  double scale = 1;
  for (int digits = 0; digits <= 15; ++digits) {
    const double units = step * scale;
    const double whole = std::round(units);
    if (whole >= 1 && std::abs(units - whole) <= 1e-9 * whole) {
      return {whole, scale};
    }
    scale *= 10;
  }
  // Reached by a step too small for 15 decimals, which rounds to 0 at every scale tried.
  return {step, 1};
}

// n steps: a whole product divided by an exact power of ten, so that the
// result is the double nearest to the decimal.
double Multiple(double n, double units, double scale) { return n == 0 ? 0.0 : n * units / scale; }

// Where a stretch of passing points ends between two neighbouring points:
// bisects from the failing fraction towards the passing one and returns the
// passing end, as SolveSmallestPassing does.
double BisectEdge(const DesignCase& base, const DesignField& field, ValueRange range,
                  double failingT, double passingT, CheckMethod method) {
  // The failing fraction may lie on either side of the passing one: PassingStretches puts it below
  // for the start of a stretch and above for its end. All trials share one copy of the case and
  // one OverallStart.
  DesignCase trial = base;
  OverallStart start;
  const auto at = [range](double t) { return ValueAt(range, t); };
  const double t = BisectToPassing(failingT, passingT, at, [&](double value) {
    field.ref(trial) = value;
    return AllChecksPass(trial, method, &start);
  });
  return at(t);
}

}  // namespace

// Without an OverallStart the standard check leaves overall stability out, so AllPass() on these
// figures says nothing about it. The overload below includes it where the rest passes. Any method
// other than kStandard takes the report's figures in both.
CheckFigures FiguresOf(const DesignCase& designCase, CheckMethod method) {
  if (method != CheckMethod::kStandard) {
    return ReportFigures(designCase);
  }
  return StandardFigures(CheckDesign(designCase, {.depth = CheckDepth::kWithoutOverall}));
}

CheckFigures FiguresOf(const DesignCase& designCase, CheckMethod method, OverallStart& start) {
  if (method != CheckMethod::kStandard) {
    return ReportFigures(designCase);
  }
  return StandardFigures(
      CheckDesign(designCase, {.depth = CheckDepth::kOverallWhereRestPasses, .start = &start}));
}

// The first failing rule names the outcome, so the order of kOutcomeRules is the order of
// precedence when several verdicts fail.
CaseOutcome OutcomeOf(const CheckFigures& figures) {
  if (!figures.applicable) {
    return CaseOutcome::kNotApplicable;
  }
  for (const OutcomeRule& rule : kOutcomeRules) {
    if (!(figures.*rule.passes)) {
      return rule.outcome;
    }
  }
  return CaseOutcome::kPasses;
}

// Walks the same table as OutcomeOf, so a verdict added to kOutcomeRules counts in both.
bool CheckFigures::AllPass() const {
  if (!applicable) {
    return false;
  }
  for (const OutcomeRule& rule : kOutcomeRules) {
    if (!(this->*rule.passes)) {
      return false;
    }
  }
  return true;
}

RangeProblem CheckRange(double from, double to) {
  // Tested first, so that two equal infinities are reported as not finite and not as an empty
  // range.
  if (!std::isfinite(from) || !std::isfinite(to)) {
    return RangeProblem::kNotFinite;
  }
  if (from == to) {
    return RangeProblem::kEmpty;
  }
  const ValueRange range = OrderedRange(from, to);
  // Both ends can be finite and their distance not: -1e308 to 1e308 overflows.
  if (!std::isfinite(range.high - range.low)) {
    return RangeProblem::kTooWide;
  }
  return RangeProblem::kNone;
}

ValueRange DefaultRange(const DesignField& field, double value) {
  // A field with fixed bounds ignores the current value.
  if (field.explore.kind == ExploreRule::Kind::kBetween) {
    return {field.explore.low, field.explore.high};
  }
  const double fraction =
      field.explore.kind == ExploreRule::Kind::kAroundValue ? field.explore.fraction : 0.5;
  // A share of zero has no width, and a value that is not finite has no neighbourhood, so both get
  // a range around 0.
  if (value == 0 || !std::isfinite(value)) {
    return {-1, 1};
  }
  constexpr double kLargest = std::numeric_limits<double>::max();
  // Taken from the absolute value so that low stays below high for negative values: -4 with a
  // fraction of 0.5 gives -6 to -2.
  const double half = std::abs(value) * fraction;
  ValueRange range{value - half, value + half};
  range.low = std::max(range.low, -kLargest);
  range.high = std::min(range.high, kLargest);
  // Both ends at most the largest double and of one sign: their difference
  // cannot overflow. Only the smallest subnormals have no room either side.
  if (range.low == range.high) {
    return {value - 1, value + 1};
  }
  return range;
}

// 0.37 with step 0.05 to the nearest: units 5 and scale 100, 37 / 5 = 7.4 steps, made 7, then 7 *
// 5 / 100 = 0.35. A value or step that cannot be counted exactly leaves the value as it is.
double RoundToStep(double value, double step, StepRounding rounding) {
  if (!std::isfinite(value) || !(step > 0) || !std::isfinite(step)) {
    return value;
  }
  const DecimalStep decimal = DecimalOf(step);
  const std::optional<double> steps = InSteps(value, decimal.units, decimal.scale);
  if (!steps) {
    return value;
  }
  return Multiple(WholeSteps(*steps, rounding), decimal.units, decimal.scale);
}

double RoundToStep(const DesignField& field, double value) {
  return RoundToStep(value, field.step);
}

// first is itself a number of steps and not a value: with first 20, units 5 and scale 100, index 3
// is 23 * 5 / 100 = 1.15. An index outside the grid gives its nearer end.
double StepGrid::ValueAt(int index) const {
  return Multiple(first + std::clamp(index, 0, count), units, scale);
}

// The inverse of ValueAt: 1.15 on that grid is step 23, index 3.
int StepGrid::IndexOf(double value) const {
  const std::optional<double> steps = InSteps(value, units, scale);
  if (!valid() || !steps) {
    // With no usable count only the sign is left to go by: a positive value goes to the last
    // index, anything else, NaN included, to 0.
    return value > 0 ? count : 0;
  }
  const double index = WholeSteps(*steps, StepRounding::kNearest) - first;
  // Clamped while still a double, so that the cast to int cannot overflow.
  return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(count)));
}

// A NaN is handed back, since IndexOf would turn it into the first value of the grid.
double StepGrid::Nearest(double value) const {
  return valid() && !std::isnan(value) ? ValueAt(IndexOf(value)) : value;
}

StepGrid StepGridOf(const DesignField& field, ValueRange range) {
  if (!(field.step > 0) || !std::isfinite(field.step) ||
      CheckRange(range.low, range.high) != RangeProblem::kNone) {
    return {};
  }
  const DecimalStep decimal = DecimalOf(field.step);
  StepGrid grid;
  grid.units = decimal.units;
  grid.scale = decimal.scale;
  // Ten times coarser until the range holds few enough steps; at most some
  // 330 rounds from the finest step to the widest range.
  while (std::isfinite(grid.units)) {
    // Empty when the range holds too many steps for doubles to count exactly; the step is then
    // made coarser as if there were more than kMaxGridSteps.
    const std::optional<double> low = InSteps(range.low, grid.units, grid.scale);
    const std::optional<double> high = InSteps(range.high, grid.units, grid.scale);
    if (low && high) {
      // Rounded inwards so that no grid value leaves the range: 0.12 to 0.48 in steps of 0.05 is
      // 2.4 to 9.6, so first is 3 and the count 6, from 0.15 to 0.45.
      const double first = WholeSteps(*low, StepRounding::kUp);
      const double steps = WholeSteps(*high, StepRounding::kDown) - first;
      // A coarser step would hold even fewer multiples, so the search ends here without a grid.
      if (steps < 1) {
        return {};
      }
      if (steps <= kMaxGridSteps) {
        grid.first = first;
        grid.count = static_cast<int>(steps);
        // The step in use, which may be a power of ten times the field's own.
        grid.step = grid.units / grid.scale;
        return grid;
      }
    }
    // The scale goes down to 1 before the units grow, 5/100, 5/10, 5/1, 50/1, which keeps the
    // units whole and the scale a power of ten.
    if (grid.scale > 1) {
      grid.scale /= 10;
    } else {
      grid.units *= 10;
    }
  }
  return {};
}

ExplorerCurve SampleCurve(const DesignCase& base, const DesignField& field, ValueRange range,
                          int points) {
  // At least two points, as the fractions below divide by points - 1 and both ends of the range
  // are sampled.
  points = std::max(points, 2);
  ExplorerCurve curve;
  curve.values.reserve(static_cast<std::size_t>(points));
  curve.report.reserve(static_cast<std::size_t>(points));
  curve.standard.reserve(static_cast<std::size_t>(points));
  DesignCase trial = base;
  OverallStart start;
  for (int i = 0; i < points; ++i) {
    // The three vectors get one entry each per point and stay parallel; PassingStretches relies on
    // equal indices.
    const double value = ValueAt(range, static_cast<double>(i) / (points - 1));
    field.ref(trial) = value;
    curve.values.push_back(value);
    curve.report.push_back(FiguresOf(trial, CheckMethod::kReport));
    curve.standard.push_back(FiguresOf(trial, CheckMethod::kStandard, start));
  }
  return curve;
}

// Edges are found by checking the case again, so base and field must be those the curve was
// sampled with. Only changes between neighbouring samples are seen.
std::vector<PassingStretch> PassingStretches(const DesignCase& base, const DesignField& field,
                                             const ExplorerCurve& curve, CheckMethod method) {
  const std::vector<CheckFigures>& figures =
      method == CheckMethod::kStandard ? curve.standard : curve.report;
  const std::size_t n = std::min(curve.values.size(), figures.size());
  std::vector<PassingStretch> stretches;
  if (n < 2) {
    return stretches;
  }
  const ValueRange range{curve.values.front(), curve.values[n - 1]};
  // The same fraction as in SampleCurve, so that the bisection starts from the sampled points.
  const auto t = [n](std::size_t i) { return static_cast<double>(i) / static_cast<double>(n - 1); };
  std::size_t i = 0;
  while (i < n) {
    if (!figures[i].AllPass()) {
      ++i;
      continue;
    }
    std::size_t last = i;
    while (last + 1 < n && figures[last + 1].AllPass()) {
      ++last;
    }
    PassingStretch stretch;
    // With points 1 and 2 of five passing, the start is sought between fractions 0 and 0.25 and
    // the end between 0.75 and 0.5. A stretch touching an end of the curve stops there without a
    // search.
    stretch.from =
        i == 0 ? curve.values[0] : BisectEdge(base, field, range, t(i - 1), t(i), method);
    stretch.to = last + 1 == n ? curve.values[n - 1]
                               : BisectEdge(base, field, range, t(last + 1), t(last), method);
    stretches.push_back(stretch);
    i = last + 1;
  }
  return stretches;
}

SmallestPassing SmallestPassingOnStep(const DesignCase& base, const DesignField& field,
                                      ValueRange range, CheckMethod method) {
  SmallestPassing smallest;
  smallest.solved = SolveSmallestPassing(base, field, range.low, range.high, method);
  if (!smallest.solved.found) {
    return smallest;
  }
  // The fallback: every return below that finds no passing multiple leaves the solver's own value
  // here.
  smallest.value = smallest.solved.value;
  const StepGrid grid = StepGridOf(field, range);
  if (!grid.valid()) {
    return smallest;
  }
  const std::optional<double> steps = InSteps(smallest.solved.value, grid.units, grid.scale);
  if (!steps) {
    return smallest;
  }
  DesignCase trial = base;
  OverallStart start;
  const auto passes = [&](double value) {
    field.ref(trial) = value;
    return AllChecksPass(trial, method, &start);
  };
  // Towards the passing side first; the other way only when that fails and
  // the solver's value lies between two multiples.
  const double up = WholeSteps(*steps, StepRounding::kUp) - grid.first;
  // Counted from the grid's first step, so that both can be used as indices. A solved 0.372 in
  // steps of 0.05 is 7.44 steps: 0.40 is tried first, then 0.35.
  const double down = WholeSteps(*steps, StepRounding::kDown) - grid.first;
  const int tries = down == up ? 1 : 2;
  for (int i = 0; i < tries; ++i) {
    const double index = i == 0 ? up : down;
    // The neighbouring multiple may lie outside the range. It must be skipped, because ValueAt
    // would clamp it to another value.
    if (index < 0 || index > grid.count) {
      continue;
    }
    const double value = grid.ValueAt(static_cast<int>(index));
    // Checked anew, because a design that passes at the solver's value need not pass at the next
    // multiple.
    if (passes(value)) {
      smallest.value = value;
      smallest.onStep = true;
      return smallest;
    }
  }
  return smallest;
}

DesignCase MapCellCase(const DesignCase& base, const MapPlan& plan, int column, int row) {
  DesignCase trial = base;
  plan.xField->ref(trial) = MapColumnValue(plan, column);
  plan.yField->ref(trial) = MapRowValue(plan, row);
  return trial;
}

// The values of a cell brought to each axis's grid. An axis without a field, or whose range has no
// grid, keeps the plain map value.
MapCellValues TakenCellValues(const MapPlan& plan, int column, int row) {
  MapCellValues values{MapColumnValue(plan, column), MapRowValue(plan, row)};
  if (plan.xField != nullptr) {
    values.x = StepGridOf(*plan.xField, plan.x).Nearest(values.x);
  }
  if (plan.yField != nullptr) {
    values.y = StepGridOf(*plan.yField, plan.y).Nearest(values.y);
  }
  return values;
}

// Fills the rows from firstRow up to but not including endRow. cells is the whole map and not a
// slice of it, so calls for separate rows write separate cells.
void ComputeMapRows(const DesignCase& base, const MapPlan& plan, int firstRow, int endRow,
                    std::span<CaseOutcome> cells) {
  if (plan.xField == nullptr || plan.yField == nullptr || plan.columns <= 0 || plan.rows <= 0) {
    return;
  }
  firstRow = std::max(firstRow, 0);
  endRow = std::min(endRow, plan.rows);
  const auto columns = static_cast<std::size_t>(plan.columns);
  // A span too small for the whole map is left untouched, even if the rows asked for would fit.
  if (cells.size() < columns * static_cast<std::size_t>(plan.rows)) {
    return;
  }
  DesignCase trial = base;
  for (int row = firstRow; row < endRow; ++row) {
    plan.yField->ref(trial) = MapRowValue(plan, row);
    // Cells lie row by row: with 40 columns, column 5 of row 2 is cell 85. FiguresOf is called
    // without an OverallStart, so a kPasses under the standard method does not cover overall
    // stability yet.
    for (int column = 0; column < plan.columns; ++column) {
      // Put in last, so that x wins when both axes name the same field.
      plan.xField->ref(trial) = MapColumnValue(plan, column);
      cells[static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column)] =
          OutcomeOf(FiguresOf(trial, plan.method));
    }
  }
}

std::vector<CaseOutcome> ComputeDesignMap(const DesignCase& base, const MapPlan& plan) {
  if (plan.xField == nullptr || plan.yField == nullptr || plan.columns <= 0 || plan.rows <= 0) {
    return {};
  }
  std::vector<CaseOutcome> cells(static_cast<std::size_t>(plan.columns) *
                                 static_cast<std::size_t>(plan.rows));
  ComputeMapRows(base, plan, 0, plan.rows, cells);
  return cells;
}

bool NeedsOverallStability(const MapPlan& plan, CaseOutcome others) {
  return plan.method == CheckMethod::kStandard && others == CaseOutcome::kPasses;
}

CaseOutcome OverallLayerOutcome(const DesignCase& base, const MapPlan& plan, int column, int row,
                                CaseOutcome others, OverallStart& start) {
  // Only a pass can still change: a cell that fails another check keeps that outcome, which spares
  // it the further check.
  if (!NeedsOverallStability(plan, others) || plan.xField == nullptr || plan.yField == nullptr) {
    return others;
  }
  // The values put in as ComputeMapRows puts them, x last.
  DesignCase cell = base;
  plan.yField->ref(cell) = MapRowValue(plan, row);
  plan.xField->ref(cell) = MapColumnValue(plan, column);
  // The case is checked again as a whole, and this result replaces the earlier pass.
  return CheckDesign(cell, {.start = &start}).Outcome();
}

// Works in place: the row must already hold the outcomes of ComputeMapRows, and cells must cover
// the whole map. The OverallStart lives for one row, so no row depends on another having been
// computed before it.
void ComputeOverallLayerRow(const DesignCase& base, const MapPlan& plan, int row,
                            std::span<CaseOutcome> cells) {
  OverallStart start;
  const auto columns = static_cast<std::size_t>(plan.columns);
  for (int column = 0; column < plan.columns; ++column) {
    CaseOutcome& cell =
        cells[static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column)];
    cell = OverallLayerOutcome(base, plan, column, row, cell, start);
  }
}

std::vector<CaseOutcome> ComputeDesignMapWithOverall(const DesignCase& base, const MapPlan& plan) {
  std::vector<CaseOutcome> cells = ComputeDesignMap(base, plan);
  // An empty result means the plan was refused, and then there are no cells to index.
  for (int row = 0; row < plan.rows && !cells.empty(); ++row) {
    ComputeOverallLayerRow(base, plan, row, cells);
  }
  return cells;
}

std::vector<double> AxisTicks(double low, double high, int maxTicks) {
  std::vector<double> ticks;
  if (!std::isfinite(low) || !std::isfinite(high) || !(low < high) || maxTicks < 1) {
    return ticks;
  }
  const double span = high - low;
  if (!std::isfinite(span)) {
    return ticks;
  }
  // For 0 to 7 with at most 5 ticks: raw 1.4, magnitude 1, fraction 1.4, so the step is 2 and the
  // ticks are 0, 2, 4 and 6.
  const double raw = span / maxTicks;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  // For a tiny span the power of ten can underflow to 0, which must not become the divisor below.
  if (!(magnitude > 0) || !std::isfinite(magnitude)) {
    return ticks;
  }
  const double fraction = raw / magnitude;
  const double step = magnitude * (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10);
  const double first = std::ceil(low / step);
  const double last = std::floor(high / step);
  // At most span/step + 1 ≤ maxTicks + 1 round values fit; more would mean
  // the rounding above went wrong, fewer than two that the range is too fine.
  if (!std::isfinite(first) || !std::isfinite(last) || last - first > maxTicks) {
    return ticks;
  }
  // No round value need fall inside: 1.1 to 1.9 with one tick has step 1, first 2 and last 1,
  // which gives no ticks.
  const int count = last < first ? 0 : static_cast<int>(last - first) + 1;
  for (int k = 0; k < count; ++k) {
    // Multiplied out for each tick and not summed up, so rounding errors do not build up along the
    // axis.
    const double tick = (first + k) * step;
    // Far from zero a step can be smaller than the spacing of doubles, and neighbouring ticks then
    // coincide; the axis gets none at all rather than doubled ones.
    if (!ticks.empty() && !(tick > ticks.back())) {
      return {};
    }
    ticks.push_back(tick);
  }
  return ticks;
}

}  // namespace wallcheck::core
