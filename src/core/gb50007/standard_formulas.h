#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>

#include "core/model/design_case.h"

// The building blocks of the GB 50007-2011 check (规范复核), each callable on
// its own so that a worked example can be held against it. SI units: lengths
// in m, forces in kN per metre run, pressures in kPa (kN/m2), unit weights in
// kN/m3; angles in degrees, turned into radians with π/180 (not the report's
// 3.14/180).
namespace wallcheck::core::gb50007 {

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180;

inline double Radians(double degrees) { return degrees * kRadiansPerDegree; }
inline double Degrees(double radians) { return radians / kRadiansPerDegree; }

// --- The section ------------------------------------------------------------

// The section's hexagon in m; x from the front face of the toe towards the
// fill, z up from the heel. Corners 1 (0, H1), 2 (0, H1+H2), 3 (B1, H1+H2),
// 4 (B1+B2, Hs), 5 (B1+B2+B3, Hs), 6 (b, 0); the toe is corner 1, the heel
// corner 6, the back face the edge 6 → 5.
struct SectionGeometry {
  double b = 0;       // m, base width B1+B2+B3+B4
  double h = 0;       // m, retained height H1+H2+H3+H4; the fill meets the back H5 below the crest
  double Hs = 0;      // m, height of the back face h+H5
  double area = 0;    // m², of the hexagon
  double xc = 0;      // m, horizontal distance of its centroid from the toe
  double zc = 0;      // m, height of its centroid above the heel
  double alpha = 0;   // degrees, α = atan2(Hs, B4): back face against the horizontal, fill side
  double alpha0 = 0;  // degrees, α0 = atan(H1/b): base inclination, rising from the heel to the toe
};

// The geometry of a section given in mm (WallSection's unit).
SectionGeometry GeometryOf(const WallSection& wall);

// True when two edges of the hexagon that share no corner cross or touch:
// the outline is then no section at all and its area means nothing.
bool OutlineCrossesItself(const WallSection& wall);

// --- The fill ---------------------------------------------------------------

// Unit weight of the fill over the retained height h (m). The heel lies at
// the relative elevation `elevation` − h; when the groundwater stands above
// it, the wetDepth metres below the water count with the saturated weight
// r` + 9.8, r` = γd − n/100/e·9.8 (the buoyant weight, water and soil
// together), the dry part above with γ; gamma is the mean weighted by the
// two thicknesses. No uplift.
struct FillWeight {
  double gamma = 0;      // kN/m3, the height-weighted mean γ
  double saturated = 0;  // kN/m3, r` + 9.8
  double wetDepth = 0;   // m, thickness of the fill below the groundwater, 0..h
};
FillWeight FillUnitWeight(const FillSoil& soil, double elevation, double h);

// The buoyant (effective) unit weight of the fill below the water, kN/m3:
//   r` = γd − n/100/e·γw
// with the dry weight γd (kN/m3), the porosity n (%), the void ratio e and
// the unit weight of water γw (kN/m3; the check takes 9.8).
double BuoyantWeight(const FillSoil& soil, double gammaW);

// The depth of the groundwater below the fill's top at the back (m), for the
// fill meeting the back at the relative elevation `elevation` (m):
//   tw = elevation − groundwaterLevel, taken as 0 when the water stands above
//   the fill's top.
// The water stands above the heel when tw < h.
double WaterDepthBelowFillTop(double groundwaterLevel, double elevation);

// Height factor ψa of 6.7.3-1 for the retained height h (m): 1.0 below 5 m,
// 1.1 from 5 m to 8 m, 1.2 above 8 m.
double HeightFactor(double h);

// --- Active earth pressure, Appendix L --------------------------------------

// The angle terms of Appendix L for the back α, the fill surface β, the
// friction angle φ and the wall friction δ (degrees), ω = α+β−φ−δ:
//   A0 = sin(α+β) / (sin²α · sin²ω)
//   P  = sin(α+β)·sin(α−δ) + sin(φ+δ)·sin(φ−β)
//   Q  = sinα·cosφ·cosω
//   R1 = sin(α+β)·sin(φ−β)      R2 = sin(α−δ)·sin(φ+δ)
//   S  = sinα·cosφ              k  = sinα·cosβ / sin(α+β)
struct AppendixLTerms {
  double A0 = 0;
  double P = 0;
  double Q = 0;
  double R1 = 0;
  double R2 = 0;
  double S = 0;
  double k = 0;
};
AppendixLTerms AppendixLTermsOf(double alpha, double beta, double phi, double delta);

// Kq = 1 + (2q/(γh))·k with the surface load q (kPa), γ (kN/m3), h (m).
double SurfaceLoadFactor(const AppendixLTerms& t, double q, double gamma, double h);

// η = 2c/(γh) with the cohesion c (kPa).
double CohesionTerm(double c, double gamma, double h);

// Ka = A0·{Kq·P + 2η·Q − 2·√[(Kq·R1 + η·S)·(Kq·R2 + η·S)]}, not limited to 0;
// NaN when the root's argument is negative.
double ActiveCoefficient(const AppendixLTerms& t, double Kq, double eta);
double ActiveCoefficient(double alpha, double beta, double phi, double delta, double Kq,
                         double eta);

// The earth pressure on the back of one fill: γ (kN/m3), c (kPa), q (kPa).
// A fill in two layers (水土分算: natural above the groundwater, buoyant
// below) weighs γ(t) = γ down to the depth t = waterDepth (m) below its top
// and gammaBelow (kN/m3) beneath; a uniform fill leaves waterDepth infinite.
struct FillLoad {
  double gamma = 0;
  double c = 0;
  double q = 0;
  double waterDepth = std::numeric_limits<double>::infinity();
  double gammaBelow = 0;
};

// The fill of unit weight γ above the depth tw (m) and γ' below it, down to
// the depth h (m): uniform (γ, or γ' when tw ≤ 0) unless the change lies
// within 0 < tw < h.
FillLoad LayeredFill(double gamma, double gammaBelow, double waterDepth, double h, double c,
                     double q);

// The weight of the top y metres (m) of a layered fill as one uniform weight
// in Appendix L (kN/m3): the one that gives the same vertical stress
// integrated over the depth,
//   γe(y) = (2/y²)·∫₀^y γ(t)·(y − t) dt
//         = γ                                   for y ≤ tw
//         = (γ·tw·(2y − tw) + γ'·(y − tw)²)/y²   for y > tw,
// so that with c = 0 and q = 0, ½·γe·y²·Ka = Ka·∫₀^y σ'v dt: the layered
// pressure diagram exactly. γ(0) at y = 0.
double EffectiveWeight(const FillLoad& fill, double y);

// E(y) = ½γy²·Ka(y), kN/m: Appendix L's resultant on the top y metres of the
// back, in the form that stays finite as y → 0:
//   E(y) = ½·y·A0·[u·P + 4c·Q − 2·√((u·R1 + 2c·S)·(u·R2 + 2c·S))],
//   u = γe(y)·y + 2qk (γe = γ for a uniform fill)
double ThrustAbove(const AppendixLTerms& t, const FillLoad& fill, double y);

// p(y) = dE/dy, kPa: the pressure at the depth y (m) below the top of the
// back, measured along the vertical; negative where the cohesion pulls.
double PressureAt(const AppendixLTerms& t, const FillLoad& fill, double y);

// The root (u·R1 + 2c·S)·(u·R2 + 2c·S) stays real over the whole back,
// 0 ≤ y ≤ h.
bool RootRealOverBack(const AppendixLTerms& t, const FillLoad& fill, double h);

// Height above the heel of the resultant of a pressure that grows linearly
// from q·Ka·k at the top (c = 0):  z = h·(γh + 3qk) / (3·(γh + 2qk)).
double PointOfActionWithoutCohesion(double h, double gamma, double q, double k);

// The same for a layered fill without cohesion: the pressure Ka·(σ'v(y) + qk)
// is linear on either side of the water, σ'v(y) = γ·y above it and
// γ·tw + γ'·(y − tw) below; z is the height above the heel of the centroid
// of the two trapezoids.
double PointOfActionLayeredWithoutCohesion(const FillLoad& fill, double h, double k);

// With cohesion: the pressure p(y) with its negative (tension) part dropped;
// z is the height above the heel of the centroid of the rest, tensionDepth
// the depth (m) down to which the top of the back is in tension. Each half of
// every positive stretch between the roots of p (and the water, where the
// slope of a layered fill's pressure jumps) is integrated by eight-point
// Gauss–Legendre, in y = s ± w² where a branch point s of the root (where
// p's slope, or p itself, grows without bound) lies near: z within 1e-6 of a
// fine reference in every case tried, the promise being 0.05 %. No positive
// pressure at all gives z = 0.
struct PointOfAction {
  double z = 0;
  double tensionDepth = 0;
  bool anyPressure = false;
};
PointOfAction PointOfActionWithCohesion(const AppendixLTerms& t, const FillLoad& fill, double h);

// --- Groundwater apart from the soil (水土分算, 9.3.3) -------------------------

// The water standing hw metres (m) above the heel behind the wall, of unit
// weight γw (kN/m3), hydrostatic, on the back α and the inclined base α0
// (degrees) of horizontal width b and width B (m); no water in front of the
// wall (the front drains):
//   Pw = ½·γw·hw²/sinα normal to the back, Pwx = ½·γw·hw², Pwz = Pwx·cotα,
//   at hw/3 above the heel: xw = b − (hw/3)·cotα from the toe, and
//   zw = hw/3 − b·tanα0 above it;
//   along and across the base Pwt = Pw·sin(α − α0), Pwn = Pw·cos(α − α0);
//   uplift on the base, the head falling from hw at the heel to 0 at the toe:
//   U = ½·γw·hw·B, normal to the base, at xU = 2B/3 from the toe along it.
// hw = 0 gives zeros.
struct WaterThrust {
  double hw = 0;   // m
  double Pw = 0;   // kN/m
  double Pwx = 0;  // kN/m, towards the toe
  double Pwz = 0;  // kN/m, downwards
  double xw = 0;   // m
  double zw = 0;   // m
  double Pwt = 0;  // kN/m, along the base towards the toe
  double Pwn = 0;  // kN/m, pressing on the base
  double U = 0;    // kN/m, lifting the base
  double xU = 0;   // m
};
WaterThrust WaterThrustOf(double hw, double gammaW, double alpha, double alpha0, double b,
                          double B);

// --- Earthquake: the seismic angle (地震角) method -----------------------------

// JTJ 004-89 (公路工程抗震设计规范) 3.1.5/3.1.6 and GB 50111: the seismic angle
// θ (degrees) above and below the water and the horizontal seismic
// coefficient Kh of an intensity 7, 7.5, 8, 8.5 or 9 (7度 0.10g … 9度 0.40g):
//   intensity   7    7.5   8    8.5   9
//   θ dry      1.5   2.3  3.0   4.5  6.0
//   θ wet      2.5   3.8  5.0   7.5 10.0
//   Kh         0.10 0.15 0.20  0.30 0.40
// nullopt for any other intensity.
struct SeismicAngle {
  double thetaDry = 0;  // degrees, fill above the water
  double thetaWet = 0;  // degrees, water standing above the heel
  double Kh = 0;
};
std::optional<SeismicAngle> SeismicAngleOf(double intensity);

// The fill's weight in the seismic thrust, kN/m3: γ/cosθ, with Appendix L
// taken for φ − θ and δ + θ. For c = 0 and q = 0 this is Mononobe–Okabe
// with kh = tanθ, kv = 0: K_AE = Ka(φ − θ, δ + θ)/cosθ.
double SeismicWeight(double gamma, double theta);

// The wall's horizontal seismic force (JTJ 004-89, 挡土墙), kN/m:
//   Fi = Cz·Kh·G, Cz = 0.25, towards the toe at the height of G's centroid.
inline constexpr double kSeismicCz = 0.25;
double WallInertia(double Kh, double G);

// --- Stability --------------------------------------------------------------

// 6.7.5-2 overturning about the toe, for the weight G (kN/m) at x0 (m from
// the toe), the thrust Ea (kN/m) at the height z (m) above the heel, the back
// α, the wall friction δ, the base α0 (degrees) and the base width b (m):
//   Eax = Ea·sin(α−δ), Eaz = Ea·cos(α−δ), xf = b − z·cotα, zf = z − b·tanα0,
//   Kt = (G·x0 + Eaz·xf) / (Eax·zf); +infinity when Eax·zf ≤ 0 (nothing
//   overturns the wall).
struct Overturning {
  double Eax = 0;
  double Eaz = 0;
  double xf = 0;
  double zf = 0;
  double Kt = 0;
};
Overturning OverturningOf(double G, double x0, double Ea, double alpha, double delta, double z,
                          double b, double alpha0);

// 6.7.5-1 sliding along the inclined base, with the base friction μ:
//   Gn = G·cosα0, Gt = G·sinα0, Eat = Ea·sin(α−α0−δ), Ean = Ea·cos(α−α0−δ),
//   Ks = (Gn + Ean)·μ / (Eat − Gt); +infinity when Eat − Gt ≤ 0.
struct Sliding {
  double Gn = 0;
  double Gt = 0;
  double Eat = 0;
  double Ean = 0;
  double Ks = 0;
};
Sliding SlidingOf(double G, double Ea, double alpha, double alpha0, double delta, double mu);

// 5.2.2 on the inclined base of width B (m) for the normal force N (kN/m) and
// the moment M (kN·m/m) about the toe: e = B/2 − M/N (m, positive towards
// the toe), pk = N/B; |e| ≤ B/6: pkmax,min = pk·(1 ± 6|e|/B); |e| > B/6:
// pkmax = 2N/(3a), a = B/2 − |e|, pkmin = 0 (the base partly lifts); a ≤ 0:
// the resultant lies outside the base, pkmax is +infinity. N ≤ 0 presses
// nothing on the ground: e and the pressures are NaN.
struct BasePressure {
  double e = 0;
  double pk = 0;
  double pkmax = 0;
  double pkmin = 0;
  double a = 0;          // m, from the resultant to the nearer edge, |e| > B/6 only
  bool lifts = false;    // |e| > B/6
  bool outside = false;  // the resultant misses the base (a ≤ 0), or N ≤ 0
};
BasePressure BasePressureOf(double N, double M, double B);

// 5.2.1: pk ≤ fa and pkmax ≤ 1.2·fa, so fa ≥ max(pk, pkmax/1.2), kPa.
double RequiredBearing(double pk, double pkmax);

// A safety factor resisting/driving; +infinity when nothing drives
// (driving ≤ 0).
double SafetyFactor(double resisting, double driving);

// One force on the wall as the stability and the base pressure take it: its
// moment about the toe, resisting or overturning, and its parts across and
// along the inclined base. A part the force does not have is absent, not
// zero, so that a sum without it is the sum of the others to the bit.
struct WallAction {
  std::string_view symbol;            // "G", "Ea", "Pw", "U", "Fi"
  std::string_view label;             // "墙身及趾上土重"
  bool onBack = false;                // pushes on the back: leads the sliding force's sum
  std::optional<double> restoring;    // kN·m/m about the toe, against overturning
  std::optional<double> overturning;  // kN·m/m about the toe
  std::optional<double> normal;       // kN/m, pressing on the base (negative: lifting)
  std::optional<double> driving;      // kN/m, along the base towards the toe
};

// The forces on one wall, in the order they are summed: the weight G (wall
// and soil over the toe), the earth thrust Ea (surcharge and cohesion in
// it), the water on the back Pw, the uplift U, the inertia Fi. A new load is
// one more producer below and one Add where the situation has it.
class WallActionList {
 public:
  void Add(const WallAction& action) { items_.at(count_++) = action; }
  std::span<const WallAction> Items() const { return {items_.data(), count_}; }

