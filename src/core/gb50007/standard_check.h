#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/body/wall_body.h"
#include "core/legacy/calc_values.h"
#include "core/model/design_case.h"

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
// then the height-weighted mean over h (no uplift): water and soil together
// (水土合算, waterMode 0, the default).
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
// Not applicable, with the reason, every value 0 and no part: an input that
// is not finite or not one of its field's choices; fak < 0, or with fak > 0
// a negative ηb, ηd or γb, or ζa ≤ 0 in an earthquake; a negative B1, B3,
// H2, H3, H4 or H5 (B2, B4 and H1 may take either sign: faces and base
// leaning the other way); b ≤ 0; h ≤ 0; an outline that crosses itself or
// has no area; c < 0; q < 0; γ ≤ 0 (in mode 1 the natural γ above the
// water, γ' below it); G ≤ 0; α+β ≥ 180°; α+β−φ−δ ≤ 0; Appendix L's root
// negative anywhere on the back; a working value that overflows.
//
// The situations beyond that static one, asked for by the design case's
// StandardCheck group (StandardCheckParams):
//
// Groundwater apart from the soil (waterMode 1, 水土分算, 9.3.3): the fill
// weighs γ above the water and its buoyant weight γ' = r` below it; Appendix L
// takes the profile's weight γe(y) = (2/y²)·∫₀^y γ(t)·(y − t) dt in place of
// γ (γe(h) is then `gamma`, the weight in Kq, η and Ea), z is the centroid of
// the layered pressure; the water pushes on the back (Pw, normal to it,
// hw/3 above the heel) and lifts the base (U = ½·γw·hw·B at 2B/3 from the
// toe), no water in front of the wall; the soil over the toe counts with the
// natural γ. Kt, Ks, N and M take the water's terms (gb50007::WallActionsOf).
//
// Earthquake (seismicIntensity 7 … 9): the seismic angle θ of GB 50191-2012
// table 25.2.1 and its active seismic pressure 25.2.2
// (below the water's value when the water stands above the heel), Appendix L
// for φ − θ and δ + θ with the weight divided by cosθ, the thrust's direction
// still δ to the back's normal; the wall's inertia Fi = 0.25·Kh·G at G's
// centroid, towards the toe; the water hydrostatic. Kt ≥ KtmSeismic,
// Ks ≥ KsmSeismic and the lifted part of the base ≤ 15 % (GB 50011 4.2.4) in
// place of the eccentricity limit. Not applicable (the static situation still
// given) when φ − θ − β ≤ 0, α + β − φ − δ ≤ 0 or Appendix L's root turns
// negative; asked for and not applicable, it fails the whole check.
//
// Bearing capacity (fak > 0): fa by 5.2.4 from fak, b clamped to 3…6 m,
// d = H2 + H3, γm the fill's natural γ and γb foundationGamma; with the
// water above the heel (either water mode) 5.2.4 takes effective weights
// below it: γb = foundationGammaSat − γw, and γm the mean over d of γ above
// the water and r` below it (the water level taken level across the wall); pk ≤ fa and pkmax
// ≤ 1.2·fa, and in the earthquake faE = ζa·fa (GB 50011 4.2.3) in place of fa.
//
// Wall-body strength (墙身截面强度) of the static situation, for every case
// the check applies to: the material of the wall (wallMaterial, plain
// concrete or stone masonry) checked at the base plane and at the plane
// through the top of the toe step (core/wall_body_sections.h says where they
// lie and which forces act on them; core/wall_body.h how a section is
// checked). A plane that does not cut the wall from face to face is skipped
// with the reason and fails nothing; a section outside the method (no
// compression on it, a material input out of range) fails the check.
//
// The building blocks, callable on their own, are in core/standard_formulas.h.

