#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/slope/slope_model.h"

// Slip circles in a slope model by the simplified Bishop method, on one given
// circle or in a search for the smallest factor of safety.
//
// Simplified Bishop (A. W. Bishop, Géotechnique 5 (1955) 7–17; GB 50330-2013
// Appendix A, circular slip surface), moments about the circle's centre:
//
//   F = Σ[(c·b + (W − u·b)·tanφ) / mα] / Σ[W·sinα + kh·W_s·(yc − yg)/R + T·(yc − yt)/R]
//   mα = cosα + sinα·tanφ / F
//
//   F    factor of safety, the ratio of resisting to driving moment
//   b    m, slice width
//   W    kN/m, slice weight W_s with the surcharge and ponded water on it
//   W_s  kN/m, the slice's own weight: soil (γ above, γsat below the phreatic
//        line) and solid regions
//   u    kPa, pore pressure at the base middle, γw·(depth below the phreatic line)
//   c, φ kPa, degrees: the layer at the base middle
//   α    base inclination at the slice middle, sinα = (x − xc)/R for a mass
//        sliding towards −x ((xc − x)/R towards +x): positive where the base
//        dips in the direction of sliding
//   kh   pseudo-static coefficient (GB 50330-2013 5.2.6), the force kh·W_s
//        acting horizontally in the direction of sliding at the height yg
//        of the centroid of W_s; yc, R m, the circle's centre height and radius
//   T    kN/m, where water stands on the surface: the horizontal part of its
//        pressure on the slice's top, p·(rise of the top across the slice) with
//        p = γw·(water depth) at the middle, positive in the direction of
//        sliding (on a submerged face it holds the slope back); yt m, the top
//        at the slice middle. Its vertical part p·b is in W.
//
// F is found by Newton's iteration on F = Σ[…/mα(F)]/Σ[…] from F = 1 (in a
// search, from the last circle's F) until the equation holds to 1e-6, by
// bisection of the same equation where an iterate would make some mα ≤ 0.
// (W − u·b) is taken as zero where the water would lift the slice: friction
// needs a compressive base. A circle on which mα ≤ 0.2 at any slice keeps
// its F but is flagged and left out of a search, as the slope programs of
// the published benchmarks do.
//
// The sums are integrals over the sliding mass, taken without the slicing's
// bias. The mass is cut at every vertex of the model's lines and outlines,
// every end of a surcharge strip, every crossing of two lines, and every
// crossing of the circle with a layer boundary, the phreatic line or an
// outline. Between two cuts every line is straight, the base lies in one
// layer and the same lines bound the same materials, so everything a column
// carries is a smooth function of the angle θ of the radius to its base
// (x = xc + R·sinθ), smooth even where the arc stands vertical: each such
// piece is summed by Gauss–Legendre quadrature in θ, the mass's 24 nodes
// shared by the angle each piece spans, at least two a piece. A "slice" is
// then a node: b is its weight times dx/dθ, and its weight, loads and pore
// pressure are the column's at the node. F agrees with the limit of ever
// finer slices to some 1e-5 where classical 50 slices are off by 1e-3. The
// classical sum is kept, as an option, for comparison. A line load on the
// mass is a slice of its own of no width at its x (b = 0, W = P): its weight
// enters the driving sum at its base's sinα and the resisting one as
// P·tanφ/mα there, the limit of a strip of load P/b narrowed to nothing.
namespace wallcheck::core {

struct SlipCircle {
  double xc = 0;  // m
  double yc = 0;  // m
  double R = 0;   // m
};

struct Slice {
  double x = 0;            // m, middle
  double width = 0;        // m, b
  double yBase = 0;        // m, the base at the middle
  double alpha = 0;        // degrees, base inclination as above
  double weight = 0;       // kN/m, W_s
  double load = 0;         // kN/m, surcharge and ponded water on the slice (W − W_s)
  double waterThrust = 0;  // kN/m, T
  double yTop = 0;         // m, yt
  double yCentroid = 0;    // m, yg
  double u = 0;            // kPa
  double c = 0;            // kPa
  double phi = 0;          // degrees
  std::size_t layer = 0;   // the layer at the base
  double mAlpha = 0;       // mα at the circle's F
};

enum class CircleStatus {
  kValid,            // F found
  kLowMAlpha,        // F found, but mα ≤ 0.2 at some slice: not counted
  kNoMass,           // the circle does not reach below the surface
  kLeavesExtent,     // the mass reaches beyond the extent
  kUpperHalf,        // the surface stands above the centre where it meets the circle
  kSeveralMasses,    // the arc rises above the surface between its ends
  kCutsRegion,       // the arc runs through a solid region
  kNoDrivingMoment,  // the driving moment is not positive
  kNotSolved,        // no F (a model or circle that is not valid)
};

std::string_view CircleStatusText(CircleStatus status);

// Where a solid region lies relative to the sliding mass: wholly outside it,
// wholly inside it (held: the circle passes beneath; touching counts), or cut.
enum class RegionPlacement { kOutside, kHeld, kCut };

struct CircleResult {
  CircleStatus status = CircleStatus::kNotSolved;
  double F = 0;  // with kValid, and with kLowMAlpha (NaN there when a base stands vertical)
  // Where the circle meets the surface: entry on the side the mass comes
  // from, exit on the side it slides to (the toe). Set, with the regions'
  // placements, whenever the mass is one piece within the extent (kValid,
  // kLowMAlpha, kCutsRegion, kNoDrivingMoment).
  Point entry;
  Point exit;
  std::vector<RegionPlacement> regions;  // one per model region
  std::vector<Slice> slices;             // when asked for and F was found
};

// The rectangle in which the search places circle centres, m.
struct CentreBounds {
  double xmin = 0;
  double xmax = 0;
  double ymin = 0;
  double ymax = 0;
};

struct SlipSearchOptions {
  // Centres are searched in these bounds; by default x over the extent and
  // y from the surface's lowest point within it to its highest plus the
  // extent's width.
  std::optional<CentreBounds> centres;
  // Points that circles are made to pass through exactly, in addition to
  // the surface's vertices in the extent: for each centre the radii to them
  // are tried (a wall's corners, where the minimum often lies).
  std::vector<Point> mustTry;
  // Regions that the sliding mass must hold wholly (RegionPlacement::kHeld);
  // circles that leave one of them outside are not counted.
  std::vector<std::size_t> holdRegions;
  // A further rule: circles for which it returns false are not counted. It
  // is called with the circle's entry and exit points before F is computed.
  std::function<bool(const SlipCircle&, const Point& entry, const Point& exit)> admissible;
  int gridSize = 8;  // centres per side of the coarse grid, 3…100
  // A circle found for a model like this one (a neighbouring cell of a map):
  // the search looks around it first, and afresh only when that finds
  // nothing or ends on the edge of the centre bounds.
  std::optional<SlipCircle> start;
  bool withSlices = false;
};

struct SlipSearchResult {
  bool found = false;  // false: no admissible circle with a valid F
  double F = 0;
  SlipCircle circle;
  Point entry;
  Point exit;
  long circles = 0;        // circles tried
  long flagged = 0;        // of them left out for mα ≤ 0.2
  bool fromStart = false;  // found around options.start, without a search afresh
  std::vector<Slice> slices;
};

// The simplified Bishop F of given slices about a centre at height yc (m)
// with radius R (m) and the coefficient kh, by the formula above; each
// slice's alpha, width, weight, load, waterThrust, yTop, yCentroid, u, c and
// phi are read and its mAlpha is set. Not solved when the driving moment is not positive or a
// slice stands vertical against its friction (cosα ≤ 0 with sinα·tanφ < 0).
struct BishopSolution {
  bool solved = false;
  double F = 0;
  double minMAlpha = 0;  // the smallest mα at F
  double driving = 0;    // kN/m, the formula's denominator: the driving moment over R
};
BishopSolution SolveBishop(std::span<Slice> slices, double yc, double R, double kh);

// A model prepared for many circles: its lines cut to the surface's range,
// the places where slices must be cut, the sliding direction. Copies share
// the prepared data; all members are const and safe to call from several
// threads at once.
class SlipCircleAnalysis {
 public:
  // An invalid model (ValidateSlopeModel) gives error() and no circle.
  explicit SlipCircleAnalysis(const SlopeModel& model);

