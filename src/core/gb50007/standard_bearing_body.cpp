#include <algorithm>
#include <cmath>

#include "core/gb50007/standard_steps.h"
#include "core/text/format_number.h"
#include "core/text/report_lines.h"

namespace wallcheck::core::gb50007 {
// 5.2.4 and 5.2.1, and GB 50011 4.2.3/4.2.4 in the earthquake.
void EvaluateBearing(const DesignCase& d, StandardCheck& r, Working& x) {
  const StandardCheckParams& params = d.standardCheck;
  const WallSection& w = d.wallSection;
  StandardBearing& b = r.bearing.emplace();
  const double depth = (w.H2 + w.H3) / 1000;
  b.gammaM = d.fillSoil.gamma;
  b.gammaB = params.foundationGamma;
  // 5.2.4: below the water the soil counts with its effective weight. The
  // water stands x.wetDepth above the heel; the soil over the base at the
  // toe spans H1 … H1 + d above it.
  if (x.wetDepth > 0) {
    b.submerged = std::clamp(x.wetDepth - w.H1 / 1000, 0.0, depth);
    const double buoyant = BuoyantWeight(d.fillSoil, kWaterUnitWeight);
    if (b.submerged > 0) {
      b.gammaM = (d.fillSoil.gamma * (depth - b.submerged) + buoyant * b.submerged) / depth;
    }
    b.gammaB = params.foundationGammaSat - kWaterUnitWeight;
  }
  x.bearing = CorrectedBearingOf(params.fak, params.etaB, b.gammaB, x.geometry.b, params.etaD,
                                 b.gammaM, depth);
  b.fa = x.bearing.fa;
  b.faE = SeismicBearing(params.zetaA, b.fa);
  b.b = x.bearing.b;
  b.d = x.bearing.d;
  r.bearingOk = r.pk <= b.fa && r.pkmax <= 1.2 * b.fa;
  if (r.seismic && r.seismic->applicable) {
    StandardSeismic& e = *r.seismic;
    e.bearingOk = e.pk <= b.faE && e.pkmax <= 1.2 * b.faE;
  }
}

// One section of the wall-body check from its forces.
StandardBodySection BodySectionOf(const BodySectionLoads& loads, const WallBodyMaterial& m) {
  StandardBodySection s;
  s.level = loads.level;
  if (!loads.cut) {
    s.skipped = loads.skipped;
    return s;
  }
  s.cut = true;
  const double N = loads.section.N;
  if (std::isfinite(N) && !(N > 0)) {
    // Both methods are for a compressed section; this one presses nothing.
    s.check.reason = Join({"截面法向力N=", FormatNumber(N), " kN/m≤0,截面不受压,无法验算"});
    return s;
  }
  s.check = CheckWallBody(loads.section, m);
  return s;
}

// The wall-body strength of the static situation at its two sections.
void EvaluateBody(const DesignCase& d, StandardCheck& r, Working& x) {
  x.material = WallBodyMaterialOf(d.standardCheck);
  x.bodyBase =
      BaseSectionLoads(d.wallSection, r.N, r.e, r.B, r.Eat, r.water ? &x.water : nullptr, r.Gt);
  BackThrust back{x.terms, x.load, r.alpha, x.delta, r.psi_a, x.water.hw, false, 0, {}};
  if (r.trialWedge) {
    const TrialWedge above = CaseTrialWedge(d, false, (d.wallSection.H3 + d.wallSection.H4) / 1000);
    back.byWedge = above.applicable;
    back.wedgeThrust = above.applicable ? above.Ea : 0;
    back.wedgeAction = above.action;
  }
  x.bodyToeStep = ToeStepSectionLoads(d.wallSection, d.calcParams.wallUnitWeight, back);
  StandardBody& body = r.body.emplace();
  body.base = BodySectionOf(x.bodyBase, x.material);
  body.toeStep = BodySectionOf(x.bodyToeStep, x.material);
}

}  // namespace wallcheck::core::gb50007
