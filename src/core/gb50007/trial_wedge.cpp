#include "core/gb50007/trial_wedge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace wallcheck::core::gb50007 {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Equal stretches of the back over which the pressure is integrated.
constexpr int kPanels = 12;

// The places on the surface where the wedge's parts change form: its
// vertices, the strips' edges, the line loads, the water level's crossings.
constexpr std::size_t kMostBreaks = 2 * kMaxGroundPoints + 2 * kMaxStripLoads + kMaxLineLoads + 4;

struct Vec {
  double x = 0;
  double y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// The area below the level y = level of the polygon (vertices in order,
// either sense), by the shoelace formula over the polygon clipped there.
double AreaBelow(const Vec* polygon, std::size_t n, double level) {
  double twice = 0;
  Vec first{};
  Vec previous{};
  bool started = false;
  const auto add = [&](Vec p) {
    if (!started) {
      first = p;
      started = true;
    } else {
      twice += Cross(previous, p);
    }
    previous = p;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const Vec a = polygon[i];
    const Vec b = polygon[(i + 1) % n];
    const bool aIn = a.y < level;
    const bool bIn = b.y < level;
    if (aIn) {
      add(a);
    }
    if (aIn != bIn) {
      const double t = (level - a.y) / (b.y - a.y);
      add({a.x + t * (b.x - a.x), level});
    }
  }
  if (started) {
    twice += Cross(previous, first);
  }
  return 0.5 * std::abs(twice);
}

// A polynomial in t of degree at most 4: c[0] + c[1]·t + ….
struct Poly {
  std::array<double, 5> c{};
  std::size_t degree = 0;

  double operator()(double t) const {
    double value = 0;
    for (std::size_t i = degree + 1; i-- > 0;) {
      value = value * t + c[i];
    }
    return value;
  }
  Poly Derivative() const {
    Poly d;
    d.degree = degree > 0 ? degree - 1 : 0;
    for (std::size_t i = 1; i <= degree; ++i) {
      d.c[i - 1] = static_cast<double>(i) * c[i];
    }
    return d;
  }
};
Poly operator+(const Poly& a, const Poly& b) {
  Poly sum;
  sum.degree = std::max(a.degree, b.degree);
  for (std::size_t i = 0; i < sum.c.size(); ++i) {
    sum.c[i] = a.c[i] + b.c[i];
  }
  return sum;
}
Poly operator*(const Poly& a, double k) {
  Poly product = a;
  for (double& coefficient : product.c) {
    coefficient *= k;
  }
  return product;
}
Poly operator*(const Poly& a, const Poly& b) {
  Poly product;
  product.degree = std::min<std::size_t>(a.degree + b.degree, 4);
  for (std::size_t i = 0; i <= a.degree; ++i) {
    for (std::size_t j = 0; j <= b.degree && i + j <= 4; ++j) {
      product.c[i + j] += a.c[i] * b.c[j];
    }
  }
  return product;
}

// The roots of p in the open interval (a, b), ascending: between the roots
// of p' the polynomial is monotone, and each stretch where it changes sign
// holds one root, found by regula falsi with the Illinois halving to 1e-13
// (t runs over 0…1, where E is flat at its maximum). Roots of even multiplicity (touching zero) are
// not found; they are no maximum.
std::size_t RootsBetween(const Poly& p, double a, double b, std::array<double, 4>& roots) {
  std::size_t degree = p.degree;
  const double scale = std::max(
      {std::abs(p.c[0]), std::abs(p.c[1]), std::abs(p.c[2]), std::abs(p.c[3]), std::abs(p.c[4])});
  while (degree > 0 && std::abs(p.c[degree]) <= 1e-15 * scale) {
    --degree;  // a leading coefficient that is rounding only
  }
  if (degree == 0) {
    return 0;
  }
  const auto inside = [a, b](double t) { return t > a && t < b; };
  std::size_t found = 0;
  if (degree <= 2) {
    // In the form that keeps the digits of both roots.
    const double A = degree == 2 ? p.c[2] : 0;
    const double B = p.c[1];
    const double C = p.c[0];
    if (A == 0) {
      if (inside(-C / B)) {
        roots[found++] = -C / B;
      }
      return found;
    }
    const double discriminant = B * B - 4 * A * C;
    if (!(discriminant > 0)) {
      return 0;  // none, or a double root: no sign change
    }
    const double q = -0.5 * (B + std::copysign(std::sqrt(discriminant), B));
    const double first = std::min(q / A, C / q);
    const double second = std::max(q / A, C / q);
    for (const double t : {first, second}) {
      if (inside(t)) {
        roots[found++] = t;
      }
    }
    return found;
  }
  Poly reduced = p;
  reduced.degree = degree;
  std::array<double, 6> ends{};
  std::size_t count = 0;
  ends[count++] = a;
  std::array<double, 4> turns{};
  const std::size_t n = RootsBetween(reduced.Derivative(), a, b, turns);
  for (std::size_t i = 0; i < n; ++i) {
    ends[count++] = turns[i];
  }
  ends[count++] = b;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    double lo = ends[i];
    double hi = ends[i + 1];
    double flo = reduced(lo);
    double fhi = reduced(hi);
    if (flo == 0 && lo > a) {
      roots[found++] = lo;
      continue;
    }
    if (!((flo < 0 && fhi > 0) || (flo > 0 && fhi < 0))) {
      continue;
    }
    int side = 0;
    for (int iteration = 0; iteration < 200 && hi - lo > 1e-13; ++iteration) {
      double t = (lo * fhi - hi * flo) / (fhi - flo);
      if (!(t > lo && t < hi)) {
        t = 0.5 * (lo + hi);
      }
      const double ft = reduced(t);
      if (ft == 0) {
        lo = hi = t;
        break;
      }
      if ((ft < 0) == (flo < 0)) {
        lo = t;
        flo = ft;
        if (side == -1) {
          fhi /= 2;
        }
        side = -1;
      } else {
        hi = t;
        fhi = ft;
        if (side == 1) {
          flo /= 2;
        }
        side = 1;
      }
    }
    roots[found++] = 0.5 * (lo + hi);
  }
  return found;
}

