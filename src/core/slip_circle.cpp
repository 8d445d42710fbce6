#include "core/slip_circle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <utility>

namespace wallcheck::core {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// Lengths closer than this (m) are the same place: a circle drawn through a
// vertex meets it to rounding, not exactly.
constexpr double kTolerance = 1e-9;

constexpr int kMinSlices = 50;
constexpr double kLowMAlpha = 0.2;
constexpr double kConvergence = 1e-6;

// The lower half of the circle at x (x within xc ± R).
double ArcY(const SlipCircle& circle, double x) {
  const double dx = x - circle.xc;
  return circle.yc - std::sqrt(std::max(0.0, (circle.R - dx) * (circle.R + dx)));
}

// Appends the x of each point where the segment ab meets the circle's lower
// half. The roots are taken in the form that keeps their digits when one is
// near zero, as it is for a circle drawn through a.
void CircleCrossings(const SlipCircle& circle, Point a, Point b, std::vector<double>& xs) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double fx = a.x - circle.xc, fy = a.y - circle.yc;
  const double qa = dx * dx + dy * dy;
  const double qb = 2 * (fx * dx + fy * dy);
  const double qc = (fx * fx + fy * fy) - circle.R * circle.R;
  const double discriminant = qb * qb - 4 * qa * qc;
  if (!(qa > 0) || discriminant < 0) {
    return;
  }
  const double q = -0.5 * (qb + std::copysign(std::sqrt(discriminant), qb));
  const double roots[2] = {q / qa, q != 0 ? qc / q : 0.0};
  for (int i = 0; i < (q != 0 ? 2 : 1); ++i) {
    const double t = roots[i];
    if (t >= -1e-12 && t <= 1 + 1e-12) {
      const double clamped = std::clamp(t, 0.0, 1.0);
      if (a.y + clamped * dy <= circle.yc + kTolerance) {
        xs.push_back(a.x + clamped * dx);
      }
    }
  }
}

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The line over [x0, x1]: its vertices inside and its heights at both ends,
// so that its level continuation becomes two segments.
Polyline Spanning(const Polyline& line, double x0, double x1) {
  Polyline result = {{x0, HeightAt(line, x0)}};
  for (const Point& p : line) {
    if (p.x > x0 && p.x < x1) {
      result.push_back(p);
    }
  }
  result.push_back({x1, HeightAt(line, x1)});
  return result;
}

// Where segments ab and cd cross at a point inside both (not where they only
// touch or run along each other).
std::optional<double> CrossingX(Point a, Point b, Point c, Point d) {
  const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
  const double denominator = rx * sy - ry * sx;
  if (denominator == 0) {
    return std::nullopt;
  }
  const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / denominator;
  const double u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / denominator;
  if (t > 0 && t < 1 && u > 0 && u < 1) {
    return a.x + t * rx;
  }
  return std::nullopt;
}

// The height of a line at x, for x increasing from call to call: `next`
// keeps the place reached (start it at 0).
double WalkTo(const Polyline& line, std::size_t& next, double x) {
  while (next + 1 < line.size() && line[next].x < x) {
    ++next;
  }
  if (next == 0 || x >= line[next].x) {
    return HeightAt(line, x);
  }
  const Point a = line[next - 1], b = line[next];
  return a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
}

// The sums of Bishop's formula: per slice the numerator's term
// A = c·b + (W − u·b)·tanφ, sinα, cosα and tanφ; and the driving sum D.
struct BishopTerms {
  std::vector<double> resisting, sines, cosines, tans;
  double driving = 0;

  void Add(const Slice& s, double sine, double cosine, double tanPhi, double yc, double R,
           double kh) {
    const double W = s.weight + s.load;
    resisting.push_back(s.c * s.width + std::max(0.0, W - s.u * s.width) * tanPhi);
    sines.push_back(sine);
    cosines.push_back(cosine);
    tans.push_back(tanPhi);
    driving +=
        W * sine + kh * s.weight * (yc - s.yCentroid) / R + s.waterThrust * (yc - s.yTop) / R;
  }

  void Clear() {
    resisting.clear();
    sines.clear();
    cosines.clear();
    tans.clear();
    driving = 0;
  }

  double MAlpha(std::size_t i, double F) const { return cosines[i] + sines[i] * tans[i] / F; }
};

