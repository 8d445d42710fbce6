#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/drawing/section_drawing.h"
#include "core/gb50007/standard_check.h"
#include "core/model/design_case.h"
#include "core/slope/slip_circle.h"
#include "core/slope/slope_model.h"

// The wall's overall stability (整体稳定, GB 50007-2011 5.4.1): the wall, the
// fill behind it and the ground beneath sliding together along a circle, by
// the simplified Bishop method of core/slip_circle.h.
//
// Coordinates, m: those of the section's hexagon (gb50007::SectionGeometry),
// x from the front face of the toe towards the fill, y up from the heel; the
// heel is at (b, 0), the toe's lower front corner at (0, H1). The relative
// elevation E of the design case is that of the point Q where the fill meets
// the back face, at y = h; a relative elevation z lies at y = z − (E − h).
//
// The model (WallSlopeModel), h = H1+H2+H3+H4, yf = H1+H2+H3, b = B1+…+B4:
//   ground   level at y = yf (the top of the soil over the toe) from x = −4h to
//            the front face at G; straight through the wall from G to Q; the
//            fill surface from Q rising at β to x = b + 2h, then level to
//            x = b + 4h. The surface's line through the wall only parts the
//            wall's weight into what replaces soil and what stands above
//            ground: any line inside the wall gives the same weights. With
//            the design case's ground (core/model/ground.h) its points from Q
//            in place of the plane at β, level past the last one; the right
//            end then lies at b + 4h or an h past the farthest of the
//            ground's points and loads, whichever is farther.
//   wall     a solid region, the hexagon, of unit weight wallUnitWeight.
//   fill     the soil behind the back face above y = 0: c, φ = ψ, γ above
//            the phreatic line and γsat = r` + γw below it (r` = γd − n/100/e·γw,
//            γw = 9.8), in either water mode: the pore pressure enters through
//            u. As a layer: from the surface down to the line through
//            (−4h, yf), G, the heel (b, 0) and (b + 4h, 0), which runs inside
//            the wall between G and the heel, so that the soil in front of
//            the wall and under the base is the foundation's; to the right
//            end, and down to the ground where a ground's surface dips below
//            y = 0.
//   foundation everything else, the soil over the toe included: foundationC,
//            foundationPhi, foundationGamma above and foundationGammaSat below
//            the phreatic line.
//   surcharge q on the fill surface from Q to the right end; the ground's
//            strips and line loads where they stand (a line load on the
//            sliding mass that holds its x: core/slip_circle.h). A rock
//            face is not modelled: circles through it count as through fill.
//   water    the phreatic line at the groundwater level yw = groundwaterLevel
//            − (E − h) behind the heel (x ≥ b), at min(yw, yf) in front of the
//            toe (x ≤ 0), straight between; lowered to the ground wherever it
//            would stand above it (no ponded water: the front drains, and
//            water above the fill's top counts as reaching it, as the standard
//            check's WaterDepthBelowFillTop takes it). γw = 9.8.
//
// The check: the smallest F over the circles whose sliding mass holds the
// whole wall (the circle passes beneath the base, through a corner at most;
// one that cuts the outline is not admissible; slips of the fill or of the
// front ground alone are not this check), each circle entering and leaving
// through the ground within −4h … b + 4h; the search tries the radii through
// every surface vertex and every corner of the wall.
//   static   kh = 0, F ≥ Kglobal (GB 50007-2011 5.4.1: MR/MS ≥ 1.2)
//   seismic  with seismicIntensity > 0, a search of its own with
//            kh = Cz·Kh, Cz = 0.25 (GB 50330-2013 5.2.6: the slice force
//            Q = αw·G, αw = Cz·Kh, Kh of gb50007::SeismicAngleOf), horizontal
//            towards the front at each slice's centroid; F ≥ KglobalSeismic.
namespace wallcheck::core {

// The heading of the working's chapter, for the caller to number.
inline constexpr std::string_view kOverallStabilityTitle =
    "整体稳定(GB 50007-2011 5.4.1,简化Bishop法)";

// The slope model of the design case as above; nullopt with the reason
// (Chinese, one sentence) in `why` when the section admits none.
std::optional<SlopeModel> WallSlopeModel(const DesignCase& designCase, std::string* why = nullptr);

// One situation's search: its critical circle and the verdict.
struct OverallSituation {
  double kh = 0;        // pseudo-static coefficient, 0 in the static situation
  double F = 0;         // the smallest factor of safety found
  double required = 0;  // Kglobal, or KglobalSeismic
  double xc = 0;        // m, the critical circle's centre
  double yc = 0;        // m
  double R = 0;         // m, its radius
  double entryX = 0;    // m, where it meets the ground behind the wall (the mass comes from there)
  double entryY = 0;    // m
  double exitX = 0;     // m, where it leaves the ground in front of the wall
  double exitY = 0;     // m
  long circles = 0;     // circles tried
  bool fromStart = false;  // found around the start circle, without a search afresh
  bool ok = false;         // F ≥ required
};

struct OverallStability {
  bool applicable = false;
  std::string reason;  // why not, when not applicable (no situation then)

  OverallSituation staticSituation;
  std::optional<OverallSituation> seismic;  // seismicIntensity > 0

  // What the reader must know of this case, one sentence each, Chinese.
  std::vector<std::string> notes;
};

// The values of a situation, in the order of its json object.
std::span<const StandardPartField<OverallSituation>> OverallSituationFields();

// Where the searches of a case may start: the critical circles found for a
// case like it (the neighbouring cell of a map, the previous point of a
// sweep). Each search looks around its start first and afresh only where
// that finds nothing or runs into the edge of the centres' bounds, so the
// answer is the cold search's at a fraction of its cost.
struct OverallStart {
  std::optional<SlipCircle> staticCircle;
  std::optional<SlipCircle> seismicCircle;
};

// The critical circles of a result, to start the next case's searches from.
OverallStart StartFrom(const OverallStability& neighbour);

// The check of one case: each situation's search tries some six hundred
// circles cold (one to two milliseconds) and a quarter of that from a start.
// Not applicable, with the reason, when the standard check is not, when
// the section admits no model (WallSlopeModel) or when no admissible circle
// is found. With `text` not null, appends the working of the chapter
// kOverallStabilityTitle (its lines only, not the title): the model, the
// method and each situation's circle and verdict, in the standard check's
// style (three decimals cut off, CR LF).
OverallStability CheckOverallStability(const DesignCase& designCase, std::string* text = nullptr,
                                       const OverallStart& start = {});

// The same where the standard check of the case is at hand: it only says
// whether the overall stability applies.
OverallStability CheckOverallStability(const DesignCase& designCase, const StandardCheck& standard,
                                       std::string* text, const OverallStart& start = {});

// The check with its working appended to `text` as the chapter that follows
// the standard check's working: a blank line, kOverallStabilityTitle and ":"
// without a numeral (the numbered chapters keep their numbers), then the
// working.
OverallStability AppendOverallStabilityChapter(const DesignCase& designCase, std::string& text);

// A point of the model (m, y up from the heel) in the section drawing's
// coordinates (core/section_drawing.h: mm, d down from the top of the wall):
// x·1000, (Hs − y)·1000. A length (the radius) is only multiplied by 1000.
SectionPoint SectionDrawingPointOf(const WallSection& section, Point point);

}  // namespace wallcheck::core
