#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/book/conclusion.h"
#include "core/check/verdict_table.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calc_values.h"
#include "core/model/design_case.h"
#include "core/slope/overall_stability.h"

namespace wallcheck::core {

// How far a design check goes. The overall stability's search costs a
// millisecond or two against microseconds for everything else: the explorer
// and the batch may leave it out, or make it only where it can still decide.
enum class CheckDepth : std::uint8_t {
  kFull,                    // every check of every situation
  kOverallWhereRestPasses,  // the overall stability only where every other verdict passes
  kWithoutOverall,          // no overall stability (its rows not asked)
};

struct DesignCheckOptions {
  CheckDepth depth = CheckDepth::kFull;
  // The step-by-step working of the standard check and of the overall
  // stability, and the conclusion's rows.
  bool working = false;
  // Where the overall stability's searches start; on return the case's own
  // circles, for a neighbouring case. Null: a cold search.
  OverallStart* start = nullptr;
};

// Everything checked of one case, each part computed once.
struct DesignCheck {
  CalcValues legacy;       // the report's values and verdicts (they govern nothing here)
  StandardCheck standard;  // GB 50007-2011 and the further situations
  std::optional<OverallStability> overall;  // absent where the depth left it out
  std::vector<VerdictState> states;         // one per row of VerdictRules()
  bool pass = false;                        // every verdict asked passes

  // With the working only.
  std::string standardText;
  std::string overallText;  // the overall stability's chapter lines (without its title)
  Conclusion conclusion;

  VerdictSources Sources(const DesignCase& designCase) const {
    return {designCase, standard, overall ? &*overall : nullptr};
  }
  // What decides the case on the explorer's map.
  CaseOutcome Outcome() const;
  VerdictState StateOf(const VerdictRule& rule) const;
};

DesignCheck CheckDesign(const DesignCase& designCase, const DesignCheckOptions& options = {});

// The standard check's working followed by the overall stability's chapter
// (a blank line, kOverallStabilityTitle and ":" without a numeral, so that
// the numbered chapters keep their numbers), for a check made with its
// working at full depth.
std::string WorkingText(const DesignCheck& check);

}  // namespace wallcheck::core