// How the largest thrust of one depth sits: inside an interval of angles,
// at a place on the surface (the plane held through it as the depth
// changes) or at a bound of the angles (the plane held at its angle).
enum class Pin { kFree, kSurfacePoint, kAngle };

// The largest thrust on the top y metres of the back, with its wedge.
struct DepthThrust {
  bool found = false;
  double E = -kInfinity;
  double p = 0;  // kPa, dE/dy
  bool rockFace = false;
  Vec S;               // the plane meets the surface, from Q
  Vec r;               // S from the depth's heel
  double L = 0;        // m, the plane's length |r|
  double soil = 0;     // kN/m, the wedge's weight as the situation counts it
  double surface = 0;  // kN/m, q and strips
  double lines = 0;    // kN/m
};

// One interval of planes: S on one segment of the surface, between Sa and
// Sb (from Q), with the loads of that stretch: L0 + λ·Sx.
struct Stretch {
  std::size_t segment = 0;
  Vec Sa;
  Vec Sb;
  double loadConstant = 0;  // kN/m, whole strips and line loads, less λ's part before the strips
  double loadDensity = 0;   // kPa, q and the strips over S
  double lineLoads = 0;     // kN/m, of the line loads
  bool startsAtPoint = false;  // its ends are places on the surface, not bounds of the angles
  bool endsAtPoint = false;
};

// The friction on a plane, φ (or δr on the rock face), with the terms of
// E that take it: E = (V·(ry·cosφ − rx·sinφ) − c·cosφ·|r|²) /
// (ry·cosε + rx·sinε), ε = α − φ − δ, for the plane r from the heel.
struct Friction {
  double cos = 0;
  double sin = 0;
  double cosEpsilon = 0;
  double sinEpsilon = 0;
  double cohesion = 0;  // c·cosφ

  Friction() = default;
  Friction(double angle, double alpha, double delta, double c)
      : cos(std::cos(angle)),
        sin(std::sin(angle)),
        cosEpsilon(std::cos(alpha - angle - delta)),
        sinEpsilon(std::sin(alpha - angle - delta)),
        cohesion(c * std::cos(angle)) {}

  double G(Vec r) const { return r.y * cos - r.x * sin; }                // sin(ρ − φ)·L
  double D(Vec r) const { return r.y * cosEpsilon + r.x * sinEpsilon; }  // sin(ρ + ε)·L
};

// A direction seen from the heel, by its angle's order: all lie in the upper
// half-plane (0 < ρ < 180°), where the cross product orders them.
bool Before(Vec a, Vec b) { return Cross(a, b) > 0; }

