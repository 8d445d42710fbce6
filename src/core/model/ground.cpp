/*
 * Compares two grounds to the bit and finds the first entry of a ground that breaks a rule.
 * FirstGroundFault goes through the surface points, the strips, the lines and the rock face in
 * that order and stops at the first fault. For each entry it tests that the numbers are finite
 * before it calls the entry's own check, and it adds the list name and the index to the fault
 * found.
 */
#include "core/model/ground.h"

#include <algorithm>
#include <cmath>

#include "core/model/design_case.h"

namespace wallcheck::core {
namespace {

bool SamePoint(const GroundPoint& a, const GroundPoint& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}
bool SameStrip(const StripLoad& a, const StripLoad& b) {
  return SameBits(a.q, b.q) && SameBits(a.from, b.from) && SameBits(a.to, b.to);
}
bool SameLine(const LineLoad& a, const LineLoad& b) {
  return SameBits(a.P, b.P) && SameBits(a.at, b.at);
}

// The sizes are compared first because std::equal reads as many entries from b as a has. Order
// counts: the same loads listed in another order are not the same.
template <class T, class Same>
bool SameList(const std::vector<T>& a, const std::vector<T>& b, Same same) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

std::optional<GroundFault> Fault(GroundProblem problem, std::string_view value) {
  return GroundFault{problem, value};
}

}  // namespace

bool SameGround(const Ground& a, const Ground& b) {
  if (a.rockFace.has_value() != b.rockFace.has_value()) {
    return false;
  }
  // Both faces are present or both absent by now, so testing a alone is enough to read b as well.
  if (a.rockFace && (!SameBits(a.rockFace->angle, b.rockFace->angle) ||
                     !SameBits(a.rockFace->delta, b.rockFace->delta))) {
    return false;
  }
  return SameList(a.surface, b.surface, SamePoint) && SameList(a.strips, b.strips, SameStrip) &&
         SameList(a.lines, b.lines, SameLine);
}

std::optional<GroundFault> SurfacePointFault(std::span<const GroundPoint> before,
                                             const GroundPoint& point) {
  // The first point has to be the origin; -0 passes too, as it equals 0.
  if (before.empty()) {
    if (point.x != 0) {
      return Fault(GroundProblem::kFirstPointNotQ, "x");
    }
    if (point.y != 0) {
      return Fault(GroundProblem::kFirstPointNotQ, "y");
    }
    return std::nullopt;
  }
  // Equal x is refused as well, so points at x = 0, 2, 2 fail at the third. From the second point
  // on, y is not restricted here.
  if (!(point.x > before.back().x)) {
    return Fault(GroundProblem::kXNotIncreasing, "x");
  }
  return std::nullopt;
}

std::optional<GroundFault> StripFault(const StripLoad& strip) {
  // A NaN is not below 0 and would pass this test, so the finite check has to come first.
  if (strip.q < 0) {
    return Fault(GroundProblem::kNegativeLoad, "q");
  }
  if (strip.from < 0) {
    return Fault(GroundProblem::kNegativeDistance, "from");
  }
  if (!(strip.to > strip.from)) {
    return Fault(GroundProblem::kEmptyStrip, "to");
  }
  return std::nullopt;
}

std::optional<GroundFault> LineFault(const LineLoad& line) {
  if (line.P < 0) {
    return Fault(GroundProblem::kNegativeLoad, "P");
  }
  if (line.at < 0) {
    return Fault(GroundProblem::kNegativeDistance, "at");
  }
  return std::nullopt;
}

std::optional<GroundFault> RockFaceFault(const RockFace& face) {
  // An angle of 90 is allowed and 0 is not; for delta below it is the other way round.
  if (!(face.angle > 0 && face.angle <= 90)) {
    return Fault(GroundProblem::kRockAngle, "angle");
  }
  if (!(face.delta >= 0 && face.delta < 90)) {
    return Fault(GroundProblem::kRockFriction, "delta");
  }
  return std::nullopt;
}

std::optional<GroundEntryFault> FirstGroundFault(const Ground& ground) {
  const auto finite = [](std::initializer_list<std::pair<double, std::string_view>> values)
      -> std::optional<GroundFault> {
    for (const auto& [value, name] : values) {
      if (!std::isfinite(value)) {
        return GroundFault{GroundProblem::kNotFinite, name};
      }
    }
    return std::nullopt;
  };
  if (ground.surface.size() > kMaxGroundPoints) {
    // The index is the zero-based place of the first entry over the limit, and the fault names no
    // value.
    return GroundEntryFault{"surface", kMaxGroundPoints, {GroundProblem::kTooMany, {}}};
  }
  for (std::size_t i = 0; i < ground.surface.size(); ++i) {
    const GroundPoint& p = ground.surface[i];
    auto fault = finite({{p.x, "x"}, {p.y, "y"}});
    if (!fault) {
      // first(i) holds just the points already passed, so it is empty for i = 0 and the origin
      // rule applies to that point alone.
      fault = SurfacePointFault(std::span(ground.surface).first(i), p);
    }
    if (fault) {
      return GroundEntryFault{"surface", i, *fault};
    }
  }
  if (ground.strips.size() > kMaxStripLoads) {
    return GroundEntryFault{"strips", kMaxStripLoads, {GroundProblem::kTooMany, {}}};
  }
  for (std::size_t i = 0; i < ground.strips.size(); ++i) {
    const StripLoad& s = ground.strips[i];
    auto fault = finite({{s.q, "q"}, {s.from, "from"}, {s.to, "to"}});
    if (!fault) {
      fault = StripFault(s);
    }
    if (fault) {
      return GroundEntryFault{"strips", i, *fault};
    }
  }
  if (ground.lines.size() > kMaxLineLoads) {
    return GroundEntryFault{"lines", kMaxLineLoads, {GroundProblem::kTooMany, {}}};
  }
  for (std::size_t i = 0; i < ground.lines.size(); ++i) {
    const LineLoad& l = ground.lines[i];
    auto fault = finite({{l.P, "P"}, {l.at, "at"}});
    if (!fault) {
      fault = LineFault(l);
    }
    if (fault) {
      return GroundEntryFault{"lines", i, *fault};
    }
  }
  if (ground.rockFace) {
    const RockFace& r = *ground.rockFace;
    auto fault = finite({{r.angle, "angle"}, {r.delta, "delta"}});
    if (!fault) {
      fault = RockFaceFault(r);
    }
    if (fault) {
      // There is at most one rock face, so its index is fixed at 0.
      return GroundEntryFault{"rockFace", 0, *fault};
    }
  }
  return std::nullopt;
}

}  // namespace wallcheck::core