// F by the fixed-point iteration F ← Σ A/mα(F) / D from `start`; where an
// iterate would make some mα ≤ 0, by bisection of the same equation above
// the F at which the first mα reaches zero.
BishopSolution Solve(const BishopTerms& t, double start = 1) {
  BishopSolution solution;
  solution.driving = t.driving;
  const std::size_t n = t.resisting.size();
  double lowest = 0;  // F must exceed this for every mα to be positive
  for (std::size_t i = 0; i < n; ++i) {
    if (t.sines[i] * t.tans[i] < 0) {
      double bound = kInfinity;  // a base at 90° or steeper: no F makes mα positive
      if (t.cosines[i] > 0) {
        bound = -t.sines[i] * t.tans[i] / t.cosines[i];
      }
      lowest = std::max(lowest, bound);
    }
  }
  if (!(t.driving > 0) || !std::isfinite(lowest)) {
    return solution;
  }
  // Σ A/mα(F) / D; NaN where some mα is not positive.
  const auto next = [&t, n](double F) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double m = t.MAlpha(i, F);
      if (!(m > 0)) {
        return std::numeric_limits<double>::quiet_NaN();
      }
      sum += t.resisting[i] / m;
    }
    return sum / t.driving;
  };
  double F = start > lowest ? start : std::max(1.0, 2 * lowest);
  bool converged = false;
  for (int iteration = 0; iteration < 100; ++iteration) {
    const double F1 = next(F);
    if (!(F1 > lowest)) {
      break;
    }
    if (std::abs(F1 - F) < kConvergence) {
      F = F1;
      converged = true;
      break;
    }
    F = F1;
  }
  if (!converged) {
    // next(F) − F changes sign between just above `lowest` (where A/mα grows
    // without bound, unless nothing resists there) and large F.
    double lo = lowest, hi = std::max(1.0, 2 * lowest);
    for (int i = 0; i < 200 && !(next(hi) <= hi); ++i) {
      lo = hi;
      hi *= 2;
    }
    for (int i = 0; i < 200 && hi - lo > 0.5 * kConvergence; ++i) {
      const double middle = 0.5 * (lo + hi);
      const double value = next(middle);
      if (std::isnan(value) || value > middle) {
        lo = middle;
      } else {
        hi = middle;
      }
    }
    F = hi;
  }
  solution.minMAlpha = kInfinity;
  for (std::size_t i = 0; i < n; ++i) {
    solution.minMAlpha = std::min(solution.minMAlpha, t.MAlpha(i, F));
  }
  solution.F = F;
  solution.solved = std::isfinite(F) && F > 0;
  return solution;
}

}  // namespace

std::string_view CircleStatusText(CircleStatus status) {
  switch (status) {
    case CircleStatus::kValid:
      return "valid";
    case CircleStatus::kLowMAlpha:
      return "mα ≤ 0.2 at a slice";
    case CircleStatus::kNoMass:
      return "the circle does not reach below the surface";
    case CircleStatus::kLeavesExtent:
      return "the sliding mass reaches beyond the extent";
    case CircleStatus::kUpperHalf:
      return "the surface meets the circle above its centre";
    case CircleStatus::kSeveralMasses:
      return "the arc rises above the surface between its ends";
    case CircleStatus::kCutsRegion:
      return "the circle cuts a solid region";
    case CircleStatus::kNoDrivingMoment:
      return "no driving moment";
    case CircleStatus::kNotSolved:
      return "not solved";
  }
  return "not solved";
}

struct SlipCircleAnalysis::Prepared {
  struct Layer {
    double c = 0;
    double phi = 0;
    double tanPhi = 0;
    double gamma = 0;
    double gammaSat = 0;
  };

  double direction = 1;  // +1 sliding towards −x, −1 towards +x
  SlopeExtent extent;
  Polyline surface;
  std::vector<Polyline> boundaries;  // spanning the surface's x range
  Polyline water;                    // spanning it too, or empty
  double gammaWater = 0;
  double kh = 0;
  std::vector<Layer> layers;
  std::vector<SolidRegion> regions;
  std::vector<SurchargeStrip> surcharges;
  std::vector<double> cuts;            // x where every mass is cut into slices, ascending
  std::vector<Point> surfaceVertices;  // within the extent, its ends included

  // The column of a slice from the base up, piece by piece.
  struct Piece {
    double bottom, top, gamma;
  };
  // The buffers one evaluation fills, kept by a caller that evaluates many
  // circles so that it allocates once.
  struct Scratch {
    std::vector<double> xs;
    std::vector<double> edges;
    std::vector<double> crossings;
    std::vector<std::size_t> walkers;
    std::vector<Piece> pieces;
    std::vector<double> regionYs;
    std::vector<Slice> slices;
    BishopTerms terms;
    // Where Bishop's iteration starts: 1, or in a search the F of the last
    // circle, which is near that of the next; the F found differs from a
    // start at 1 by less than the iteration's tolerance.
    double startF = 1;
    bool keepF = false;
  };

