/*
 * Turns the dimensions of a wall section into a description of its drawing: points in mm,
 * dimension chains, level marks and label texts, with nothing painted here. BuildSectionDrawing
 * for a WallSection does the geometry and sets the bounding box; the DesignCase overload puts the
 * groundwater on top of that result. Slip circles and the earth pressure are added afterwards, as
 * both work against the box already there. Input that would give coordinates that are not finite
 * is refused or left out. DrawingScale stands apart and needs sizes only.
 */
#include "core/drawing/section_drawing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "core/gb50007/standard_formulas.h"
#include "core/model/number_field.h"
#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

std::string Label(const char* name, double value) { return name + ("=" + WholeMmText(value)); }

// A value rounded to 1/perUnit (0.1° for 10, the mm of a level in m for 1000)
// in the number field's text, never "-0".
std::string Rounded(double value, double perUnit) {
  // Rounded(15.26, 10) goes 152.6, 153, 15.3.
  return FieldText(std::round(value * perUnit) / perUnit + 0.0);
}

// Only ever widens the box, so the box must already hold the outline: on a fresh drawing its zeros
// would count as a point.
void Include(SectionDrawing& drawing, SectionPoint p) {
  drawing.minX = std::min(drawing.minX, p.x);
  drawing.maxX = std::max(drawing.maxX, p.x);
  drawing.minD = std::min(drawing.minD, p.d);
  drawing.maxD = std::max(drawing.maxD, p.d);
}

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

