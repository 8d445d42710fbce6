#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calc_values.h"
#include "core/design_case.h"

namespace wallcheck::core {

// The same wall checked by GB 50007-2011 (规范复核), beside the report and
// independent of it: SI units, lengths in m, forces in kN per metre run,
// pressures in kPa, angles in degrees, and π/180 for every angle. The
// report's method and its digits are untouched by anything here.
//
// Geometry (the section's hexagon, in m): b = B1+B2+B3+B4; base inclination
// α0 = atan(H1/b), the base rising from the heel to the toe; back face from
// the heel (corner 6) to corner 5, α = atan2(Hs, B4) its angle with the
// horizontal on the fill side (90° vertical); retained height
// h = H1+H2+H3+H4. G = wallUnitWeight·area plus, when H3 > 0, the soil over
// the toe γ·H3·B1 at B1/2; x0 the distance of G's line of action from the toe.
//
// Fill: γ, φ = psi, c, δ = deltaRatio·φ, β, q; groundwater above the heel
// makes the part below it count with its saturated weight r` + 9.8, γ being
// then the height-weighted mean over h (no uplift).
//
//   Ea = ψa·½·γ·h²·Ka (6.7.3-1), ψa 1.0 for h < 5 m, 1.1 to 8 m, 1.2 above
//   Ka  Appendix L with Kq = 1 + 2q/(γh)·sinα·cosβ/sin(α+β), η = 2c/(γh)
//   z   height of Ea above the heel: closed form for c = 0, else the centroid
//       of the non-negative part of the pressure dE/dy over the back
//   Kt = (G·x0 + Eaz·xf) / (Eax·zf) (6.7.5-2), Eax = Ea·sin(α−δ),
//        Eaz = Ea·cos(α−δ), xf = b − z·cotα, zf = z − b·tanα0
//   Ks = (Gn + Ean)·μ / (Eat − Gt) (6.7.5-1), Gn = G·cosα0, Gt = G·sinα0,
//        Eat = Ea·sin(α−α0−δ), Ean = Ea·cos(α−α0−δ)
//   base (5.2.2) on the inclined base B = b/cosα0: N = Gn + Ean,
//        e = B/2 − M/N with M = G·x0 + Eaz·xf − Eax·zf about the toe;
//        pk = N/B, pkmax,min = pk·(1 ± 6|e|/B) for |e| ≤ B/6, else
//        pkmax = 2N/(3a), a = B/2 − |e|, pkmin = 0; fa ≥ max(pk, pkmax/1.2)
//
// Verdicts with the case's own limits: Kt ≥ Ktm, Ks ≥ Ksm,
// |e| ≤ eccentricityLimit·B. Kt (Ks) is +infinity, and passes, when nothing
// overturns (slides) the wall: Eax·zf ≤ 0 (Eat − Gt ≤ 0). A resultant
// outside the base (a ≤ 0: pkmax and fa_required +infinity) or no normal
// force on it (N ≤ 0: e and the pressures NaN) fails the eccentricity check.
//
// Not applicable, with the reason and every value 0: an input that is not
// finite; a negative B1, B3, H2, H3, H4 or H5 (B2, B4 and H1 may take either
// sign: faces and base leaning the other way); b ≤ 0; h ≤ 0; an outline that
// crosses itself or has no area; c < 0; q < 0; γ ≤ 0; G ≤ 0; α+β ≥ 180°;
// α+β−φ−δ ≤ 0; Appendix L's root negative anywhere on the back; a working
// value that overflows.
//
// The building blocks, callable on their own, are in core/standard_formulas.h.
struct StandardCheck {
  bool applicable = false;
  std::string reason;  // why not, when not applicable (nothing further is computed)

  double alpha = 0;        // degrees, back face against the horizontal, fill side
  double alpha0 = 0;       // degrees, base inclination
  double h = 0;            // m, retained height H1+H2+H3+H4
  double gamma = 0;        // kN/m3, unit weight of the fill (height-weighted mean)
  double psi_a = 0;        // height factor ψa
  double Kq = 0;           // surface-load factor
  double eta = 0;          // cohesion term 2c/(γh)
  double Ka = 0;           // active earth pressure coefficient, never negative
  double Ea = 0;           // kN/m
  double z = 0;            // m, height of Ea's point of action above the heel
  double G = 0;            // kN/m, wall and soil over the toe
  double x0 = 0;           // m, G's lever arm about the toe
  double Eax = 0;          // kN/m
  double Eaz = 0;          // kN/m
  double xf = 0;           // m
  double zf = 0;           // m
  double Kt = 0;           // overturning safety factor; +inf when nothing overturns
  double Gn = 0;           // kN/m
  double Gt = 0;           // kN/m
  double Eat = 0;          // kN/m
  double Ean = 0;          // kN/m
  double Ks = 0;           // sliding safety factor; +inf when nothing slides
  double N = 0;            // kN/m, normal force on the base
  double B = 0;            // m, width of the inclined base
  double e = 0;            // m, eccentricity of N, positive towards the toe
  double pk = 0;           // kPa, mean base pressure
  double pkmax = 0;        // kPa
  double pkmin = 0;        // kPa, 0 where the base lifts
  double fa_required = 0;  // kPa, bearing capacity the foundation must offer

  bool overturningOk = false;
  bool slidingOk = false;
  bool eccentricityOk = false;

  // What the reader must know of this case (groundwater taken as saturated
  // fill, Ka limited to 0, the base lifting, ...), one sentence each, Chinese.
  std::vector<std::string> notes;

  bool AllPass() const { return applicable && overturningOk && slidingOk && eccentricityOk; }
};

// The report's working value that a value of the check is set beside.
struct ReportCounterpart {
  std::string_view symbol;  // as the report writes it: "Pkmax", "要求fa"; empty: none
  double CalcValues::*member = nullptr;
  double toStandardUnit = 1;  // the report's mm become m: 0.001
  std::string_view unit;      // the unit of the comparison, the conversion said
};

// One value of the check: how the json names it, how the dialog and the book
// print it, and what the report has beside it.
struct StandardValueField {
  std::string_view name;    // in json: "fa_required"
  std::string_view symbol;  // "fa"
  std::string_view label;   // "要求地基承载力"
  std::string_view unit;    // "kPa"; empty for a pure number
  double StandardCheck::*member;
  ReportCounterpart report{};
};

// Every value of the check, in the order of the json output's "standard"
// object.
std::span<const StandardValueField> StandardValueFields();

// One verdict of the check and the report's verdict on the same question.
struct StandardVerdictField {
  std::string_view name;   // in json: "overturning"
  std::string_view label;  // "抗倾覆稳定性"
  std::string_view rule;   // "抗倾覆 Kt ≥ Ktm"
  bool StandardCheck::*member;
  bool CalcValues::*report;
};

// The three verdicts, in the report's order.
std::span<const StandardVerdictField> StandardVerdictFields();

// The check of one case. With `text` not null, appends the step-by-step
// working in the report's style (three decimals cut off, CR LF), ending with
// how the method differs from the report's.
StandardCheck CheckStandard(const DesignCase& designCase, std::string* text = nullptr);

}  // namespace wallcheck::core