class WedgeSearch {
 public:
  WedgeSearch(double h, double alpha, double beta, const Ground& ground, const WedgeFill& fill)
      : h_(h), ground_(ground) {
    const double theta = Radians(fill.theta);
    weightScale_ = std::cos(theta);
    gammaTop_ = fill.gamma / weightScale_;
    gammaBelow_ = fill.gammaBelow / weightScale_;
    waterY_ = std::isinf(fill.waterDepth) ? -kInfinity : -fill.waterDepth;
    c_ = fill.c;
    q_ = fill.q;
    alpha_ = Radians(alpha);
    cotAlpha_ = std::cos(alpha_) / std::sin(alpha_);
    phi_ = Radians(fill.phi) - theta;
    delta_ = Radians(fill.delta) + theta;
    fill_ = Friction(phi_, alpha_, delta_, c_);
    if (ground.rockFace) {
      rockAngle_ = Radians(ground.rockFace->angle);
      rockDelta_ = Radians(ground.rockFace->delta) - theta;
      rock_ = Friction(rockDelta_, alpha_, delta_, c_);
    }
    planeBeta_ = ground.surface.empty() ? std::optional(Radians(beta)) : std::nullopt;
    // The planes searched: from the steeper of φ, the rock face and a plane
    // surface's β to the back's own angle.
    double low = std::max(phi_, 1e-9);
    if (planeBeta_) {
      low = std::max(low, *planeBeta_ + 1e-9);
    }
    if (ground.rockFace) {
      low = std::max(low, rockAngle_);
    }
    low_ = low;
    low_u_ = {std::cos(low), std::sin(low)};
    high_u_ = {-std::cos(alpha_), std::sin(alpha_)};

    // The surface from Q, and the shoelace sums along it.
    points_[0] = {0, 0};
    pointCount_ = 1;
    for (std::size_t i = 1; i < ground.surface.size(); ++i) {
      points_[pointCount_++] = {ground.surface[i].x, ground.surface[i].y};
    }
    beyond_ = planeBeta_ ? Vec{std::cos(*planeBeta_), std::sin(*planeBeta_)} : Vec{1, 0};
    crossSums_[0] = 0;
    for (std::size_t i = 1; i < pointCount_; ++i) {
      crossSums_[i] = crossSums_[i - 1] + Cross(points_[i - 1], points_[i]);
    }

    // The places on the surface where a wedge's parts change form.
    const auto add = [this](double x) {
      if (x >= 0 && breakCount_ < breaks_.size()) {
        breaks_[breakCount_++] = SurfaceAt(x);
      }
    };
    for (std::size_t i = 1; i < pointCount_; ++i) {
      add(points_[i].x);
    }
    for (const StripLoad& strip : ground.strips) {
      add(strip.from);
      add(strip.to);
    }
    for (const LineLoad& line : ground.lines) {
      add(line.at);
    }
    if (Layered()) {
      for (std::size_t i = 0; i + 1 < pointCount_; ++i) {
        const Vec a = points_[i];
        const Vec b = points_[i + 1];
        if ((a.y < waterY_) != (b.y < waterY_)) {
          add(a.x + (waterY_ - a.y) / (b.y - a.y) * (b.x - a.x));
        }
      }
      if (beyond_.y != 0) {
        const Vec last = points_[pointCount_ - 1];
        const double t = (waterY_ - last.y) / beyond_.y;
        if (t > 0) {
          add(last.x + t * beyond_.x);
        }
      }
    }
  }

  // Why no wedge can be tried; empty when one can.
  std::string Problem() const {
    if (!(h_ > 0)) {
      return "挡土高度h≤0";
    }
    if (phi_ < 0) {
      return "φ-θ<0,无从上升的破裂面";
    }
    if (!(delta_ < alpha_)) {
      return "墙背倾角α不大于墙背摩擦角δ,楔体不能由墙背平衡";
    }
    if (!SurfaceAboveBack()) {
      return "填土面低于墙背线,与墙背不成楔体";
    }
    if (planeBeta_ && Unbounded(*planeBeta_)) {
      return "填土面坡角β不小于φ(地震时φ-θ),且粘聚力不足以约束,破裂楔体无界";
    }
    if (ground_.rockFace) {
      if (!(rockAngle_ < kPi - alpha_)) {
        return "岩坡面陡于墙背的延长线,墙背后无填土";
      }
      if (!(std::sin(alpha_ + rockAngle_ - rockDelta_ - delta_) > 0)) {
        return "岩坡面与墙背所夹楔体不能由墙背平衡(α+θr-δr-δ≤0)";
      }
    }
    return {};
  }

  // The largest thrust on the top y metres of the back, 0 < y ≤ h.
  DepthThrust At(double y) const {
    const Vec O{y * cotAlpha_, -y};
    Candidate best;
    if (ground_.rockFace) {
      const Vec u{std::cos(rockAngle_), std::sin(rockAngle_)};
      if (const std::optional<Stretch> face = StretchOf(O, u, u, u, false, false)) {
        best = {true, WedgeAt(O, face->Sa, *face, rock_).E, 0, *face, Pin::kAngle, true};
      }
    }
    if (low_ < kPi - alpha_) {
      Search(O, best);
    }
    return best.found ? Finish(O, best) : DepthThrust{};
  }

  // The wedge's own weight as it is, for the working: not over cosθ.
  double TrueWeight(double soil) const { return soil * weightScale_; }

