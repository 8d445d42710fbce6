#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A slope in cross-section for the slip-circle analysis (core/slip_circle.h):
// the ground surface, the soil layers under it, the groundwater, loads and
// solid bodies such as a retaining wall. Lengths in m (x to the right, y up),
// unit weights in kN/m³, stresses in kPa, angles in degrees.
namespace wallcheck::core {

struct Point {
  double x = 0;
  double y = 0;
};

// A line through its vertices, x strictly increasing. Outside its first and
// last vertex it continues level: a boundary or water line that stops short
// of the surface's ends keeps the height of its end point.
using Polyline = std::vector<Point>;

// One soil layer. The first lies under the ground surface, each next under
// the previous layer's bottom; the last has no bottom and extends down. A
// bottom may share stretches with the line above it (the layer has no
// thickness there) but never lies above it.
struct SoilLayer {
  double c = 0;                    // kPa, cohesion c'
  double phi = 0;                  // degrees, friction angle φ', 0…89
  double gamma = 0;                // kN/m³, unit weight above the phreatic line
  std::optional<double> gammaSat;  // kN/m³, below the phreatic line; γ when not given
  Polyline bottom;                 // the lower boundary; empty for the last layer
};

// A vertical load q (kPa) on the ground surface between x = from and x = to.
struct SurchargeStrip {
  double from = 0;  // m
  double to = 0;    // m, > from
  double q = 0;     // kPa, ≥ 0
};

// A vertical line load P (kN/m) on the ground surface at x: a fence, a wall
// or a footing's edge standing on the slope.
struct SurfaceLineLoad {
  double x = 0;  // m
  double P = 0;  // kN/m, ≥ 0
};

// A body of its own unit weight and no strength, such as a gravity wall: a
// simple polygon (vertices in order, either sense, not closed by repeating
// the first). It replaces the soil where it lies below the ground surface and
// adds its weight where it stands above it, so the surface may run straight
// through it. A slip circle that cuts it is not admissible.
struct SolidRegion {
  Polyline outline;
  double gamma = 0;  // kN/m³
};

// The stretch of the surface in which slip circles must enter and leave.
struct SlopeExtent {
  double xmin = 0;  // m
  double xmax = 0;  // m
};

struct SlopeModel {
  Polyline surface;  // the ground surface, at least two vertices
  std::vector<SoilLayer> layers;
  // The phreatic line; empty for none. The pore pressure at a point below it
  // is u = γw·(depth below it); where it stands above the surface the ponded
  // water presses on the surface, square to it.
  Polyline water;
  double gammaWater = 9.81;  // kN/m³, γw
  // Pseudo-static coefficient kh: each slice carries a horizontal force
  // kh·W_s at the centroid of its own weight W_s, in the direction of sliding
  // (GB 50330-2013 5.2.6, the force αw·G).
  double kh = 0;
  std::vector<SurchargeStrip> surcharges;
  // Each acts on the sliding mass whose top holds its x, the mass's ends
  // included: its weight on the base below it, as a strip of that load
  // narrowed to nothing would.
  std::vector<SurfaceLineLoad> lineLoads;
  std::optional<SlopeExtent> extent;  // the surface's x range when not given
  std::vector<SolidRegion> regions;
};

// Limits that keep a hostile model from costing minutes: real slopes have a
// few dozen vertices.
inline constexpr std::size_t kMaxSlopeVertices = 1000;  // all lines and outlines together
inline constexpr std::size_t kMaxSlopeLayers = 50;
inline constexpr std::size_t kMaxSlopeSurcharges = 100;
inline constexpr std::size_t kMaxSlopeLineLoads = 100;
inline constexpr std::size_t kMaxSlopeRegions = 20;

// Why the model cannot be analysed, or nullopt when it can: a number not
// finite; a line with fewer than two vertices or x not strictly increasing;
// a layer bottom above the line before it (the surface for the first) at any
// x of the surface; φ outside 0…89°, c < 0, γ or γsat ≤ 0; no layer, a
// bottom missing from a layer other than the last or given to the last;
// γw ≤ 0; kh outside 0…1; a strip with to ≤ from or q < 0; a line load
// with P < 0; an extent not
// inside the surface's x range or xmax ≤ xmin; an outline of fewer than three
// vertices, of no area or crossing itself; more than the limits above.
[[nodiscard]] std::optional<std::string> ValidateSlopeModel(const SlopeModel& model);

// The height of a line at x, level beyond its ends. The line must have a
// vertex and x must be finite.
double HeightAt(const Polyline& line, double x);

// The extent in which slip circles must enter and leave: the model's extent
// or else the surface's x range.
SlopeExtent ExtentOf(const SlopeModel& model);

// True when the sliding mass moves towards −x: the surface is lower at the
// extent's left end than at its right (on a tie, too).
bool SlidesTowardsMinusX(const SlopeModel& model);

// The model file's format name and version.
inline constexpr std::string_view kSlopeFormat = "wallcheck-slope";
inline constexpr int kSlopeFormatVersion = 1;

// Reads a slope model file (UTF-8 JSON): one object with
//   "format": "wallcheck-slope", "version": 1    (both required)
//   "surface": [[x, y], ...]
//   "layers": [{"c", "phi", "gamma", "gammaSat"?, "bottom"?: [[x, y], ...]}, ...]
//   "water"?: [[x, y], ...], "gammaWater"?: 9.81, "kh"?: 0,
//   "surcharges"?: [{"from", "to", "q"}, ...], "lineLoads"?: [{"x", "P"}, ...],
//   "extent"?: {"xmin", "xmax"},
//   "regions"?: [{"gamma", "outline": [[x, y], ...]}, ...]
// ("?" optional; the last layer has no "bottom", every other one has).
// Unknown or repeated keys are refused, and so is any model that
// ValidateSlopeModel refuses. On an error `model` is left unchanged and the
// message says where: line and column of a JSON syntax error, the key path
// (layers[1].phi) otherwise.
[[nodiscard]] std::optional<std::string> ReadSlopeModelFile(std::string_view bytes,
                                                            SlopeModel& model);

}  // namespace wallcheck::core
