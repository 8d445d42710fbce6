#include "core/book/conclusion.h"

namespace wallcheck::core {

Conclusion BuildConclusion(const ConclusionSources& sources) {
  Conclusion conclusion;
  std::string failing;
  for (const VerdictRule& rule : VerdictRules()) {
    const VerdictState state = rule.state(sources.Record());
    if (state == VerdictState::kNotAsked) {
      continue;
    }
    VerdictFigures figures = rule.figures(sources);
    ConclusionRow row{rule.situation,
                      rule.Caption(),
                      std::move(figures.value),
                      std::move(figures.requirement),
                      Fails(state) ? Verdict::Fail : Verdict::Pass,
                      std::string(rule.ClauseFor(sources.designCase))};
    if (row.verdict != Verdict::Pass) {
      failing += failing.empty() ? "" : "；";
      failing += SituationName(row.situation);
      failing += row.check;
      failing += "不满足 ";
      failing += row.clause;
    }
    conclusion.rows.push_back(std::move(row));
  }
  conclusion.pass = !conclusion.rows.empty() && failing.empty();
  if (conclusion.pass) {
    conclusion.overall = "结论：满足（GB 50007-2011 规范复核，各项验算均满足）";
  } else if (conclusion.rows.empty()) {
    conclusion.overall = "结论：不满足（未作任何验算）";
  } else {
    conclusion.overall = "结论：不满足（" + failing + "）";
  }
  return conclusion;
}

}  // namespace wallcheck::core
