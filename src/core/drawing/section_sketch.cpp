#include "core/drawing/section_sketch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/drawing/section_drawing.h"
#include "core/model/wall_state.h"
#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

// Pixel positions are 64-bit: an offset and a scaled length may each saturate
// at 32 bits, and their sum must not overflow.
using Coord = std::int64_t;

Coord T(double value) { return NumberToInt(value); }

struct Pixel {
  Coord x;
  Coord y;
};

// Plots within the panel only; both passes of a segment clip their loop to it
// so that the cost is bounded by the panel, whatever the coordinates.
void PlotSegment64(SketchCanvas& canvas, Coord x1, Coord y1, Coord x2, Coord y2) {
  const Coord lastColumn = canvas.width() - 1;
  const Coord lastRow = canvas.height() - 1;

  // One pixel per column, from the left end up to the column before the right end.
  if (x1 != x2) {
    const Coord xl = std::min(x1, x2);
    const Coord yl = x1 < x2 ? y1 : y2;
    const Coord xr = std::max(x1, x2);
    const double slope = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
    for (Coord x = std::max<Coord>(xl, 0); x <= std::min(xr - 1, lastColumn); ++x) {
      const Coord y = T(static_cast<double>(yl) + slope * static_cast<double>(x - xl));
      if (y >= 0 && y <= lastRow) {
        canvas.Plot(static_cast<int>(x), static_cast<int>(y));
      }
    }
  }
  // One pixel per row, from the top end down to the row above the bottom end.
  if (y1 != y2) {
    const Coord yt = std::min(y1, y2);
    const Coord xt = y1 < y2 ? x1 : x2;
    const Coord yb = std::max(y1, y2);
    const double slope = static_cast<double>(x2 - x1) / static_cast<double>(y2 - y1);
    for (Coord y = std::max<Coord>(yt, 0); y <= std::min(yb - 1, lastRow); ++y) {
      const Coord x = T(static_cast<double>(xt) + slope * static_cast<double>(y - yt));
      if (x >= 0 && x <= lastColumn) {
        canvas.Plot(static_cast<int>(x), static_cast<int>(y));
      }
    }
  }
}

}  // namespace

SketchCanvas::SketchCanvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 0) {}

Rgb SketchCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return kSketchBlack;
  }
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(x)) *
                         3;
  return {pixels_[at], pixels_[at + 1], pixels_[at + 2]};
}

void SketchCanvas::Fill(Rgb colour) {
  // Through local pointers: a store through uint8_t* may alias the vector's
  // own members, which would otherwise be reloaded for every pixel.
  std::uint8_t* at = pixels_.data();
  std::uint8_t* const end = at + pixels_.size();
  for (; at != end; at += 3) {
    at[0] = colour.r;
    at[1] = colour.g;
    at[2] = colour.b;
  }
}

void SketchCanvas::Plot(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return;
  }
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                          static_cast<std::size_t>(x)) *
                         3;
  pixels_[at] = SketchColour.r;
  pixels_[at + 1] = SketchColour.g;
  pixels_[at + 2] = SketchColour.b;
}

void SketchCanvas::PlotSegment(int x1, int y1, int x2, int y2) {
  PlotSegment64(*this, x1, y1, x2, y2);
}

void DrawSection(const WallSection& section, SketchCanvas& canvas) {
  const WallSection& w = section;
  const int pw = canvas.width();
  const int ph = canvas.height();
  const double Bs = w.B1 + w.B2 + w.B3 + w.B4;
  const double Hs = w.H1 + w.H2 + w.H3 + w.H4 + w.H5;

  canvas.Fill(kSketchBlack);

  // Pixels per mm: the smaller of the two scales that fit the section between
  // margins of 20 pixels left and right and 10 top and bottom.
  const double sx = (pw - 20 - 20) / Bs;
  const double sy = (ph - 10 - 10) / Hs;
  const double s = sx < sy ? sx : sy;
  const Coord ox = T((pw - Bs * s) / 2);
  const Coord oy = T((ph - Hs * s) / 2);
  // x in mm from the front edge of the toe, d in mm down from the crest.
  const auto at = [&](double x, double d) { return Pixel{ox + T(x * s), oy + T(d * s)}; };

  const SectionCorners corners = SectionCornersOf(w);
  const auto pixel = [&](SectionPoint p) { return at(p.x, p.d); };
  const Pixel A = pixel(corners.A);
  const Pixel B = pixel(corners.B);
  const Pixel C = pixel(corners.C);
  const Pixel D = pixel(corners.D);
  const Pixel E = pixel(corners.E);
  const Pixel F = pixel(corners.F);
  const Pixel G = pixel(corners.G);  // front face at ground level
  const Pixel Q = pixel(corners.Q);  // back face at the fill surface

  const auto segment = [&](Pixel from, Pixel to) {
    PlotSegment64(canvas, from.x, from.y, to.x, to.y);
  };

  canvas.SketchColour = kSketchGreen;
  segment(A, B);  // crest
  segment(B, C);  // back face
  segment(C, D);  // base
  segment(D, E);  // front face of the toe
  segment(E, F);  // top of the toe
  segment(F, A);  // front face

  canvas.SketchColour = kSketchRed;
  segment({1, G.y}, G);  // ground in front, from column 1
  if (w.beta != 0) {
    // The fill rises at β from Q to row 1; the run is worked out from Q's
    // unrounded height above row 0.
    const double rise = w.H5 * s + static_cast<double>(oy);
    segment(Q, {Q.x + T(rise / std::tan(w.beta * DEG2RAD)), 1});
  } else {
    segment(Q, {pw, Q.y});  // level fill, to the right edge
  }
}

void DrawSection(const WallState& state, SketchCanvas& canvas) {
  if (state.sectionBlock().empty()) {
    return;
  }
  DrawSection(state.designCase().wallSection, canvas);
}

}  // namespace wallcheck::core
