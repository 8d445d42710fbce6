#include "core/slope/slip_circle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

// Gauss–Legendre nodes over a whole mass, shared among its smooth pieces by
// the angle each spans, at least kMinNodesPerPiece a piece.
constexpr double kNodesPerMass = 24;
constexpr int kMinNodesPerPiece = 2;

// A surface of more vertices than this is not searched through each of them.
constexpr std::size_t kMostVertexRadii = 40;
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

// A line followed at x increasing from call to call: its height and the
// slope of the segment under x (0 beyond its ends, where it runs level).
class LineWalker {
 public:
  explicit LineWalker(const Polyline* line) : line_(line) {}

  double To(double x) {
    const Polyline& l = *line_;
    while (next_ < l.size() && l[next_].x < x) {
      ++next_;
    }
    if (next_ == 0 || next_ == l.size()) {
      slope_ = 0;
      return next_ == 0 ? l.front().y : l.back().y;
    }
    const Point a = l[next_ - 1], b = l[next_];
    slope_ = (b.y - a.y) / (b.x - a.x);
    return a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x));
  }
  double slope() const { return slope_; }

 private:
  const Polyline* line_;
  std::size_t next_ = 0;  // the first vertex at or beyond the last x
  double slope_ = 0;
};

// A height across one smooth piece of a mass: a straight line through its
// value at the piece's middle, or the circle's lower arc.
struct Height {
  double value = 0;  // m, at the middle
  double slope = 0;
  bool arc = false;

  double At(double d, double arcY) const { return arc ? arcY : value + slope * d; }
};

const Height& Lower(const Height& a, const Height& b) { return b.value < a.value ? b : a; }
const Height& Higher(const Height& a, const Height& b) { return b.value > a.value ? b : a; }

// Gauss–Legendre nodes t and weights w on [−1, 1], n of them.
inline constexpr int kMaxGaussNodes = 16;
struct GaussRule {
  int n = 0;
  std::array<double, kMaxGaussNodes> t{};
  std::array<double, kMaxGaussNodes> w{};
};

