#include "core/solve.h"

#include <cmath>
#include <utility>

#include "core/calculation.h"
#include "core/standard_check.h"

namespace wallcheck {

bool AllChecksPass(const DesignCase& designCase, CheckMethod method) {
  if (method == CheckMethod::kStandard) {
    return CheckStandard(designCase).AllPass();
  }
  const CalcValues v = CalculateValues(designCase);
  return v.overturningOk && v.slidingOk && v.eccentricityOk;
}

SolveResult SolveSmallestPassing(const DesignCase& base, const DesignField& field, double from,
                                 double to, CheckMethod method) {
  SolveResult result;
  if (!std::isfinite(from) || !std::isfinite(to)) {
    return result;
  }
  if (to < from) {
    std::swap(from, to);
  }
  DesignCase trial = base;
  // t runs from 0 (the low end) to 1; std::lerp is exact at both ends and
  // does not overflow across the whole double range.
  const auto passesAt = [&](double t) {
    field.ref(trial) = std::lerp(from, to, t);
    return AllChecksPass(trial, method);
  };

  bool previous = false;
  double firstPass = -1;  // t of the first passing scan point
  double lastFail = 0;    // t of the failing point before it
  for (int i = 0; i <= kSolveScanSteps; ++i) {
    const double t = static_cast<double>(i) / kSolveScanSteps;
    const bool passes = passesAt(t);
    if (i > 0 && passes != previous) {
      ++result.crossings;
    }
    if (passes && firstPass < 0) {
      firstPass = t;
    }
    if (!passes && firstPass < 0) {
      lastFail = t;
    }
    previous = passes;
    if (from == to) {
      break;
    }
  }
  if (firstPass < 0) {
    return result;
  }
  result.found = true;
  if (firstPass > 0) {
    double low = lastFail;
    double high = firstPass;
    while (high - low > 1e-6) {
      const double middle = (low + high) / 2;
      (passesAt(middle) ? high : low) = middle;
    }
    firstPass = high;
  }
  result.value = std::lerp(from, to, firstPass);
  return result;
}

}  // namespace wallcheck