  // Geometry of one circle before any slice.
  struct Mass {
    CircleStatus status = CircleStatus::kNotSolved;
    double x1 = 0;  // m, the mass's left end
    double x2 = 0;  // m, its right end
  };
  Mass MassOf(const SlipCircle& circle, Scratch& scratch) const;
  RegionPlacement PlacementOf(const SolidRegion& region, const SlipCircle& circle, double x1,
                              double x2) const;
  void SlicesOf(const SlipCircle& circle, double x1, double x2,
                const std::vector<RegionPlacement>& placements, Scratch& scratch) const;
  CircleResult Evaluate(const SlipCircle& circle, bool withSlices, const SlipSearchOptions* rules,
                        Scratch& scratch) const;
};

SlipCircleAnalysis::SlipCircleAnalysis(const SlopeModel& model) {
  error_ = ValidateSlopeModel(model);
  if (error_) {
    return;
  }
  auto p = std::make_shared<Prepared>();
  p->direction = SlidesTowardsMinusX(model) ? 1 : -1;
  p->extent = ExtentOf(model);
  p->surface = model.surface;
  const double x0 = model.surface.front().x, x1 = model.surface.back().x;
  for (const SoilLayer& layer : model.layers) {
    p->layers.push_back({layer.c, layer.phi, std::tan(layer.phi * kRadiansPerDegree), layer.gamma,
                         layer.gammaSat.value_or(layer.gamma)});
    if (!layer.bottom.empty()) {
      p->boundaries.push_back(Spanning(layer.bottom, x0, x1));
    }
  }
  if (!model.water.empty()) {
    p->water = Spanning(model.water, x0, x1);
  }
  p->gammaWater = model.gammaWater;
  p->kh = model.kh;
  p->regions = model.regions;
  p->surcharges = model.surcharges;

  // Every segment of the model, for the vertices and crossings where slices
  // are cut.
  std::vector<std::pair<Point, Point>> segments;
  const auto addLine = [&segments](const Polyline& line) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      segments.emplace_back(line[i], line[i + 1]);
    }
  };
  addLine(p->surface);
  for (const Polyline& line : p->boundaries) {
    addLine(line);
  }
  addLine(p->water);
  for (const auto& region : p->regions) {
    const Polyline& o = region.outline;
    for (std::size_t i = 0; i < o.size(); ++i) {
      segments.emplace_back(o[i], o[(i + 1) % o.size()]);
    }
  }
  std::vector<double> cuts;
  for (const auto& [a, b] : segments) {
    cuts.push_back(a.x);
    cuts.push_back(b.x);
  }
  for (std::size_t i = 0; i < segments.size(); ++i) {
    for (std::size_t j = i + 1; j < segments.size(); ++j) {
      if (auto x = CrossingX(segments[i].first, segments[i].second, segments[j].first,
                             segments[j].second)) {
        cuts.push_back(*x);
      }
    }
  }
  for (const SurchargeStrip& strip : p->surcharges) {
    cuts.push_back(strip.from);
    cuts.push_back(strip.to);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  p->cuts = std::move(cuts);

  p->surfaceVertices.push_back({p->extent.xmin, HeightAt(p->surface, p->extent.xmin)});
  for (const Point& v : p->surface) {
    if (v.x > p->extent.xmin && v.x < p->extent.xmax) {
      p->surfaceVertices.push_back(v);
    }
  }
  p->surfaceVertices.push_back({p->extent.xmax, HeightAt(p->surface, p->extent.xmax)});
  prepared_ = std::move(p);
}

