#include "core/slope/overall_stability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/gb50007/standard_formulas.h"
#include "core/text/format_number.h"
#include "core/text/report_lines.h"

namespace wallcheck::core {
namespace {

using gb50007::kSeismicCz;

// clang-format off
constexpr StandardPartField<OverallSituation> kFields[] = {
    {"F",        "F",    "整体稳定安全系数",   "",  &OverallSituation::F},
    {"required", "Kg",   "整体稳定限值",       "",  &OverallSituation::required},
    {"kh",       "kh",   "水平地震系数(拟静力)", "", &OverallSituation::kh},
    {"xc",       "xc",   "滑弧圆心x",          "m", &OverallSituation::xc},
    {"yc",       "yc",   "滑弧圆心y",          "m", &OverallSituation::yc},
    {"R",        "R",    "滑弧半径",           "m", &OverallSituation::R},
    {"entryX",   "xin",  "滑入点x",            "m", &OverallSituation::entryX},
    {"entryY",   "yin",  "滑入点y",            "m", &OverallSituation::entryY},
    {"exitX",    "xout", "滑出点x",            "m", &OverallSituation::exitX},
    {"exitY",    "yout", "滑出点y",            "m", &OverallSituation::exitY},
};
// clang-format on

// The section in m, as the model takes it.
struct WallGeometry {
  double b = 0;   // base width
  double h = 0;   // retained height H1+H2+H3+H4
  double Hs = 0;  // height of the back face
  double yf = 0;  // the front ground H1+H2+H3
  Point G;        // the front ground meets the front face
  Point Q;        // the fill meets the back face
  Polyline outline;
};

WallGeometry GeometryOfWall(const WallSection& w) {
  WallGeometry g;
  const double B1 = w.B1 / 1000, B2 = w.B2 / 1000, B3 = w.B3 / 1000, B4 = w.B4 / 1000;
  const double H1 = w.H1 / 1000, H2 = w.H2 / 1000;
  g.b = B1 + B2 + B3 + B4;
  g.h = (w.H1 + w.H2 + w.H3 + w.H4) / 1000;
  g.Hs = (w.H1 + w.H2 + w.H3 + w.H4 + w.H5) / 1000;
  g.yf = (w.H1 + w.H2 + w.H3) / 1000;
  // G and Q as the section drawing has them (core/section_drawing.h).
  const SectionCorners corners = SectionCornersOf(w);
  g.G = {corners.G.x / 1000, g.yf};
  g.Q = {corners.Q.x / 1000, g.h};
  const std::array<Point, 6> hexagon = {
      {{0, H1}, {0, H1 + H2}, {B1, H1 + H2}, {B1 + B2, g.Hs}, {B1 + B2 + B3, g.Hs}, {g.b, 0}}};
  // A corner that coincides with the one before (a toe of no width or
  // height) is one vertex of the outline.
  for (const Point& p : hexagon) {
    if (g.outline.empty() || p.x != g.outline.back().x || p.y != g.outline.back().y) {
      g.outline.push_back(p);
    }
  }
  while (g.outline.size() > 1 && g.outline.front().x == g.outline.back().x &&
         g.outline.front().y == g.outline.back().y) {
    g.outline.pop_back();
  }
  return g;
}

double Turn(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside the closed polygon, its boundary within `tolerance` included.
bool InsideOrOn(const Polyline& polygon, Point p, double tolerance) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[j], b = polygon[i];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
    if (std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= tolerance) {
      return true;
    }
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * dx / dy) {
      inside = !inside;
    }
  }
  return inside;
}

// The segment pq lies in the wall: it passes through no edge and points
// along it lie in the outline or on it. Its ends lie on edges, to rounding:
// turns smaller than that are no side.
bool SegmentInWall(const Polyline& outline, Point p, Point q, double size) {
  const double zero = 1e-12 * size * size;
  const auto side = [zero](double turn) { return turn > zero ? 1 : turn < -zero ? -1 : 0; };
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Point a = outline[i], b = outline[(i + 1) % outline.size()];
    if (side(Turn(p, q, a)) * side(Turn(p, q, b)) < 0 &&
        side(Turn(a, b, p)) * side(Turn(a, b, q)) < 0) {
      return false;
    }
  }
  constexpr int kSamples = 64;
  for (int k = 1; k < kSamples; ++k) {
    const double t = static_cast<double>(k) / kSamples;
    if (!InsideOrOn(outline, {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)}, 1e-9 * size)) {
      return false;
    }
  }
  return true;
}

