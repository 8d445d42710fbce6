#pragma once

#include <string>

#include "core/body/wall_body.h"
#include "core/gb50007/standard_formulas.h"
#include "core/model/design_case.h"

// Where the wall-body strength check (墙身截面强度) cuts the wall, and the
// characteristic forces of the static situation on each cut, per metre run in
// the standard check's units (m, kN/m, kN·m/m) and its section coordinates
// (x from the toe's front face towards the fill, z up from the heel).
//
// 墙底截面, the base plane: the inclined base of width B with the base check's
// normal force N, its eccentricity e (positive towards the toe, the front) and
// the tangential force T = Eat + Pwt − Gt, uplift and water as the static
// situation has them; h = B, H = Hs − H1/2 (the crest above the base's
// mid-height).
//
// 台顶截面, the plane through the top of the toe step: horizontal at
// zs = H1 + H2 above the heel, from the front face (corner 3, x = B1) to the
// back face (x = b − B4·zs/Hs), so h = B2 + B3 + B4 − B4·zs/Hs and
// H = Hs − zs = H3 + H4 + H5. On it act, as on a base of width h at α0 = 0
// with its front end for the toe (gb50007::OverturningOf, SlidingOf,
// WallActionsOf):
//   Wu   the wall above the plane, wallUnitWeight times the quadrilateral
//        (corners 3, 4, 5 and the back at zs), at its centroid; the soil over
//        the toe rests on the step and does not load the upper body
//   E    the earth pressure on the back above the plane: Appendix L's
//        resultant over the top y = H3 + H4 of the back, the standard
//        check's E(y) (gb50007::ThrustAbove) for its fill (layered in
//        mode 1; in mode 0 the one height-weighted γ of the whole back, so
//        that the pressure above the plane is the top of the whole back's
//        diagram), times ψa of the whole wall; 0 where cohesion makes it
//        negative; at the centroid of the pressure over those y metres by
//        the standard check's rule (its tension dropped); δ to the back's
//        normal
//   Pw   with the water apart from the soil (waterMode 1), the hydrostatic
//        thrust of the head hw − zs above the plane, normal to the back at a
//        third of that head; no uplift inside the wall
//   N = Wu + Ez + Pwz,  V = Ex + Pwx,
//   M = Wu·xu + Ez·xf + Pwz·xw − Ex·zf − Pwx·zw about the front end,
//   e = h/2 − M/N, positive towards the front (NaN when N ≤ 0).
// The plane is not a section of the wall, and is skipped with the reason,
// when it lies below the heel (zs < 0: it misses the back face), on the base
// itself (H1 = H2 = 0: the base plane is the section there), at or above the
// crest (no wall above it) or leaves no width between the faces.
namespace wallcheck::core {

// The forces on one section, and what the working shows of how they were
// found.
struct BodySectionLoads {
  bool cut = false;         // the plane cuts the wall from face to face
  std::string skipped;      // why the section is not checked, when it is not cut
  double level = 0;         // m, height of the section's centre above the heel
  WallBodySection section;  // h, H, N, V, e

  // The base: the tangential force's parts.
  double Eat = 0;  // kN/m
  double Pwt = 0;  // kN/m, 0 without water
  double Gt = 0;   // kN/m

  // The top of the toe step.
  double area = 0;                // m², of the wall above the plane
  double weight = 0;              // kN/m, Wu
  double xWeight = 0;             // m, Wu's lever arm about the section's front end
  double retained = 0;            // m, y = H3 + H4, the fill's height above the plane
  double thrustFormula = 0;       // kN/m, ψa·E(y) before the limit at 0
  double thrust = 0;              // kN/m, ψa·E(y), never negative
  gb50007::PointOfAction action;  // its height z above the plane, tension depth
  gb50007::Overturning earth;     // Ex, Ez and their lever arms xf, zf
  gb50007::WaterThrust water;     // the head above the plane; zeros without it
  double M = 0;                   // kN·m/m about the section's front end
};

// The static situation's earth pressure as the standard check takes it, for
// the part of the back above a section.
struct BackThrust {
  gb50007::AppendixLTerms terms;  // of the back α, the fill β, φ and δ
  gb50007::FillLoad fill;         // the fill as Appendix L takes it, layered or uniform
  double alpha = 0;               // degrees, the back against the horizontal
  double delta = 0;               // degrees, the wall friction
  double psiA = 0;                // ψa of the whole wall's retained height
  double hw = 0;                  // m, water above the heel apart from the soil; 0 in mode 0
  // Under a ground behind the wall, the trial wedge's thrust (before ψa) and
  // its point of action on the back above the toe step, in place of
  // Appendix L's E(y).
  bool byWedge = false;
  double wedgeThrust = 0;
  gb50007::PointOfAction wedgeAction;
};

// The base plane with the static situation's N, e, B and T = Eat + Pwt − Gt,
// from the standard check of the same case (applicable).
BodySectionLoads BaseSectionLoads(const WallSection& wall, double N, double e, double B, double Eat,
                                  const gb50007::WaterThrust* water, double Gt);

// The plane through the top of the toe step, for the wall of unit weight
// wallUnitWeight (kN/m3) and the static situation's thrust on its back.
BodySectionLoads ToeStepSectionLoads(const WallSection& wall, double wallUnitWeight,
                                     const BackThrust& back);

// The wall's material and the design factors as the design case gives them.
WallBodyMaterial WallBodyMaterialOf(const StandardCheckParams& params);

}  // namespace wallcheck::core