// The mass lies where the surface stands above the lower arc. Its ends are
// where the two meet; it must be one piece, inside the extent, and meet the
// surface on the circle's lower half.
SlipCircleAnalysis::Prepared::Mass SlipCircleAnalysis::Prepared::MassOf(const SlipCircle& circle,
                                                                        Scratch& scratch) const {
  Mass mass;
  const double a = std::max(extent.xmin, circle.xc - circle.R);
  const double b = std::min(extent.xmax, circle.xc + circle.R);
  if (!(b - a > kTolerance)) {
    mass.status = CircleStatus::kNoMass;
    return mass;
  }
  std::vector<double>& xs = scratch.xs;
  xs.assign({a, b});
  for (std::size_t i = 0; i + 1 < surface.size(); ++i) {
    if (surface[i + 1].x >= a && surface[i].x <= b) {
      CircleCrossings(circle, surface[i], surface[i + 1], xs);
    }
  }
  for (double& x : xs) {
    x = std::clamp(x, a, b);
  }
  std::sort(xs.begin(), xs.end());
  // The sign of surface − arc between neighbouring crossings; pieces too
  // short to matter take their neighbours' sign.
  int runs = 0;
  bool inside = false;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    if (!(xs[i + 1] - xs[i] > kTolerance)) {
      continue;
    }
    const double middle = 0.5 * (xs[i] + xs[i + 1]);
    const bool above = HeightAt(surface, middle) > ArcY(circle, middle);
    if (above && !inside) {
      ++runs;
      mass.x1 = xs[i];
    }
    if (above) {
      mass.x2 = xs[i + 1];
    }
    inside = above;
  }
  if (runs == 0) {
    mass.status = CircleStatus::kNoMass;
    return mass;
  }
  if (runs > 1) {
    mass.status = CircleStatus::kSeveralMasses;
    return mass;
  }
  // An end at a or b is a place where the surface meets the circle only if
  // they are at the same height there; leaving the extent is told first,
  // whichever side it happens on.
  bool leaves = false, upper = false;
  for (const double end : {mass.x1, mass.x2}) {
    if ((end == a || end == b) &&
        std::abs(HeightAt(surface, end) - ArcY(circle, end)) > kTolerance) {
      (end == (end == a ? extent.xmin : extent.xmax) ? leaves : upper) = true;
    }
  }
  if (leaves || upper) {
    mass.status = leaves ? CircleStatus::kLeavesExtent : CircleStatus::kUpperHalf;
    return mass;
  }
  if (!(mass.x2 - mass.x1 > kTolerance)) {
    mass.status = CircleStatus::kNoMass;
    return mass;
  }
  mass.status = CircleStatus::kValid;
  return mass;
}

// The closed mass M̄ = {x1 ≤ x ≤ x2, y ≥ arc(x)} is convex, so a region lies
// in it when all its vertices do. Otherwise it is cut when some part of it
// lies strictly inside: a vertex, or a point of an edge, whose greatest
// height above the arc (a concave function along the edge) is found where
// the arc's slope equals the edge's.
RegionPlacement SlipCircleAnalysis::Prepared::PlacementOf(const SolidRegion& region,
                                                          const SlipCircle& circle, double x1,
                                                          double x2) const {
  const Polyline& o = region.outline;
  const bool held = std::all_of(o.begin(), o.end(), [&](const Point& v) {
    return v.x >= x1 - kTolerance && v.x <= x2 + kTolerance &&
           v.y >= ArcY(circle, std::clamp(v.x, x1, x2)) - kTolerance;
  });
  if (held) {
    return RegionPlacement::kHeld;
  }
  const double lo = x1 + kTolerance, hi = x2 - kTolerance;
  for (std::size_t i = 0; i < o.size(); ++i) {
    Point a = o[i], b = o[(i + 1) % o.size()];
    if (a.x > b.x) {
      std::swap(a, b);
    }
    if (b.x < lo || a.x > hi) {
      continue;
    }
    if (a.x == b.x) {
      if (std::max(a.y, b.y) > ArcY(circle, a.x) + kTolerance) {
        return RegionPlacement::kCut;
      }
      continue;
    }
    const double slope = (b.y - a.y) / (b.x - a.x);
    const double xa = std::max(a.x, lo), xb = std::min(b.x, hi);
    const double stationary = circle.xc + slope * circle.R / std::sqrt(1 + slope * slope);
    const double x = std::clamp(stationary, xa, xb);
    if (a.y + slope * (x - a.x) > ArcY(circle, x) + kTolerance) {
      return RegionPlacement::kCut;
    }
  }
  return RegionPlacement::kOutside;
}

