#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/model/design_case.h"

namespace wallcheck::core {

// A point of the section in mm: x from the front edge of the toe towards the
// fill, d downwards from the top of the wall (the coordinates of the panel
// sketch, before scaling).
struct SectionPoint {
  double x = 0;
  double d = 0;
};

// The corners of the section's hexagon and the two points where the ground
// meets it, in mm (see SectionDrawing for where each lies), computed in the
// panel sketch's operand order so that every picture of the section, the
// sketch's pixels included, starts from the same doubles:
//   G = (B2·H3/(H3+H4+H5) + B1, H4+H5)
//   Q = (Bs − B4/Hs·(Hs − H5), H5)
// G is not finite when the front face has no height (H3+H4+H5 = 0).
struct SectionCorners {
  SectionPoint A, B, C, D, E, F;
  SectionPoint G;  // front ground meets the front face
  SectionPoint Q;  // fill surface meets the back face
};
SectionCorners SectionCornersOf(const WallSection& w);

// One chain of dimensions: ticks along a line (x for a horizontal chain, d for
// a vertical one), the point across the chain where each tick's extension line
// starts on the section (d, respectively x), and one label per span between
// neighbouring ticks.
struct DimensionChain {
  std::vector<double> ticks;
  std::vector<double> anchors;
  std::vector<std::string> labels;
};

// The groundwater behind the wall, where it stands above the heel: a level
// line from the back face into the fill.
struct DrawingWater {
  double d = 0;       // mm below the top of the wall
  double fromX = 0;   // mm, where the level meets the back face
  std::string label;  // "地下水位 -0.5 m", the relative elevation
};

// A slip circle over the section (the overall-stability check's critical
// circle): the arc under the ground from where it enters to where it leaves,
// and its centre.
struct DrawingCircle {
  SectionPoint centre{};
  double radius = 0;     // mm
  SectionPoint entry{};  // where the circle meets the ground behind the wall
  SectionPoint exit{};   // where it leaves the ground in front
  bool dashed = false;   // the earthquake's circle; the static one is solid
  std::string label{};   // "F=1.234"
  // Beside the points they name, the centre in the check's own coordinates
  // (m, x from the toe's front, y up from the heel): "O1(3.157, 17.032)",
  // "R1=17.077 m", "滑入点1", "滑出点1".
  std::string centreLabel{};
  std::string radiusLabel{};
  std::string entryLabel{};
  std::string exitLabel{};
};

// The active earth pressure on the back: the resultant Ea where it acts,
// inclined as its components say, and the arms the overturning check takes
// (z above the heel, xf from the toe's front, zf above the toe's bottom).
struct DrawingThrust {
  SectionPoint at{};       // mm, the point of action on the back face
  double Eax = 0;          // kN/m, towards the toe
  double Eaz = 0;          // kN/m, downwards
  double heelD = 0;        // mm, depth of the heel, the foot of z
  double toeD = 0;         // mm, depth of the toe's bottom, the foot of zf
  std::string eaLabel{};   // "Ea=13.524 kN/m"
  std::string eaxLabel{};  // "Eax=13.137 kN/m"
  std::string eazLabel{};  // "Eaz=3.212 kN/m"
  std::string zLabel{};    // "z=1025", whole mm as the chains
  std::string xfLabel{};   // "xf=4223"
  std::string zfLabel{};   // "zf=425"
};

// A level of the section marked with its elevation: "墙顶 0.200".
struct DrawingLevel {
  SectionPoint at;
  std::string label;
  bool toTheLeft = false;  // the label stands left of the mark, else right
  bool under = false;      // the mark and its label hang under the level, else stand on it
};

// The dimensioned drawing of a section for a checking engineer, in mm. The
// wall is the hexagon A B C D E F of the panel sketch:
//   A (B1+B2, 0)      top, front corner      D (0, H2+H3+H4+H5)   toe, bottom
//   B (B1+B2+B3, 0)   top, back corner       E (0, H3+H4+H5)      toe, top of its face
//   C (Bs, Hs)        heel, lowest point     F (B1, H3+H4+H5)     inner corner of the toe
// with Bs = B1+B2+B3+B4 and Hs = H1+…+H5; the front ground meets the front
// face at G (depth H4+H5), the fill surface meets the back face at Q (depth
// H5) and rises from it at β.
struct SectionDrawing {
  std::array<SectionPoint, 6> outline;  // A, B, C, D, E, F
  SectionPoint ground;                  // G
  SectionPoint fill;                    // Q
  double beta = 0;                      // degrees, rising away from the wall
  std::string betaLabel;                // "β=15°", to 0.1°
  std::string elevationLabel;           // "H=0 m", the relative elevation at Q, to the mm
  std::optional<DrawingWater> water;    // the groundwater, when above the heel
  std::vector<DrawingCircle> circles;   // slip circles, none unless added
  std::optional<DrawingThrust> thrust;  // the earth pressure, none unless added
  // 墙顶 at A, 地面 at G and 墙底 at the heel C, in the datum of the
  // elevation H (m to the mm: the elevation at Q plus the depths).
  std::vector<DrawingLevel> levels;
  // Where the slip circles' coordinates start (the toe's front at the
  // heel's level), marked with its axes; none unless set.
  std::optional<SectionPoint> origin;

