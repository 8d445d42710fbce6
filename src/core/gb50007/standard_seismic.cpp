/*
 * Repeats the thrust, stability and base pressure for the earthquake on top of a finished static
 * check. The seismic angle shifts φ and δ and makes the fill heavier; the new thrust and the
 * wall's inertia then go through the same stability and base functions as the static case.
 * Geometry, weights, r.G and r.B are read from r and x, so Evaluate must have succeeded first. An
 * empty string means all verdicts are set; on a reason, e and x.seismic stay partly filled.
 */
#include <cmath>

#include "core/gb50007/standard_steps.h"
#include "core/text/format_number.h"
#include "core/text/report_lines.h"

namespace wallcheck::core::gb50007 {
// The earthquake's values beyond the static ones; returns the reason when the
// seismic angle method does not apply.
std::string EvaluateSeismic(const DesignCase& d, const StandardCheck& r, Working& x,
                            StandardSeismic& e) {
  const WallSection& w = d.wallSection;
  const FillSoil& soil = d.fillSoil;
  const CalcParams& p = d.calcParams;
  const StandardCheckParams& params = d.standardCheck;
  SeismicWorking& sx = x.seismic;

  // The optional is dereferenced unchecked: the intensity must be one of the table's values.
  const SeismicAngle angle = *SeismicAngleOf(params.seismicIntensity);
  e.theta = x.wetDepth > 0 ? angle.thetaWet : angle.thetaDry;
  e.Kh = angle.Kh;
  e.Cz = kSeismicCz;
  // θ moves from φ to δ, so their sum, and with it ω, stays as in the static case: 30° and 15°
  // become 27° and 18° for θ = 3°.
  sx.phi = soil.psi - e.theta;
  sx.delta = x.delta + e.theta;
  if (const double rest = sx.phi - w.beta; !r.trialWedge && !(rest > 0)) {
    return Join({"φ-θ-β=", FormatNumber(rest), "度≤0,地震角法不适用"});
  }
  if (const double omega = r.alpha + w.beta - sx.phi - sx.delta; !r.trialWedge && !(omega > 0)) {
    return Join({"α+β-(φ-θ)-(δ+θ)=", FormatNumber(omega), "度≤0,附录L的公式不适用"});
  }
  const AppendixLTerms terms = AppendixLTermsOf(r.alpha, w.beta, sx.phi, sx.delta);
  if (x.layered) {
    sx.fill = x.load;
    sx.fill.gamma = SeismicWeight(x.load.gamma, e.theta);
    sx.fill.gammaBelow = SeismicWeight(x.load.gammaBelow, e.theta);
  } else {
    sx.fill = FillLoad{SeismicWeight(x.load.gamma, e.theta), soil.c, p.q};
  }
  if (!r.trialWedge && !RootRealOverBack(terms, sx.fill, r.h)) {
    return "地震时附录L公式根号内为负";
  }
  e.gamma = EffectiveWeight(sx.fill, r.h);
  AppendixLThrust thrust;
  if (r.trialWedge) {
    sx.wedge = CaseTrialWedge(d, true);
    if (!sx.wedge.applicable) {
      return Join({"地震时试楔法不适用:", sx.wedge.reason});
    }
    thrust = WedgeThrustOf(sx.wedge, e.gamma, r.h, r.psi_a);
    e.planeAngle = sx.wedge.planeAngle;
  } else {
    thrust = AppendixLThrustOf(terms, sx.fill, e.gamma, p.q, soil.c, r.h, r.psi_a, x.layered);
    e.planeAngle = AppendixLPlaneAngle(d, true);
  }
  e.Kq = thrust.Kq;
  e.eta = thrust.eta;
  sx.KaFormula = thrust.KaFormula;
  e.Ka = thrust.Ka;
  e.Ea = thrust.Ea;
  sx.action = thrust.action;
  e.z = sx.action.z;

  // The wall's inertia at the centroid of the wall and the soil over the toe.
  const SectionGeometry& g = x.geometry;
  // The middle of the toe soil above the heel, mm to m: H1 = 200, H2 = 500 and H3 = 600 give 1.0
  // m.
  const double toeSoilHeight = (w.H1 + w.H2 + w.H3 / 2) / 1000;
  sx.zG = (x.wallWeight * g.zc + x.toeSoil * toeSoilHeight) / r.G;
  e.yG = sx.zG - w.H1 / 1000;
  e.Fi = WallInertia(e.Kh, r.G);

  // The thrust is split with the static x.delta; δ + θ serves only to find its size.
  const Overturning o = OverturningOf(r.G, r.x0, e.Ea, r.alpha, x.delta, e.z, g.b, r.alpha0);
  e.Eax = o.Eax;
  e.Eaz = o.Eaz;
  e.xf = o.xf;
  e.zf = o.zf;
  const Sliding s = SlidingOf(r.G, e.Ea, r.alpha, r.alpha0, x.delta, p.mu);
  e.Eat = s.Eat;
  e.Ean = s.Ean;
  const WallActions a =
      WallActionsOf(r.G, r.x0, o, s, r.water ? &x.water : nullptr, e.Fi, e.yG, r.alpha0, p.mu);
  e.Kt = a.Kt;
  e.Ks = a.Ks;
  e.N = a.N;
  sx.M = a.M;
  for (const StandardPartField<StandardSeismic>& field : StandardSeismicFields()) {
    // Kq and η have no value by the trial wedge, the critical plane none
    // where the search on the plane surface does not apply: neither is
    // computed from the rest.
    const bool own = field.member == &StandardSeismic::Kq ||
                     field.member == &StandardSeismic::eta ||
                     field.member == &StandardSeismic::planeAngle;
    const double value = e.*field.member;
    if (own) {
      continue;
    }
    // Kt and Ks may be infinite, which means nothing drives the wall; NaN is refused for them too.
    if (std::isnan(value) || (std::isinf(value) && field.member != &StandardSeismic::Kt &&
                              field.member != &StandardSeismic::Ks)) {
      return Join({"地震工况计算值", field.symbol, "不是有限数(输入超出可计算的范围)"});
    }
  }
  if (!std::isfinite(sx.M)) {
    return "地震工况计算值M不是有限数(输入超出可计算的范围)";
  }
  sx.base = BasePressureOf(e.N, sx.M, r.B);
  e.e = sx.base.e;
  e.pk = sx.base.pk;
  e.pkmax = sx.base.pkmax;
  e.pkmin = sx.base.pkmin;
  e.liftedRatio = LiftedRatio(sx.base, r.B);
  e.faE_required = RequiredBearing(e.pk, e.pkmax);

  e.overturningOk = e.Kt >= params.KtmSeismic;
  e.slidingOk = e.Ks >= params.KsmSeismic;
  // For N ≤ 0 the ratio is NaN, the comparison is false and the verdict fails.
  e.liftedOk = e.liftedRatio <= kLiftedRatioLimit;
  return {};
}

}  // namespace wallcheck::core::gb50007