  // The water level's depth below Q where it cuts the back's top y metres;
  // 0 otherwise.
  double WaterCut(double y) const {
    return Layered() && -waterY_ > 0 && -waterY_ < y ? -waterY_ : 0;
  }

 private:
  // The best wedge found so far: on which stretch, where on it, and how its
  // maximum sits there.
  struct Candidate {
    bool found = false;
    double E = -kInfinity;
    double t = 0;
    Stretch stretch;
    Pin pin = Pin::kFree;
    bool rockFace = false;
  };

  // Every interval of planes from the lower bound to the back, through O.
  void Search(Vec O, Candidate& best) const {
    // The directions of the surface's places seen from the depth's heel,
    // between the bounds, in the order of their angles.
    std::array<Vec, kMostBreaks + 32> directions{};
    std::size_t count = 0;
    directions[count++] = low_u_;
    const auto add = [&](Vec r) {
      if (Before(low_u_, r) && Before(r, high_u_)) {
        directions[count++] = r;
      }
    };
    for (std::size_t i = 0; i < breakCount_; ++i) {
      add(breaks_[i] - O);
    }
    // Far out along the surface's endless part the planes flatten towards
    // the lower bound: places 1, 4, 16, … heights beyond its start keep each
    // interval a stretch of a few times its distance, whose polynomials keep
    // their digits.
    const Vec last = points_[pointCount_ - 1];
    for (double reach = h_; count + 1 < directions.size(); reach *= 4) {
      const Vec r = last + reach * beyond_ - O;
      if (!Before(low_u_, r)) {
        break;
      }
      add(r);
    }
    directions[count++] = high_u_;
    std::sort(directions.begin() + 1, directions.begin() + static_cast<std::ptrdiff_t>(count - 1),
              Before);
    for (std::size_t k = 0; k + 1 < count; ++k) {
      const Vec a = directions[k];
      const Vec b = directions[k + 1];
      if (!(Cross(a, b) > 1e-12 * std::sqrt(Dot(a, a) * Dot(b, b)))) {
        continue;
      }
      const Vec middle = (1 / std::sqrt(Dot(a, a))) * a + (1 / std::sqrt(Dot(b, b))) * b;
      if (const std::optional<Stretch> stretch = StretchOf(O, a, b, middle, k > 0, k + 2 < count)) {
        Maximum(O, *stretch, best);
      }
    }
  }

  // The candidate's wedge in full: its parts and its pressure.
  DepthThrust Finish(Vec O, const Candidate& c) const {
    const Stretch& s = c.stretch;
    const Friction& f = c.rockFace ? rock_ : fill_;
    DepthThrust d;
    d.found = true;
    d.rockFace = c.rockFace;
    d.S = s.Sa + c.t * (s.Sb - s.Sa);
    d.r = d.S - O;
    d.L = std::sqrt(Dot(d.r, d.r));
    const Wedge w = WedgeAt(O, d.S, s, f);
    d.E = w.E;
    d.soil = w.soil;
    d.lines = s.lineLoads;
    d.surface = w.loads - s.lineLoads;
    d.p = Pressure(O, d, s, c.pin, f);
    return d;
  }

  // Whether E grows without bound as the plane flattens towards a plane
  // surface at β: the wedge then reaches ever farther, each metre of the
  // surface adding ½·γ·d of soil (d = h·sin(α+β)/sinα from the heel to the
  // surface's line, dry far up the slope) and q·cosβ of load, against c of
  // cohesion: E·sin(α+β−φ−δ) grows by (½·γ·d + q·cosβ)·sin(β−φ) − c·cosφ a
  // metre.
  bool Unbounded(double beta) const {
    const double d = h_ * std::sin(alpha_ + beta) / std::sin(alpha_);
    const double load = 0.5 * gammaTop_ * d + q_ * std::cos(beta);
    return load * std::sin(beta - phi_) > c_ * std::cos(phi_);
  }

  bool Layered() const { return std::isfinite(waterY_) && gammaBelow_ != gammaTop_; }

  // Segments 0 … pointCount_ − 2 between the points, then the last point's
  // endless continuation.
  std::size_t SegmentCount() const { return pointCount_; }
  Vec SegmentDirection(std::size_t j) const {
    return j + 1 < pointCount_ ? points_[j + 1] - points_[j] : beyond_;
  }

  // The surface's point at the horizontal distance x ≥ 0 from Q.
  Vec SurfaceAt(double x) const {
    for (std::size_t j = 0; j + 1 < pointCount_; ++j) {
      if (x <= points_[j + 1].x) {
        const Vec a = points_[j];
        const Vec d = points_[j + 1] - a;
        return {x, a.y + (x - a.x) / d.x * d.y};
      }
    }
    const Vec last = points_[pointCount_ - 1];
    return {x, last.y + (x - last.x) / beyond_.x * beyond_.y};
  }

