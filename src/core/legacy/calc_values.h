#pragma once

#include <span>
#include <string_view>

namespace wallcheck::core {

// The working values of one calculation run, per metre run of wall. Each step
// sets its own and reads those of the steps before it; symbols follow the
// report.
struct CalcValues {
  // Section properties
  double x0 = 0;  // mm, centroid distance from the front face of the toe
  double S = 0;   // mm², section area
  double b = 0;   // mm, base width B1+B2+B3+B4
  double h = 0;   // mm, wall height without the crest step, H1+H2+H3+H4

  // Fill and active earth pressure
  double r = 0;       // kN/m3, unit weight of the fill, water included
  double eta = 0;     // cohesion term 2c/(r·h)
  double alpha = 0;   // degrees, inclination of the wall back
  double beta = 0;    // degrees, slope of the fill surface
  double Kq = 0;      // surface-load factor
  double delta = 0;   // degrees, friction angle fill / wall back
  double Ka = 0;      // active earth pressure coefficient, never negative
  double psic = 0;    // height factor ψc
  double Ea = 0;      // kN/m, active earth pressure resultant
  double alpha0 = 0;  // degrees, inclination of the base
  double G1 = 0;      // kN/m, weight of the wall

  // Overturning
  double G2 = 0;   // kN/m, weight of the fill over the toe; 0 when H3 is 0
  double Eax = 0;  // kN/m
  double Eaz = 0;  // kN/m
  double Gx0 = 0;  // kN·m/m, moment of the wall (and the fill over the toe) about the toe
  double z = 0;    // mm, centroid height
  double xf = 0;   // mm, lever arm of Eaz about the toe
  double zf = 0;   // mm, lever arm of Eax
  double Kt = 0;   // overturning safety factor

  // Sliding
  double Eat = 0;  // kN/m
  double Ean = 0;  // kN/m
  double Gn = 0;   // kN/m
  double Gt = 0;   // kN/m
  double Ks = 0;   // sliding safety factor

  // Eccentricity and bearing
  double e = 0;       // mm, eccentricity of the base resultant, non-negative
  double eOverB = 0;  // e / b
  double W = 0;       // m3, section modulus of the base
  double Gk = 0;      // kN/m, vertical forces on the base
  double Mk = 0;      // kN·m/m
  double Pkmax = 0;   // kN/m2
  double Pkmin = 0;   // kN/m2
  double Pk = 0;      // kN/m2, mean base pressure
  double fa = 0;      // kN/m2, bearing capacity the foundation must offer

  // The verdicts the report prints.
  bool overturningOk = false;
  bool slidingOk = false;
  bool eccentricityOk = false;
};

// A working value by the name the outputs give it.
struct CalcValueField {
  std::string_view name;
  double CalcValues::*member;
};

// Every working value, in run order, under the names of the json output;
// e/b, the quotient of two of them, is left out.
std::span<const CalcValueField> CalcValueFields();

}  // namespace wallcheck::core