// The roots of the Legendre polynomial P_n by Newton's method from
// Tricomi's estimate, the weights 2/((1 − t²)·P_n′(t)²).
GaussRule MakeGaussRule(int n) {
  GaussRule rule;
  rule.n = n;
  for (int i = 0; i < n; ++i) {
    double t = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
    double derivative = 0;
    for (int iteration = 0; iteration < 100; ++iteration) {
      double p0 = 1, p1 = t;
      for (int k = 2; k <= n; ++k) {
        const double p2 = ((2 * k - 1) * t * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      derivative = n * (t * p1 - p0) / (t * t - 1);
      const double step = p1 / derivative;
      t -= step;
      if (std::abs(step) < 1e-16) {
        break;
      }
    }
    // Ascending, so that the nodes of a piece run with x.
    rule.t[n - 1 - i] = t;
    rule.w[n - 1 - i] = 2 / ((1 - t * t) * derivative * derivative);
  }
  return rule;
}

const GaussRule& GaussRuleOf(int n) {
  static const std::array<GaussRule, kMaxGaussNodes + 1> rules = [] {
    std::array<GaussRule, kMaxGaussNodes + 1> all{};
    for (int n = 1; n <= kMaxGaussNodes; ++n) {
      all[n] = MakeGaussRule(n);
    }
    return all;
  }();
  return rules[std::clamp(n, 1, kMaxGaussNodes)];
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
  // The same with its derivative in F, Σ A·sinα·tanφ/(mα·F)² / D, for
  // Newton's step on F − next(F) = 0.
  const auto nextWithSlope = [&t, n](double F, double& slope) {
    double sum = 0, derivative = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double m = t.MAlpha(i, F);
      if (!(m > 0)) {
        return std::numeric_limits<double>::quiet_NaN();
      }
      const double term = t.resisting[i] / m;
      sum += term;
      derivative += term * (t.sines[i] * t.tans[i]) / (m * F * F);
    }
    slope = derivative / t.driving;
    return sum / t.driving;
  };
  double F = start > lowest ? start : std::max(1.0, 2 * lowest);
  bool converged = false;
  for (int iteration = 0; iteration < 100; ++iteration) {
    double slope = 0;
    const double value = nextWithSlope(F, slope);
    if (!(value > lowest)) {
      break;
    }
    // Newton's step where next(F) rises less steeply than F, the plain one
    // (which converges there) otherwise.
    double F1 = value;
    if (slope < 0.5) {
      const double newton = F - (F - value) / (1 - slope);
      if (newton > lowest) {
        F1 = newton;
      }
    }
    if (std::abs(value - F) < kConvergence) {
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
  // Each region's edges that are not vertical, for the columns crossing it.
  struct Edge {
    double x1, x2;  // x1 < x2
    double y1, slope;
  };
  std::vector<std::vector<Edge>> regionEdges;
  std::vector<SurchargeStrip> surcharges;
  std::vector<SurfaceLineLoad> lineLoads;  // ascending in x
  std::vector<double> cuts;                // x where every mass is cut into slices, ascending
  std::vector<Point> surfaceVertices;      // within the extent, its ends included

  // A stretch of one material in a column: between two heights, of unit
  // weight gamma.
  struct Piece {
    Height bottom, top;
    double gamma = 0;
  };
  // The buffers one evaluation fills, kept by a caller that evaluates many
  // circles so that it allocates once.
  struct Scratch {
    std::vector<double> xs;
    std::vector<double> edges;
    std::vector<double> crossings;
    std::vector<LineWalker> boundaryWalkers;
    std::vector<Height> boundaryHeights;
    std::vector<Height> regionHeights;
    std::vector<Piece> pieces;
    std::vector<Slice> slices;
    BishopTerms terms;
    // Where Bishop's iteration starts: 1, or in a search the F of the last
    // circle, which is near that of the next; the F found differs from a
    // start at 1 by less than the iteration's tolerance.
    double startF = 1;
    bool keepF = false;
  };

  // The model's lines followed across one mass.
  struct Walkers {
    LineWalker surface;
    LineWalker water;
    std::vector<LineWalker>& boundaries;

    Walkers(const Prepared& p, Scratch& scratch)
        : surface(&p.surface), water(&p.water), boundaries(scratch.boundaryWalkers) {
      boundaries.clear();
      for (const Polyline& line : p.boundaries) {
        boundaries.emplace_back(&line);
      }
    }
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
  void PiecesOf(const SlipCircle& circle, double x1, double x2, Scratch& scratch) const;
  // A column within one smooth piece, per unit width, as functions of
  // d = x − xm and the base's height yb: its weight w0 + w1·d + wb·yb and
  // the weight's moment about y = 0, m0 + m1·d + m2·d² + mb·yb²; the lines
  // that bound the water.
  struct PieceColumn {
    double xm = 0;
    double w0 = 0, w1 = 0, wb = 0;
    double m0 = 0, m1 = 0, m2 = 0, mb = 0;
    double q = 0;  // kPa, the strips' load on its top
    Height top;
    Height water;
    bool ponded = false;  // water stands on the surface
    bool wet = false;     // the base lies below the water
    std::size_t layer = 0;

    void Add(double gamma, const Height& upper, const Height& lower);
  };
  PieceColumn PieceColumnOf(const SlipCircle& circle, double a, double b,
                            const std::vector<RegionPlacement>& placements, Walkers& walkers,
                            Scratch& scratch) const;
  Slice ColumnAt(const PieceColumn& column, double x, double yBase, double width) const;
  void ColumnsOf(const SlipCircle& circle, double x1, double x2,
                 const std::vector<RegionPlacement>& placements, int slices,
                 Scratch& scratch) const;
  void Evaluate(const SlipCircle& circle, bool withSlices, int slices,
                const SlipSearchOptions* rules, Scratch& scratch, CircleResult& result) const;
  std::optional<std::pair<double, double>> RadiusRangeOf(double xc, double yc,
                                                         std::span<const std::size_t> hold) const;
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
  for (const SolidRegion& region : p->regions) {
    std::vector<Prepared::Edge>& edges = p->regionEdges.emplace_back();
    const Polyline& o = region.outline;
    for (std::size_t i = 0; i < o.size(); ++i) {
      Point a = o[i], b = o[i + 1 < o.size() ? i + 1 : 0];
      if (a.x > b.x) {
        std::swap(a, b);
      }
      if (a.x < b.x) {
        edges.push_back({a.x, b.x, a.y, (b.y - a.y) / (b.x - a.x)});
      }
    }
  }
  p->surcharges = model.surcharges;
  p->lineLoads = model.lineLoads;
  std::sort(p->lineLoads.begin(), p->lineLoads.end(),
            [](const SurfaceLineLoad& a, const SurfaceLineLoad& b) { return a.x < b.x; });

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

// The places where the mass must be cut: its ends, the model's cuts between
// them and where the circle crosses a boundary, the phreatic line or an
// outline. Between two neighbours every line is straight and the base lies
// in one layer, so everything a column carries is a smooth function there.
void SlipCircleAnalysis::Prepared::PiecesOf(const SlipCircle& circle, double x1, double x2,
                                            Scratch& scratch) const {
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
  for (const SolidRegion& region : regions) {
    const Polyline& o = region.outline;
    for (std::size_t i = 0; i < o.size(); ++i) {
      const Point a = o[i], b = o[i + 1 < o.size() ? i + 1 : 0];
      if (std::max(a.x, b.x) >= x1 && std::min(a.x, b.x) <= x2) {
        CircleCrossings(circle, a, b, crossings);
      }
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
}

// Adds γ·(upper − lower) to the column's weight and its moment about y = 0.
void SlipCircleAnalysis::Prepared::PieceColumn::Add(double gamma, const Height& upper,
                                                    const Height& lower) {
  const auto add = [this](double g, const Height& h) {
    if (h.arc) {
      wb += g;
      mb += 0.5 * g;
      return;
    }
    w0 += g * h.value;
    w1 += g * h.slope;
    m0 += 0.5 * g * (h.value * h.value);
    m1 += g * (h.value * h.slope);
    m2 += 0.5 * g * (h.slope * h.slope);
  };
  add(gamma, upper);
  add(-gamma, lower);
}

// The column at the middle xm of the piece [a, b]: which soils, water and
// regions it holds between which lines. No line crosses another or the arc
// inside a piece, so the same lines bound the same materials throughout it.
SlipCircleAnalysis::Prepared::PieceColumn SlipCircleAnalysis::Prepared::PieceColumnOf(
    const SlipCircle& circle, double a, double b, const std::vector<RegionPlacement>& placements,
    Walkers& walkers, Scratch& scratch) const {
  PieceColumn column;
  const double xm = 0.5 * (a + b);
  column.xm = xm;
  const Height base{ArcY(circle, xm), 0, true};
  column.top = {walkers.surface.To(xm), walkers.surface.slope()};
  const bool hasWater = !this->water.empty();
  if (hasWater) {
    column.water = {walkers.water.To(xm), walkers.water.slope()};
  }
  const Height& water = column.water;
  column.ponded = hasWater && water.value > column.top.value;
  column.wet = hasWater && water.value > base.value;

  std::vector<Height>& heights = scratch.boundaryHeights;
  heights.clear();
  for (LineWalker& walker : walkers.boundaries) {
    const double y = walker.To(xm);
    heights.push_back({y, walker.slope()});
  }
  column.layer = layers.size() - 1;
  for (std::size_t j = 0; j < heights.size(); ++j) {
    if (base.value > heights[j].value) {
      column.layer = j;
      break;
    }
  }
  // The soil, layer by layer down to the base, split at the water.
  std::vector<Piece>& pieces = scratch.pieces;
  pieces.clear();
  Height upper = column.top;
  for (std::size_t j = 0; j < layers.size() && upper.value > base.value; ++j) {
    const bool last = j >= heights.size();
    const Height lower = last ? base : Lower(heights[j], upper);
    const Height bottom = Higher(lower, base);
    if (upper.value > bottom.value) {
      const Height split = !hasWater ? bottom : Higher(bottom, Lower(water, upper));
      if (upper.value > split.value) {
        pieces.push_back({split, upper, layers[j].gamma});
      }
      if (split.value > bottom.value) {
        pieces.push_back({bottom, split, layers[j].gammaSat});
      }
    }
    if (last) {
      break;
    }
    upper = lower;
  }
  for (const Piece& p : pieces) {
    column.Add(p.gamma, p.top, p.bottom);
  }
  // Held regions replace the soil they overlap and add what stands above
  // the surface.
  for (std::size_t r = 0; r < regions.size(); ++r) {
    if (placements[r] != RegionPlacement::kHeld) {
      continue;
    }
    // The outline's crossings with the column's line, in pairs.
    std::vector<Height>& ys = scratch.regionHeights;
    ys.clear();
    for (const Edge& edge : regionEdges[r]) {
      if (edge.x1 < xm && xm < edge.x2) {
        ys.push_back({edge.y1 + edge.slope * (xm - edge.x1), edge.slope});
      }
    }
    // Few crossings: sorted by insertion.
    for (std::size_t i = 1; i < ys.size(); ++i) {
      for (std::size_t j = i; j > 0 && ys[j].value < ys[j - 1].value; --j) {
        std::swap(ys[j], ys[j - 1]);
      }
    }
    for (std::size_t e = 0; e + 1 < ys.size(); e += 2) {
      const Height& lo = Higher(ys[e], base);
      const Height& hi = ys[e + 1];
      if (!(hi.value > lo.value)) {
        continue;
      }
      column.Add(regions[r].gamma, hi, lo);
      for (const Piece& p : pieces) {
        const Height& bottom = Higher(p.bottom, lo);
        const Height& top = Lower(p.top, hi);
        if (top.value > bottom.value) {
          column.Add(-p.gamma, top, bottom);
        }
      }
    }
  }
  for (const SurchargeStrip& strip : surcharges) {
    if (xm > strip.from && xm < strip.to) {
      column.q += strip.q;
    }
  }
  return column;
}

// The column at x in the piece, `width` wide, its base at yBase.
Slice SlipCircleAnalysis::Prepared::ColumnAt(const PieceColumn& column, double x, double yBase,
                                             double width) const {
  Slice s;
  s.width = width;
  s.x = x;
  s.yBase = yBase;
  const double d = x - column.xm;
  const double weight = column.w0 + column.w1 * d + column.wb * yBase;
  const double moment = column.m0 + (column.m1 + column.m2 * d) * d + column.mb * (yBase * yBase);
  s.weight = weight * width;
  s.yCentroid = weight > 0 ? moment / weight : yBase;
  const double top = column.top.At(d, yBase);
  s.yTop = top;
  double load = column.q * width;
  // Ponded water presses on the surface square to it: its weight over the
  // column, and a push along x over the surface's rise across it.
  if (column.ponded) {
    const double pressure = gammaWater * (column.water.At(d, yBase) - top);
    load += pressure * width;
    s.waterThrust = -direction * pressure * column.top.slope * width;
  }
  s.load = load;
  s.u = column.wet ? gammaWater * (column.water.At(d, yBase) - yBase) : 0;
  s.layer = column.layer;
  s.c = layers[column.layer].c;
  s.phi = layers[column.layer].phi;
  return s;
}

// The columns of the mass between its ends x1 and x2. By default each
// smooth piece is summed by Gauss–Legendre quadrature in the angle θ of the
// radius to the base (x = xc + R·sinθ), in which the integrand stays smooth
// where the arc stands vertical: a column is a node, its width the node's
// weight times dx/dθ. With `slices` > 0, the classical sum over slices no
// wider than (x2 − x1)/slices, each taken at its middle.
void SlipCircleAnalysis::Prepared::ColumnsOf(const SlipCircle& circle, double x1, double x2,
                                             const std::vector<RegionPlacement>& placements,
                                             int slices, Scratch& scratch) const {
  PiecesOf(circle, x1, x2, scratch);
  const std::vector<double>& edges = scratch.edges;
  std::vector<Slice>& columns = scratch.slices;
  columns.clear();
  Walkers walkers(*this, scratch);
  const auto angleOf = [&circle](double x) {
    return std::asin(std::clamp((x - circle.xc) / circle.R, -1.0, 1.0));
  };
  const double widest = (x2 - x1) / std::max(slices, 1);
  const double span = angleOf(x2) - angleOf(x1);
  double from = angleOf(edges.front());
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    const double a = edges[k], b = edges[k + 1];
    const PieceColumn column = PieceColumnOf(circle, a, b, placements, walkers, scratch);
    // A line load is a column of no width carrying it, on the base below;
    // one on the mass's end counts, one between two pieces once.
    for (const SurfaceLineLoad& load : lineLoads) {
      if ((load.x > a || (k == 0 && load.x == a)) && load.x <= b) {
        Slice s = ColumnAt(column, load.x, ArcY(circle, load.x), 0);
        s.load = load.P;
        columns.push_back(s);
      }
    }
    if (slices > 0) {
      const double gap = b - a;
      const int count = std::max(1, static_cast<int>(std::ceil(gap / widest * (1 - 1e-12))));
      for (int i = 0; i < count; ++i) {
        const double left = a + gap * i / count;
        const double right = i + 1 == count ? b : a + gap * (i + 1) / count;
        const double x = 0.5 * (left + right);
        columns.push_back(ColumnAt(column, x, ArcY(circle, x), right - left));
      }
      continue;
    }
    const double to = angleOf(b);
    const GaussRule& rule = GaussRuleOf(std::max(
        kMinNodesPerPiece, static_cast<int>(std::ceil(kNodesPerMass * (to - from) / span))));
    const double middle = 0.5 * (from + to), half = 0.5 * (to - from);
    for (int i = 0; i < rule.n; ++i) {
      const double theta = middle + half * rule.t[i];
      const double sine = std::sin(theta), cosine = std::cos(theta);
      const double x = std::clamp(circle.xc + circle.R * sine, a, b);
      columns.push_back(
          ColumnAt(column, x, circle.yc - circle.R * cosine, rule.w[i] * half * circle.R * cosine));
    }
    from = to;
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

void SlipCircleAnalysis::Prepared::Evaluate(const SlipCircle& circle, bool withSlices, int slices,
                                            const SlipSearchOptions* rules, Scratch& scratch,
                                            CircleResult& result) const {
  result.status = CircleStatus::kNotSolved;
  result.F = 0;
  result.entry = {};
  result.exit = {};
  result.regions.clear();
  result.slices.clear();
  if (!std::isfinite(circle.xc) || !std::isfinite(circle.yc) || !std::isfinite(circle.R) ||
      !(circle.R > 0)) {
    return;
  }
  const Mass mass = MassOf(circle, scratch);
  if (mass.status != CircleStatus::kValid) {
    result.status = mass.status;
    return;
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
    return;
  }
  if (rules != nullptr) {
    for (std::size_t r : rules->holdRegions) {
      if (r >= result.regions.size() || result.regions[r] != RegionPlacement::kHeld) {
        return;  // kNotSolved: not a circle of this search
      }
    }
    if (rules->admissible && !rules->admissible(circle, result.entry, result.exit)) {
      return;
    }
  }
  ColumnsOf(circle, mass.x1, mass.x2, result.regions, slices, scratch);
  std::vector<Slice>& columns = scratch.slices;
  // sinα and cosα from the circle itself: the same to rounding as from α,
  // without the trigonometry.
  BishopTerms& terms = scratch.terms;
  terms.Clear();
  for (const Slice& s : columns) {
    terms.Add(s, direction * (s.x - circle.xc) / circle.R, (circle.yc - s.yBase) / circle.R,
              layers[s.layer].tanPhi, circle.yc, circle.R, kh);
  }
  const BishopSolution solution = Solve(terms, scratch.startF);
  if (!solution.solved) {
    // Nothing driving, or a base standing vertical against its friction.
    result.status =
        solution.driving > 0 ? CircleStatus::kLowMAlpha : CircleStatus::kNoDrivingMoment;
    result.F = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  result.F = solution.F;
  if (scratch.keepF) {
    scratch.startF = solution.F;
  }
  result.status = solution.minMAlpha > kLowMAlpha ? CircleStatus::kValid : CircleStatus::kLowMAlpha;
  if (withSlices) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      columns[i].alpha = std::asin(std::clamp(terms.sines[i], -1.0, 1.0)) / kRadiansPerDegree;
      columns[i].mAlpha = terms.MAlpha(i, solution.F);
    }
    result.slices = columns;
  }
}

CircleResult SlipCircleAnalysis::Evaluate(const SlipCircle& circle, bool withSlices,
                                          int slices) const {
  if (!prepared_) {
    return {};
  }
  Prepared::Scratch scratch;
  CircleResult result;
  prepared_->Evaluate(circle, withSlices, slices, nullptr, scratch, result);
  return result;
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

// Below the touching circle nothing reaches the surface; a circle through
// the farthest corner of each region to hold passes beneath all of it.
// Above the range's top the circle would leave the extent, or meet the
// surface on its upper half: where the surface climbs to the centre's
// height on either side, the circle through that point enters vertically.
std::optional<std::pair<double, double>> SlipCircleAnalysis::Prepared::RadiusRangeOf(
    double xc, double yc, std::span<const std::size_t> hold) const {
  if (!std::isfinite(xc) || !std::isfinite(yc) || !(HeightAt(surface, xc) < yc)) {
    return std::nullopt;
  }
  const Point centre{xc, yc};
  const std::vector<Point>& v = surfaceVertices;
  double lo = kInfinity;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    lo = std::min(lo, DistanceToSegment(centre, v[i], v[i + 1]));
  }
  for (std::size_t r : hold) {
    if (r < regions.size()) {
      for (const Point& corner : regions[r].outline) {
        lo = std::max(lo, std::hypot(corner.x - xc, corner.y - yc));
      }
    }
  }
  double hi = std::min(std::hypot(xc - v.front().x, yc - v.front().y),
                       std::hypot(xc - v.back().x, yc - v.back().y));
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const Point a = v[i], b = v[i + 1];
    if (b.x > xc && (a.y >= yc) != (b.y >= yc)) {
      const double x = a.x + (b.x - a.x) * ((yc - a.y) / (b.y - a.y));
      if (x > xc) {
        hi = std::min(hi, x - xc);
        break;
      }
    }
  }
  for (std::size_t i = v.size() - 1; i > 0; --i) {
    const Point a = v[i - 1], b = v[i];
    if (a.x < xc && (a.y >= yc) != (b.y >= yc)) {
      const double x = a.x + (b.x - a.x) * ((yc - a.y) / (b.y - a.y));
      if (x < xc) {
        hi = std::min(hi, xc - x);
        break;
      }
    }
  }
  if (!(hi > lo)) {
    return std::nullopt;
  }
  return std::pair{lo, hi};
}

std::optional<std::pair<double, double>> SlipCircleAnalysis::RadiusRange(
    double xc, double yc, std::span<const std::size_t> hold) const {
  if (!prepared_) {
    return std::nullopt;
  }
  return prepared_->RadiusRangeOf(xc, yc, hold);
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

// Brent's minimisation of f over [a, b] from a point x inside with f(x) = fx
// known, to the tolerance `tol` in the abscissa: parabolic steps through the
// three best points where they fall well inside, golden sections otherwise.
// Returns the best point and its value; f may be +∞ where nothing counts.
template <typename Function>
std::pair<double, double> BrentMinimum(Function&& f, double a, double b, double x, double fx,
                                       double tol, int maxSteps) {
  constexpr double kGolden = 0.3819660112501051;  // (3 − √5)/2
  double w = x, v = x, fw = fx, fv = fx;
  double d = 0, e = 0;
  for (int step = 0; step < maxSteps; ++step) {
    const double middle = 0.5 * (a + b);
    if (std::abs(x - middle) <= 2 * tol - 0.5 * (b - a)) {
      break;
    }
    bool golden = true;
    if (std::abs(e) > tol && std::isfinite(fx) && std::isfinite(fw) && std::isfinite(fv)) {
      double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2 * (q - r);
      if (q > 0) {
        p = -p;
      }
      q = std::abs(q);
      const double previous = e;
      e = d;
      if (std::abs(p) < std::abs(0.5 * q * previous) && p > q * (a - x) && p < q * (b - x)) {
        d = p / q;
        const double u = x + d;
        if (u - a < 2 * tol || b - u < 2 * tol) {
          d = middle > x ? tol : -tol;
        }
        golden = false;
      }
    }
    if (golden) {
      e = (x >= middle ? a : b) - x;
      d = kGolden * e;
    }
    const double u = std::abs(d) >= tol ? x + d : x + (d > 0 ? tol : -tol);
    const double fu = f(u);
    if (fu <= fx) {
      (u >= x ? a : b) = x;
      v = w, fv = fw;
      w = x, fw = fx;
      x = u, fx = fu;
    } else {
      (u < x ? a : b) = u;
      if (fu <= fw || w == x) {
        v = w, fv = fw;
        w = u, fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u, fv = fu;
      }
    }
  }
  return {x, fx};
}

// The search for the smallest F. A circle is a centre and a radius within
// the centre's admissible range; where the range's low end or a vertex
// bounds the radius, F has a kink, and the smallest F often lies on one:
// the circle through the wall's heel, the slope's toe.
//
// At a centre the radius is found by a one-dimensional search: the range's
// ends, the radii through the surface's vertices and the must-try points,
// and a few between; then Brent's method between the best one's neighbours
// unless a kink is the best and both its sides rise.
//
// Around a circle the search moves its centre and radius together, the
// radius measured from what the circle passes through (its anchor: the
// range's low end, a vertex, or nothing), so that moving the centre keeps a
// kink's circle on its kink: a pattern search over the centre's x and y
// and that offset, the axes first and the centre's diagonals where they
// fail, at steps halved when nothing improves, down to a ten-thousandth of
// the model's width. Then the radius is searched again at the centre found,
// and where it passes through something else the local search goes on from
// there; a circle on a kink is also let go of it, in case the minimum lies
// just beside.
//
// Cold, the local searches start from the best local minima of a coarse
// grid of centres over the bounds; from a start circle, from there with
// smaller first steps.
class CircleSearch {
 public:
  using Range = std::pair<double, double>;
  using RangeFunction = std::function<std::optional<Range>(double, double)>;
  using TrialFunction = std::function<double(const SlipCircle&)>;

  CircleSearch(const TrialFunction& trial, const RangeFunction& range,
               const std::vector<Point>& through, double size)
      : trial_(trial), range_(range), through_(through), size_(size) {}

  struct Best {
    double F = kInfinity;
    SlipCircle circle;
  };

  Best Cold(const CentreBounds& bounds, int gridSize) {
    const int n = std::clamp(gridSize, 3, 100);
    const double dx = (bounds.xmax - bounds.xmin) / (n - 1);
    const double dy = (bounds.ymax - bounds.ymin) / (n - 1);
    std::vector<Found> grid(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        grid[i * n + j] = RadiusSearch(bounds.xmin + dx * i, bounds.ymin + dy * j, false);
      }
    }
    // The grid's local minima, best first.
    std::vector<std::size_t> starts;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const double F = grid[i * n + j].best.F;
        bool lowest = std::isfinite(F);
        for (int di = -1; di <= 1 && lowest; ++di) {
          for (int dj = -1; dj <= 1 && lowest; ++dj) {
            const int a = i + di, b = j + dj;
            if (a >= 0 && a < n && b >= 0 && b < n && grid[a * n + b].best.F < F) {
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
              [&grid](std::size_t a, std::size_t b) { return grid[a].best.F < grid[b].best.F; });
    if (starts.size() > kStarts) {
      starts.resize(kStarts);
    }
    Best best;
    for (std::size_t start : starts) {
      const SlipCircle& c = grid[start].best.circle;
      const Best found = Local(RadiusSearch(c.xc, c.yc, true), 0.5 * dx, 0.5 * dy, bounds);
      if (found.F < best.F) {
        best = found;
      }
    }
    return best;
  }

  // From a circle found before; nothing when that finds no circle or ends
  // on the bounds' edge, where a cold search must look further.
  std::optional<Best> Warm(const SlipCircle& start, const CentreBounds& bounds, int gridSize) {
    const double x = std::clamp(start.xc, bounds.xmin, bounds.xmax);
    const double y = std::clamp(start.yc, bounds.ymin, bounds.ymax);
    const Found first = RadiusSearch(x, y, true);
    if (!std::isfinite(first.best.F)) {
      return std::nullopt;
    }
    const int n = std::clamp(gridSize, 3, 100);
    const double hx = (bounds.xmax - bounds.xmin) / (n - 1) / kWarmStepDivisor;
    const double hy = (bounds.ymax - bounds.ymin) / (n - 1) / kWarmStepDivisor;
    const Best found = Local(first, hx, hy, bounds);
    const bool flat = !(bounds.xmax > bounds.xmin && bounds.ymax > bounds.ymin);
    const bool onEdge = found.circle.xc <= bounds.xmin || found.circle.xc >= bounds.xmax ||
                        found.circle.yc <= bounds.ymin || found.circle.yc >= bounds.ymax;
    if (!std::isfinite(found.F) || (onEdge && !flat)) {
      return std::nullopt;
    }
    return found;
  }

  long circles() const { return circles_; }

 private:
  static constexpr std::size_t kStarts = 3;
  static constexpr int kEvenRadii = 3;
  static constexpr double kWarmStepDivisor = 8;
  static constexpr double kTolerance = 1e-4;  // of the model's width
  static constexpr int kBrentSteps = 40;
  static constexpr int kReanchorings = 3;
  static constexpr int kLongestRun = 8;

  // What a circle's radius is measured from.
  struct Anchor {
    enum class Kind : std::uint8_t {
      kLowEnd,  // the low end of the centre's admissible range
      kPoint,   // the distance to `point`
      kNone,    // nothing: the offset is the radius
    };
    Kind kind = Kind::kNone;
    Point point;
  };

  // A circle with what its radius passes through.
  struct Found {
    Best best;
    Anchor anchor;
  };

  double F(double x, double y, double R) {
    ++circles_;
    return trial_({x, y, R});
  }

  // The anchor's radius about (x, y); NaN where there is none.
  double AnchorRadius(const Anchor& anchor, double x, double y) {
    switch (anchor.kind) {
      case Anchor::Kind::kLowEnd: {
        const std::optional<Range> range = range_(x, y);
        return range ? range->first : std::numeric_limits<double>::quiet_NaN();
      }
      case Anchor::Kind::kPoint:
        return std::hypot(anchor.point.x - x, anchor.point.y - y);
      case Anchor::Kind::kNone:
        return 0;
    }
    return 0;
  }

  // The best radius at (x, y) from the range's ends, the vertices' radii and
  // a few even ones; refined unless coarse.
  Found RadiusSearch(double x, double y, bool refine) {
    Found found;
    const std::optional<Range> range = range_(x, y);
    if (!range) {
      return found;
    }
    const auto [lo, hi] = *range;
    const double width = hi - lo;
    std::vector<Candidate>& candidates = candidates_;
    candidates.clear();
    candidates.push_back({lo, {Anchor::Kind::kLowEnd, {}}});
    candidates.push_back({hi, {Anchor::Kind::kNone, {}}});
    for (int k = 1; k <= kEvenRadii; ++k) {
      candidates.push_back({lo + width * k / (kEvenRadii + 1), {Anchor::Kind::kNone, {}}});
    }
    for (const Point& p : through_) {
      const double r = std::hypot(p.x - x, p.y - y);
      if (r > lo && r < hi) {
        candidates.push_back({r, {Anchor::Kind::kPoint, p}});
      }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.R < b.R; });
    std::size_t bestIndex = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (i > 0 && candidates[i].R == candidates[i - 1].R) {
        continue;
      }
      const double f = F(x, y, candidates[i].R);
      if (f < found.best.F) {
        found = {{f, {x, y, candidates[i].R}}, candidates[i].anchor};
        bestIndex = i;
      }
    }
    if (!std::isfinite(found.best.F) || !refine) {
      return found;
    }
    const Candidate& best = candidates[bestIndex];
    const double a = bestIndex > 0 ? candidates[bestIndex - 1].R : lo;
    const double b = bestIndex + 1 < candidates.size() ? candidates[bestIndex + 1].R : hi;
    const double tol = kTolerance * size_;
    const auto f = [&](double R) { return F(x, y, R); };
    const auto refined = [&](double from, double to, double u, double fu) {
      const auto [r, fr] = BrentMinimum(f, from, to, u, fu, tol, kBrentSteps);
      if (fr < found.best.F) {
        found = {{fr, {x, y, r}}, {Anchor::Kind::kNone, {}}};
      }
      return found;
    };
    if (best.anchor.kind == Anchor::Kind::kNone) {
      return refined(a, b, best.R, found.best.F);
    }
    // A kink: the minimum unless one side falls.
    const double probe = std::max(1e-7 * size_, std::min(tol, 0.01 * width));
    if (best.R - probe > a) {
      const double left = f(best.R - probe);
      if (left < found.best.F) {
        return refined(a, best.R, best.R - probe, left);
      }
    }
    if (best.R + probe < b) {
      const double right = f(best.R + probe);
      if (right < found.best.F) {
        return refined(best.R, b, best.R + probe, right);
      }
    }
    return found;
  }

  // The local search around `start` (see the class's comment).
  Best Local(Found start, double hx, double hy, const CentreBounds& bounds) {
    Found current = start;
    for (int round = 0; round < kReanchorings && std::isfinite(current.best.F); ++round) {
      current = Pattern(current, hx, hy, bounds);
      // The minimum may lie just off the kink: the radius let go.
      if (current.anchor.kind != Anchor::Kind::kNone) {
        const double h = 4 * kTolerance * size_;
        const Found free = Pattern({current.best, {Anchor::Kind::kNone, {}}}, h, h, bounds);
        if (free.best.F < current.best.F) {
          current = free;
        }
      }
      const SlipCircle& c = current.best.circle;
      const Found again = RadiusSearch(c.xc, c.yc, true);
      if (!(again.best.F < current.best.F)) {
        break;
      }
      // Something else bounds the radius there: on from it, in smaller steps.
      current = again;
      hx = std::max(hx / 8, 4 * kTolerance * size_);
      hy = std::max(hy / 8, 4 * kTolerance * size_);
    }
    return current.best;
  }

  Found Pattern(Found current, double hx, double hy, const CentreBounds& bounds) {
    const double tolerance = kTolerance * size_;
    const Anchor& anchor = current.anchor;
    double x = current.best.circle.xc, y = current.best.circle.yc;
    double offset = current.best.circle.R - AnchorRadius(anchor, x, y);
    double hr = 0.5 * std::max(hx, hy);
    double best = current.best.F;
    const auto tryAt = [&](double px, double py, double pr) {
      if (px < bounds.xmin || px > bounds.xmax || py < bounds.ymin || py > bounds.ymax) {
        return false;
      }
      const double R = AnchorRadius(anchor, px, py) + pr;
      if (!(R > 0)) {
        return false;
      }
      const double f = F(px, py, R);
      if (f < best) {
        best = f;
        x = px, y = py, offset = pr;
        current.best = {f, {px, py, R}};
        return true;
      }
      return false;
    };
    // A move that pays is made again, and then again twice as far, while it
    // pays: along a valley that runs across the axes the steps grow.
    for (int step = 0; step < 1000 && (hx > tolerance || hy > tolerance || hr > tolerance);
         ++step) {
      const double x0 = x, y0 = y, r0 = offset;
      const bool moved = tryAt(x + hx, y, offset) || tryAt(x - hx, y, offset) ||
                         tryAt(x, y + hy, offset) || tryAt(x, y - hy, offset) ||
                         tryAt(x, y, offset + hr) || tryAt(x, y, offset - hr) ||
                         tryAt(x + hx, y + hy, offset) || tryAt(x - hx, y - hy, offset) ||
                         tryAt(x + hx, y - hy, offset) || tryAt(x - hx, y + hy, offset);
      if (!moved) {
        hx *= 0.5;
        hy *= 0.5;
        hr *= 0.5;
        continue;
      }
      double dx = x - x0, dy = y - y0, dr = offset - r0;
      for (int k = 0; k < kLongestRun && tryAt(x + dx, y + dy, offset + dr); ++k) {
        dx *= 2, dy *= 2, dr *= 2;
      }
    }
    return current;
  }

  struct Candidate {
    double R;
    Anchor anchor;
  };

  const TrialFunction& trial_;
  const RangeFunction& range_;
  const std::vector<Point>& through_;
  double size_;
  long circles_ = 0;
  std::vector<Candidate> candidates_;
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
  CircleResult trial;
  long flagged = 0;
  const CircleSearch::TrialFunction F = [&](const SlipCircle& circle) {
    p.Evaluate(circle, false, 0, &options, scratch, trial);
    if (trial.status == CircleStatus::kLowMAlpha) {
      ++flagged;
    }
    if (trial.status != CircleStatus::kValid) {
      return kInfinity;
    }
    return trial.F;
  };
  const CircleSearch::RangeFunction range = [&](double x, double y) {
    return p.RadiusRangeOf(x, y, options.holdRegions);
  };
  // Radii through the surface's vertices where it has few; on a surface of
  // many, its kinks are too close together to matter one by one.
  std::vector<Point> through = options.mustTry;
  if (p.surfaceVertices.size() <= kMostVertexRadii) {
    through.insert(through.end(), p.surfaceVertices.begin(), p.surfaceVertices.end());
  }
  // Where the mass's end passes a line load F jumps: the lower side is a
  // minimum that no local search finds.
  for (const SurfaceLineLoad& load : p.lineLoads) {
    through.push_back({load.x, HeightAt(p.surface, load.x)});
  }
  CircleSearch search(F, range, through, p.extent.xmax - p.extent.xmin);
  std::optional<CircleSearch::Best> best;
  if (options.start) {
    best = search.Warm(*options.start, bounds, options.gridSize);
    result.fromStart = best.has_value();
  }
  if (!best) {
    best = search.Cold(bounds, options.gridSize);
  }
  result.circles = search.circles();
  result.flagged = flagged;
  if (!std::isfinite(best->F)) {
    return result;
  }
  // Evaluated afresh, so that the F reported is the circle's own,
  // whatever the search tried before it.
  Prepared::Scratch fresh;
  CircleResult final;
  p.Evaluate(best->circle, options.withSlices, 0, &options, fresh, final);
  result.found = true;
  result.F = final.F;
  result.circle = best->circle;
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
