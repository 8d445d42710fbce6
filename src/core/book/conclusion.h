#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/check/verdict_table.h"
#include "core/gb50007/standard_check.h"
#include "core/model/design_case.h"
#include "core/slope/overall_stability.h"
#include "core/text/report_verdict.h"

// The calculation book's conclusion (一、结论): one row per verdict of the
// verdict table (core/check/verdict_table.h) that the case asks for, the
// static situation's first, each with the value judged, the requirement and
// the clause, in the report's style (three decimals cut off, ValueText's "∞"
// and "—" where a value is not finite); and one overall line. The report's
// own verdicts (the legacy method) have no part in it. The overall verdict
// passes when there is at least one row and every row passes.
namespace wallcheck::core {

struct ConclusionRow {
  Situation situation = Situation::kStatic;
  std::string check;        // "抗倾覆稳定性"
  std::string value;        // "Kt = 3.231"
  std::string requirement;  // "≥ Ktm = 1.600"
  Verdict verdict = Verdict::Fail;
  std::string clause;  // "GB 50007-2011 6.7.5-2"
};

struct Conclusion {
  std::vector<ConclusionRow> rows;
  bool pass = false;
  // "结论：满足（GB 50007-2011 规范复核，各项验算均满足）", or
  // "结论：不满足（静力工况 抗滑移稳定性，GB 50007-2011 6.7.5-1）" naming every
  // failing row.
  std::string overall;
};

// What the conclusion is built from: the case and every check made of it
// (the overall stability's rows only where it was computed).
using ConclusionSources = VerdictSources;

Conclusion BuildConclusion(const ConclusionSources& sources);

}  // namespace wallcheck::core