  DimensionChain base;     // B1…B4 under the base; anchors on the base line
  DimensionChain width;    // b = Bs under them
  DimensionChain crest;    // B3 over the top
  DimensionChain heights;  // H5, H4, H3, H2, H1 from the top down; anchors on the front
  // Every chain's labels give whole mm, as a drawing does: "H4=2617".

  // The bounding box of the outline, G, Q and the circles' centres, ends and
  // lowest points.
  double minX = 0;
  double maxX = 0;
  double minD = 0;
  double maxD = 0;
};

// The drawing of `section`; nullopt when it has no shape to draw to scale: a
// value that is not finite, a base width Bs or a height Hs that is not
// positive, or coordinates beyond the range of a double.
std::optional<SectionDrawing> BuildSectionDrawing(const WallSection& section);

// The same with the groundwater of the case's fill, as the standard check
// takes it: at tw = elevation − groundwaterLevel (m) below the fill's top at
// the back (0 when the water stands higher), drawn when tw < h, the retained
// height H1+H2+H3+H4.
std::optional<SectionDrawing> BuildSectionDrawing(const DesignCase& designCase);

// Adds a slip circle to the drawing and widens its bounding box to the
// circle's centre, ends and lowest point. Nothing is added when a value is
// not finite or the radius not positive.
void AddDrawingCircle(SectionDrawing& drawing, DrawingCircle circle);

// Sets the earth pressure of the drawing. Nothing is set when a value is not
// finite or the resultant is nil; the point of action is kept within the
// drawing's bounding box, which it does not widen.
void AddDrawingThrust(SectionDrawing& drawing, DrawingThrust thrust);

// The elevation of a level `depthMm` below the fill's top at the back (Q),
// whose elevation is `elevation` m, as the drawing and the book print it: m
// to three decimals, rounded to the whole mm ("0.200", "-5.600"); "—" when
// not finite.
std::string ElevationText(double elevation, double depthMm);

// A length as a drawing labels it: rounded to the whole mm, "2617", "0"
// (never "-0"); one beyond 15 digits in the number field's text.
std::string WholeMmText(double mm);

// The drawing scale 1:n for a drawing of width × height mm in an area of
// areaWidth × areaHeight mm: the smallest n of the series 1, 2, 2.5, 5, 10,
// 20, 25, 50, … at which the drawing fits. Never below 1 (a drawing is not
// enlarged); a ratio beyond the series is returned as it is.
double DrawingScale(double width, double height, double areaWidth, double areaHeight);

}  // namespace wallcheck::core
