#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/gb50007/standard_check.h"
#include "core/model/design_case.h"
#include "core/slope/overall_stability.h"
#include "core/text/report_verdict.h"

// The calculation book's conclusion (一、结论): one row per check of every
// situation the case asks for, and one overall line. The standard check
// governs it: each row's verdict is a verdict of the check's record, its
// value and requirement the numbers that verdict was judged on, in the
// report's style (three decimals cut off, ValueText's "∞" and "—" where a
// value is not finite). The report's own verdicts (the legacy method) have no
// part in it.
//
// Rows come from providers, one per part of the check, in this order, each
// row a verdict of the check's tables (StandardVerdictFields() and the
// others) under its label:
//   standard   静力工况: 抗倾覆 Kt ≥ Ktm (GB 50007-2011 6.7.5-2), 抗滑移
//              Ks ≥ Ksm (6.7.5-1), 偏心距 |e| ≤ limit·B (6.7.5 第4款), and with
//              fak given 地基承载力 pk ≤ fa, pkmax ≤ 1.2fa (5.2.1, 5.2.4);
//              a check that is not applicable gives one failing row with the
//              reason
//   seismic    地震工况 when the intensity is given: Kt ≥ Ktm,E, Ks ≥ Ksm,E
//              (JTJ 004-89 地震角法; the factors the engineer's), 基底零应力区
//              ≤ 15 % (GB 50011-2010 4.2.4), with fak pk ≤ faE, pkmax ≤ 1.2faE
//              (GB 50011-2010 4.2.3, 4.2.4); not applicable: one failing row
//              with the reason
//   body       静力工况, each wall-body section the plane cuts: 偏心距,
//              受压承载力, and where they apply 抗裂 (plain concrete, GB 50010-2010
//              D.2.2) and 受剪承载力 (masonry, GB 50003-2011 5.5.1); a section
//              that cannot be checked gives one failing row with the reason
//   overall    when computed: 整体稳定 F ≥ Kglobal (GB 50007-2011 5.4.1) in the
//              static situation, F ≥ Kglobal,E (GB 50330-2013 5.2.6) in the
//              earthquake; not applicable: one failing row with the reason
// and then stably sorted by situation, the static rows first. The overall
// verdict passes when there is at least one row and every row passes.
namespace wallcheck::core {

enum class Situation {
  kStatic,   // 静力工况
  kSeismic,  // 地震工况
};

// "静力工况", "地震工况".
std::string_view SituationName(Situation situation);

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

// What the conclusion is built from: the case and every check made of it.
struct ConclusionSources {
  const DesignCase& designCase;
  const StandardCheck& standard;
  // The overall-stability check, which its own search computes; null when
  // it was not computed (no rows then).
  const OverallStability* overall = nullptr;
};

// One part's rows, appended to `rows`; none when the case does not ask for
// the part.
using ConclusionProvider = void (*)(const ConclusionSources& sources,
                                    std::vector<ConclusionRow>& rows);

// The providers in the table's order.
std::span<const ConclusionProvider> ConclusionProviders();

Conclusion BuildConclusion(const ConclusionSources& sources);

}  // namespace wallcheck::core