void SlipCircleAnalysis::Prepared::SlicesOf(const SlipCircle& circle, double x1, double x2,
                                            const std::vector<RegionPlacement>& placements,
                                            Scratch& scratch) const {
  // The places where the mass must be cut.
  std::vector<double>& edges = scratch.edges;
  edges.assign({x1, x2});
  for (auto it = std::upper_bound(cuts.begin(), cuts.end(), x1); it != cuts.end() && *it < x2;
       ++it) {
    edges.push_back(*it);
  }
  std::vector<double>& crossings = scratch.crossings;
  crossings.clear();
  const auto addLine = [&](const Polyline& line) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      if (line[i + 1].x >= x1 && line[i].x <= x2) {
        CircleCrossings(circle, line[i], line[i + 1], crossings);
      }
    }
  };
  for (const Polyline& line : boundaries) {
    addLine(line);
  }
  addLine(water);
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const Polyline& o = regions[r].outline;
    for (std::size_t i = 0; i < o.size(); ++i) {
      CircleCrossings(circle, o[i], o[(i + 1) % o.size()], crossings);
    }
  }
  for (double x : crossings) {
    if (x > x1 && x < x2) {
      edges.push_back(x);
    }
  }
  std::sort(edges.begin(), edges.end());
  // Places closer than the tolerance are one.
  std::size_t kept = 0;
  for (double x : edges) {
    if (kept == 0 || x - edges[kept - 1] > kTolerance) {
      edges[kept++] = x;
    }
  }
  edges.resize(kept);
  edges.back() = x2;

  const double widest = (x2 - x1) / kMinSlices;
  std::vector<Slice>& slices = scratch.slices;
  slices.clear();
  std::size_t surfaceNext = 0, waterNext = 0;
  std::vector<std::size_t>& boundaryNext = scratch.walkers;
  boundaryNext.assign(boundaries.size(), 0);
  std::vector<Piece>& pieces = scratch.pieces;
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    const double gap = edges[k + 1] - edges[k];
    const int count = std::max(1, static_cast<int>(std::ceil(gap / widest * (1 - 1e-12))));
    for (int i = 0; i < count; ++i) {
      const double left = edges[k] + gap * i / count;
      const double right = i + 1 == count ? edges[k + 1] : edges[k] + gap * (i + 1) / count;
      Slice s;
      s.width = right - left;
      s.x = 0.5 * (left + right);
      s.yBase = ArcY(circle, s.x);
      const double top = WalkTo(surface, surfaceNext, s.x);
      const double water = this->water.empty() ? -kInfinity : WalkTo(this->water, waterNext, s.x);

      // The soil, layer by layer down to the base, split at the water.
      s.layer = layers.size() - 1;
      for (std::size_t j = 0; j < boundaries.size(); ++j) {
        if (s.yBase > WalkTo(boundaries[j], boundaryNext[j], s.x)) {
          s.layer = j;
          break;
        }
      }
      pieces.clear();
      double upper = top;
      for (std::size_t j = 0; j < layers.size() && upper > s.yBase; ++j) {
        const double lower = j < boundaries.size()
                                 ? std::min(WalkTo(boundaries[j], boundaryNext[j], s.x), upper)
                                 : -kInfinity;
        const double bottom = std::max(lower, s.yBase);
        if (upper > bottom) {
          const double split = std::clamp(water, bottom, upper);
          if (upper > split) {
            pieces.push_back({split, upper, layers[j].gamma});
          }
          if (split > bottom) {
            pieces.push_back({bottom, split, layers[j].gammaSat});
          }
        }
        upper = lower;
      }
      double weight = 0, moment = 0;
      for (const Piece& p : pieces) {
        const double w = p.gamma * (p.top - p.bottom);
        weight += w;
        moment += w * (0.5 * (p.bottom + p.top));
      }
      // Held regions replace the soil they overlap and add what stands
      // above the surface.
      for (std::size_t r = 0; r < regions.size(); ++r) {
        if (placements[r] != RegionPlacement::kHeld) {
          continue;
        }
        // The outline's crossings with the slice's middle line, in pairs.
        const Polyline& o = regions[r].outline;
        std::vector<double>& ys = scratch.regionYs;
        ys.clear();
        for (std::size_t e = 0; e < o.size(); ++e) {
          const Point a = o[e], b = o[(e + 1) % o.size()];
          if ((a.x < s.x) != (b.x < s.x)) {
            ys.push_back(a.y + (b.y - a.y) * ((s.x - a.x) / (b.x - a.x)));
          }
        }
        std::sort(ys.begin(), ys.end());
        for (std::size_t e = 0; e + 1 < ys.size(); e += 2) {
          const double lo = std::max(ys[e], s.yBase), hi = ys[e + 1];
          if (!(hi > lo)) {
            continue;
          }
          const double w = regions[r].gamma * (hi - lo);
          weight += w;
          moment += w * (0.5 * (lo + hi));
          for (const Piece& p : pieces) {
            const double b = std::max(p.bottom, lo), t = std::min(p.top, hi);
            if (t > b) {
              const double soil = p.gamma * (t - b);
              weight -= soil;
              moment -= soil * (0.5 * (b + t));
            }
          }
        }
      }
      s.weight = weight * s.width;
      s.yCentroid = weight > 0 ? moment / weight : s.yBase;

      double load = 0;
      for (const SurchargeStrip& strip : surcharges) {
        load += strip.q * std::max(0.0, std::min(right, strip.to) - std::max(left, strip.from));
      }
      // Ponded water presses on the surface square to it: its weight over
      // the slice, and a push along x over the surface's rise across it.
      s.yTop = top;
      if (water > top) {
        const double pressure = gammaWater * (water - top);
        load += pressure * s.width;
        const double rise = HeightAt(surface, right) - HeightAt(surface, left);
        s.waterThrust = -direction * pressure * rise;
      }
      s.load = load;
      s.u = water > s.yBase ? gammaWater * (water - s.yBase) : 0;
      s.c = layers[s.layer].c;
      s.phi = layers[s.layer].phi;
      slices.push_back(s);
    }
  }
}

