#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

namespace wallcheck::core {

// Angles in degrees become radians through this factor, formed from 3.14 and
// not from pi (0.017444444444444446, not 0.017453292519943295). Every printed
// angle-dependent result of the report depends on it.
inline constexpr double DEG2RAD = 3.14 / 180;

// The fill soil behind the wall.
struct FillSoil {
  double groundwaterLevel = -0.5;  // m, relative elevation
  double gamma = 18.1;             // kN/m3, unit weight
  double c = 13.0;                 // kPa, cohesion
  double psi = 12.0;               // degrees, internal friction angle
  double gammaDry = 13.3;          // kN/m3, dry unit weight
  double porosity = 51.0;          // percent
  double voidRatio = 1.06;         // -
};

// The wall cross-section; lengths in mm.
struct WallSection {
  double B1 = 400;   // toe projection at the front
  double B2 = 1500;  // under the sloping front face
  double B3 = 1500;  // crest width
  double B4 = 1000;  // under the sloping back face, at the heel
  double H1 = 600;   // rise of the inclined base
  double H2 = 600;   // front face of the toe
  double H3 = 600;   // fill over the toe; its top is the front ground
  double H4 = 3800;
  double H5 = 200;         // crest above the point where the fill meets the back
  double beta = 15.0;      // degrees, slope of the fill surface
  double elevation = 0.0;  // m, relative elevation where the fill meets the back
};

// Calculation parameters and limits.
struct CalcParams {
  double deltaRatio = 0.33;         // wall-back friction angle / internal friction angle
  double mu = 0.3;                  // base friction coefficient
  double Ksm = 1.3;                 // required safety factor against sliding
  double Ktm = 1.6;                 // required safety factor against overturning
  double eccentricityLimit = 0.25;  // limit of eccentricity / base width
  double q = 0.0;                   // kN/m2, uniform surface load
  double wallUnitWeight = 25.0;     // kN/m3
};

// The 25 input values of one design case, starting at the built-in defaults.
struct DesignCase {
  FillSoil fillSoil;
  WallSection wallSection;
  CalcParams calcParams;
};

enum class FieldGroup {
  FillSoil,
  WallSection,
  CalcParams,
};

std::string_view GroupName(FieldGroup group);

// One field of the record, addressable by its name (for case files and the
// command line).
struct DesignField {
  std::string_view name;
  FieldGroup group;
  double& (*ref)(DesignCase&);
  double (*get)(const DesignCase&);
};

// All 25 fields, in record order.
std::span<const DesignField> DesignFields();

// The same value to the bit: -0 differs from 0, a NaN equals the same NaN.
inline bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Every field the same to the bit. What a design file holds is what it holds
// to the bit.
bool SameDesignCase(const DesignCase& a, const DesignCase& b);

// nullptr when no field carries this exact name.
const DesignField* FindDesignField(std::string_view name);

}  // namespace wallcheck::core