// The lower of two lines at every x, with vertices where either has one and
// where they cross.
Polyline LowerOf(const Polyline& a, const Polyline& b) {
  std::vector<double> xs;
  for (const Polyline* line : {&a, &b}) {
    for (const Point& p : *line) {
      xs.push_back(p.x);
    }
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  Polyline lower;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double da = HeightAt(a, xs[i]), db = HeightAt(b, xs[i]);
    if (i > 0) {
      // The difference is straight between neighbouring vertices.
      const double pa = HeightAt(a, xs[i - 1]), pb = HeightAt(b, xs[i - 1]);
      const double before = pa - pb, after = da - db;
      if ((before < 0 && after > 0) || (before > 0 && after < 0)) {
        const double t = before / (before - after);
        const double x = xs[i - 1] + t * (xs[i] - xs[i - 1]);
        if (x > lower.back().x && x < xs[i]) {
          lower.push_back({x, HeightAt(a, x)});
        }
      }
    }
    lower.push_back({xs[i], std::min(da, db)});
  }
  return lower;
}

// What the working shows of the model beyond the model itself.
struct ModelWorking {
  WallGeometry geometry;
  double fillTopX = 0;        // m, x = b + 2h where the slope at β ends; the ground's last point
  double fillTopY = 0;        // m, its height
  double yw = 0;              // m, the groundwater level behind the heel
  double yFront = 0;          // m, min(yw, yf)
  double heel = 0;            // relative elevation of the heel
  double buoyant = 0;         // kN/m3, r`
  double saturated = 0;       // kN/m3, r` + γw
  bool waterLowered = false;  // the line was lowered to the ground somewhere
};

