#include "core/gb50007/standard_formulas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/legacy/section_properties.h"

namespace wallcheck::core::gb50007 {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Point {
  double x;
  double z;
};

// The six corners in m, in order around the outline.
std::array<Point, 6> Corners(const WallSection& w) {
  const double B1 = w.B1 / 1000;
  const double B2 = w.B2 / 1000;
  const double B3 = w.B3 / 1000;
  const double B4 = w.B4 / 1000;
  const double H1 = w.H1 / 1000;
  const double H2 = w.H2 / 1000;
  const double Hs = (w.H1 + w.H2 + w.H3 + w.H4 + w.H5) / 1000;
  return {{{0, H1},
           {0, H1 + H2},
           {B1, H1 + H2},
           {B1 + B2, Hs},
           {B1 + B2 + B3, Hs},
           {B1 + B2 + B3 + B4, 0}}};
}

// Sign of the turn o → a → b: positive anticlockwise.
double Turn(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// The segments pq and rs pass strictly through each other.
bool Cross(Point p, Point q, Point r, Point s) {
  const double d1 = Turn(p, q, r);
  const double d2 = Turn(p, q, s);
  const double d3 = Turn(r, s, p);
  const double d4 = Turn(r, s, q);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// s(y) = γe(y)·y, kN/m2: the mean vertical stress of the top y metres times
// two, (2/y)·∫₀^y σ'v dt, that Appendix L's u takes in place of γy.
double Overburden(const FillLoad& fill, double y) {
  if (y <= fill.waterDepth) {
    return fill.gamma * y;
  }
  const double tw = fill.waterDepth;
  const double below = y - tw;
  return (fill.gamma * tw * (2 * y - tw) + fill.gammaBelow * below * below) / y;
}

// ds/dy = γ' + (γ − γ')·tw²/y² below the water, γ above it.
double OverburdenSlope(const FillLoad& fill, double y) {
  if (y <= fill.waterDepth) {
    return fill.gamma;
  }
  const double ratio = fill.waterDepth / y;
  return fill.gammaBelow + (fill.gamma - fill.gammaBelow) * (ratio * ratio);
}

// The depth y (m) where s(y) = s, s continued past the fill's ends by the
// same two formulas: s/γ above the water; below it the root y > tw of
// γ'·y² + (2tw·(γ − γ') − s)·y + tw²·(γ' − γ) = 0. Infinite when there is
// none.
double DepthOfOverburden(const FillLoad& fill, double s) {
  const double tw = fill.waterDepth;
  if (s <= fill.gamma * tw) {
    return s / fill.gamma;
  }
  const double a = fill.gammaBelow;
  const double b = 2 * tw * (fill.gamma - fill.gammaBelow) - s;
  const double c = tw * tw * (fill.gammaBelow - fill.gamma);
  const double discriminant = b * b - 4 * a * c;
  if (!(a > 0) || !(discriminant >= 0)) {
    return kInfinity;
  }
  return (-b + std::sqrt(discriminant)) / (2 * a);
}

// Eight-point Gauss–Legendre on [-1, 1]: the nodes' positive halves and
// their weights.
constexpr std::array<double, 4> kGaussNodes = {0.1834346424956498, 0.5255324099163290,
                                               0.7966664774136267, 0.9602898564975363};
constexpr std::array<double, 4> kGaussWeights = {0.3626837833783620, 0.3137066458778873,
                                                 0.2223810344533745, 0.1012285362903763};

// Samples of the pressure along the back in which its sign changes are
// looked for; the pressure is close to linear in depth and changes sign at
// most once in every case tried, so 16 stretches leave a wide margin.
constexpr int kSignSamples = 16;

// The depth in [a, b] where the pressure changes sign, pa and pb being the
// pressures at the ends and of opposite signs: regula falsi with the
// Illinois halving, falling back to bisection, to a width of 1e-12 of the back.
double PressureRoot(const AppendixLTerms& t, const FillLoad& fill, double a, double b, double pa,
                    double pb, double tolerance) {
  int side = 0;
  for (int i = 0; i < 100 && b - a > tolerance; ++i) {
    double y = (a * pb - b * pa) / (pb - pa);
    if (!(y > a && y < b)) {
      y = 0.5 * (a + b);
    }
    const double p = PressureAt(t, fill, y);
    if (p == 0) {
      return y;
    }
    if ((p < 0) == (pa < 0)) {
      a = y;
      pa = p;
      if (side == -1) {
        pb /= 2;
      }
      side = -1;
    } else {
      b = y;
      pb = p;
      if (side == 1) {
        pa /= 2;
      }
      side = 1;
    }
  }
  return 0.5 * (a + b);
}

// ∫p dy and ∫y·p dy over one stretch of the back.
struct StretchIntegral {
  double force = 0;
  double moment = 0;

  StretchIntegral& operator+=(const StretchIntegral& other) {
    force += other.force;
    moment += other.moment;
    return *this;
  }
};

// Eight-point Gauss–Legendre of f(w) over [lo, hi].
template <class F>
StretchIntegral Gauss(double lo, double hi, F f) {
  const double middle = 0.5 * (lo + hi);
  const double half = 0.5 * (hi - lo);
  StretchIntegral sum;
  for (std::size_t n = 0; n < kGaussNodes.size(); ++n) {
    for (const double w : {middle - half * kGaussNodes[n], middle + half * kGaussNodes[n]}) {
      const StretchIntegral value = f(w);
      sum.force += kGaussWeights[n] * half * value.force;
      sum.moment += kGaussWeights[n] * half * value.moment;
    }
  }
  return sum;
}

// The pressure over [a, b], where it is positive. Near a branch point s of
// the root (p ~ 1/√|y − s|, or its derivative so), Gauss–Legendre in y
// converges slowly; with y = s ± w² the integrand p·2w is smooth again. A
// branch point within four lengths of the stretch is taken so (s = ±infinity:
// none on that side).
StretchIntegral IntegrateStretch(const AppendixLTerms& t, const FillLoad& fill, double a, double b,
                                 double branch) {
  const double length = b - a;
  if (branch <= a && a - branch < 4 * length) {
    return Gauss(std::sqrt(a - branch), std::sqrt(b - branch), [&](double w) {
      const double y = branch + w * w;
      const double p = PressureAt(t, fill, y) * 2 * w;
      return StretchIntegral{p, p * y};
    });
  }
  if (branch >= b && branch - b < 4 * length) {
    return Gauss(std::sqrt(branch - b), std::sqrt(branch - a), [&](double w) {
      const double y = branch - w * w;
      const double p = PressureAt(t, fill, y) * 2 * w;
      return StretchIntegral{p, p * y};
    });
  }
  return Gauss(a, b, [&](double y) {
    const double p = PressureAt(t, fill, y);
    return StretchIntegral{p, p * y};
  });
}

}  // namespace

SectionGeometry GeometryOf(const WallSection& w) {
  SectionGeometry g;
  g.b = (w.B1 + w.B2 + w.B3 + w.B4) / 1000;
  g.h = (w.H1 + w.H2 + w.H3 + w.H4) / 1000;
  g.Hs = (w.H1 + w.H2 + w.H3 + w.H4 + w.H5) / 1000;
  g.area = SectionArea(w.B1, w.B2, w.B3, w.B4, w.H1, w.H2, w.H3, w.H4, w.H5) / 1e6;
  g.xc = CentroidX(w.B1, w.B2, w.B3, w.B4, w.H1, w.H2, w.H3, w.H4, w.H5) / 1000;
  // The height of the centroid by the shoelace formula over the corners.
  const std::array<Point, 6> c = Corners(w);
  double twiceArea = 0;
  double moment = 0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const Point& p = c[i];
    const Point& q = c[(i + 1) % c.size()];
    const double cross = p.x * q.z - q.x * p.z;
    twiceArea += cross;
    moment += (p.z + q.z) * cross;
  }
  g.zc = moment / (3 * twiceArea);
  g.alpha = Degrees(std::atan2(g.Hs, w.B4 / 1000));
  g.alpha0 = Degrees(std::atan(w.H1 / 1000 / g.b));
  return g;
}

bool OutlineCrossesItself(const WallSection& wall) {
  const std::array<Point, 6> c = Corners(wall);
  for (int i = 0; i < 6; ++i) {
    // Edges i and j share no corner: j from i + 2 to the edge before i's neighbour.
    for (int j = i + 2; j < 6 && !(i == 0 && j == 5); ++j) {
      if (Cross(c[i], c[(i + 1) % 6], c[j], c[(j + 1) % 6])) {
        return true;
      }
    }
  }
  return false;
}

FillWeight FillUnitWeight(const FillSoil& soil, double elevation, double h) {
  FillWeight w;
  const double buoyant = BuoyantWeight(soil, kWaterUnitWeight);
  w.saturated = buoyant + kWaterUnitWeight;
  const double heel = elevation - h;
  if (soil.groundwaterLevel > heel) {
    w.wetDepth = std::min(soil.groundwaterLevel - heel, h);
  }
  if (w.wetDepth == 0) {
    w.gamma = soil.gamma;
  } else if (w.wetDepth == h) {
    w.gamma = w.saturated;
  } else {
    w.gamma = (soil.gamma * (h - w.wetDepth) + w.saturated * w.wetDepth) / h;
  }
  return w;
}

double BuoyantWeight(const FillSoil& soil, double gammaW) {
  return soil.gammaDry - soil.porosity / 100 / soil.voidRatio * gammaW;
}

double WaterDepthBelowFillTop(double groundwaterLevel, double elevation) {
  const double depth = elevation - groundwaterLevel;
  return depth < 0 ? 0 : depth;
}

double HeightFactor(double h) {
  if (h < 5) {
    return 1.0;
  }
  return h <= 8 ? 1.1 : 1.2;
}

AppendixLTerms AppendixLTermsOf(double alpha, double beta, double phi, double delta) {
  const double a = Radians(alpha);
  const double b = Radians(beta);
  const double f = Radians(phi);
  const double d = Radians(delta);
  const double w = a + b - f - d;
  const double sinA = std::sin(a);
  const double sinAB = std::sin(a + b);
  const double sinW = std::sin(w);
  const double sinAD = std::sin(a - d);
  const double sinFD = std::sin(f + d);
  const double sinFB = std::sin(f - b);
  const double cosF = std::cos(f);
  AppendixLTerms t;
  t.A0 = sinAB / (sinA * sinA * (sinW * sinW));
  t.P = sinAB * sinAD + sinFD * sinFB;
  t.Q = sinA * cosF * std::cos(w);
  t.R1 = sinAB * sinFB;
  t.R2 = sinAD * sinFD;
  t.S = sinA * cosF;
  t.k = sinA * std::cos(b) / sinAB;
  return t;
}

double SurfaceLoadFactor(const AppendixLTerms& t, double q, double gamma, double h) {
  return 1 + 2 * q / (gamma * h) * t.k;
}

double CohesionTerm(double c, double gamma, double h) { return 2 * c / (gamma * h); }

double ActiveCoefficient(const AppendixLTerms& t, double Kq, double eta) {
  const double root = (Kq * t.R1 + eta * t.S) * (Kq * t.R2 + eta * t.S);
  if (root < 0) {
    return kNaN;
  }
  return t.A0 * (Kq * t.P + 2 * eta * t.Q - 2 * std::sqrt(root));
}

double ActiveCoefficient(double alpha, double beta, double phi, double delta, double Kq,
                         double eta) {
  return ActiveCoefficient(AppendixLTermsOf(alpha, beta, phi, delta), Kq, eta);
}

FillLoad LayeredFill(double gamma, double gammaBelow, double waterDepth, double h, double c,
                     double q) {
  if (waterDepth <= 0) {
    return {gammaBelow, c, q};
  }
  if (waterDepth >= h) {
    return {gamma, c, q};
  }
  return {gamma, c, q, waterDepth, gammaBelow};
}

double EffectiveWeight(const FillLoad& fill, double y) {
  if (y <= fill.waterDepth) {
    return fill.gamma;
  }
  const double tw = fill.waterDepth;
  const double below = y - tw;
  return (fill.gamma * tw * (2 * y - tw) + fill.gammaBelow * below * below) / (y * y);
}

double ThrustAbove(const AppendixLTerms& t, const FillLoad& fill, double y) {
  const double u = Overburden(fill, y) + 2 * fill.q * t.k;
  const double g1 = u * t.R1 + 2 * fill.c * t.S;
  const double g2 = u * t.R2 + 2 * fill.c * t.S;
  return 0.5 * y * t.A0 * (u * t.P + 4 * fill.c * t.Q - 2 * std::sqrt(g1 * g2));
}

double PressureAt(const AppendixLTerms& t, const FillLoad& fill, double y) {
  // d/dy of ½·y·A0·F(u): ½·A0·(F + y·(du/dy)·dF/du), du/dy = γ for a uniform
  // fill, dF/du = P − (R1·g2 + R2·g1)/√(g1·g2).
  const double u = Overburden(fill, y) + 2 * fill.q * t.k;
  const double g1 = u * t.R1 + 2 * fill.c * t.S;
  const double g2 = u * t.R2 + 2 * fill.c * t.S;
  const double root = std::sqrt(g1 * g2);
  const double F = u * t.P + 4 * fill.c * t.Q - 2 * root;
  // At a zero root (y = 0 without cohesion or load) y is 0 as well.
  const double dF = root > 0 ? t.P - (t.R1 * g2 + t.R2 * g1) / root : 0;
  return 0.5 * t.A0 * (F + y * OverburdenSlope(fill, y) * dF);
}

bool RootRealOverBack(const AppendixLTerms& t, const FillLoad& fill, double h) {
  // f(u) = (u·R1 + 2c·S)·(u·R2 + 2c·S) over u from 2qk (y = 0) to γe·h + 2qk
  // (u grows with the depth): a quadratic, lowest at an end or, opening
  // upwards, at its vertex.
  const auto f = [&](double u) {
    return (u * t.R1 + 2 * fill.c * t.S) * (u * t.R2 + 2 * fill.c * t.S);
  };
  const double top = 2 * fill.q * t.k;
  const double bottom = Overburden(fill, h) + top;
  if (f(top) < 0 || f(bottom) < 0) {
    return false;
  }
  const double curvature = t.R1 * t.R2;
  if (curvature > 0) {
    const double vertex = -fill.c * t.S * (t.R1 + t.R2) / curvature;
    if (vertex > std::min(top, bottom) && vertex < std::max(top, bottom) && f(vertex) < 0) {
      return false;
    }
  }
  return true;
}

double PointOfActionWithoutCohesion(double h, double gamma, double q, double k) {
  return h * (gamma * h + 3 * q * k) / (3 * (gamma * h + 2 * q * k));
}

double PointOfActionLayeredWithoutCohesion(const FillLoad& fill, double h, double k) {
  // Depths 0, tw, h and the pressures there over Ka; ∫p dy and ∫y·p dy of
  // each trapezoid about the top.
  const double tw = std::min(fill.waterDepth, h);
  const double top = fill.q * k;
  const double atWater = fill.gamma * tw + top;
  const double bottom = atWater + fill.gammaBelow * (h - tw);
  const auto force = [](double a, double b, double pa, double pb) {
    return (pa + pb) * (b - a) / 2;
  };
  const auto moment = [](double a, double b, double pa, double pb) {
    return (b - a) / 6 * (pa * (2 * a + b) + pb * (a + 2 * b));
  };
  const double total = force(0, tw, top, atWater) + force(tw, h, atWater, bottom);
  const double aboutTop = moment(0, tw, top, atWater) + moment(tw, h, atWater, bottom);
  return h - aboutTop / total;
}

PointOfAction PointOfActionWithCohesion(const AppendixLTerms& t, const FillLoad& fill, double h) {
  // The stretches between consecutive sign changes of p, found in the samples.
  std::array<double, kSignSamples + 3> ends{};
  int count = 0;
  ends[count++] = 0;
  const double tolerance = 1e-12 * h;
  const double pTop = PressureAt(t, fill, 0);
  double yBefore = 0;
  double pBefore = pTop;
  for (int i = 1; i <= kSignSamples; ++i) {
    const double y = h * i / kSignSamples;
    const double p = PressureAt(t, fill, y);
    if ((p < 0) != (pBefore < 0)) {
      ends[count++] = PressureRoot(t, fill, yBefore, y, pBefore, p, tolerance);
    }
    yBefore = y;
    pBefore = p;
  }
  ends[count++] = h;
  // A layered fill's pressure bends at the water: the stretch is cut there.
  if (fill.waterDepth > 0 && fill.waterDepth < h) {
    int at = count - 1;
    while (at > 0 && ends[at - 1] > fill.waterDepth) {
      --at;
    }
    for (int i = count; i > at; --i) {
      ends[i] = ends[i - 1];
    }
    ends[at] = fill.waterDepth;
    ++count;
  }

  // The depths where a factor under the root is 0, u·R + 2c·S = 0: there the
  // pressure has a square-root singularity, outside the back or at its ends.
  std::array<double, 2> branches{};
  int branchCount = 0;
  for (const double R : {t.R1, t.R2}) {
    if (R != 0) {
      branches[branchCount++] = DepthOfOverburden(fill, -(2 * fill.c * t.S / R + 2 * fill.q * t.k));
    }
  }
  const double slack = 1e-9 * h;  // a branch point rounded just inside an end is at the end
  const auto nearestAbove = [&](double top) {
    double nearest = -kInfinity;
    for (int i = 0; i < branchCount; ++i) {
      if (branches[i] <= top + slack) {
        nearest = std::max(nearest, std::min(branches[i], top));
      }
    }
    return nearest;
  };
  const auto nearestBelow = [&](double bottom) {
    double nearest = kInfinity;
    for (int i = 0; i < branchCount; ++i) {
      if (branches[i] >= bottom - slack) {
        nearest = std::min(nearest, std::max(branches[i], bottom));
      }
    }
    return nearest;
  };

  PointOfAction result;
  StretchIntegral total;  // ∫p⁺ dy (kN/m) and ∫y·p⁺ dy (kN·m/m about the top of the back)
  bool inTension = pTop < 0;
  for (int i = 0; i + 1 < count; ++i) {
    const double a = ends[i];
    const double b = ends[i + 1];
    const double middle = 0.5 * (a + b);
    if (!(b > a) || !(PressureAt(t, fill, middle) > 0)) {
      continue;
    }
    if (inTension) {
      result.tensionDepth = a;
      inTension = false;
    }
    // Each half graded towards the branch point on its own side.
    total += IntegrateStretch(t, fill, a, middle, nearestAbove(a));
    total += IntegrateStretch(t, fill, middle, b, nearestBelow(b));
  }
  if (inTension) {
    result.tensionDepth = h;
  }
  if (total.force > 0) {
    result.anyPressure = true;
    result.z = h - total.moment / total.force;
  }
  return result;
}

Overturning OverturningOf(double G, double x0, double Ea, double alpha, double delta, double z,
                          double b, double alpha0) {
  Overturning o;
  o.Eax = Ea * std::sin(Radians(alpha - delta));
  o.Eaz = Ea * std::cos(Radians(alpha - delta));
  o.xf = b - z / std::tan(Radians(alpha));
  o.zf = z - b * std::tan(Radians(alpha0));
  const double arm = o.Eax * o.zf;
  o.Kt = arm <= 0 ? kInfinity : (G * x0 + o.Eaz * o.xf) / arm;
  return o;
}

Sliding SlidingOf(double G, double Ea, double alpha, double alpha0, double delta, double mu) {
  Sliding s;
  s.Gn = G * std::cos(Radians(alpha0));
  s.Gt = G * std::sin(Radians(alpha0));
  s.Eat = Ea * std::sin(Radians(alpha - alpha0 - delta));
  s.Ean = Ea * std::cos(Radians(alpha - alpha0 - delta));
  const double driving = s.Eat - s.Gt;
  s.Ks = driving <= 0 ? kInfinity : (s.Gn + s.Ean) * mu / driving;
  return s;
}

BasePressure BasePressureOf(double N, double M, double B) {
  BasePressure p;
  if (!(N > 0)) {
    p.e = p.pk = p.pkmax = p.pkmin = kNaN;
    p.outside = true;
    return p;
  }
  p.e = B / 2 - M / N;
  p.pk = N / B;
  const double e = std::abs(p.e);
  if (e <= B / 6) {
    p.pkmax = p.pk * (1 + 6 * e / B);
    p.pkmin = p.pk * (1 - 6 * e / B);
    return p;
  }
  p.lifts = true;
  p.a = B / 2 - e;
  p.pkmin = 0;
  if (p.a > 0) {
    p.pkmax = 2 * N / (3 * p.a);
  } else {
    p.outside = true;
    p.pkmax = kInfinity;
  }
  return p;
}

double RequiredBearing(double pk, double pkmax) { return pkmax / 1.2 < pk ? pk : pkmax / 1.2; }

WaterThrust WaterThrustOf(double hw, double gammaW, double alpha, double alpha0, double b,
                          double B) {
  WaterThrust w;
  if (!(hw > 0)) {
    return w;
  }
  const double a = Radians(alpha);
  w.hw = hw;
  w.Pwx = 0.5 * gammaW * hw * hw;
  w.Pw = w.Pwx / std::sin(a);
  w.Pwz = w.Pwx / std::tan(a);
  w.xw = b - hw / 3 / std::tan(a);
  w.zw = hw / 3 - b * std::tan(Radians(alpha0));
  w.Pwt = w.Pw * std::sin(Radians(alpha - alpha0));
  w.Pwn = w.Pw * std::cos(Radians(alpha - alpha0));
  w.U = 0.5 * gammaW * hw * B;
  w.xU = 2 * B / 3;
  return w;
}

std::optional<SeismicAngle> SeismicAngleOf(double intensity) {
  struct Row {
    double intensity;
    SeismicAngle angle;
  };
  static constexpr Row kRows[] = {
      {7, {1.5, 2.5, 0.10}},   {7.5, {2.3, 3.8, 0.15}}, {8, {3.0, 5.0, 0.20}},
      {8.5, {4.5, 7.5, 0.30}}, {9, {6.0, 10.0, 0.40}},
  };
  for (const Row& row : kRows) {
    if (row.intensity == intensity) {
      return row.angle;
    }
  }
  return std::nullopt;
}

double SeismicWeight(double gamma, double theta) { return gamma / std::cos(Radians(theta)); }

double WallInertia(double Kh, double G) { return kSeismicCz * Kh * G; }

double SafetyFactor(double resisting, double driving) {
  return driving <= 0 ? kInfinity : resisting / driving;
}

WallAction WeightAction(double G, double x0, const Sliding& s) {
  return {"G", "墙身及趾上土重", false, G * x0, std::nullopt, s.Gn, -s.Gt};
}

WallAction ThrustAction(const Overturning& o, const Sliding& s) {
  return {"Ea", "主动土压力", true, o.Eaz * o.xf, o.Eax * o.zf, s.Ean, s.Eat};
}

WallAction WaterAction(const WaterThrust& water) {
  return {"Pw",      "墙背水压力", true, water.Pwz * water.xw, water.Pwx * water.zw,
          water.Pwn, water.Pwt};
}

WallAction UpliftAction(const WaterThrust& water) {
  return {"U", "基底浮托力", false, std::nullopt, water.U * water.xU, -water.U, std::nullopt};
}

WallAction InertiaAction(double Fi, double yG, double alpha0) {
  return {"Fi",
          "墙身水平地震作用",
          false,
          std::nullopt,
          Fi * yG,
          Fi * std::sin(Radians(alpha0)),
          Fi * std::cos(Radians(alpha0))};
}

namespace {

// A sum over the actions that have the part, in the list's order; with
// `backFirst`, those on the back before the others. No part at all sums to 0.
double Sum(std::span<const WallAction> actions, std::optional<double> WallAction::*part,
           bool backFirst = false) {
  std::optional<double> sum;
  const auto add = [&sum, part](const WallAction& action) {
    if (const std::optional<double>& value = action.*part) {
      sum = sum ? *sum + *value : *value;
    }
  };
  for (int pass = backFirst ? 0 : 1; pass < 2; ++pass) {
    for (const WallAction& action : actions) {
      if (!backFirst || action.onBack == (pass == 0)) {
        add(action);
      }
    }
  }
  return sum.value_or(0);
}

}  // namespace

WallActions ResultantOf(const WallActionList& actions, double mu) {
  const std::span<const WallAction> items = actions.Items();
  const double restoring = Sum(items, &WallAction::restoring);  // kN·m/m about the toe
  const double overturning = Sum(items, &WallAction::overturning);
  const double normal = Sum(items, &WallAction::normal);  // kN/m
  const double driving = Sum(items, &WallAction::driving, true);
  WallActions a;
  a.Kt = SafetyFactor(restoring, overturning);
  a.Ks = SafetyFactor(normal * mu, driving);
  a.N = normal;
  a.M = restoring - overturning;
  return a;
}

WallActionList WallActionListOf(double G, double x0, const Overturning& o, const Sliding& s,
                                const WaterThrust* water, double Fi, double yG, double alpha0) {
  WallActionList list;
  list.Add(WeightAction(G, x0, s));
  list.Add(ThrustAction(o, s));
  if (water != nullptr) {
    list.Add(WaterAction(*water));
    list.Add(UpliftAction(*water));
  }
  if (Fi != 0) {
    list.Add(InertiaAction(Fi, yG, alpha0));
  }
  return list;
}

WallActions WallActionsOf(double G, double x0, const Overturning& o, const Sliding& s,
                          const WaterThrust* water, double Fi, double yG, double alpha0,
                          double mu) {
  return ResultantOf(WallActionListOf(G, x0, o, s, water, Fi, yG, alpha0), mu);
}

double LiftedRatio(const BasePressure& p, double B) {
  if (std::isnan(p.e)) {
    return kNaN;
  }
  if (!p.lifts) {
    return 0;
  }
  return p.a > 0 ? 1 - 3 * p.a / B : 1;
}

CorrectedBearing CorrectedBearingOf(double fak, double etaB, double gammaB, double b, double etaD,
                                    double gammaM, double d) {
  CorrectedBearing r;
  r.b = std::clamp(b, 3.0, 6.0);
  r.d = d;
  const double depth = d - 0.5 > 0 ? d - 0.5 : 0;
  r.fa = fak + etaB * gammaB * (r.b - 3) + etaD * gammaM * depth;
  return r;
}

double SeismicBearing(double zetaA, double fa) { return zetaA * fa; }

}  // namespace wallcheck::core::gb50007
