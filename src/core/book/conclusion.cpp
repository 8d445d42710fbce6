#include "core/book/conclusion.h"

#include <algorithm>
#include <cmath>

#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

constexpr std::string_view kOverturningClause = "GB 50007-2011 6.7.5-2";
constexpr std::string_view kSlidingClause = "GB 50007-2011 6.7.5-1";
constexpr std::string_view kEccentricityClause = "GB 50007-2011 6.7.5 第4款";
constexpr std::string_view kBearingClause = "GB 50007-2011 5.2.1、5.2.4";
constexpr std::string_view kSeismicClause = "JTJ 004-89 地震角法";
constexpr std::string_view kLiftedClause = "GB 50011-2010 4.2.4";
constexpr std::string_view kSeismicBearingClause = "GB 50011-2010 4.2.3、4.2.4";
constexpr std::string_view kOverallClause = "GB 50007-2011 5.4.1";
constexpr std::string_view kOverallSeismicClause = "GB 50330-2013 5.2.6";

// "Kt = 3.231", "pk = 109.504 kPa".
std::string Named(std::string_view symbol, double value, std::string_view unit = {}) {
  std::string text(symbol);
  text += " = ";
  text += ValueText(value);
  if (!unit.empty()) {
    text += ' ';
    text += unit;
  }
  return text;
}

Verdict Of(bool pass) { return pass ? Verdict::Pass : Verdict::Fail; }

// What a row shows of one verdict of the check: the value judged, the
// requirement and the clause; by the verdict's name in the check's tables.
struct Judged {
  std::string value;
  std::string requirement;
  std::string_view clause;
};

// The base pressures against the capacity `fa` (named `name`).
Judged Bearing(double pk, double pkmax, std::string_view name, double fa, std::string_view clause) {
  return {Named("pk", pk, "kPa") + "，" + Named("pkmax", pkmax, "kPa"),
          "pk ≤ " + Named(name, fa, "kPa") + "，pkmax ≤ 1.2" + std::string(name) + " = " +
              ValueText(1.2 * fa) + " kPa",
          clause};
}

Judged StaticJudged(std::string_view name, const ConclusionSources& sources) {
  const StandardCheck& r = sources.standard;
  const CalcParams& p = sources.designCase.calcParams;
  if (name == "overturning") {
    return {Named("Kt", r.Kt), "Kt ≥ " + Named("Ktm", p.Ktm), kOverturningClause};
  }
  if (name == "sliding") {
    return {Named("Ks", r.Ks), "Ks ≥ " + Named("Ksm", p.Ksm), kSlidingClause};
  }
  if (name == "eccentricity") {
    return {Named("|e|", std::abs(r.e), "m"),
            "|e| ≤ " + ValueText(p.eccentricityLimit) +
                "B = " + ValueText(p.eccentricityLimit * r.B) + " m",
            kEccentricityClause};
  }
  if (name == "bearing" && r.bearing) {
    return Bearing(r.pk, r.pkmax, "fa", r.bearing->fa, kBearingClause);
  }
  return {std::string(kNoValue), std::string(kNoValue), "GB 50007-2011"};
}

Judged SeismicJudged(std::string_view name, const ConclusionSources& sources) {
  const StandardSeismic& e = *sources.standard.seismic;
  const StandardCheckParams& p = sources.designCase.standardCheck;
  if (name == "overturning") {
    return {Named("Kt", e.Kt), "Kt ≥ " + Named("Ktm,E", p.KtmSeismic), kSeismicClause};
  }
  if (name == "sliding") {
    return {Named("Ks", e.Ks), "Ks ≥ " + Named("Ksm,E", p.KsmSeismic), kSeismicClause};
  }
  if (name == "lifted") {
    return {"零应力区 = " + ValueText(e.liftedRatio * 100) + "%", "≤ 15%", kLiftedClause};
  }
  if (name == "bearing" && sources.standard.bearing) {
    return Bearing(e.pk, e.pkmax, "faE", sources.standard.bearing->faE, kSeismicBearingClause);
  }
  return {std::string(kNoValue), std::string(kNoValue), kSeismicClause};
}

ConclusionRow RowOf(Situation situation, std::string_view label, bool pass, Judged judged) {
  return {
      situation, std::string(label),        std::move(judged.value), std::move(judged.requirement),
      Of(pass),  std::string(judged.clause)};
}

// The static situation: the three verdicts of StandardVerdictFields(), and
// the bearing capacity's when fak is given.
void StandardRows(const ConclusionSources& sources, std::vector<ConclusionRow>& rows) {
  const StandardCheck& r = sources.standard;
  constexpr Situation kStatic = Situation::kStatic;
  if (!r.applicable) {
    rows.push_back({kStatic, "规范复核", std::string(kNoValue), "不适用：" + r.reason,
                    Verdict::Fail, "GB 50007-2011"});
    return;
  }
  for (const StandardVerdictField& verdict : StandardVerdictFields()) {
    rows.push_back(
        RowOf(kStatic, verdict.label, r.*verdict.member, StaticJudged(verdict.name, sources)));
  }
  if (r.bearing) {
    const StandardPartVerdict<StandardCheck>& bearing = StandardBearingVerdict();
    rows.push_back(
        RowOf(kStatic, bearing.label, r.*bearing.member, StaticJudged(bearing.name, sources)));
  }
}