std::optional<SlopeModel> BuildModel(const DesignCase& d, ModelWorking& x, std::string& why) {
  const WallSection& w = d.wallSection;
  const FillSoil& soil = d.fillSoil;
  const StandardCheckParams& s = d.standardCheck;
  x.geometry = GeometryOfWall(w);
  const WallGeometry& g = x.geometry;
  const double h = g.h, b = g.b;

  // The soils: the standard check has seen to the fill's c and γ.
  if (!(soil.psi >= 0 && soil.psi <= 89)) {
    why = Join({"填土内摩擦角ψ=", FormatNumber(soil.psi), "度不在0~89度之间"});
    return std::nullopt;
  }
  if (!(s.foundationPhi >= 0 && s.foundationPhi <= 89)) {
    why = Join({"地基土内摩擦角φf=", FormatNumber(s.foundationPhi), "度不在0~89度之间"});
    return std::nullopt;
  }
  if (s.foundationC < 0) {
    why = "地基土粘聚力cf为负";
    return std::nullopt;
  }
  if (!(s.foundationGamma > 0) || !(s.foundationGammaSat > 0)) {
    why = "地基土重度γb或饱和重度γsat,f≤0";
    return std::nullopt;
  }
  if (!(d.calcParams.wallUnitWeight > 0)) {
    why = "墙体容重≤0";
    return std::nullopt;
  }
  if (!(soil.gamma > 0)) {
    why = "填土重度γ≤0";
    return std::nullopt;
  }
  if (!(w.H3 + w.H4 + w.H5 > 0)) {
    why = "墙面高度H3+H4+H5为0,墙前地面与墙面无交点";
    return std::nullopt;
  }

  // The ground: it must run from the front to the back with x increasing.
  // Behind the wall the case's ground, its points from Q, or else the plane
  // at β to b + 2h; level beyond, to b + 4h or an h past the farthest of the
  // ground's points and loads.
  const Ground& ground = d.ground;
  double farthest = 0;  // m from Q
  for (const GroundPoint& p : ground.surface) {
    farthest = std::max(farthest, p.x);
  }
  for (const StripLoad& s : ground.strips) {
    farthest = std::max(farthest, s.to);
  }
  for (const LineLoad& l : ground.lines) {
    farthest = std::max(farthest, l.at);
  }
  if (ground.surface.empty()) {
    x.fillTopX = b + 2 * h;
    x.fillTopY = h + (x.fillTopX - g.Q.x) * std::tan(gb50007::Radians(w.beta));
  } else {
    x.fillTopX = g.Q.x + ground.surface.back().x;
    x.fillTopY = h + ground.surface.back().y;
  }
  const double xmin = -4 * h;
  const double xmax = ground.Empty() ? b + 4 * h : std::max(b + 4 * h, g.Q.x + farthest + h);
  if (!(xmin < g.G.x && g.G.x < g.Q.x && (g.Q.x < x.fillTopX || ground.surface.size() == 1) &&
        g.G.x < b)) {
    why = "墙面或墙背倾斜过大,地面线无法自墙前连续延伸至墙后";
    return std::nullopt;
  }
  if (!(x.fillTopY >= g.yf)) {
    why = "填土面低于墙前地面,滑动方向不指向墙前";
    return std::nullopt;
  }
  const double size = std::max({h, std::abs(b), g.Hs});
  if (!SegmentInWall(g.outline, g.G, g.Q, size) || !SegmentInWall(g.outline, g.G, {b, 0}, size)) {
    why = "墙身形状使墙前地面至墙背、墙踵的连线穿出墙身,无法划分土层";
    return std::nullopt;
  }

  SlopeModel model;
  model.surface = {{xmin, g.yf}, g.G, g.Q};
  if (ground.surface.empty()) {
    model.surface.push_back({x.fillTopX, x.fillTopY});
  } else {
    for (std::size_t i = 1; i < ground.surface.size(); ++i) {
      model.surface.push_back({g.Q.x + ground.surface[i].x, h + ground.surface[i].y});
    }
  }
  model.surface.push_back({xmax, x.fillTopY});
  model.regions = {{g.outline, d.calcParams.wallUnitWeight}};

  // The water, relative elevations turned into y.
  x.heel = w.elevation - h;
  x.yw = soil.groundwaterLevel - x.heel;
  x.yFront = std::min(x.yw, g.yf);
  const Polyline line = {{xmin, x.yFront}, {0, x.yFront}, {b, x.yw}, {xmax, x.yw}};
  model.water = LowerOf(line, model.surface);
  for (const Point& p : model.water) {
    x.waterLowered = x.waterLowered || p.y < HeightAt(line, p.x);
  }
  model.gammaWater = kWaterUnitWeight;

  x.buoyant = gb50007::BuoyantWeight(soil, kWaterUnitWeight);
  x.saturated = x.buoyant + kWaterUnitWeight;
  // The fill is wet only where the water stands above y = 0.
  if (x.yw > 0 && !(x.saturated > 0)) {
    why = Join({"填土饱和重度r`+γw=", FormatNumber(x.saturated), " kN/m3≤0"});
    return std::nullopt;
  }
  // The fill's bottom; where the ground behind the wall dips below the
  // heel, it follows the ground (the fill has no thickness there).
  Polyline fillBottom = {{xmin, g.yf}, g.G, {b, 0}, {xmax, 0}};
  if (!ground.surface.empty()) {
    fillBottom = LowerOf(fillBottom, model.surface);
  }
  model.layers = {
      {soil.c, soil.psi, soil.gamma, x.saturated > 0 ? x.saturated : soil.gamma,
       std::move(fillBottom)},
      {s.foundationC, s.foundationPhi, s.foundationGamma, s.foundationGammaSat, {}},
  };
  if (d.calcParams.q > 0) {
    model.surcharges = {{g.Q.x, xmax, d.calcParams.q}};
  }
  for (const StripLoad& strip : ground.strips) {
    model.surcharges.push_back({g.Q.x + strip.from, g.Q.x + strip.to, strip.q});
  }
  for (const LineLoad& line : ground.lines) {
    model.lineLoads.push_back({g.Q.x + line.at, line.P});
  }
  if (auto error = ValidateSlopeModel(model)) {
    why = Join({"整体稳定模型无效(", *error, ")"});
    return std::nullopt;
  }
  return model;
}