  // The surface stands above the back's line wherever it runs over the back
  // (a back leaning over the heel), and leaves Q into the fill, not into the
  // wall.
  bool SurfaceAboveBack() const {
    const Vec heel{h_ * cotAlpha_, -h_};
    if (!(Cross(high_u_, SegmentDirection(0)) < 0)) {
      return false;  // the first segment turns into the wall
    }
    if (heel.x > 0) {
      for (std::size_t i = 1; i < pointCount_; ++i) {
        if (points_[i].x < heel.x && !(Cross(high_u_, points_[i] - heel) < 0)) {
          return false;
        }
      }
      return SurfaceAt(heel.x).y > heel.y;
    }
    return true;
  }

  // The segment first met by the ray from O along u.
  std::optional<std::size_t> FirstHit(Vec O, Vec u) const {
    std::optional<std::size_t> hit;
    double nearest = kInfinity;
    for (std::size_t j = 0; j < SegmentCount(); ++j) {
      const Vec d = SegmentDirection(j);
      const double denominator = Cross(u, d);
      if (denominator == 0) {
        continue;
      }
      const Vec w = points_[j] - O;
      const double s = Cross(w, d) / denominator;
      const double t = Cross(w, u) / denominator;
      const bool last = j + 1 == SegmentCount();
      if (s > 0 && t >= 0 && (last || t <= 1) && s < nearest) {
        hit = j;
        nearest = s;
      }
    }
    return hit;
  }

  // Where the ray from O along u meets the line of segment j.
  Vec OnSegmentLine(Vec O, Vec u, std::size_t j) const {
    const Vec d = SegmentDirection(j);
    return O + (Cross(points_[j] - O, d) / Cross(u, d)) * u;
  }

  // The interval of planes from along a to along b: the segment they meet
  // (as the one along `middle` does) and the loads of that stretch.
  std::optional<Stretch> StretchOf(Vec O, Vec a, Vec b, Vec middle, bool startsAtPoint,
                                   bool endsAtPoint) const {
    const std::optional<std::size_t> hit = FirstHit(O, middle);
    if (!hit) {
      return std::nullopt;
    }
    Stretch s;
    s.segment = *hit;
    s.Sa = OnSegmentLine(O, a, s.segment);
    s.Sb = OnSegmentLine(O, b, s.segment);
    s.startsAtPoint = startsAtPoint;
    s.endsAtPoint = endsAtPoint;
    const double x = 0.5 * (s.Sa.x + s.Sb.x);
    s.loadDensity = q_;
    for (const StripLoad& strip : ground_.strips) {
      if (strip.to <= x) {
        s.loadConstant += strip.q * (strip.to - strip.from);
      } else if (strip.from <= x) {
        s.loadConstant -= strip.q * strip.from;
        s.loadDensity += strip.q;
      }
    }
    for (const LineLoad& line : ground_.lines) {
      if (line.at <= x) {
        s.lineLoads += line.P;
      }
    }
    s.loadConstant += s.lineLoads;
    return s;
  }

  // The wedge's soil between the back's top y metres, the surface from Q to
  // S on segment j and the plane from O to S, as the situation weighs it.
  double SoilWeight(Vec O, Vec S, std::size_t j) const {
    // 2·area: the shoelace sum around O, Q, the points up to j and S, which
    // run clockwise.
    const double twice = -(crossSums_[j] - Cross(O, points_[j]) + Cross(points_[j] - O, S - O));
    double weight = 0.5 * twice * gammaTop_;
    if (Layered() && waterY_ > O.y) {
      std::array<Vec, kMaxGroundPoints + 3> polygon{};
      std::size_t n = 0;
      polygon[n++] = O;
      for (std::size_t i = 0; i <= j; ++i) {
        polygon[n++] = points_[i];
      }
      polygon[n++] = S;
      weight += (gammaBelow_ - gammaTop_) * AreaBelow(polygon.data(), n, waterY_);
    }
    return weight;
  }

  // E and its parts for the plane from O to S on the stretch.
  struct Wedge {
    double E = 0;
    double V = 0;  // kN/m, soil and loads
    double soil = 0;
    double loads = 0;
  };
  Wedge WedgeAt(Vec O, Vec S, const Stretch& s, const Friction& f) const {
    Wedge w;
    w.soil = SoilWeight(O, S, s.segment);
    w.loads = s.loadConstant + s.loadDensity * S.x;
    w.V = w.soil + w.loads;
    const Vec r = S - O;
    w.E = (w.V * f.G(r) - f.cohesion * Dot(r, r)) / f.D(r);
    return w;
  }