BishopSolution SolveBishop(std::span<Slice> slices, double yc, double R, double kh) {
  BishopTerms terms;
  for (const Slice& s : slices) {
    const double alpha = s.alpha * kRadiansPerDegree;
    terms.Add(s, std::sin(alpha), std::cos(alpha), std::tan(s.phi * kRadiansPerDegree), yc, R, kh);
  }
  const BishopSolution solution = Solve(terms);
  if (solution.solved) {
    for (std::size_t i = 0; i < slices.size(); ++i) {
      slices[i].mAlpha = terms.MAlpha(i, solution.F);
    }
  }
  return solution;
}

CircleResult SlipCircleAnalysis::Prepared::Evaluate(const SlipCircle& circle, bool withSlices,
                                                    const SlipSearchOptions* rules,
                                                    Scratch& scratch) const {
  CircleResult result;
  if (!std::isfinite(circle.xc) || !std::isfinite(circle.yc) || !std::isfinite(circle.R) ||
      !(circle.R > 0)) {
    return result;
  }
  const Mass mass = MassOf(circle, scratch);
  if (mass.status != CircleStatus::kValid) {
    result.status = mass.status;
    return result;
  }
  const bool towardsMinusX = direction > 0;
  result.exit = {towardsMinusX ? mass.x1 : mass.x2,
                 ArcY(circle, towardsMinusX ? mass.x1 : mass.x2)};
  result.entry = {towardsMinusX ? mass.x2 : mass.x1,
                  ArcY(circle, towardsMinusX ? mass.x2 : mass.x1)};
  result.regions.reserve(regions.size());
  for (const SolidRegion& region : regions) {
    result.regions.push_back(PlacementOf(region, circle, mass.x1, mass.x2));
    if (result.regions.back() == RegionPlacement::kCut) {
      result.status = CircleStatus::kCutsRegion;
    }
  }
  if (result.status == CircleStatus::kCutsRegion) {
    return result;
  }
  if (rules != nullptr) {
    for (std::size_t r : rules->holdRegions) {
      if (r >= result.regions.size() || result.regions[r] != RegionPlacement::kHeld) {
        return result;  // kNotSolved: not a circle of this search
      }
    }
    if (rules->admissible && !rules->admissible(circle, result.entry, result.exit)) {
      return result;
    }
  }
  SlicesOf(circle, mass.x1, mass.x2, result.regions, scratch);
  std::vector<Slice>& slices = scratch.slices;
  // sinα and cosα from the circle itself: the same to rounding as from α,
  // without the trigonometry.
  BishopTerms& terms = scratch.terms;
  terms.Clear();
  for (const Slice& s : slices) {
    terms.Add(s, direction * (s.x - circle.xc) / circle.R, (circle.yc - s.yBase) / circle.R,
              layers[s.layer].tanPhi, circle.yc, circle.R, kh);
  }
  const BishopSolution solution = Solve(terms, scratch.startF);
  if (!solution.solved) {
    // Nothing driving, or a base standing vertical against its friction.
    result.status =
        solution.driving > 0 ? CircleStatus::kLowMAlpha : CircleStatus::kNoDrivingMoment;
    result.F = std::numeric_limits<double>::quiet_NaN();
    return result;
  }
  result.F = solution.F;
  if (scratch.keepF) {
    scratch.startF = solution.F;
  }
  result.status = solution.minMAlpha > kLowMAlpha ? CircleStatus::kValid : CircleStatus::kLowMAlpha;
  if (withSlices) {
    for (std::size_t i = 0; i < slices.size(); ++i) {
      slices[i].alpha = std::asin(std::clamp(terms.sines[i], -1.0, 1.0)) / kRadiansPerDegree;
      slices[i].mAlpha = terms.MAlpha(i, solution.F);
    }
    result.slices = slices;
  }
  return result;
}

CircleResult SlipCircleAnalysis::Evaluate(const SlipCircle& circle, bool withSlices) const {
  if (!prepared_) {
    return {};
  }
  Prepared::Scratch scratch;
  return prepared_->Evaluate(circle, withSlices, nullptr, scratch);
}

CentreBounds SlipCircleAnalysis::DefaultCentreBounds() const {
  if (!prepared_) {
    return {};
  }
  const Prepared& p = *prepared_;
  double low = kInfinity, high = -kInfinity;
  for (const Point& v : p.surfaceVertices) {
    low = std::min(low, v.y);
    high = std::max(high, v.y);
  }
  const double width = p.extent.xmax - p.extent.xmin;
  return {p.extent.xmin, p.extent.xmax, low, high + width};
}