// The centres searched besides the engine's default rectangle: around the
// wall, 2h to either side and up to 5h above its top, where the critical
// centres of walls lie (in 2 000 random sections every one lay within 1.2h in
// front of the wall, 2h behind its toe and 4.3h above its top).
CentreBounds CentresAroundTheWall(const SlipCircleAnalysis& analysis, const WallGeometry& g) {
  double left = g.outline.front().x, right = left, top = g.outline.front().y;
  for (const Point& p : g.outline) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::max(top, p.y);
  }
  const CentreBounds all = analysis.DefaultCentreBounds();
  return {std::max(all.xmin, left - 2 * g.h), std::min(all.xmax, right + 2 * g.h), all.ymin,
          std::min(all.ymax, top + 5 * g.h)};
}

// The search of one situation, over the centres around the wall, for the
// circles that hold it whole.
std::optional<OverallSituation> SearchSituation(const SlopeModel& model, const WallGeometry& g,
                                                const Ground& ground, double kh, double required,
                                                const std::optional<SlipCircle>& start) {
  const SlipCircleAnalysis analysis(model);
  SlipSearchOptions options;
  options.holdRegions = {0};
  options.mustTry = g.outline;
  options.centres = CentresAroundTheWall(analysis, g);
  options.start = start;
  // A broken ground and loads on it make basins of their own, small circles
  // just holding the wall beside large ones: the coarse grid is finer (a
  // wall with a berm, a lane's strip and a fence's load, whose critical
  // circle the grid of 8 missed by 4 %, and seeded random grounds, all
  // within 0.1 % of a brute force at 12).
  if (!ground.Empty()) {
    options.gridSize = 12;
  }
  const SlipSearchResult best = analysis.Search(options);
  if (!best.found) {
    return std::nullopt;
  }
  OverallSituation s;
  s.kh = kh;
  s.F = best.F;
  s.required = required;
  s.xc = best.circle.xc;
  s.yc = best.circle.yc;
  s.R = best.circle.R;
  s.entryX = best.entry.x;
  s.entryY = best.entry.y;
  s.exitX = best.exit.x;
  s.exitY = best.exit.y;
  s.circles = best.circles;
  s.fromStart = best.fromStart;
  s.ok = s.F >= required;
  return s;
}

const char* Verdict(bool ok) { return ok ? "满足" : "不满足"; }

