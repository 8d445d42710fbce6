#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace wallcheck::core {

// The ground behind the wall as it is (墙后地面与荷载), kept in the design
// file's optional group "Ground": the fill's surface in segments, strip and
// line loads on it, and a stable rock face through the heel. Lengths in m,
// measured from the point Q where the fill meets the back face (the top of
// the retained height h): x horizontally away from the wall, y up. Every
// part is optional; an empty ground is the single plane at β carrying the
// uniform q, which is all the report's method knows.

// A vertex of the fill's surface, m.
struct GroundPoint {
  double x = 0;
  double y = 0;
};

// A vertical load q (kPa, per horizontal metre) on the surface between the
// horizontal distances `from` and `to` (m) from Q.
struct StripLoad {
  double q = 0;
  double from = 0;
  double to = 0;
};

// A vertical line load P (kN/m) on the surface at the horizontal distance
// `at` (m) from Q.
struct LineLoad {
  double P = 0;
  double at = 0;
};

// A stable plane through the heel rising into the fill at `angle` (degrees
// to the horizontal), along which the fill slides with the friction angle
// `delta` (degrees) and behind which no slip plane passes.
struct RockFace {
  double angle = 0;
  double delta = 0;
};

struct Ground {
  // The surface from Q, which is its first point [0, 0], x strictly
  // increasing; beyond the last point it continues level. Empty: the plane
  // at the design case's β.
  std::vector<GroundPoint> surface;
  std::vector<StripLoad> strips;
  std::vector<LineLoad> lines;
  std::optional<RockFace> rockFace;

  // Nothing given: the design file then has no "Ground" group and every
  // check is the one for the plane at β.
  bool Empty() const { return surface.empty() && strips.empty() && lines.empty() && !rockFace; }
};

// The group's name in design files, and its lists' and values' keys.
inline constexpr std::string_view kGroundGroup = "Ground";

// The most each list holds.
inline constexpr std::size_t kMaxGroundPoints = 20;
inline constexpr std::size_t kMaxStripLoads = 10;
inline constexpr std::size_t kMaxLineLoads = 10;

// Every value the same to the bit, as SameDesignCase compares fields.
bool SameGround(const Ground& a, const Ground& b);

// What keeps a value out of the ground, as the design file, the command line
// and the form refuse it.
enum class GroundProblem : std::uint8_t {
  kNotAList,          // "surface", "strips" or "lines" is not an array
  kNotAPoint,         // a surface point is not an array of two numbers [x, y]
  kNotAnObject,       // a strip, a line load or the rock face is not an object
  kNotANumber,        // a value that is not a number
  kNotFinite,         // a number too large for a double
  kTooMany,           // more points or loads than the list holds
  kMissingValue,      // a strip, line load or rock face without one of its values
  kFirstPointNotQ,    // the surface does not start at [0, 0]
  kXNotIncreasing,    // a point not beyond the one before it
  kNegativeLoad,      // q or P below zero
  kNegativeDistance,  // `from` or `at` before Q (below zero)
  kEmptyStrip,        // `to` not beyond `from`
  kRockAngle,         // not above 0 and up to 90°: the face does not rise to meet the surface
  kRockFriction,      // delta not from 0 to below 90°
};

// A problem and the value at fault: "x", "y", "q", "from", "to", "P", "at",
// "angle" or "delta".
struct GroundFault {
  GroundProblem problem;
  std::string_view value;
};

// The checks of one entry, each value finite (the readers refuse others
// first). A surface point is judged after the points before it.
std::optional<GroundFault> SurfacePointFault(std::span<const GroundPoint> before,
                                             const GroundPoint& point);
std::optional<GroundFault> StripFault(const StripLoad& strip);
std::optional<GroundFault> LineFault(const LineLoad& line);
std::optional<GroundFault> RockFaceFault(const RockFace& face);

// The first fault of a whole ground, with the list it stands in ("surface",
// "strips", "lines", "rockFace") and its index there; a value that is not
// finite is kNotFinite, a list too long kTooMany at the first entry beyond
// the limit.
struct GroundEntryFault {
  std::string_view list;
  std::size_t index = 0;
  GroundFault fault;
};
std::optional<GroundEntryFault> FirstGroundFault(const Ground& ground);

}  // namespace wallcheck::core
