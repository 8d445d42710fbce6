#pragma once

#include <string>

#include "core/body/wall_body_sections.h"
#include "core/gb50007/standard_check.h"
#include "core/gb50007/standard_formulas.h"
#include "core/gb50007/trial_wedge.h"
#include "core/model/design_case.h"

// The steps of the standard check, each in its own file: the static
// situation (standard_static.cpp), the earthquake (standard_seismic.cpp),
// the bearing capacity and the wall body (standard_bearing_body.cpp), the
// notes (standard_notes.cpp) and the working text (standard_working.cpp),
// which CheckStandard (standard_check.cpp) runs in turn. They share the
// record being filled and what its working shows beyond it.
namespace wallcheck::core::gb50007 {

// What the earthquake's working shows beyond its part of the record.
struct SeismicWorking {
  double phi = 0;        // degrees, φ − θ
  double delta = 0;      // degrees, δ + θ
  double KaFormula = 0;  // Appendix L's value before the limit at 0
  double zG = 0;         // m, G's centroid above the heel
  TrialWedge wedge;      // where the case has a ground
  FillLoad fill;
  PointOfAction action;
  double M = 0;  // kN·m/m about the toe
  BasePressure base;
};

// Everything the working shows beyond the result record.
struct Working {
  SectionGeometry geometry;
  FillWeight fill;
  double heel = 0;       // m, relative elevation of the heel
  double delta = 0;      // degrees
  double k = 0;          // sinα·cosβ / sin(α+β)
  double KaFormula = 0;  // Appendix L's value before the limit at 0
  PointOfAction action;
  double wallWeight = 0;  // kN/m
  double toeSoil = 0;     // kN/m, soil over the toe
  double M = 0;           // kN·m/m about the toe
  BasePressure base;

  FillLoad load;            // the fill as Appendix L takes it, layered or uniform
  double wetDepth = 0;      // m, fill below the water: x.fill's in mode 0, hw in mode 1
  bool waterApart = false;  // waterMode 1
  bool layered = false;     // mode 1 with the water between the fill's top and the heel
  WaterThrust water;        // mode 1; zeros when the water is at or below the heel

  SeismicWorking seismic;
  CorrectedBearing bearing;

  AppendixLTerms terms;  // of the static situation's back
  TrialWedge wedge;      // the static situation's, where the case has a ground
  WallBodyMaterial material;
  BodySectionLoads bodyBase;
  BodySectionLoads bodyToeStep;
};

// Appendix L's thrust on the back for one situation: the surface-load and
// cohesion terms with the weight `gamma`, Ka (never negative), Ea = ψa·½·γ·h²·Ka
// and its point of action over the fill `fill`. The static situation and the
// earthquake (φ − θ, δ + θ, the weight over cosθ) both take it.
struct AppendixLThrust {
  double Kq = 0;
  double eta = 0;
  double KaFormula = 0;  // before the limit at 0
  double Ka = 0;
  double Ea = 0;
  PointOfAction action;
};
AppendixLThrust AppendixLThrustOf(const AppendixLTerms& terms, const FillLoad& fill, double gamma,
                                  double q, double c, double h, double psi_a, bool layered);

// The same step by the trial wedge, for a case with a ground behind the
// wall: Ea = ψa·max(E, 0) of the governing wedge, Ka = Ea/(ψa·½γh²), Kq and
// η NaN (Appendix L's own terms), the point of action the wedge's.
AppendixLThrust WedgeThrustOf(const TrialWedge& wedge, double gamma, double h, double psi_a);

// The critical plane's angle of a thrust by Appendix L, by the same search
// on the plane surface (its thrust only).
double AppendixLPlaneAngle(const DesignCase& d, bool seismic);

// Each returns why the situation is outside the method, empty when it is not.
std::string Evaluate(const DesignCase& d, StandardCheck& r, Working& x);
std::string EvaluateSeismic(const DesignCase& d, const StandardCheck& r, Working& x,
                            StandardSeismic& e);
void EvaluateBearing(const DesignCase& d, StandardCheck& r, Working& x);
void EvaluateBody(const DesignCase& d, StandardCheck& r, Working& x);
void AddNotes(const DesignCase& d, StandardCheck& r, const Working& x);

// The working of an applicable check, appended to `text` (null: nothing).
void WriteWorking(const DesignCase& d, const StandardCheck& r, const Working& x, std::string* text);

}  // namespace wallcheck::core::gb50007