  // The largest E over the stretch: at its ends, or where dE/dt = 0. With
  // S = Sa + t·(Sb − Sa) and r = S − O, V, G = sin(ρ − φ)·L and
  // D = sin(α + ρ − φ − δ)·L are linear in t and L² quadratic, so
  // E = (V·G − c·cosφ·L²)/D is a quadratic over a linear polynomial. Where
  // the water level cuts the wedge below an S above it, the wet part adds
  // ½·Y²·rx/ry to the area (Y the water's height above O): multiplied
  // through by ry, E is a cubic over a quadratic. Either way dE/dt = 0 where
  // the polynomial N'·D − N·D' of degree 2 or 4 vanishes, whose roots in
  // (0, 1) are found exactly.
  void Maximum(Vec O, const Stretch& s, Candidate& best) const {
    const Vec delta = s.Sb - s.Sa;
    const Wedge start = WedgeAt(O, s.Sa, s, fill_);
    const Wedge end = WedgeAt(O, s.Sb, s, fill_);
    double bestT = start.E >= end.E ? 0 : 1;
    double bestE = std::max(start.E, end.E);

    const Vec ra = s.Sa - O;
    const Vec rb = s.Sb - O;
    const Poly rx{{ra.x, delta.x}, 1};
    const Poly ry{{ra.y, delta.y}, 1};
    const double wetAbove = waterY_ - O.y;
    const bool curved = Layered() && wetAbove > 0 && 0.5 * (s.Sa.y + s.Sb.y) > waterY_;
    // V = a linear part + w·rx/ry; with w = 0 the multiplier m is 1.
    const double w = curved ? 0.5 * (gammaBelow_ - gammaTop_) * wetAbove * wetAbove : 0;
    const double v0 = start.V - w * (ra.x / ra.y);
    const double v1 = end.V - w * (rb.x / rb.y);
    const Poly linear{{v0, v1 - v0}, 1};
    const Poly m = curved ? ry : Poly{{1}, 0};
    const Poly G = ry * fill_.cos + rx * -fill_.sin;
    const Poly L2 = rx * rx + ry * ry;
    const Poly N = (linear * m + rx * w) * G + L2 * m * -fill_.cohesion;
    const Poly D = (ry * fill_.cosEpsilon + rx * fill_.sinEpsilon) * m;
    std::array<double, 4> roots{};
    const std::size_t count =
        RootsBetween(N.Derivative() * D + N * D.Derivative() * -1.0, 0, 1, roots);
    for (std::size_t i = 0; i < count; ++i) {
      const double t = roots[i];
      const double E = N(t) / D(t);
      if (E > bestE) {
        bestT = t;
        bestE = E;
      }
    }
    if (best.found && !(bestE > best.E)) {
      return;
    }
    Pin pin = Pin::kFree;
    if (bestT == 0) {
      pin = s.startsAtPoint ? Pin::kSurfacePoint : Pin::kAngle;
    } else if (bestT == 1) {
      pin = s.endsAtPoint ? Pin::kSurfacePoint : Pin::kAngle;
    }
    best = {true, bestE, bestT, s, pin, false};
  }

  // p = dE/dy of the wedge d at its depth, its plane held at its angle, or
  // through its point S on the surface when the maximum sits at one (the
  // envelope theorem: inside an interval either gives the same).
  double Pressure(Vec O, const DepthThrust& d, const Stretch& s, Pin pin, const Friction& f) const {
    const Vec down{cotAlpha_, -1};  // the heel's motion per metre of depth
    const Vec r = d.r;
    const double V = d.soil + d.surface + d.lines;
    double dV = 0;
    Vec dr;  // the plane's change per metre of depth, at its length
    if (pin == Pin::kSurfacePoint) {
      // The plane turns about S; the thin triangle it sweeps weighs twice
      // as dense at the heel as at its middle, nothing at S.
      double wet = 0;
      if (Layered() && waterY_ > O.y) {
        const double u = std::min(1.0, (waterY_ - O.y) / r.y);
        wet = 1 - (1 - u) * (1 - u);
      }
      dV = 0.5 * Cross(down, r) * (gammaTop_ + (gammaBelow_ - gammaTop_) * wet);
      dr = {-down.x, -down.y};
    } else {
      // The plane moves parallel to itself: it sweeps a strip of its length,
      // and S slides along its segment with the loads there.
      const Vec u = (1 / d.L) * r;
      const Vec segment = SegmentDirection(s.segment);
      const double ds = Cross(Vec{-down.x, -down.y}, segment) / Cross(u, segment);
      const double shift = Cross(u, Vec{-down.x, -down.y});
      double wetLength = 0;
      if (Layered() && waterY_ > O.y) {
        wetLength = std::min(d.L, (waterY_ - O.y) / u.y);
      }
      dV = shift * (gammaTop_ * d.L + (gammaBelow_ - gammaTop_) * wetLength) +
           s.loadDensity * (down.x + ds * u.x);
      dr = ds * u;
    }
    const double D = f.D(r);
    return (dV * f.G(r) + V * f.G(dr) - 2 * f.cohesion * Dot(r, dr)) / D - d.E * f.D(dr) / D;
  }