void WriteModel(const DesignCase& d, const SlopeModel& model, const ModelWorking& x,
                WorkingLines& out) {
  const WallGeometry& g = x.geometry;
  const FillSoil& soil = d.fillSoil;
  const StandardCheckParams& s = d.standardCheck;
  out.Line("坐标(m):x自墙趾前缘起指向填土,y自墙踵起向上,墙踵(b,0)=(", N{g.b}, ",0.000)\r\n");
  out.Line("墙前地面:y=H1+H2+H3=", N{g.yf}, ",自x=-4h=", N{model.surface.front().x}, "至墙面(",
           N{g.G.x}, ",", N{g.yf}, ")\r\n");
  const Ground& ground = d.ground;
  const double xmax = model.surface.back().x;
  const std::string_view toEnd = xmax == g.b + 4 * g.h ? ",再水平至x=b+4h=" : ",再水平至x=";
  if (ground.surface.empty()) {
    out.Line("填土面:自墙背(", N{g.Q.x}, ",", N{g.Q.y}, ")以β=", N{d.wallSection.beta},
             "度升至x=b+2h=", N{x.fillTopX}, "(y=", N{x.fillTopY}, ")", toEnd, N{xmax}, "\r\n");
  } else {
    out.Line("填土面(墙后地面):自墙背(", N{g.Q.x}, ",", N{g.Q.y}, ")");
    for (std::size_t i = 1; i < ground.surface.size(); ++i) {
      out.Line(i == 1 ? "经(" : "、(", N{g.Q.x + ground.surface[i].x}, ",",
               N{g.h + ground.surface[i].y}, ")");
    }
    out.Line(toEnd, N{xmax}, "\r\n");
  }
  out.Line("墙体:γ=", N{d.calcParams.wallUnitWeight}, " kN/m3,整体计入滑动体\r\n");
  out.Line("填土(墙背后y≥0):c=", N{soil.c}, " kPa,φ=ψ=", N{soil.psi}, " 度,γ=", N{soil.gamma},
           " kN/m3,水下γsat=r`+γw=", N{x.buoyant}, "+9.800=", N{x.saturated}, " kN/m3\r\n");
  out.Line("地基土(其余,含墙趾上覆土):c=", N{s.foundationC}, " kPa,φ=", N{s.foundationPhi},
           " 度,γ=", N{s.foundationGamma}, " kN/m3,水下γsat=", N{s.foundationGammaSat},
           " kN/m3\r\n");
  out.Line("浸润线:墙踵以后y=地下水标高-墙踵标高=", N{d.fillSoil.groundwaterLevel}, "-(", N{x.heel},
           ")=", N{x.yw}, ",墙趾以前y=min(", N{x.yw}, ",", N{g.yf}, ")=", N{x.yFront}, ",其间直线",
           x.waterLowered ? ",高出地面处取至地面" : "", ";γw=9.800 kN/m3\r\n");
  if (d.calcParams.q > 0) {
    out.Line("地面荷载q=", N{d.calcParams.q}, " kPa,自墙背x=", N{g.Q.x},
             "至x=", N{model.surface.back().x}, "\r\n");
  }
  for (const StripLoad& strip : ground.strips) {
    out.Line("条形荷载q=", N{strip.q}, " kPa,x=", N{g.Q.x + strip.from},
             "至x=", N{g.Q.x + strip.to}, "\r\n");
  }
  for (const LineLoad& line : ground.lines) {
    out.Line("线荷载P=", N{line.P}, " kN/m,x=", N{g.Q.x + line.at}, "(作用于所在土条的滑面上)\r\n");
  }
  out.Line("简化Bishop法(GB 50330-2013 附录A),对圆心取矩:\r\n");
  out.Line("F=Σ[(c*b+(W-u*b)*tanφ)/mα]/Σ[W*sinα+kh*Ws*(yc-yg)/R],mα=cosα+sinα*tanφ/F\r\n");
  out.Line(
      "(W含地面荷载,Ws为土条自重(土与墙身),u=γw*浸润线下深度,yg为Ws重心高度;"
      "滑动体在土层、水位与墙身的各交点处分段,各段按Gauss-Legendre求积,"
      "相当于条分无限细的极限)\r\n");
  out.Line(
      "只计滑动体包含整个墙身(滑弧自墙底以下通过)的圆弧,mα≤0.2的圆弧不计;"
      "每个圆心的半径自通过墙身最远角点者至滑入点处滑弧竖直者之间搜索,"
      "含通过地面各折点与墙身各角点的半径.\r\n");
}

void WriteSituation(const OverallSituation& r, std::string_view limit, WorkingLines& out) {
  out.Line("搜索圆弧", std::string_view(std::to_string(r.circles)), "个\r\n");
  out.Line("最危险滑弧:圆心(", N{r.xc}, ",", N{r.yc}, "),R=", N{r.R}, " m\r\n");
  out.Line("滑入点(", N{r.entryX}, ",", N{r.entryY}, "),滑出点(", N{r.exitX}, ",", N{r.exitY},
           ")\r\n");
  out.Line("F=MR/MS=", N{r.F}, r.ok ? ">=" : "<", limit, "=", N{r.required}, ",整体稳定",
           Verdict(r.ok), ".\r\n");
}

}  // namespace

std::span<const StandardPartField<OverallSituation>> OverallSituationFields() { return kFields; }

std::optional<SlopeModel> WallSlopeModel(const DesignCase& designCase, std::string* why) {
  ModelWorking working;
  std::string reason;
  std::optional<SlopeModel> model = BuildModel(designCase, working, reason);
  if (why != nullptr) {
    *why = std::move(reason);
  }
  return model;
}

OverallStart StartFrom(const OverallStability& neighbour) {
  OverallStart start;
  if (neighbour.applicable) {
    const OverallSituation& s = neighbour.staticSituation;
    start.staticCircle = SlipCircle{s.xc, s.yc, s.R};
    if (neighbour.seismic) {
      const OverallSituation& e = *neighbour.seismic;
      start.seismicCircle = SlipCircle{e.xc, e.yc, e.R};
    }
  }
  return start;
}

OverallStability CheckOverallStability(const DesignCase& designCase, std::string* text,
                                       const OverallStart& start) {
  return CheckOverallStability(designCase, CheckStandard(designCase), text, start);
}

