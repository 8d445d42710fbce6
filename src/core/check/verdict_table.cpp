#include "core/check/verdict_table.h"

#include <algorithm>
#include <cmath>

#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

constexpr std::string_view kSeismicClause = "JTJ 004-89 地震角法";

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

VerdictState StateOf(bool pass) { return pass ? VerdictState::kPass : VerdictState::kFail; }

// The static situation's rows need the check to apply; the earthquake's its
// situation to be asked for and to apply.
bool Checked(const VerdictRecord& s) { return s.standard.applicable; }
const StandardSeismic* SeismicChecked(const VerdictRecord& s) {
  const StandardCheck& r = s.standard;
  return r.applicable && r.seismic && r.seismic->applicable ? &*r.seismic : nullptr;
}

// The base pressures against the capacity `fa` (named `name`).
VerdictFigures Bearing(double pk, double pkmax, std::string_view name, double fa) {
  return {Named("pk", pk, "kPa") + "，" + Named("pkmax", pkmax, "kPa"),
          "pk ≤ " + Named(name, fa, "kPa") + "，pkmax ≤ 1.2" + std::string(name) + " = " +
              ValueText(1.2 * fa) + " kPa"};
}

// --- the static situation ---------------------------------------------------

VerdictState StandardApplies(const VerdictRecord& s) {
  return Checked(s) ? VerdictState::kNotAsked : VerdictState::kFail;
}
VerdictFigures StandardNotApplicable(const VerdictSources& s) {
  return {std::string(kNoValue), "不适用：" + s.standard.reason};
}

template <bool StandardCheck::*member>
VerdictState StaticState(const VerdictRecord& s) {
  return Checked(s) ? StateOf(s.standard.*member) : VerdictState::kNotAsked;
}

VerdictFigures StaticOverturning(const VerdictSources& s) {
  return {Named("Kt", s.standard.Kt), "Kt ≥ " + Named("Ktm", s.designCase.calcParams.Ktm)};
}
VerdictFigures StaticSliding(const VerdictSources& s) {
  return {Named("Ks", s.standard.Ks), "Ks ≥ " + Named("Ksm", s.designCase.calcParams.Ksm)};
}
VerdictFigures StaticEccentricity(const VerdictSources& s) {
  const double limit = s.designCase.calcParams.eccentricityLimit;
  return {Named("|e|", std::abs(s.standard.e), "m"),
          "|e| ≤ " + ValueText(limit) + "B = " + ValueText(limit * s.standard.B) + " m"};
}

VerdictState StaticBearingState(const VerdictRecord& s) {
  return Checked(s) && s.standard.bearing ? StateOf(s.standard.bearingOk) : VerdictState::kNotAsked;
}
VerdictFigures StaticBearing(const VerdictSources& s) {
  return Bearing(s.standard.pk, s.standard.pkmax, "fa", s.standard.bearing->fa);
}

// A wall-body section that the plane cuts and the method can check.
template <StandardBodySection StandardBody::*section>
const WallBodyCheck* BodyChecked(const VerdictRecord& s) {
  if (!Checked(s) || !s.standard.body) {
    return nullptr;
  }
  const StandardBodySection& cut = (*s.standard.body).*section;
  return cut.cut && cut.check.applicable ? &cut.check : nullptr;
}

template <StandardBodySection StandardBody::*section>
VerdictState BodyApplies(const VerdictRecord& s) {
  if (!Checked(s) || !s.standard.body) {
    return VerdictState::kNotAsked;
  }
  const StandardBodySection& cut = (*s.standard.body).*section;
  return cut.cut && !cut.check.applicable ? VerdictState::kFail : VerdictState::kNotAsked;
}
template <StandardBodySection StandardBody::*section>
VerdictFigures BodyNotApplicable(const VerdictSources& s) {
  return {std::string(kNoValue), "无法验算：" + ((*s.standard.body).*section).check.reason};
}

template <StandardBodySection StandardBody::*section, BodyVerdict WallBodyCheck::*verdict>
VerdictState BodyState(const VerdictRecord& s) {
  const WallBodyCheck* c = BodyChecked<section>(s);
  if (c == nullptr) {
    return VerdictState::kNotAsked;
  }
  switch (c->*verdict) {
    case BodyVerdict::kPass:
      return VerdictState::kPass;
    case BodyVerdict::kFail:
      return VerdictState::kFail;
    case BodyVerdict::kNotProven:
      return VerdictState::kNotProven;
    case BodyVerdict::kNotChecked:
      break;
  }
  return VerdictState::kNotAsked;
}

bool Concrete(const WallBodyCheck& c) { return c.material == BodyMaterialKind::kPlainConcrete; }

