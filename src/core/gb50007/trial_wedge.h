#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "core/gb50007/standard_formulas.h"
#include "core/model/design_case.h"
#include "core/model/ground.h"

// The active thrust on the back by the trial wedge (试楔法, Culmann): of the
// wedges cut from the fill by planes through the heel, the one that needs
// the largest force from the wall to hold it. It takes the ground as it is
// (core/model/ground.h): a surface of segments, strip and line loads, a
// stable rock face. On a plane surface it is Appendix L's closed form, the
// same force maximised by calculus.
//
// Coordinates, m: from the point Q where the fill meets the back (the top of
// the retained height h), x horizontally away from the wall, y up; the heel
// lies at (h·cotα, −h). A plane through the heel at the angle ρ (to the
// horizontal, rising into the fill) meets the surface at S, first along the
// plane; the wedge is the fill between the back, the surface from Q to S and
// the plane. Beyond the surface's last point the surface runs level; without
// points it is the plane at β from Q.
//
// The forces on the wedge, each per metre run:
//   V   the wedge's weight, γ above the water and γ' below it (the water
//       level horizontal, `waterDepth` below Q), plus the loads on its
//       surface from Q to S: q over the whole of it and each strip over its
//       part, per horizontal metre, and each line load at or before S.
//       Under level fill Appendix L's profile weight γe(h) weighs every
//       wedge so exactly; under a rising slope the fill far up it stands
//       above the water and weighs γ, which γe, a water level parallel to
//       the surface, leaves buoyant (under a 15° slope with the water 1 m
//       below Q of a 6 m back, Appendix L gives some 10 % less)
//   C   = c·L, cohesion along the whole plane, of length L = |S − heel|, as
//       Appendix L counts it: no tension crack, on a broken surface as on a
//       plane one. The thrust so nets the tension of the top off; only the
//       point of action leaves the tension zone out
//   R   the fill's reaction on the plane, at φ to its normal
//   E   the wall's thrust, at δ to the back's normal
// Closing the polygon of forces across R:
//   E(ρ) = [V·sin(ρ − φ) − c·L·cosφ] / sin(α + ρ − φ − δ)
// and Ea is its largest value over ρ, from φ (below which no wedge would
// need holding) to the back's own angle 180° − α.
//
// The search. The plane's angles at which S passes a vertex of the surface,
// the edge of a strip, a line load or the water level cut the range into
// intervals (and, far out along the surface's endless part, places 1, 4,
// 16, … heights on, so that no interval spans more than a few times its
// distance). Within one, S runs along one segment, S(t) = Sa + t·(Sb − Sa),
// 0 ≤ t ≤ 1: with the weight uniform V(t) is linear in t, sin(ρ − φ)·L and
// sin(α + ρ − φ − δ)·L linear, L² quadratic, and E(t) a quadratic over a
// linear polynomial; where the water level cuts a wedge whose S stands
// above it, the wet part's area adds a term in Sx/Sy and E(t) is a cubic
// over a quadratic. E's stationary points are the roots of a polynomial of
// degree 2 or 4, found exactly: in closed form for degree 2, else between
// the roots of its derivatives, each by regula falsi to 1e-13. The largest of E there and at the
// interval's ends is the interval's maximum, and Ea the largest over all
// intervals, with its plane: a bracketing search in closed form, no grid of
// angles.
//
// A rock face (the angle θr, the fill's friction on it δr): the planes
// steeper than the face are searched as above, and the face itself is tried
// with δr in place of φ (its cohesion as the fill's, as GB 50330-2013 6.2.8
// counts it); beyond the face no plane passes, so loads behind it never load
// a wedge. On a plane surface the face's wedge is the finite-fill formula of
// GB 50007-2011 6.7.3 (GB 50330-2013 6.2.8):
//   Ea = ½·γ·h²·sin(α+β)/[sin(α−δ+θr−δr)·sin(θr−β)]·[sin(α+θr)·sin(θr−δr)/sin²α − η·cosδr/sinα]
//
// The earthquake as the standard check takes it by the seismic angle θ: the
// same search for φ − θ and δ + θ (δr − θ on a rock face) with the fill's
// unit weights divided by cosθ, loads and cohesion as they are. For c = 0
// this is the wedge under the inertia W·tanθ towards the wall, and on a
// plane surface it is the check's Appendix L with θ to rounding.
//
// The point of action: the thrust E(y) on the top y metres of the back is
// the same search from the back's point at the depth y (a rock face taken
// through that point, parallel to itself, so that on a plane surface the
// face's thrust grows as ½·γ·y²·ka(y) does); its pressure p(y) = dE/dy is
// found at each depth by the envelope theorem, the derivative of the
// governing wedge's E with its plane held at its angle, or at its point on
// the surface where the maximum sits at one. Over 12 equal stretches of the
// back, cut also at the water, E is the cubic through the values and slopes
// at their ends (the first a quadratic from E(0) = 0), p its derivative; p
// without its negative parts (the tension of cohesion) gives the centroid,
// as the standard check's PointOfActionWithCohesion does: within 0.5 % of
// Appendix L's on plane surfaces, and no value at all (z = 0) without a
// positive pressure. A line load's jump in E on a rock face's wedge is
// spread over its stretch.
namespace wallcheck::core::gb50007 {

// The fill as the wedge weighs it, and the situation.
struct WedgeFill {
  double gamma = 0;       // kN/m3, above the water; the whole fill without water
  double gammaBelow = 0;  // kN/m3, below the water
  // m, the water level's depth below Q; infinite without water, ≤ 0 when
  // the water stands at or above Q (the surface above it still dry).
  double waterDepth = std::numeric_limits<double>::infinity();
  double c = 0;      // kPa
  double phi = 0;    // degrees, φ
  double delta = 0;  // degrees, δ, the wall's friction
  double q = 0;      // kPa, on the whole surface, per horizontal metre
  double theta = 0;  // degrees, the seismic angle; 0 in the static situation
};

// The governing wedge of the whole back, for the working, and the thrust.
struct TrialWedge {
  bool applicable = false;
  std::string reason;  // why not (Chinese, one sentence), when not applicable