  const std::optional<std::string>& error() const { return error_; }

  // F by the simplified Bishop method on one circle, with where it meets
  // the surface, how it lies to each region, and the slices if asked.
  // `slices` 0 sums the mass by quadrature; n > 0 by the classical slices,
  // at least n of equal width between the places where the mass is cut.
  CircleResult Evaluate(const SlipCircle& circle, bool withSlices = false, int slices = 0) const;

  // The smallest F over the admissible circles that enter and leave through
  // the surface within the extent (see RadiusRange), found as the class
  // CircleSearch in slip_circle.cpp describes: for each centre the radius by
  // a one-dimensional search over its admissible range, kinks included
  // (the range's ends, the radii through the surface's vertices when there
  // are at most 40 of them, through the line loads, where F jumps, and
  // through the must-try points); a coarse grid
  // of centres; from its three best local minima a pattern search over the
  // centre and the radius measured from what the circle passes through. Some
  // three hundred circles for a wall, a hundred from a start circle.
  SlipSearchResult Search(const SlipSearchOptions& options = {}) const;

  // The default centre bounds described in SlipSearchOptions.
  CentreBounds DefaultCentreBounds() const;

  // For the centre (xc, yc), the admissible radii: from the larger of the
  // circle touching the surface within the extent and the one through the
  // farthest corner of each region in `hold`, to the smallest of the circles
  // through the extent's ends and those entering the surface where the arc
  // stands vertical (where the surface climbs to the centre's height on
  // either side). Empty when there are none, or when the centre lies below
  // the surface.
  std::optional<std::pair<double, double>> RadiusRange(
      double xc, double yc, std::span<const std::size_t> hold = {}) const;

  // The radii from (xc, yc) through the surface's vertices within the
  // extent and the given points, those within RadiusRange.
  std::vector<double> VertexRadii(double xc, double yc, const std::vector<Point>& points) const;

 private:
  struct Prepared;
  std::shared_ptr<const Prepared> prepared_;
  std::optional<std::string> error_;
};

// The same on a model used once.
CircleResult BishopOnCircle(const SlopeModel& model, const SlipCircle& circle,
                            bool withSlices = false);
SlipSearchResult SearchCriticalCircle(const SlopeModel& model,
                                      const SlipSearchOptions& options = {});

}  // namespace wallcheck::core