// The earthquake: the verdicts of StandardSeismicVerdictFields(), those of
// the bearing capacity when fak is given.
void SeismicRows(const ConclusionSources& sources, std::vector<ConclusionRow>& rows) {
  const StandardCheck& r = sources.standard;
  if (!r.applicable || !r.seismic) {
    return;
  }
  const StandardSeismic& e = *r.seismic;
  constexpr Situation kSeismic = Situation::kSeismic;
  if (!e.applicable) {
    rows.push_back({kSeismic, "地震工况验算", std::string(kNoValue), "不适用：" + e.reason,
                    Verdict::Fail, std::string(kSeismicClause)});
    return;
  }
  for (const StandardPartVerdict<StandardSeismic>& verdict : StandardSeismicVerdictFields()) {
    if (verdict.needsBearing && !r.bearing) {
      continue;
    }
    rows.push_back(
        RowOf(kSeismic, verdict.label, e.*verdict.member, SeismicJudged(verdict.name, sources)));
  }
}

// One verdict of a wall-body section: what was judged against what, by
// which clause of the material's code.
Judged BodyJudged(std::string_view name, const WallBodyCheck& c) {
  const bool concrete = c.material == BodyMaterialKind::kPlainConcrete;
  if (name == "eccentricity") {
    return {Named("|e|", std::abs(c.e), "m"), "|e| ≤ " + Named("[e]", c.eLimit, "m"),
            concrete ? "GB 50010-2010 D.2.1" : "GB 50003-2011 5.1.5"};
  }
  if (name == "compression") {
    const std::string_view clause = concrete ? "GB 50010-2010 D.2.1" : "GB 50003-2011 5.1.1";
    if (c.compression == BodyVerdict::kNotProven) {
      return {Named("Nd", c.Nd, "kN/m"),
              (concrete ? "l0/h = " : "β = ") + ValueText(c.slenderness) + "，超出φ表，无法验证",
              clause};
    }
    return {Named("Nd", c.Nd, "kN/m"),
            std::string(concrete ? "Nd ≤ φ·fcc·A′c = " : "Nd ≤ φ·f·A = ") +
                ValueText(c.compressionResistance) + " kN/m",
            clause};
  }
  if (name == "crack") {
    return {Named("Nd", c.Nd, "kN/m"),
            "Nd ≤ φ·γ·fct·h/(6e/h − 1) = " + ValueText(c.crackResistance) + " kN/m",
            "GB 50010-2010 D.2.2"};
  }
  return {Named("|Vd|", std::abs(c.Vd), "kN/m"),
          "|Vd| ≤ (fv + α·μ·σ0)·A = " + ValueText(c.shearResistance) + " kN/m",
          "GB 50003-2011 5.5.1"};
}

// The static situation's wall body: every verdict that applies, by section.
void BodyRows(const ConclusionSources& sources, std::vector<ConclusionRow>& rows) {
  const StandardCheck& r = sources.standard;
  if (!r.applicable || !r.body) {
    return;
  }
  for (const StandardBodySectionField& section : StandardBodySections()) {
    const StandardBodySection& s = (*r.body).*section.member;
    if (!s.cut) {
      continue;  // a plane that misses the wall checks nothing; the working says so
    }
    const WallBodyCheck& c = s.check;
    const std::string prefix = std::string(section.label) + " ";
    if (!c.applicable) {
      rows.push_back({Situation::kStatic, prefix + "墙身强度", std::string(kNoValue),
                      "无法验算：" + c.reason, Verdict::Fail, "GB 50010-2010、GB 50003-2011"});
      continue;
    }
    for (const StandardBodyVerdict& verdict : StandardBodyVerdictFields()) {
      const BodyVerdict v = c.*verdict.member;
      if (v != BodyVerdict::kNotChecked) {
        rows.push_back(RowOf(Situation::kStatic, prefix + std::string(verdict.label),
                             v == BodyVerdict::kPass, BodyJudged(verdict.name, c)));
      }
    }
  }
}

// The overall stability: one row per situation searched.
void OverallRows(const ConclusionSources& sources, std::vector<ConclusionRow>& rows) {
  const OverallStability* overall = sources.overall;
  if (overall == nullptr || !sources.standard.applicable) {
    return;
  }
  if (!overall->applicable) {
    rows.push_back({Situation::kStatic, "整体稳定", std::string(kNoValue),
                    "无法验算：" + overall->reason, Verdict::Fail, std::string(kOverallClause)});
    return;
  }
  const StandardCheckParams& p = sources.designCase.standardCheck;
  const OverallSituation& s = overall->staticSituation;
  rows.push_back(RowOf(Situation::kStatic, "整体稳定", s.ok,
                       {Named("F", s.F), "F ≥ " + Named("Kglobal", p.Kglobal), kOverallClause}));
  if (overall->seismic) {
    const OverallSituation& e = *overall->seismic;
    rows.push_back(RowOf(
        Situation::kSeismic, "整体稳定", e.ok,
        {Named("F", e.F), "F ≥ " + Named("Kglobal,E", p.KglobalSeismic), kOverallSeismicClause}));
  }
}

// The parts of the check, each adding its rows.
constexpr ConclusionProvider kProviders[] = {StandardRows, SeismicRows, BodyRows, OverallRows};

}  // namespace

std::string_view SituationName(Situation situation) {
  return situation == Situation::kSeismic ? "地震工况" : "静力工况";
}

std::span<const ConclusionProvider> ConclusionProviders() { return kProviders; }

Conclusion BuildConclusion(const ConclusionSources& sources) {
  Conclusion conclusion;
  for (const ConclusionProvider provider : kProviders) {
    provider(sources, conclusion.rows);
  }
  std::stable_sort(
      conclusion.rows.begin(), conclusion.rows.end(),
      [](const ConclusionRow& a, const ConclusionRow& b) { return a.situation < b.situation; });
  std::string failing;
  for (const ConclusionRow& row : conclusion.rows) {
    if (row.verdict != Verdict::Pass) {
      failing += failing.empty() ? "" : "；";
      failing += SituationName(row.situation);
      failing += row.check;
      failing += "不满足 ";
      failing += row.clause;
    }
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
