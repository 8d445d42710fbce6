#include "core/check/design_check.h"

#include "core/legacy/calculation.h"

namespace wallcheck::core {

CaseOutcome DesignCheck::Outcome() const {
  return standard.applicable ? DecidingOutcome(states) : CaseOutcome::kNotApplicable;
}

VerdictState DesignCheck::StateOf(const VerdictRule& rule) const {
  const std::size_t index = static_cast<std::size_t>(&rule - VerdictRules().data());
  return index < states.size() ? states[index] : VerdictState::kNotAsked;
}

DesignCheck CheckDesign(const DesignCase& designCase, const DesignCheckOptions& options) {
  DesignCheck check;
  check.legacy = CalculateValues(designCase);
  check.standard = CheckStandard(designCase, options.working ? &check.standardText : nullptr);

  bool searchOverall = options.depth == CheckDepth::kFull;
  if (options.depth == CheckDepth::kOverallWhereRestPasses) {
    searchOverall = check.standard.AllPass();
  }
  if (searchOverall) {
    const OverallStart cold;
    const OverallStart& start = options.start != nullptr ? *options.start : cold;
    check.overall = CheckOverallStability(designCase, check.standard,
                                          options.working ? &check.overallText : nullptr, start);
    if (options.start != nullptr && check.overall->applicable) {
      *options.start = StartFrom(*check.overall);
    }
  }
  const VerdictSources sources = check.Sources(designCase);
  check.states = VerdictStates(sources.Record());
  check.pass = AllVerdictsPass(check.states);
  if (options.working) {
    check.conclusion = BuildConclusion(sources);
  }
  return check;
}

std::string WorkingText(const DesignCheck& check) {
  std::string text = check.standardText;
  text += "\r\n";
  text += kOverallStabilityTitle;
  text += ":\r\n";
  text += check.overallText;
  return text;
}

}  // namespace wallcheck::core
