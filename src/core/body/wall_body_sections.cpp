#include "core/body/wall_body_sections.h"

#include <array>
#include <cmath>
#include <limits>

namespace wallcheck::core {
namespace {

using namespace gb50007;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Point {
  double x = 0;
  double z = 0;
};

// Area and centroid x of a polygon by the shoelace formula, whichever way its
// corners run.
struct Polygon {
  double area = 0;
  double xc = 0;
};

template <std::size_t kCorners>
Polygon PolygonOf(const std::array<Point, kCorners>& c) {
  double twiceArea = 0;
  double moment = 0;
  for (std::size_t i = 0; i < kCorners; ++i) {
    const Point& p = c[i];
    const Point& q = c[(i + 1) % kCorners];
    const double cross = p.x * q.z - q.x * p.z;
    twiceArea += cross;
    moment += (p.x + q.x) * cross;
  }
  return {std::abs(twiceArea) / 2, moment / (3 * twiceArea)};
}

// The height of the resultant above the bottom of the top y metres of the
// back, by the standard check's rule: the closed forms without cohesion
// (layered where the water lies within the fill), else the centroid of the
// pressure's non-negative part.
PointOfAction PointOfActionAbove(const BackThrust& back, double y) {
  const FillLoad& fill = back.fill;
  if (fill.c != 0) {
    return PointOfActionWithCohesion(back.terms, fill, y);
  }
  PointOfAction action;
  action.z = std::isfinite(fill.waterDepth)
                 ? PointOfActionLayeredWithoutCohesion(fill, y, back.terms.k)
                 : PointOfActionWithoutCohesion(y, fill.gamma, fill.q, back.terms.k);
  action.anyPressure = true;
  return action;
}

}  // namespace

BodySectionLoads BaseSectionLoads(const WallSection& wall, double N, double e, double B, double Eat,
                                  const WaterThrust* water, double Gt) {
  BodySectionLoads s;
  s.cut = true;
  s.level = wall.H1 / 1000 / 2;
  s.Eat = Eat;
  s.Gt = Gt;
  // T in the order WallActionsOf sums the sliding force.
  double T = Eat;
  if (water != nullptr) {
    s.Pwt = water->Pwt;
    T += water->Pwt;
  }
  T -= Gt;
  const double Hs = (wall.H1 + wall.H2 + wall.H3 + wall.H4 + wall.H5) / 1000;
  s.section = {B, Hs - wall.H1 / 1000 / 2, N, T, e};
  return s;
}

BodySectionLoads ToeStepSectionLoads(const WallSection& wall, double wallUnitWeight,
                                     const BackThrust& back) {
  BodySectionLoads s;
  const double B2 = wall.B2 / 1000, B3 = wall.B3 / 1000;
  const double B4 = wall.B4 / 1000;
  const double zs = (wall.H1 + wall.H2) / 1000;
  const double Hs = (wall.H1 + wall.H2 + wall.H3 + wall.H4 + wall.H5) / 1000;
  s.level = zs;
  if (zs < 0) {
    s.skipped = "台顶面低于墙踵(H1+H2<0),不与墙背相交";
    return s;
  }
  if (wall.H1 == 0 && wall.H2 == 0) {
    s.skipped = "台顶面即基底面(H1=H2=0),由墙底截面验算";
    return s;
  }
  if (!(zs < Hs)) {
    s.skipped = "台顶面以上无墙身(H3+H4+H5=0)";
    return s;
  }
  // The back face at zs, and the wall above the plane: corners 3, 4, 5 and
  // the back's point, x from the section's front end (corner 3).
  const double h = B2 + B3 + B4 - B4 * zs / Hs;
  const Polygon above =
      PolygonOf(std::array<Point, 4>{{{0, zs}, {B2, Hs}, {B2 + B3, Hs}, {h, zs}}});
  if (!(h > 0) || !(above.area > 0)) {
    s.skipped = "台顶面在墙面与墙背之间无宽度";
    return s;
  }
  s.cut = true;
  s.area = above.area;
  s.weight = wallUnitWeight * above.area;
  s.xWeight = above.xc;

  // Earth pressure on the back above the plane.
  s.retained = (wall.H3 + wall.H4) / 1000;
  s.thrustFormula = back.psiA * (back.byWedge ? back.wedgeThrust
                                              : ThrustAbove(back.terms, back.fill, s.retained));
  s.thrust = s.thrustFormula > 0 ? s.thrustFormula : 0;
  if (s.thrust > 0) {
    s.action = back.byWedge ? back.wedgeAction : PointOfActionAbove(back, s.retained);
  }
  s.earth = OverturningOf(s.weight, s.xWeight, s.thrust, back.alpha, back.delta, s.action.z, h, 0);
  const Sliding along = SlidingOf(s.weight, s.thrust, back.alpha, 0, back.delta, 1);

  // The water above the plane presses on the back only: no uplift inside
  // the wall.
  const double head = back.hw - zs;
  const WaterThrust* water = nullptr;
  if (head > 0) {
    s.water = WaterThrustOf(head, kWaterUnitWeight, back.alpha, 0, h, h);
    s.water.U = 0;
    s.water.xU = 0;
    water = &s.water;
  }
  const WallActions a = WallActionsOf(s.weight, s.xWeight, s.earth, along, water, 0, 0, 0, 1);
  s.M = a.M;
  double V = along.Eat;
  if (water != nullptr) {
    V += s.water.Pwt;
  }
  const double e = a.N > 0 ? BasePressureOf(a.N, a.M, h).e : kNaN;
  s.section = {h, Hs - zs, a.N, V, e};
  return s;
}

WallBodyMaterial WallBodyMaterialOf(const StandardCheckParams& p) {
  WallBodyMaterial m;
  m.wallMaterial = p.wallMaterial;
  m.fc = p.fc;
  m.ft = p.ft;
  m.f = p.f;
  m.fv = p.fv;
  m.gammaBeta = p.gammaBeta;
  m.mortarAlpha = p.mortarAlpha;
  m.shearAlpha = p.shearAlpha;
  m.gamma0 = p.gamma0;
  m.loadFactor = p.loadFactor;
  return m;
}

}  // namespace wallcheck::core