template <StandardBodySection StandardBody::*section>
VerdictFigures BodyEccentricity(const VerdictSources& s) {
  const WallBodyCheck& c = ((*s.standard.body).*section).check;
  return {Named("|e|", std::abs(c.e), "m"), "|e| ≤ " + Named("[e]", c.eLimit, "m")};
}
template <StandardBodySection StandardBody::*section>
VerdictFigures BodyCompression(const VerdictSources& s) {
  const WallBodyCheck& c = ((*s.standard.body).*section).check;
  const bool concrete = Concrete(c);
  if (c.compression == BodyVerdict::kNotProven) {
    return {Named("Nd", c.Nd, "kN/m"),
            (concrete ? "l0/h = " : "β = ") + ValueText(c.slenderness) + "，超出φ表，无法验证"};
  }
  return {Named("Nd", c.Nd, "kN/m"), std::string(concrete ? "Nd ≤ φ·fcc·A′c = " : "Nd ≤ φ·f·A = ") +
                                         ValueText(c.compressionResistance) + " kN/m"};
}
template <StandardBodySection StandardBody::*section>
VerdictFigures BodyCrack(const VerdictSources& s) {
  const WallBodyCheck& c = ((*s.standard.body).*section).check;
  return {Named("Nd", c.Nd, "kN/m"),
          "Nd ≤ φ·γ·fct·h/(6e/h − 1) = " + ValueText(c.crackResistance) + " kN/m"};
}
template <StandardBodySection StandardBody::*section>
VerdictFigures BodyShear(const VerdictSources& s) {
  const WallBodyCheck& c = ((*s.standard.body).*section).check;
  return {Named("|Vd|", std::abs(c.Vd), "kN/m"),
          "|Vd| ≤ (fv + α·μ·σ0)·A = " + ValueText(c.shearResistance) + " kN/m"};
}

// The overall stability: not applicable as a whole fails in the static
// situation; the earthquake's row exists where its search was made.
VerdictState OverallStaticState(const VerdictRecord& s) {
  if (s.overall == nullptr || !Checked(s)) {
    return VerdictState::kNotAsked;
  }
  return StateOf(s.overall->applicable && s.overall->staticSituation.ok);
}
VerdictFigures OverallStatic(const VerdictSources& s) {
  if (!s.overall->applicable) {
    return {std::string(kNoValue), "无法验算：" + s.overall->reason};
  }
  return {Named("F", s.overall->staticSituation.F),
          "F ≥ " + Named("Kglobal", s.designCase.standardCheck.Kglobal)};
}

// --- the earthquake ---------------------------------------------------------

VerdictState SeismicApplies(const VerdictRecord& s) {
  const StandardCheck& r = s.standard;
  return r.applicable && r.seismic && !r.seismic->applicable ? VerdictState::kFail
                                                             : VerdictState::kNotAsked;
}
VerdictFigures SeismicNotApplicable(const VerdictSources& s) {
  return {std::string(kNoValue), "不适用：" + s.standard.seismic->reason};
}

template <bool StandardSeismic::*member>
VerdictState SeismicState(const VerdictRecord& s) {
  const StandardSeismic* e = SeismicChecked(s);
  return e != nullptr ? StateOf(e->*member) : VerdictState::kNotAsked;
}
VerdictFigures SeismicOverturning(const VerdictSources& s) {
  return {Named("Kt", s.standard.seismic->Kt),
          "Kt ≥ " + Named("Ktm,E", s.designCase.standardCheck.KtmSeismic)};
}
VerdictFigures SeismicSliding(const VerdictSources& s) {
  return {Named("Ks", s.standard.seismic->Ks),
          "Ks ≥ " + Named("Ksm,E", s.designCase.standardCheck.KsmSeismic)};
}
VerdictFigures SeismicLifted(const VerdictSources& s) {
  return {"零应力区 = " + ValueText(s.standard.seismic->liftedRatio * 100) + "%", "≤ 15%"};
}

VerdictState SeismicBearingState(const VerdictRecord& s) {
  const StandardSeismic* e = SeismicChecked(s);
  return e != nullptr && s.standard.bearing ? StateOf(e->bearingOk) : VerdictState::kNotAsked;
}
VerdictFigures SeismicBearing(const VerdictSources& s) {
  const StandardSeismic& e = *s.standard.seismic;
  return Bearing(e.pk, e.pkmax, "faE", s.standard.bearing->faE);
}