std::optional<std::pair<double, double>> SlipCircleAnalysis::RadiusRange(double xc,
                                                                         double yc) const {
  if (!prepared_) {
    return std::nullopt;
  }
  const Prepared& p = *prepared_;
  const Point centre{xc, yc};
  const std::vector<Point>& v = p.surfaceVertices;
  double touching = kInfinity;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    touching = std::min(touching, DistanceToSegment(centre, v[i], v[i + 1]));
  }
  const double throughEnd = std::min(std::hypot(xc - v.front().x, yc - v.front().y),
                                     std::hypot(xc - v.back().x, yc - v.back().y));
  if (!(throughEnd > touching)) {
    return std::nullopt;
  }
  return std::pair{touching, throughEnd};
}

std::vector<double> SlipCircleAnalysis::VertexRadii(double xc, double yc,
                                                    const std::vector<Point>& points) const {
  std::vector<double> radii;
  const auto range = RadiusRange(xc, yc);
  if (!range) {
    return radii;
  }
  for (const std::vector<Point>* list : {&prepared_->surfaceVertices, &points}) {
    for (const Point& v : *list) {
      const double r = std::hypot(v.x - xc, v.y - yc);
      if (r > range->first && r <= range->second) {
        radii.push_back(r);
      }
    }
  }
  return radii;
}

namespace {

// One search: its rules and what it has tried.
class CircleSearch {
 public:
  CircleSearch(const SlipCircleAnalysis& analysis,
               const std::function<CircleResult(const SlipCircle&)>& evaluate,
               const SlipSearchOptions& options)
      : analysis_(analysis), evaluate_(evaluate), options_(options) {}

  struct Best {
    double F = kInfinity;
    SlipCircle circle;
  };

  // The F counted for a circle: +∞ when it is not admissible or flagged.
  double Trial(const SlipCircle& circle) {
    ++circles_;
    const CircleResult result = evaluate_(circle);
    if (result.status == CircleStatus::kLowMAlpha) {
      ++flagged_;
    }
    if (result.status != CircleStatus::kValid) {
      return kInfinity;
    }
    return result.F;
  }

  // The best radius for one centre: evenly spaced radii and those through
  // the vertices and must-try points, then golden sections between the
  // neighbours of the best.
  Best AtCentre(double xc, double yc) {
    Best best;
    const auto range = analysis_.RadiusRange(xc, yc);
    if (!range) {
      return best;
    }
    const auto [rmin, rmax] = *range;
    std::vector<double> radii = analysis_.VertexRadii(xc, yc, options_.mustTry);
    for (int k = 1; k <= kEvenRadii; ++k) {
      radii.push_back(rmin + (rmax - rmin) * k / kEvenRadii);
    }
    std::sort(radii.begin(), radii.end());
    radii.erase(std::unique(radii.begin(), radii.end()), radii.end());
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < radii.size(); ++i) {
      const double F = Trial({xc, yc, radii[i]});
      if (F < best.F) {
        best = {F, {xc, yc, radii[i]}};
        bestIndex = i;
      }
    }
    if (!std::isfinite(best.F)) {
      return best;
    }
    double lo = bestIndex > 0 ? radii[bestIndex - 1] : rmin;
    double hi = bestIndex + 1 < radii.size() ? radii[bestIndex + 1] : rmax;
    constexpr double kGolden = 0.6180339887498949;
    double r1 = hi - kGolden * (hi - lo), r2 = lo + kGolden * (hi - lo);
    double f1 = Trial({xc, yc, r1}), f2 = Trial({xc, yc, r2});
    for (int i = 0; i < kGoldenSteps; ++i) {
      if (f1 < best.F) {
        best = {f1, {xc, yc, r1}};
      }
      if (f2 < best.F) {
        best = {f2, {xc, yc, r2}};
      }
      if (f1 <= f2) {
        hi = r2;
        r2 = r1;
        f2 = f1;
        r1 = hi - kGolden * (hi - lo);
        f1 = Trial({xc, yc, r1});
      } else {
        lo = r1;
        r1 = r2;
        f1 = f2;
        r2 = lo + kGolden * (hi - lo);
        f2 = Trial({xc, yc, r2});
      }
    }
    for (const auto& [f, r] : {std::pair{f1, r1}, std::pair{f2, r2}}) {
      if (f < best.F) {
        best = {f, {xc, yc, r}};
      }
    }
    return best;
  }