  double Ea = 0;  // kN/m, the largest E(ρ), before ψa; negative where cohesion holds the fill
  double planeAngle = 0;    // degrees, the critical plane (the rock face's angle when it governs)
  bool onRockFace = false;  // the rock face is the critical plane
  double reach = 0;         // m, from Q horizontally to S, where the plane meets the surface
  double planeLength = 0;   // m, L, from the heel to S
  double weight = 0;        // kN/m, the wedge's own weight, γ and γ' (not over cosθ)
  double surfaceLoad = 0;   // kN/m, q and the strips on its surface
  double lineLoad = 0;      // kN/m, the line loads on its surface
  double cohesion = 0;      // kN/m, c·L along the plane
  PointOfAction action;     // z above the heel, from the pressure over the back
};

// How much of the wedge to find: with the pressure over the back and its
// point of action (the thrusts at 12 depths and more), or the whole back's
// thrust and plane alone (one depth: a twelfth of the work, the action then
// left at zero), as for the critical plane of Appendix L's closed form.
enum class WedgeDetail : std::uint8_t { kWithPointOfAction, kThrustOnly };

// The thrust on a back of height h (m) at α (degrees, against the horizontal
// on the fill's side), under the ground `ground` (β, degrees, the surface
// where it gives no points). Not applicable, with the reason, when h ≤ 0,
// δ (δ + θ) is not below α, φ − θ is below 0, the surface runs into
// the wall (below the back's line), a plane surface is not flatter than
// φ − θ and the cohesion cannot bound the wedge (it grows without bound
// as the plane flattens), the rock face lies in the wall or
// leaves no wedge a thrust can hold, or no plane meets the surface. The
// inputs must be finite, the ground as FirstGroundFault accepts it.
TrialWedge TrialWedgeOf(double h, double alpha, double beta, const Ground& ground,
                        const WedgeFill& fill,
                        WedgeDetail detail = WedgeDetail::kWithPointOfAction);

// The fill of a design case as the standard check weighs it: waterMode 0 the
// height-weighted γ of FillUnitWeight over h, uniform; waterMode 1 γ above
// the water and the buoyant γ' below it, the water elevation −
// groundwaterLevel below Q. φ = psi, δ = deltaRatio·φ, c and q as given, θ
// as passed.
WedgeFill WedgeFillOf(const DesignCase& designCase, double theta = 0);

// The seismic angle the standard check takes for the case: its intensity's,
// below the water (thetaWet) when the water stands above the heel in the
// case's water mode; 0 without an earthquake (or an intensity of none).
double SeismicAngleOfCase(const DesignCase& designCase);

// The trial wedge of a design case's wall and ground, static (seismic
// false) or by the seismic angle, on the whole back or (retained > 0) on its
// top `retained` metres, as the section above the toe step takes it: the
// back's α, the case's β, ground and fill as WedgeFillOf weighs it.
TrialWedge CaseTrialWedge(const DesignCase& designCase, bool seismic, double retained = 0);

}  // namespace wallcheck::core::gb50007
