#include "core/explore/solve.h"

#include <cmath>
#include <utility>

#include "core/check/design_check.h"
#include "core/legacy/calculation.h"
#include "core/slope/overall_stability.h"

namespace wallcheck::core {

bool AllChecksPass(const DesignCase& designCase, CheckMethod method, OverallStart* start) {
  if (method == CheckMethod::kStandard) {
    return CheckDesign(designCase, {.depth = CheckDepth::kOverallWhereRestPasses, .start = start})
        .pass;
  }
  const CalcValues v = CalculateValues(designCase);
  return v.overturningOk && v.slidingOk && v.eccentricityOk;
}

SolveResult FindSmallestPassing(double from, double to, const std::function<bool(double)>& passes) {
  SolveResult result;
  if (!std::isfinite(from) || !std::isfinite(to)) {
    return result;
  }
  if (to < from) {
    std::swap(from, to);
  }
  // Points are named by t, from 0 (the low end) to 1. std::lerp is exact at
  // both ends, does not overflow across the whole double range, and gives
  // the same value for the same t every time, so the answer is a value that
  // was actually tried.
  const auto at = [&](double t) { return std::lerp(from, to, t); };
  const int steps = from == to ? 0 : kSolveScanSteps;

  bool previous = false;
  int firstPass = -1;  // scan point where the checks first pass
  for (int i = 0; i <= steps; ++i) {
    const bool now = passes(at(static_cast<double>(i) / kSolveScanSteps));
    if (i > 0 && now != previous) {
      ++result.crossings;
    }
    if (now && firstPass < 0) {
      firstPass = i;
    }
    previous = now;
  }
  if (firstPass < 0) {
    return result;
  }
  result.found = true;
  double high = static_cast<double>(firstPass) / kSolveScanSteps;
  if (firstPass > 0) {
    high = BisectToPassing(static_cast<double>(firstPass - 1) / kSolveScanSteps, high, at, passes);
  }
  result.value = at(high);
  return result;
}

double BisectToPassing(double failingT, double passingT, const std::function<double(double)>& at,
                       const std::function<bool(double)>& passes) {
  while (std::abs(passingT - failingT) > kSolveTolerance) {
    const double middle = (failingT + passingT) / 2;
    // Once the points are as close as the doubles allow, halving no longer
    // moves them.
    if (middle == failingT || middle == passingT || at(middle) == at(failingT) ||
        at(middle) == at(passingT)) {
      break;
    }
    (passes(at(middle)) ? passingT : failingT) = middle;
  }
  return passingT;
}

SolveResult SolveSmallestPassing(const DesignCase& base, const DesignField& field, double from,
                                 double to, CheckMethod method) {
  DesignCase trial = base;
  OverallStart start;
  return FindSmallestPassing(from, to, [&](double value) {
    field.ref(trial) = value;
    return AllChecksPass(trial, method, &start);
  });
}

}  // namespace wallcheck::core
