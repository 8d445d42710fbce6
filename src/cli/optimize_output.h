#pragma once

#include <span>
#include <string>

#include "core/explore/optimize.h"

namespace wallcheck::cli {

// The design an optimize found, for people: each varied field's value (in the
// shortest text that reads back as the same double, to be passed on with
// --set) with its unit and whether it sits at an end of its range, the area
// and the saving against the case's own section, the active checks, the
// standard check's three static verdicts with every check's summary, and
// whether the optimum is proved. Only for a result that was found.
std::string OptimizeText(std::span<const core::OptimizeRange> ranges,
                         const core::OptimizeResult& result);

// The answer as json: {"optimize": {"vary": [{"field", "unit", "from", "to",
// "step", "points", "value", "end"}], "lattice_points", "found", "proved",
// "design": {NAME: value} (found) or "nearest": {NAME: value} with
// "failing_checks" (not found), "area", "base_area", "saving",
// "saving_ratio", "active_checks", "judged", "overall_searched"}} and, when
// found, the design's "input" and "standard" as --format json gives them.
// Areas in m² (m³ per metre run); "end" is "low" or "high" where the value
// is at that end of its range, else null.
std::string OptimizeJson(std::span<const core::OptimizeRange> ranges,
                         const core::OptimizeResult& result);

// The line that says no lattice point was found to pass: whether every point
// was judged, and which checks fail at the point failing the fewest.
std::string NoPassingDesign(std::span<const core::OptimizeRange> ranges,
                            const core::OptimizeResult& result);

}  // namespace wallcheck::cli
