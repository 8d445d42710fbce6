#pragma once

#include <functional>

#include "core/model/design_case.h"

namespace wallcheck::core {

// Which three checks decide whether a wall passes: the report's
// (overturning, sliding, eccentricity as the report prints their verdicts)
// or the GB 50007-2011 standard check's.
enum class CheckMethod {
  kReport,
  kStandard,
};

struct OverallStart;

// All checks of the method pass for this case: the report's three, or every
// check of the standard check's situations and the overall stability (a
// standard check that is not applicable does not pass). The overall
// stability is searched only where everything else passes, from `start`'s
// circles when given, which then hold the case's own for the next case.
bool AllChecksPass(const DesignCase& designCase, CheckMethod method, OverallStart* start = nullptr);

// Points of the scan that precedes the bisection: the range in 1000 equal steps.
inline constexpr int kSolveScanSteps = 1000;

// Width, as a part of the range, to which the bisection narrows the step in
// which the checks start to pass.
inline constexpr double kSolveTolerance = 1e-6;

struct SolveResult {
  bool found = false;  // some value of the range passes
  double value = 0;    // the smallest passing value, when found
  // How often the outcome changes between neighbouring scan points; more than
  // one means the checks pass and fail more than once across the range, and
  // `value` is the start of the first passing stretch.
  int crossings = 0;
};

// The smallest value x between `from` and `to` (in either order) for which
// `passes(x)` holds. The range is scanned at kSolveScanSteps + 1 equally
// spaced points from its low end; the first step from failing to passing is
// then bisected until it is at most kSolveTolerance of the range wide, and
// its passing end is the answer, a value at which `passes` was seen to hold.
// When the low end passes, it is the answer. A passing stretch narrower than
// a scan step can be missed. Not found for a range whose ends are not finite.
SolveResult FindSmallestPassing(double from, double to, const std::function<bool(double)>& passes);

// Narrows the step between a fraction `failingT` of a range, where `passes`
// fails, and `passingT`, where it holds (in either order), by halving until
// they are at most kSolveTolerance apart or as close as the doubles allow;
// returns the passing fraction. `at` gives the value tried at a fraction.
double BisectToPassing(double failingT, double passingT, const std::function<double(double)>& at,
                       const std::function<bool(double)>& passes);

// The smallest value of `field` in the range at which all checks of
// `method` pass, the other fields as in `base`; FindSmallestPassing over
// AllChecksPass, each overall-stability search starting from the circles of
// the value tried before.
SolveResult SolveSmallestPassing(const DesignCase& base, const DesignField& field, double from,
                                 double to, CheckMethod method);

}  // namespace wallcheck::core