  double h_;
  const Ground& ground_;
  double gammaTop_ = 0;
  double gammaBelow_ = 0;
  double weightScale_ = 1;
  double waterY_ = -kInfinity;  // the water level's height from Q
  double c_ = 0;
  double q_ = 0;
  double alpha_ = 0;
  double cotAlpha_ = 0;
  double phi_ = 0;
  double delta_ = 0;
  Friction fill_;
  double rockAngle_ = 0;
  double rockDelta_ = 0;
  Friction rock_;
  std::optional<double> planeBeta_;
  double low_ = 0;  // radians, the flattest plane searched
  Vec low_u_;       // its direction
  Vec high_u_;      // the back's, from the heel up to Q
  std::array<Vec, kMaxGroundPoints + 1> points_{};
  std::size_t pointCount_ = 0;
  Vec beyond_;  // the surface's direction past its last point
  std::array<double, kMaxGroundPoints + 1> crossSums_{};
  std::array<Vec, kMostBreaks> breaks_{};
  std::size_t breakCount_ = 0;
};

// ∫p⁺ dy and ∫y·p⁺ dy of the pressure p(y) = p0 + p1·y + p2·y² over [a, b],
// where it is positive.
struct Moments {
  double force = 0;
  double moment = 0;
};
void AddPositive(double a, double b, double p0, double p1, double p2, Moments& sum,
                 double& tensionEnd, bool& inTension) {
  std::array<double, 4> cuts{a, b, b, b};
  std::size_t n = 1;
  if (p2 != 0) {
    const double discriminant = p1 * p1 - 4 * p2 * p0;
    if (discriminant > 0) {
      const double root = -0.5 * (p1 + std::copysign(std::sqrt(discriminant), p1));
      for (const double t : {root / p2, root != 0 ? p0 / root : a}) {
        if (t > a && t < b) {
          cuts[n++] = t;
        }
      }
    }
  } else if (p1 != 0) {
    const double t = -p0 / p1;
    if (t > a && t < b) {
      cuts[n++] = t;
    }
  }
  cuts[n++] = b;
  std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(n));
  const auto force = [&](double y) { return ((p2 / 3 * y + p1 / 2) * y + p0) * y; };
  const auto moment = [&](double y) { return ((p2 / 4 * y + p1 / 3) * y + p0 / 2) * y * y; };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double lo = cuts[i];
    const double hi = cuts[i + 1];
    const double middle = 0.5 * (lo + hi);
    if (!(hi > lo) || !((p2 * middle + p1) * middle + p0 > 0)) {
      continue;
    }
    if (inTension) {
      tensionEnd = lo;
      inTension = false;
    }
    sum.force += force(hi) - force(lo);
    sum.moment += moment(hi) - moment(lo);
  }
}

// The point of action from the thrusts at the ends of the stretches.
PointOfAction PointOfActionOf(const std::vector<std::pair<double, DepthThrust>>& nodes, double h) {
  Moments sum;
  PointOfAction action;
  bool inTension = true;
  double previousY = 0;
  double previousE = 0;
  double previousP = 0;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const double y = nodes[k].first;
    const double E = nodes[k].second.E;
    const double p = nodes[k].second.p;
    const double w = y - previousY;
    double p0 = 0;
    double p1 = 0;
    double p2 = 0;
    if (k == 0) {
      // E = a·y + b·y² through E(0) = 0, E(y) and p(y).
      const double b = (p * w - E) / (w * w);
      p0 = (2 * E - p * w) / w;
      p1 = 2 * b;
    } else {
      // The cubic through the values and slopes at both ends, in s = y − y0:
      // p(s) = pa + c2·s + c3·s².
      const double slope = (E - previousE) / w;
      const double c2 = 2 * (3 * slope - 2 * previousP - p) / w;
      const double c3 = 3 * (previousP + p - 2 * slope) / (w * w);
      p0 = previousP - c2 * previousY + c3 * previousY * previousY;
      p1 = c2 - 2 * c3 * previousY;
      p2 = c3;
    }
    AddPositive(previousY, y, p0, p1, p2, sum, action.tensionDepth, inTension);
    previousY = y;
    previousE = E;
    previousP = p;
  }
  if (inTension) {
    action.tensionDepth = h;
  }
  if (sum.force > 0) {
    action.anyPressure = true;
    action.z = h - sum.moment / sum.force;
  }
  return action;
}

}  // namespace