 private:
  static constexpr std::size_t kCapacity = 12;
  std::array<WallAction, kCapacity> items_{};
  std::size_t count_ = 0;
};

// G (kN/m) at x0 (m from the toe): G·x0 resisting, Gn pressing, −Gt along
// the base (it holds the wall back where the base rises to the toe).
WallAction WeightAction(double G, double x0, const Sliding& s);
// Ea by its parts (OverturningOf, SlidingOf): Eaz·xf resisting, Eax·zf
// overturning, Ean pressing, Eat driving.
WallAction ThrustAction(const Overturning& o, const Sliding& s);
// The water on the back: Pwz·xw resisting, Pwx·zw overturning, Pwn
// pressing, Pwt driving.
WallAction WaterAction(const WaterThrust& water);
// The uplift: U·xU overturning, −U pressing.
WallAction UpliftAction(const WaterThrust& water);
// The wall's inertia Fi (kN/m) at yG (m above the toe), horizontal towards
// the toe, on the base α0 (degrees): Fi·yG overturning, Fi·sinα0 pressing,
// Fi·cosα0 driving.
WallAction InertiaAction(double Fi, double yG, double alpha0);

// 6.7.5 and 5.2.2 over a list of forces, on a base with the friction μ:
//   Kt = ΣMr / ΣMo, Ks = ΣN·μ / ΣT, N = ΣN, M = ΣMr − ΣMo about the toe,
// each sum in the list's order, the sliding force's with the forces on the
// back first (Eat + Pwt − Gt + Fi·cosα0, the order its rounding was fixed
// in). With the weight and the thrust alone, Kt and Ks are those of
// OverturningOf and SlidingOf to the bit, N = Gn + Ean and
// M = G·x0 + Eaz·xf − Eax·zf. With the water (水土分算) and the inertia:
//   Kt = (G·x0 + Eaz·xf + Pwz·xw) / (Eax·zf + Pwx·zw + U·xU + Fi·yG)
//   Ks = (Gn + Ean + Pwn − U + Fi·sinα0)·μ / (Eat + Pwt − Gt + Fi·cosα0)
struct WallActions {
  double Kt = 0;
  double Ks = 0;
  double N = 0;  // kN/m
  double M = 0;  // kN·m/m
};
WallActions ResultantOf(const WallActionList& actions, double mu);

// The list of the weight, the thrust and, where given, the water and its
// uplift and the inertia (Fi = 0: none), and its resultant.
WallActionList WallActionListOf(double G, double x0, const Overturning& o, const Sliding& s,
                                const WaterThrust* water, double Fi, double yG, double alpha0);
WallActions WallActionsOf(double G, double x0, const Overturning& o, const Sliding& s,
                          const WaterThrust* water, double Fi, double yG, double alpha0, double mu);

// GB 50011-2010 4.2.4: the part of the base without pressure, 0 while
// |e| ≤ B/6, 1 − 3a/B beyond (a = B/2 − |e|); 1 when the resultant misses
// the base, NaN when N ≤ 0. It may not exceed 15 % in the earthquake.
inline constexpr double kLiftedRatioLimit = 0.15;
double LiftedRatio(const BasePressure& p, double B);

// --- Bearing capacity -------------------------------------------------------

// 5.2.4: the characteristic bearing capacity fak (kPa) corrected for the
// width and the depth of the base:
//   fa = fak + ηb·γ·(b − 3) + ηd·γm·(d − 0.5)
// b the base width (m) taken between 3 and 6 m, γ the unit weight under the
// base (kN/m3; the effective one below the water), d the depth of the base
// (m), γm the mean unit weight above it (kN/m3); b − 3 and d − 0.5 taken as 0
// when negative.
struct CorrectedBearing {
  double b = 0;   // m, the width taken, 3..6
  double d = 0;   // m, the depth as given
  double fa = 0;  // kPa
};
CorrectedBearing CorrectedBearingOf(double fak, double etaB, double gammaB, double b, double etaD,
                                    double gammaM, double d);

// GB 50011-2010 4.2.3: the seismic bearing capacity faE = ζa·fa, kPa, with the
// adjustment factor ζa of table 4.2.3 (1.0 … 1.5). 4.2.4: pk ≤ faE and
// pkmax ≤ 1.2·faE.
double SeismicBearing(double zetaA, double fa);

}  // namespace wallcheck::core::gb50007