VerdictState OverallSeismicState(const VerdictRecord& s) {
  if (s.overall == nullptr || !Checked(s) || !s.overall->applicable || !s.overall->seismic) {
    return VerdictState::kNotAsked;
  }
  return StateOf(s.overall->seismic->ok);
}
VerdictFigures OverallSeismic(const VerdictSources& s) {
  return {Named("F", s.overall->seismic->F),
          "F ≥ " + Named("Kglobal,E", s.designCase.standardCheck.KglobalSeismic)};
}

constexpr auto kBase = &StandardBody::base;
constexpr auto kToeStep = &StandardBody::toeStep;
constexpr Situation kStatic = Situation::kStatic;
constexpr Situation kQuake = Situation::kSeismic;
using P = VerdictPart;
using O = CaseOutcome;

constexpr std::string_view kBodyClauses = "GB 50010-2010、GB 50003-2011";
constexpr std::string_view kBodyEccentricityRule = "|e| ≤ 0.9y0′ (混凝土), |e| ≤ 0.6y (砌体)";
constexpr std::string_view kBodyCompressionRule = "Nd ≤ φ·fcc·A′c (混凝土), Nd ≤ φ·f·A (砌体)";
constexpr std::string_view kBodyCrackRule = "Nd ≤ φ·γ·fct·h/(6e/h − 1) (混凝土, e ≥ 0.45y0′)";
constexpr std::string_view kBodyShearRule = "|Vd| ≤ (fv + α·μ·σ0)·A (砌体)";

// The rows of one wall-body section, in the working's order.
#define WALLCHECK_BODY_ROWS(section, label)                                                     \
  {"applicable", "墙身强度",           label,                                                   \
   "截面可验算", kBodyClauses,         {},                                                      \
   kStatic,      P::kApplicability,    O::kWallBody,                                            \
   nullptr,      BodyApplies<section>, BodyNotApplicable<section>},                             \
      {"eccentricity",                                                                          \
       "偏心距",                                                                                \
       label,                                                                                   \
       kBodyEccentricityRule,                                                                   \
       "GB 50010-2010 D.2.1",                                                                   \
       "GB 50003-2011 5.1.5",                                                                   \
       kStatic,                                                                                 \
       P::kBody,                                                                                \
       O::kWallBody,                                                                            \
       nullptr,                                                                                 \
       BodyState<section, &WallBodyCheck::eccentricity>,                                        \
       BodyEccentricity<section>},                                                              \
      {"compression",                                                                           \
       "受压承载力",                                                                            \
       label,                                                                                   \
       kBodyCompressionRule,                                                                    \
       "GB 50010-2010 D.2.1",                                                                   \
       "GB 50003-2011 5.1.1",                                                                   \
       kStatic,                                                                                 \
       P::kBody,                                                                                \
       O::kWallBody,                                                                            \
       nullptr,                                                                                 \
       BodyState<section, &WallBodyCheck::compression>,                                         \
       BodyCompression<section>},                                                               \
      {"crack",                                                                                 \
       "抗裂",                                                                                  \
       label,                                                                                   \
       kBodyCrackRule,                                                                          \
       "GB 50010-2010 D.2.2",                                                                   \
       {},                                                                                      \
       kStatic,                                                                                 \
       P::kBody,                                                                                \
       O::kWallBody,                                                                            \
       nullptr,                                                                                 \
       BodyState<section, &WallBodyCheck::crack>,                                               \
       BodyCrack<section>},                                                                     \
  {                                                                                             \
    "shear", "受剪承载力", label, kBodyShearRule, "GB 50003-2011 5.5.1", {}, kStatic, P::kBody, \
        O::kWallBody, nullptr, BodyState<section, &WallBodyCheck::shear>, BodyShear<section>    \
  }