TrialWedge TrialWedgeOf(double h, double alpha, double beta, const Ground& ground,
                        const WedgeFill& fill, WedgeDetail detail) {
  TrialWedge result;
  const double inputs[] = {h,      alpha,    beta,       fill.gamma, fill.gammaBelow,
                           fill.c, fill.phi, fill.delta, fill.q,     fill.theta};
  if (!std::all_of(std::begin(inputs), std::end(inputs),
                   [](double v) { return std::isfinite(v); }) ||
      std::isnan(fill.waterDepth)) {
    result.reason = "试楔输入值不是有限数";
    return result;
  }
  if (FirstGroundFault(ground)) {
    result.reason = "墙后地面数据无效";
    return result;
  }
  const WedgeSearch search(h, alpha, beta, ground, fill);
  result.reason = search.Problem();
  if (!result.reason.empty()) {
    return result;
  }
  // The depths at the stretches' ends, and at the water level; the whole
  // back's alone for the thrust only.
  std::vector<std::pair<double, DepthThrust>> nodes;
  nodes.reserve(kPanels + 1);
  const double water = search.WaterCut(h);
  for (int k = detail == WedgeDetail::kThrustOnly ? kPanels : 1; k <= kPanels; ++k) {
    const double y = h * k / kPanels;
    const double before = h * (k - 1) / kPanels;
    if (water > before && water < y) {
      nodes.emplace_back(water, search.At(water));
    }
    nodes.emplace_back(y, search.At(y));
  }
  for (const auto& [y, node] : nodes) {
    if (!node.found) {
      result.reason = "没有与填土面相交的破裂面";
      return result;
    }
    if (!std::isfinite(node.E) || !std::isfinite(node.p)) {
      result.reason = "试楔计算值不是有限数(输入超出可计算的范围)";
      return result;
    }
  }
  const DepthThrust& whole = nodes.back().second;
  result.applicable = true;
  result.Ea = whole.E;
  result.planeAngle = Degrees(std::atan2(whole.r.y, whole.r.x));
  result.onRockFace = whole.rockFace;
  result.reach = whole.S.x;
  result.planeLength = whole.L;
  result.weight = search.TrueWeight(whole.soil);
  result.surfaceLoad = whole.surface;
  result.lineLoad = whole.lines;
  result.cohesion = fill.c * whole.L;
  if (detail == WedgeDetail::kWithPointOfAction) {
    result.action = PointOfActionOf(nodes, h);
  }
  return result;
}

WedgeFill WedgeFillOf(const DesignCase& designCase, double theta) {
  const FillSoil& soil = designCase.fillSoil;
  const WallSection& wall = designCase.wallSection;
  WedgeFill fill;
  if (designCase.standardCheck.waterMode == 1) {
    fill.gamma = soil.gamma;
    fill.gammaBelow = BuoyantWeight(soil, kWaterUnitWeight);
    fill.waterDepth = wall.elevation - soil.groundwaterLevel;
  } else {
    fill.gamma = FillUnitWeight(soil, wall.elevation, GeometryOf(wall).h).gamma;
    fill.gammaBelow = fill.gamma;
  }
  fill.c = soil.c;
  fill.phi = soil.psi;
  fill.delta = designCase.calcParams.deltaRatio * soil.psi;
  fill.q = designCase.calcParams.q;
  fill.theta = theta;
  return fill;
}

double SeismicAngleOfCase(const DesignCase& designCase) {
  const std::optional<SeismicAngle> angle =
      SeismicAngleOf(designCase.standardCheck.seismicIntensity);
  if (!angle) {
    return 0;
  }
  const FillSoil& soil = designCase.fillSoil;
  const WallSection& wall = designCase.wallSection;
  const double h = GeometryOf(wall).h;
  bool wet = false;
  if (designCase.standardCheck.waterMode == 1) {
    wet = WaterDepthBelowFillTop(soil.groundwaterLevel, wall.elevation) < h;
  } else {
    wet = FillUnitWeight(soil, wall.elevation, h).wetDepth > 0;
  }
  return wet ? angle->thetaWet : angle->thetaDry;
}

TrialWedge CaseTrialWedge(const DesignCase& designCase, bool seismic, double retained) {
  const SectionGeometry g = GeometryOf(designCase.wallSection);
  const double theta = seismic ? SeismicAngleOfCase(designCase) : 0;
  return TrialWedgeOf(retained > 0 ? retained : g.h, g.alpha, designCase.wallSection.beta,
                      designCase.ground, WedgeFillOf(designCase, theta));
}

}  // namespace wallcheck::core::gb50007