OverallStability CheckOverallStability(const DesignCase& designCase, const StandardCheck& standard,
                                       std::string* text, const OverallStart& start) {
  OverallStability result;
  WorkingLines out(text);
  if (!standard.applicable) {
    result.reason = Join({"规范复核不适用(", standard.reason, ")"});
    out.Line("不适用:", std::string_view(result.reason), "\r\n");
    return result;
  }
  ModelWorking working;
  std::string why;
  const std::optional<SlopeModel> model = BuildModel(designCase, working, why);
  if (!model) {
    result.reason = std::move(why);
    out.Line("不适用:", std::string_view(result.reason), "\r\n");
    return result;
  }
  const StandardCheckParams& params = designCase.standardCheck;
  const std::optional<OverallSituation> found = SearchSituation(
      *model, working.geometry, designCase.ground, 0, params.Kglobal, start.staticCircle);
  std::optional<OverallSituation> quake;
  double Kh = 0;
  if (found && params.seismicIntensity > 0) {
    Kh = gb50007::SeismicAngleOf(params.seismicIntensity)->Kh;
    SlopeModel shaken = *model;
    shaken.kh = kSeismicCz * Kh;
    // Shaking moves the critical circle little: without a start of its own
    // the search starts from the static one's.
    const SlipCircle staticCircle{found->xc, found->yc, found->R};
    quake = SearchSituation(shaken, working.geometry, designCase.ground, shaken.kh,
                            params.KglobalSeismic, start.seismicCircle.value_or(staticCircle));
  }
  if (!found || (params.seismicIntensity > 0 && !quake)) {
    result.reason = "未找到包含整个墙身的有效滑弧";
    out.Line("不适用:", std::string_view(result.reason), "\r\n");
    return result;
  }
  result.applicable = true;
  result.staticSituation = *found;
  result.seismic = quake;

  result.notes.push_back(
      "整体稳定按简化Bishop法搜索圆弧滑动面,只计滑动体包含整个墙身(自墙底以下通过)的圆弧,"
      "填土或墙前土的浅层滑动不属此项。");
  if (working.yw > 0) {
    result.notes.push_back(
        Join({"地下水位高于墙踵:浸润线墙踵以后y=", FormatNumber(working.yw),
              " m,墙趾以前y=", FormatNumber(working.yFront), " m,其间直线,水下土按饱和重度计,",
              "滑面上计孔隙水压力(两种水土计算方式相同)。"}));
  }
  if (working.waterLowered) {
    result.notes.push_back("浸润线高出地面处取至地面,不计地面积水。");
  }
  if (designCase.ground.rockFace) {
    result.notes.push_back("墙后岩坡面不计入整体稳定:滑弧穿过岩体处按填土计,偏于安全。");
  }
  if (quake) {
    result.notes.push_back(
        Join({"地震工况按拟静力法(GB 50330-2013 5.2.6):kh=0.25*Kh=", FormatNumber(quake->kh),
              ",各土条与墙身的水平地震力kh*G作用于其重心,指向墙前,"
              "另作一次搜索;不计动水压力。"}));
  }

  WriteModel(designCase, *model, working, out);
  out.Line("1.静力工况(GB 50007-2011 5.4.1,MR/MS≥Kg):\r\n");
  WriteSituation(result.staticSituation, "Kg", out);
  if (quake) {
    out.Line("2.地震工况(GB 50330-2013 5.2.6,拟静力法):\r\n");
    out.Line("kh=αw=Cz*Kh=", N{kSeismicCz}, "*", N{Kh}, "=", N{quake->kh},
             ",水平作用于各土条与墙身重心,指向墙前\r\n");
    WriteSituation(*quake, "Kg,E", out);
    out.Line("(Kg,E由设计者按边坡工程安全等级取用)\r\n");
  }
  return result;
}

OverallStability AppendOverallStabilityChapter(const DesignCase& designCase, std::string& text) {
  text += "\r\n";
  text += kOverallStabilityTitle;
  text += ":\r\n";
  return CheckOverallStability(designCase, &text);
}

SectionPoint SectionDrawingPointOf(const WallSection& section, Point point) {
  const double Hs = section.H1 + section.H2 + section.H3 + section.H4 + section.H5;
  return {point.x * 1000, Hs - point.y * 1000};
}

}  // namespace wallcheck::core