// The water behind the wall, apart from the soil (waterMode 1); zeros when
// the water is at or below the heel.
struct StandardWater {
  double tw = 0;            // m, depth of the water below the fill's top at the back
  double gammaBuoyant = 0;  // kN/m3, γ' = r` of the fill below the water
  double hw = 0;            // m, height of the water above the heel
  double Pw = 0;            // kN/m, normal to the back
  double Pwx = 0;           // kN/m
  double Pwz = 0;           // kN/m
  double xw = 0;            // m, Pwz's lever arm about the toe
  double zw = 0;            // m, Pwx's lever arm about the toe
  double Pwt = 0;           // kN/m, along the base
  double Pwn = 0;           // kN/m, across the base
  double U = 0;             // kN/m, uplift on the base
  double xU = 0;            // m, U's distance from the toe along the base
};

// The earthquake situation (seismicIntensity > 0).
struct StandardSeismic {
  bool applicable = false;
  std::string reason;  // why not, when not applicable (its values then 0)

  double theta = 0;         // degrees, seismic angle
  double Kh = 0;            // horizontal seismic coefficient
  double Cz = 0;            // composite factor of the wall's inertia
  double Fi = 0;            // kN/m, the wall's inertia Cz·Kh·G
  double yG = 0;            // m, height of G's centroid above the toe
  double gamma = 0;         // kN/m3, the fill's weight over cosθ (γe(h)/cosθ when layered)
  double Kq = 0;            // surface-load factor with that weight
  double eta = 0;           // cohesion term with that weight
  double Ka = 0;            // Appendix L for φ − θ, δ + θ, never negative
  double Ea = 0;            // kN/m
  double planeAngle = 0;    // degrees, the critical slip plane through the heel
  double z = 0;             // m, above the heel
  double Eax = 0;           // kN/m
  double Eaz = 0;           // kN/m
  double xf = 0;            // m
  double zf = 0;            // m
  double Kt = 0;            // +inf when nothing overturns
  double Eat = 0;           // kN/m
  double Ean = 0;           // kN/m
  double Ks = 0;            // +inf when nothing slides
  double N = 0;             // kN/m
  double e = 0;             // m, positive towards the toe
  double liftedRatio = 0;   // part of the base without pressure, 0..1
  double pk = 0;            // kPa
  double pkmax = 0;         // kPa
  double pkmin = 0;         // kPa
  double faE_required = 0;  // kPa, seismic bearing capacity the foundation must offer

  bool overturningOk = false;  // Kt ≥ KtmSeismic
  bool slidingOk = false;      // Ks ≥ KsmSeismic
  bool liftedOk = false;       // liftedRatio ≤ 15 %
  bool bearingOk = false;      // pk ≤ faE, pkmax ≤ 1.2·faE; judged when fak is given
};

// The foundation's bearing capacity (fak > 0).
struct StandardBearing {
  double fa = 0;         // kPa, fak corrected for width and depth (5.2.4)
  double faE = 0;        // kPa, ζa·fa (GB 50011 4.2.3), judged in the earthquake
  double b = 0;          // m, the base width taken, 3..6
  double d = 0;          // m, depth of the base H2 + H3
  double gammaM = 0;     // kN/m3, the mean weight above the base, effective below the water
  double gammaB = 0;     // kN/m3, the weight below the base, effective below the water
  double submerged = 0;  // m, the part of d below the water
};

// One section of the wall-body check.
struct StandardBodySection {
  bool cut = false;     // the plane cuts the wall from face to face; else skipped
  std::string skipped;  // why not, when the plane does not cut the wall
  double level = 0;     // m, height of the section's centre above the heel
  WallBodyCheck check;  // when cut (not applicable, with its reason, when N ≤ 0)

  // Skipped, or every check of the section passes.
  bool Passes() const;
};

// The wall-body strength of the static situation at its two sections.
struct StandardBody {
  StandardBodySection base;     // 墙底截面, the base plane
  StandardBodySection toeStep;  // 台顶截面, the top of the toe step

  bool AllPass() const;
};

struct StandardCheck {
  bool applicable = false;
  std::string reason;  // why not, when not applicable (nothing further is computed)