  Best Run(const CentreBounds& bounds, double tolerance) {
    const int n = std::clamp(options_.gridSize, 3, 100);
    const double dx = (bounds.xmax - bounds.xmin) / (n - 1);
    const double dy = (bounds.ymax - bounds.ymin) / (n - 1);
    std::vector<Best> grid(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        grid[i * n + j] = AtCentre(bounds.xmin + dx * i, bounds.ymin + dy * j);
      }
    }
    // The grid's local minima, best first.
    std::vector<std::size_t> starts;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const double F = grid[i * n + j].F;
        bool lowest = std::isfinite(F);
        for (int di = -1; di <= 1 && lowest; ++di) {
          for (int dj = -1; dj <= 1 && lowest; ++dj) {
            const int a = i + di, b = j + dj;
            if (a >= 0 && a < n && b >= 0 && b < n && grid[a * n + b].F < F) {
              lowest = false;
            }
          }
        }
        if (lowest) {
          starts.push_back(i * n + j);
        }
      }
    }
    std::sort(starts.begin(), starts.end(),
              [&grid](std::size_t a, std::size_t b) { return grid[a].F < grid[b].F; });
    if (starts.size() > kStarts) {
      starts.resize(kStarts);
    }
    Best best;
    for (std::size_t start : starts) {
      const Best found = Refine(grid[start], dx, dy, bounds, tolerance);
      if (found.F < best.F) {
        best = found;
      }
    }
    return best;
  }

  long circles() const { return circles_; }
  long flagged() const { return flagged_; }

 private:
  static constexpr int kEvenRadii = 12;
  static constexpr int kGoldenSteps = 14;
  static constexpr std::size_t kStarts = 3;

  // A 3×3 grid around the best centre: move to its best point, or halve it
  // when the centre is best.
  Best Refine(Best current, double hx, double hy, const CentreBounds& bounds, double tolerance) {
    for (int step = 0; step < 400 && (hx > tolerance || hy > tolerance); ++step) {
      Best next = current;
      for (int di = -1; di <= 1; ++di) {
        for (int dj = -1; dj <= 1; ++dj) {
          const double x = current.circle.xc + di * hx, y = current.circle.yc + dj * hy;
          if ((di == 0 && dj == 0) || x < bounds.xmin || x > bounds.xmax || y < bounds.ymin ||
              y > bounds.ymax) {
            continue;
          }
          const Best candidate = AtCentre(x, y);
          if (candidate.F < next.F) {
            next = candidate;
          }
        }
      }
      if (next.F < current.F) {
        current = next;
      } else {
        hx *= 0.5;
        hy *= 0.5;
      }
    }
    return current;
  }

  const SlipCircleAnalysis& analysis_;
  const std::function<CircleResult(const SlipCircle&)>& evaluate_;
  const SlipSearchOptions& options_;
  long circles_ = 0;
  long flagged_ = 0;
};

}  // namespace

SlipSearchResult SlipCircleAnalysis::Search(const SlipSearchOptions& options) const {
  SlipSearchResult result;
  if (!prepared_) {
    return result;
  }
  const Prepared& p = *prepared_;
  const CentreBounds bounds = options.centres.value_or(DefaultCentreBounds());
  if (!std::isfinite(bounds.xmin) || !std::isfinite(bounds.xmax) || !std::isfinite(bounds.ymin) ||
      !std::isfinite(bounds.ymax) || bounds.xmax < bounds.xmin || bounds.ymax < bounds.ymin) {
    return result;
  }
  Prepared::Scratch scratch;
  scratch.keepF = true;
  const std::function<CircleResult(const SlipCircle&)> evaluate =
      [&p, &options, &scratch](const SlipCircle& circle) {
        return p.Evaluate(circle, false, &options, scratch);
      };
  CircleSearch search(*this, evaluate, options);
  const double tolerance = 1e-4 * (p.extent.xmax - p.extent.xmin);
  const CircleSearch::Best best = search.Run(bounds, tolerance);
  result.circles = search.circles();
  result.flagged = search.flagged();
  if (!std::isfinite(best.F)) {
    return result;
  }
  // Evaluated afresh, so that the F reported is the circle's own,
  // whatever the search tried before it.
  Prepared::Scratch fresh;
  CircleResult final = p.Evaluate(best.circle, options.withSlices, &options, fresh);
  result.found = true;
  result.F = final.F;
  result.circle = best.circle;
  result.entry = final.entry;
  result.exit = final.exit;
  result.slices = std::move(final.slices);
  return result;
}

CircleResult BishopOnCircle(const SlopeModel& model, const SlipCircle& circle, bool withSlices) {
  return SlipCircleAnalysis(model).Evaluate(circle, withSlices);
}

SlipSearchResult SearchCriticalCircle(const SlopeModel& model, const SlipSearchOptions& options) {
  return SlipCircleAnalysis(model).Search(options);
}

}  // namespace wallcheck::core
