#include <cmath>

#include "core/gb50007/standard_steps.h"
#include "core/text/format_number.h"
#include "core/text/report_lines.h"

namespace wallcheck::core::gb50007 {
// 5.2.4 and 5.2.1, and GB 50011 4.2.3/4.2.4 in the earthquake.
void EvaluateBearing(const DesignCase& d, StandardCheck& r, Working& x) {
  const StandardCheckParams& params = d.standardCheck;
  const WallSection& w = d.wallSection;
  x.bearing = CorrectedBearingOf(params.fak, params.etaB, params.foundationGamma, x.geometry.b,
                                 params.etaD, d.fillSoil.gamma, (w.H2 + w.H3) / 1000);
  StandardBearing& b = r.bearing.emplace();
  b.fa = x.bearing.fa;
  b.faE = SeismicBearing(params.zetaA, b.fa);
  b.b = x.bearing.b;
  b.d = x.bearing.d;
  b.gammaM = d.fillSoil.gamma;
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
  const BackThrust back{x.terms, x.load, r.alpha, x.delta, r.psi_a, x.water.hw};
  x.bodyToeStep = ToeStepSectionLoads(d.wallSection, d.calcParams.wallUnitWeight, back);
  StandardBody& body = r.body.emplace();
  body.base = BodySectionOf(x.bodyBase, x.material);
  body.toeStep = BodySectionOf(x.bodyToeStep, x.material);
}

}  // namespace wallcheck::core::gb50007