  double alpha = 0;       // degrees, back face against the horizontal, fill side
  double alpha0 = 0;      // degrees, base inclination
  double h = 0;           // m, retained height H1+H2+H3+H4
  double gamma = 0;       // kN/m3, unit weight of the fill (height-weighted mean)
  double psi_a = 0;       // height factor ψa
  double Kq = 0;          // surface-load factor
  double eta = 0;         // cohesion term 2c/(γh)
  double Ka = 0;          // active earth pressure coefficient, never negative
  double Ea = 0;          // kN/m
  double planeAngle = 0;  // degrees, the critical slip plane through the heel (破裂角)
  // The thrust by the trial wedge (the case has a ground behind the wall:
  // surface points, strips, line loads or a rock face); Kq and η are then
  // NaN (they belong to Appendix L's closed form) and Ka is Ea/(ψa·½γh²).
  bool trialWedge = false;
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
  bool bearingOk = false;  // pk ≤ fa, pkmax ≤ 1.2·fa; judged when fak is given

  // The parts a case asks for; absent otherwise, and whenever the check is
  // not applicable.
  std::optional<StandardWater> water;      // waterMode 1
  std::optional<StandardSeismic> seismic;  // seismicIntensity > 0
  std::optional<StandardBearing> bearing;  // fak > 0
  std::optional<StandardBody> body;        // every case the check applies to

  // What the reader must know of this case (groundwater taken as saturated
  // fill, Ka limited to 0, the base lifting, ...), one sentence each, Chinese.
  std::vector<std::string> notes;

  // Every check of every situation asked for, and the wall body's: every
  // verdict of the verdict table (core/check/verdict_table.h) but the
  // overall stability's.
  bool AllPass() const;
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

// One value of a part of the check (water, earthquake, bearing): how the
// json names it and how the dialog and the book print it.
template <class Part>
struct StandardPartField {
  std::string_view name;    // in json: "Pwx"
  std::string_view symbol;  // "Pwx"
  std::string_view label;   // "水压力水平分力"
  std::string_view unit;    // "kN/m"; empty for a pure number
  double Part::*member;
  // Whether the value means anything for this record (a concrete section
  // has no masonry strength, a crack not checked no crack resistance); null:
  // always. Where it does not, json writes null and the tables "—".
  bool (*applies)(const Part& part) = nullptr;

  bool AppliesTo(const Part& part) const { return applies == nullptr || applies(part); }
};

// The water's values, the earthquake's values and verdicts, the bearing
// capacity's values: each in the order of its json object.
std::span<const StandardPartField<StandardWater>> StandardWaterFields();
std::span<const StandardPartField<StandardSeismic>> StandardSeismicFields();
std::span<const StandardPartField<StandardBearing>> StandardBearingFields();

// One section of the wall-body check: how the json names it and the working
// and the book title it.
struct StandardBodySectionField {
  std::string_view name;   // in json: "base"
  std::string_view label;  // "墙底截面"
  StandardBodySection StandardBody::*member;
};

// The two sections in the working's order (the base, the top of the toe
// step); a section's values with their names as WallBodyValueFields() gives
// them and in its order; its four verdicts.
std::span<const StandardBodySectionField> StandardBodySections();
std::span<const StandardPartField<WallBodyCheck>> StandardBodyFields();

// What the reader must know of the wall-body check, one sentence each,
// Chinese: where each section lies and which forces it takes, why a section
// was skipped or cannot be checked, and WallBodyNotes() of the checked ones
// (once where both sections share a note, else with the section's name).
// Built on request, so that a values-only check allocates nothing; `material`
// as WallBodyMaterialOf() gives it for the case.
std::vector<std::string> StandardBodyNotes(const StandardBody& body,
                                           const WallBodyMaterial& material);

// The check of one case. With `text` not null, appends the step-by-step
// working in the report's style (three decimals cut off, CR LF): the static
// situation's four parts as chapters 一 … 四 when it is the only one asked
// for, else one chapter per situation (一.静力工况, 二.地震工况) and one for the
// bearing capacity; the wall-body strength after the static situation, as a
// chapter without a numeral so that the chapters keep the numbers they have
// always had; then the conclusion and how the method differs from the
// report's.
StandardCheck CheckStandard(const DesignCase& designCase, std::string* text = nullptr);

}  // namespace wallcheck::core