std::string ElevationText(double elevation, double depthMm) {
  const double mm = std::round(elevation * 1000 - depthMm) + 0.0;
  if (!std::isfinite(mm)) {
    return std::string(kNoValue);
  }
  // Below 1e15 the cast to long long is in range and exact; a larger value goes out in m without
  // the padded decimals.
  if (!(std::abs(mm) < 1e15)) {
    return FieldText(mm / 1000);
  }
  // The sign is kept apart, because -200 mm has 0 whole metres and would lose its minus. The
  // remainder is padded, so 5 mm reads "005".
  const long long whole = static_cast<long long>(std::abs(mm));
  std::string fraction = std::to_string(whole % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return (mm < 0 ? "-" : "") + std::to_string(whole / 1000) + "." + fraction;
}

std::string WholeMmText(double mm) {
  const double whole = std::round(mm) + 0.0;  // + 0.0 makes -0 a 0
  // A NaN or an infinity fails this comparison too and so never reaches the cast, which would be
  // undefined for it.
  if (std::abs(whole) < 1e15) {
    return std::to_string(static_cast<long long>(whole));
  }
  return FieldText(whole);
}

SectionCorners SectionCornersOf(const WallSection& w) {
  const double Bs = w.B1 + w.B2 + w.B3 + w.B4;
  const double Hs = w.H1 + w.H2 + w.H3 + w.H4 + w.H5;
  const double Hu = w.H3 + w.H4 + w.H5;  // the front face above the toe
  // G and Q follow by similar triangles. With B4 = 1000, Hs = 5000, H5 = 200 and Bs = 3000, Q.x is
  // 3000 - 0.2 * 4800 = 2040, that is 40 behind B.
  return {.A = {w.B1 + w.B2, 0},
          .B = {w.B1 + w.B2 + w.B3, 0},
          .C = {Bs, Hs},
          .D = {0, w.H2 + w.H3 + w.H4 + w.H5},
          .E = {0, Hu},
          .F = {w.B1, Hu},
          .G = {w.B2 * w.H3 / Hu + w.B1, w.H4 + w.H5},
          .Q = {Bs - w.B4 / Hs * (Hs - w.H5), w.H5}};
}

std::optional<SectionDrawing> BuildSectionDrawing(const WallSection& section) {
  const WallSection& w = section;
  // beta and elevation do not shape the outline but go into the labels, so they must be finite as
  // well.
  const double values[] = {w.B1, w.B2, w.B3, w.B4,   w.H1,       w.H2,
                           w.H3, w.H4, w.H5, w.beta, w.elevation};
  if (!std::all_of(std::begin(values), std::end(values),
                   [](double v) { return std::isfinite(v); })) {
    return std::nullopt;
  }
  const double Bs = w.B1 + w.B2 + w.B3 + w.B4;
  const double Hs = w.H1 + w.H2 + w.H3 + w.H4 + w.H5;
  // Finite lengths can still add up to infinity, hence the second test of the sums. Both are
  // divisors further down.
  if (!(Bs > 0) || !(Hs > 0) || !std::isfinite(Bs) || !std::isfinite(Hs)) {
    return std::nullopt;
  }
  const double Hf = w.H3 + w.H4 + w.H5;  // the front face, toe top to crest
  const double Hd = w.H2 + Hf;           // depth of the toe's bottom D
  // Where the front face F→A stands at depth d; a face of no height is F's x.
  const auto frontX = [&](double d) { return Hf != 0 ? w.B1 + w.B2 * (Hf - d) / Hf : w.B1; };
  // The base D→C rises by H1 from the heel to the toe.
  const auto baseD = [&](double x) { return Hd + w.H1 * x / Bs; };

  SectionDrawing drawing;
  const SectionCorners corners = SectionCornersOf(w);
  drawing.outline = {corners.A, corners.B, corners.C, corners.D, corners.E, corners.F};
  // A front face of no height meets the ground at F.
  drawing.ground = Hf != 0 ? corners.G : SectionPoint{w.B1, w.H4 + w.H5};
  drawing.fill = corners.Q;
  const double xA = corners.A.x;
  const double xB = corners.B.x;
  drawing.beta = w.beta;
  drawing.betaLabel = "β=" + Rounded(w.beta, 10) + "°";
  drawing.elevationLabel = "H=" + Rounded(w.elevation, 1000) + " m";

  // Five ticks bound four spans, so the labels must stay in the order of the ticks and number one
  // fewer.
  drawing.base.ticks = {0, w.B1, xA, xB, Bs};
  for (const double x : drawing.base.ticks) {
    drawing.base.anchors.push_back(baseD(x));
  }
  drawing.base.labels = {Label("B1", w.B1), Label("B2", w.B2), Label("B3", w.B3),
                         Label("B4", w.B4)};
  // Hd and Hs are the depths of the base line at its two ends, D and C.
  drawing.width = {{0, Bs}, {Hd, Hs}, {Label("b", Bs)}};
  drawing.crest = {{xA, xB}, {0, 0}, {Label("B3", w.B3)}};
  const double dGround = w.H4 + w.H5;
  drawing.heights.ticks = {0, w.H5, dGround, Hf, Hd, Hs};
  // One anchor per tick from the top down: A, the front face at depth H5, the ground point, the
  // toe's edge at E and D, and the heel.
  drawing.heights.anchors = {xA, frontX(w.H5), drawing.ground.x, 0, 0, Bs};
  drawing.heights.labels = {Label("H5", w.H5), Label("H4", w.H4), Label("H3", w.H3),
                            Label("H2", w.H2), Label("H1", w.H1)};
  // The levels below Q, whose elevation the case gives.
  drawing.levels = {{corners.A, "墙顶 " + ElevationText(w.elevation, -w.H5), true},
                    {drawing.ground, "地面 " + ElevationText(w.elevation, w.H4), true},
                    {corners.C, "墙踵底 " + ElevationText(w.elevation, Hs - w.H5), false, true}};

  // G and Q are not corners, and only the sums of the lengths were tested: a negative H5 would put
  // Q above the crest, outside the hexagon.
  std::vector<SectionPoint> points(drawing.outline.begin(), drawing.outline.end());
  points.push_back(drawing.ground);
  points.push_back(drawing.fill);
  const auto [minX, maxX] = std::minmax_element(
      points.begin(), points.end(), [](SectionPoint a, SectionPoint b) { return a.x < b.x; });
  const auto [minD, maxD] = std::minmax_element(
      points.begin(), points.end(), [](SectionPoint a, SectionPoint b) { return a.d < b.d; });
  drawing.minX = minX->x;
  drawing.maxX = maxX->x;
  drawing.minD = minD->d;
  drawing.maxD = maxD->d;
  // Every point and every span between them must be a finite number of mm,
  // or no scale can put the drawing on paper.
  const double spans[] = {drawing.maxX - drawing.minX, drawing.maxD - drawing.minD,
                          drawing.ground.x, drawing.fill.x, frontX(w.H5)};
  // The x of G and Q are tested by themselves because comparisons with a NaN are false, so
  // minmax_element can pass over one and still give finite bounds.
  if (!std::all_of(std::begin(spans), std::end(spans), [](double v) { return std::isfinite(v); })) {
    return std::nullopt;
  }
  return drawing;
}

std::optional<SectionDrawing> BuildSectionDrawing(const DesignCase& designCase) {
  std::optional<SectionDrawing> drawing = BuildSectionDrawing(designCase.wallSection);
  const WallSection& w = designCase.wallSection;
  const double level = designCase.fillSoil.groundwaterLevel;
  const double tw = gb50007::WaterDepthBelowFillTop(level, w.elevation);
  // In metres like tw, and without H5, since tw counts from the fill surface and not from the
  // crest.
  const double h = (w.H1 + w.H2 + w.H3 + w.H4) / 1000;
  // Without water to show, the plain drawing is returned, or nullopt if there was none.
  if (!drawing || !std::isfinite(tw) || !(tw < h)) {
    return drawing;
  }
  const double Hs = w.H1 + w.H2 + w.H3 + w.H4 + w.H5;
  DrawingWater water;
  // Back to mm below the crest: H5 = 200 and tw = 1.5 give 1700. With B4 = 1000 and Hs = 5000 the
  // line then starts 340 behind B.
  water.d = w.H5 + tw * 1000;
  // The back face runs from B at the top to the heel C.
  water.fromX = drawing->outline[1].x + w.B4 * water.d / Hs;
  water.label = "地下水位 " + Rounded(level, 1000) + " m";
  if (std::isfinite(water.d) && std::isfinite(water.fromX)) {
    drawing->water = std::move(water);
  }
  return drawing;
}

void AddDrawingCircle(SectionDrawing& drawing, DrawingCircle circle) {
  const double values[] = {circle.centre.x, circle.centre.d, circle.radius, circle.entry.x,
                           circle.entry.d,  circle.exit.x,   circle.exit.d};
  if (!std::all_of(std::begin(values), std::end(values),
                   [](double v) { return std::isfinite(v); }) ||
      !(circle.radius > 0) || !std::isfinite(circle.centre.d + circle.radius)) {
    return;
  }
  // Widened only after every test, so a refused circle leaves the box as it was. The circle's
  // sides and top are not taken in.
  Include(drawing, circle.centre);
  Include(drawing, circle.entry);
  Include(drawing, circle.exit);
  Include(drawing, {circle.centre.x, circle.centre.d + circle.radius});
  drawing.circles.push_back(std::move(circle));
}

void AddDrawingThrust(SectionDrawing& drawing, DrawingThrust thrust) {
  const SectionPoint p = thrust.at;
  // A millionth of the box's larger side, 0.005 mm for 5000 mm, lets in a point that rounding has
  // put just past the edge.
  const double tolerance =
      1e-6 * std::max(drawing.maxX - drawing.minX, drawing.maxD - drawing.minD);
  const bool inside = p.x >= drawing.minX - tolerance && p.x <= drawing.maxX + tolerance &&
                      p.d >= drawing.minD - tolerance && p.d <= drawing.maxD + tolerance;
  // A refused thrust leaves one set earlier in place. The box is the one at the time of the call,
  // circles included.
  if (!Finite({p.x, p.d, thrust.Eax, thrust.Eaz, thrust.heelD, thrust.toeD}) || !inside ||
      !(std::hypot(thrust.Eax, thrust.Eaz) > 0)) {
    return;
  }
  drawing.thrust = std::move(thrust);
}

double DrawingScale(double width, double height, double areaWidth, double areaHeight) {
  // The tighter direction decides: 3000 x 5000 mm in 150 x 200 mm gives max(20, 25) = 25, and the
  // series reaches exactly 25.
  const double ratio = std::max(width / areaWidth, height / areaHeight);
  if (!(ratio > 1)) {
    return 1;
  }
  // Each decade by pow, not by repeated products, so that 1e298 is 1e298.
  for (int k = 0; k <= std::numeric_limits<double>::max_exponent10; ++k) {
    const double decade = std::pow(10.0, k);
    for (const double step : {1.0, 2.0, 2.5, 5.0}) {
      const double n = step * decade;
      // In the last decade 2 * 1e308 is already infinite, and infinity must not be taken as a
      // scale.
      if (n >= ratio && std::isfinite(n)) {
        return n;
      }
    }
  }
  return ratio;
}

}  // namespace wallcheck::core