// clang-format off
const VerdictRule kRules[] = {
    {"applicable", "规范复核", {}, "规范复核适用", "GB 50007-2011", {}, kStatic, P::kApplicability,
     O::kNotApplicable, nullptr, StandardApplies, StandardNotApplicable},
    {"overturning", "抗倾覆稳定性", {}, "抗倾覆 Kt ≥ Ktm", "GB 50007-2011 6.7.5-2", {}, kStatic,
     P::kStability, O::kOverturning, &CalcValues::overturningOk,
     StaticState<&StandardCheck::overturningOk>, StaticOverturning},
    {"sliding", "抗滑移稳定性", {}, "抗滑移 Ks ≥ Ksm", "GB 50007-2011 6.7.5-1", {}, kStatic,
     P::kStability, O::kSliding, &CalcValues::slidingOk,
     StaticState<&StandardCheck::slidingOk>, StaticSliding},
    {"eccentricity", "偏心距", {}, "偏心距 |e| ≤ 限值·B", "GB 50007-2011 6.7.5 第4款", {}, kStatic,
     P::kStability, O::kEccentricity, &CalcValues::eccentricityOk,
     StaticState<&StandardCheck::eccentricityOk>, StaticEccentricity},
    {"bearing", "地基承载力", {}, "pk ≤ fa, pkmax ≤ 1.2·fa", "GB 50007-2011 5.2.1、5.2.4", {},
     kStatic, P::kBearing, O::kBearing, nullptr, StaticBearingState, StaticBearing},
    WALLCHECK_BODY_ROWS(kBase, "墙底截面"),
    WALLCHECK_BODY_ROWS(kToeStep, "台顶截面"),
    {"global", "整体稳定", {}, "F ≥ Kg", "GB 50007-2011 5.4.1", {}, kStatic, P::kOverall,
     O::kOverallStability, nullptr, OverallStaticState, OverallStatic},

    {"applicable", "地震工况验算", {}, "地震工况适用", kSeismicClause, {}, kQuake,
     P::kApplicability, O::kSeismic, nullptr, SeismicApplies, SeismicNotApplicable},
    {"overturning", "抗倾覆稳定性", {}, "抗倾覆 Kt ≥ Ktm,E", kSeismicClause, {}, kQuake,
     P::kStability, O::kSeismic, nullptr, SeismicState<&StandardSeismic::overturningOk>,
     SeismicOverturning},
    {"sliding", "抗滑移稳定性", {}, "抗滑移 Ks ≥ Ksm,E", kSeismicClause, {}, kQuake,
     P::kStability, O::kSeismic, nullptr, SeismicState<&StandardSeismic::slidingOk>,
     SeismicSliding},
    {"lifted", "基底零应力区", {}, "零应力区 ≤ 15%", "GB 50011-2010 4.2.4", {}, kQuake,
     P::kStability, O::kSeismic, nullptr, SeismicState<&StandardSeismic::liftedOk>, SeismicLifted},
    {"bearing", "地基承载力", {}, "pk ≤ faE, pkmax ≤ 1.2·faE", "GB 50011-2010 4.2.3、4.2.4", {},
     kQuake, P::kBearing, O::kBearing, nullptr, SeismicBearingState, SeismicBearing},
    {"global", "整体稳定", {}, "F ≥ Kg,E", "GB 50330-2013 5.2.6", {}, kQuake, P::kOverall,
     O::kOverallStability, nullptr, OverallSeismicState, OverallSeismic},
};
// clang-format on

#undef WALLCHECK_BODY_ROWS

}  // namespace

std::string_view SituationName(Situation situation) {
  return situation == Situation::kSeismic ? "地震工况" : "静力工况";
}

std::string VerdictRule::Caption() const {
  if (section.empty()) {
    return std::string(label);
  }
  std::string caption(section);
  caption += ' ';
  caption += label;
  return caption;
}

std::string_view VerdictRule::ClauseFor(const DesignCase& designCase) const {
  const bool masonry = designCase.standardCheck.wallMaterial == 1;
  return masonry && !clauseMasonry.empty() ? clauseMasonry : clause;
}

std::span<const VerdictRule> VerdictRules() { return kRules; }

std::vector<VerdictState> VerdictStates(const VerdictRecord& record) {
  std::vector<VerdictState> states;
  states.reserve(std::size(kRules));
  for (const VerdictRule& rule : kRules) {
    states.push_back(rule.state(record));
  }
  return states;
}

// Declared with the record it judges; one definition, by the table.
bool StandardCheck::AllPass() const { return AllVerdictsPass(VerdictStates({*this, nullptr})); }

bool AllVerdictsPass(std::span<const VerdictState> states) {
  const bool asked = std::any_of(states.begin(), states.end(),
                                 [](VerdictState s) { return s != VerdictState::kNotAsked; });
  return asked && std::none_of(states.begin(), states.end(), Fails);
}

CaseOutcome DecidingOutcome(std::span<const VerdictState> states) {
  CaseOutcome deciding = CaseOutcome::kPasses;
  for (std::size_t i = 0; i < states.size() && i < std::size(kRules); ++i) {
    if (Fails(states[i]) && (deciding == CaseOutcome::kPasses || kRules[i].outcome < deciding)) {
      deciding = kRules[i].outcome;
    }
  }
  return deciding;
}

std::vector<std::string_view> VerdictClauses() {
  std::vector<std::string_view> clauses;
  const auto add = [&clauses](std::string_view clause) {
    if (!clause.empty() && std::find(clauses.begin(), clauses.end(), clause) == clauses.end()) {
      clauses.push_back(clause);
    }
  };
  for (const VerdictRule& rule : kRules) {
    add(rule.clause);
    add(rule.clauseMasonry);
  }
  return clauses;
}

}  // namespace wallcheck::core
