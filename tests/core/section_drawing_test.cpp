#include "core/drawing/section_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "core/text/format_number.h"

namespace wallcheck::core {
namespace {

// The panel sketch's pixel of a section point on the 200 × 150 panel of its
// worked example: s = 130/5800, ox = 50, oy = 10.
std::pair<int, int> SketchPixel(SectionPoint p) {
  const double s = 130.0 / 5800;
  return {50 + NumberToInt(p.x * s), 10 + NumberToInt(p.d * s)};
}

// Whether p lies on the segment from a to b (to a rounding error).
bool OnSegment(SectionPoint p, SectionPoint a, SectionPoint b) {
  const double cross = (b.x - a.x) * (p.d - a.d) - (b.d - a.d) * (p.x - a.x);
  const double length = std::hypot(b.x - a.x, b.d - a.d);
  const bool within = std::min(a.x, b.x) - 1e-9 <= p.x && p.x <= std::max(a.x, b.x) + 1e-9 &&
                      std::min(a.d, b.d) - 1e-9 <= p.d && p.d <= std::max(a.d, b.d) + 1e-9;
  return within && std::abs(cross) <= 1e-9 * std::max(length * length, 1.0);
}

bool OnOutline(SectionPoint p, const SectionDrawing& drawing) {
  for (std::size_t i = 0; i < drawing.outline.size(); ++i) {
    if (OnSegment(p, drawing.outline[i], drawing.outline[(i + 1) % drawing.outline.size()])) {
      return true;
    }
  }
  return false;
}

TEST(SectionDrawing, PointsAreThoseOfThePanelSketch) {
  const auto drawing = BuildSectionDrawing(WallSection{});
  ASSERT_TRUE(drawing);
  // The worked example of the panel sketch, scaled back: A B C D E F, G, Q.
  const std::pair<int, int> expected[] = {{92, 10},  {126, 10}, {148, 140},
                                          {50, 126}, {50, 113}, {58, 113}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(SketchPixel(drawing->outline[i]), expected[i]) << "point "
                                                             << "ABCDEF"[i];
  }
  EXPECT_EQ(SketchPixel(drawing->ground), (std::pair{63, 99}));
  EXPECT_EQ(SketchPixel(drawing->fill), (std::pair{126, 14}));
  EXPECT_TRUE(OnOutline(drawing->ground, *drawing));
  EXPECT_TRUE(OnOutline(drawing->fill, *drawing));
  EXPECT_EQ(drawing->minX, 0);
  EXPECT_EQ(drawing->maxX, 4400);
  EXPECT_EQ(drawing->minD, 0);
  EXPECT_EQ(drawing->maxD, 5800);
}

TEST(SectionDrawing, ChainsMeasureEveryDimensionFromTheOutline) {
  WallSection wall;
  wall.H3 = 0;  // the ground in front at the toe's top
  wall.B1 = 1e-300;
  const auto drawing = BuildSectionDrawing(wall);
  ASSERT_TRUE(drawing);

  EXPECT_EQ(drawing->base.labels,
            (std::vector<std::string>{"B1=0", "B2=1500", "B3=1500", "B4=1000"}));
  EXPECT_EQ(drawing->width.labels, std::vector<std::string>{"b=4000"});
  EXPECT_EQ(drawing->crest.labels, std::vector<std::string>{"B3=1500"});
  EXPECT_EQ(drawing->heights.labels,
            (std::vector<std::string>{"H5=200", "H4=3800", "H3=0", "H2=600", "H1=600"}));
  EXPECT_EQ(drawing->betaLabel, "β=15°");
  EXPECT_EQ(drawing->elevationLabel, "H=0 m");

  // Spans between neighbouring ticks are the dimensions named, in order.
  const double widths[] = {wall.B1, wall.B2, wall.B3, wall.B4};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(drawing->base.ticks[i + 1] - drawing->base.ticks[i], widths[i]) << i;
  }
  const double heights[] = {wall.H5, wall.H4, wall.H3, wall.H2, wall.H1};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(drawing->heights.ticks[i + 1] - drawing->heights.ticks[i], heights[i]) << i;
  }
  // Every extension line starts on the wall's outline.
  for (std::size_t i = 0; i < drawing->base.ticks.size(); ++i) {
    EXPECT_TRUE(OnOutline({drawing->base.ticks[i], drawing->base.anchors[i]}, *drawing)) << i;
  }
  for (std::size_t i = 0; i < drawing->heights.ticks.size(); ++i) {
    EXPECT_TRUE(OnOutline({drawing->heights.anchors[i], drawing->heights.ticks[i]}, *drawing)) << i;
  }
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(OnOutline({drawing->crest.ticks[i], drawing->crest.anchors[i]}, *drawing));
    EXPECT_TRUE(OnOutline({drawing->width.ticks[i], drawing->width.anchors[i]}, *drawing));
  }
}

TEST(SectionDrawing, NoDrawingWithoutAShapeToScale) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* what;
    WallSection wall;
  };
  const auto with = [](auto change) {
    WallSection wall;
    change(wall);
    return wall;
  };
  const Row rows[] = {
      {"all zero", WallSection{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"widths cancel", with([](WallSection& w) { w.B4 = -(w.B1 + w.B2 + w.B3); })},
      {"negative height", with([](WallSection& w) { w.H4 = -10000; })},
      {"beta not a number", with([&](WallSection& w) { w.beta = nan; })},
      {"infinite height", with([&](WallSection& w) { w.H4 = inf; })},
      {"elevation infinite", with([&](WallSection& w) { w.elevation = -inf; })},
      {"widths overflow", with([](WallSection& w) { w.B1 = w.B2 = 1.5e308; })},
      // B4 / Hs overflows: Q lies at minus infinity.
      {"Q beyond range", WallSection{0, 0, 0, 1e300, 1e-300, 0, 0, 0, 0, 15, 0}},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(BuildSectionDrawing(row.wall)) << row.what;
  }
  // Negative parts are drawn as they are while the whole has a size.
  EXPECT_TRUE(BuildSectionDrawing(with([](WallSection& w) { w.B2 = -300; })));
}

// A drawing gives whole mm, whatever digits the value has (a value taken
// from the explorer's map: 2616.666…); angles to 0.1°, levels to the mm.
TEST(SectionDrawing, LabelsGiveWholeMillimetres) {
  EXPECT_EQ(WholeMmText(2616.666666666667), "2617");
  EXPECT_EQ(WholeMmText(2616.5), "2617");  // half away from zero
  EXPECT_EQ(WholeMmText(-2616.5), "-2617");
  EXPECT_EQ(WholeMmText(-0.4), "0");
  EXPECT_EQ(WholeMmText(1e-300), "0");
  EXPECT_EQ(WholeMmText(123456789012345.0), "123456789012345");
  EXPECT_EQ(WholeMmText(1e20), "1e+20");

  WallSection wall;
  wall.H4 = 2616.666666666667;
  wall.B3 = 1199.5;
  wall.beta = 14.96;
  wall.elevation = -0.0004;
  const auto drawing = BuildSectionDrawing(wall);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->heights.labels[1], "H4=2617");
  EXPECT_EQ(drawing->crest.labels[0], "B3=1200");
  EXPECT_EQ(drawing->width.labels[0], "b=4100");  // 4099.5
  EXPECT_EQ(drawing->betaLabel, "β=15°");
  EXPECT_EQ(drawing->elevationLabel, "H=0 m");
}

// The groundwater is drawn where the standard check takes it: at
// tw = elevation − level below the fill's top at the back, when that is
// above the heel; on the back face there, from B towards the heel C.
TEST(SectionDrawing, GroundwaterAboveTheHeel) {
  DesignCase designCase;  // level −0.5 m, H = 0: 0.5 m below Q, which is 200 mm down
  const auto drawing = BuildSectionDrawing(designCase);
  ASSERT_TRUE(drawing && drawing->water);
  EXPECT_EQ(drawing->water->d, 700);
  // The back face from B (3400, 0) to C (4400, 5800): x = 3400 + 1000·700/5800.
  EXPECT_DOUBLE_EQ(drawing->water->fromX, 3400 + 1000.0 * 700 / 5800);
  EXPECT_TRUE(OnOutline({drawing->water->fromX, drawing->water->d}, *drawing));
  EXPECT_EQ(drawing->water->label, "地下水位 -0.5 m");

  designCase.fillSoil.groundwaterLevel = 3;  // above the fill: taken at its top, Q
  const auto high = BuildSectionDrawing(designCase);
  ASSERT_TRUE(high && high->water);
  EXPECT_EQ(high->water->d, 200);
  EXPECT_EQ(high->water->label, "地下水位 3 m");

  const struct {
    double level;
    bool drawn;
  } levels[] = {{-5.5999, true}, {-5.6, false}, {-20, false}, {std::nan(""), false}};
  for (const auto& row : levels) {
    designCase.fillSoil.groundwaterLevel = row.level;
    const auto at = BuildSectionDrawing(designCase);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->water.has_value(), row.drawn) << row.level;
  }
}

TEST(SectionDrawing, SlipCircleWidensTheDrawing) {
  auto drawing = BuildSectionDrawing(WallSection{});
  ASSERT_TRUE(drawing);
  // Centre above the crest, through the ground on both sides, 10 m deep.
  AddDrawingCircle(*drawing, {.centre = {2000, -3000},
                              .radius = 12000,
                              .entry = {9000, 200},
                              .exit = {-6000, 5000},
                              .label = "F=1.5"});
  ASSERT_EQ(drawing->circles.size(), 1u);
  EXPECT_EQ(drawing->minX, -6000);
  EXPECT_EQ(drawing->maxX, 9000);
  EXPECT_EQ(drawing->minD, -3000);
  EXPECT_EQ(drawing->maxD, 9000);
  AddDrawingCircle(*drawing, {.centre = {0, 0}, .radius = 0});
  AddDrawingCircle(*drawing, {.centre = {0, std::nan("")}, .radius = 10});
  EXPECT_EQ(drawing->circles.size(), 1u);
}

// The levels in the datum of the elevation H at Q: the top H5 above it, the
// front ground H4 below it, the heel Hs − H5 below it; m to the mm,
// rounded, never "-0".
TEST(SectionDrawing, LevelsInTheDatumOfTheElevation) {
  WallSection wall;
  wall.elevation = -0.0004;
  const auto drawing = BuildSectionDrawing(wall);
  ASSERT_TRUE(drawing);
  ASSERT_EQ(drawing->levels.size(), 3u);
  EXPECT_EQ(drawing->levels[0].label, "墙顶 0.200");
  EXPECT_EQ(drawing->levels[1].label, "地面 -3.800");
  EXPECT_EQ(drawing->levels[2].label, "墙踵底 -5.600");
  EXPECT_EQ(drawing->levels[2].at.d, 5800);

  EXPECT_EQ(ElevationText(0, 0.4), "0.000");
  EXPECT_EQ(ElevationText(-0.0004, 0), "0.000");
  EXPECT_EQ(ElevationText(12.3, 4416.666666666667), "7.883");
  EXPECT_EQ(ElevationText(-1.5, 1000.5), "-2.501");  // rounded half away from zero
  EXPECT_EQ(ElevationText(std::nan(""), 0), "—");
  EXPECT_EQ(ElevationText(1e300, 0), "1e+300");
}

// The earth pressure is drawn only where it can be: a finite resultant
// acting within the drawing.
TEST(SectionDrawing, ThrustOnlyWhereItCanBeDrawn) {
  const auto section = BuildSectionDrawing(WallSection{});
  ASSERT_TRUE(section);
  const DrawingThrust onBack{.at = {4200, 4600}, .Eax = 13, .Eaz = 3, .heelD = 5800, .toeD = 5200};
  const struct {
    const char* what;
    DrawingThrust thrust;
    bool drawn;
  } rows[] = {
      {"on the back", onBack, true},
      {"no force", {.at = {4200, 4600}, .heelD = 5800, .toeD = 5200}, false},
      {"outside the drawing", {.at = {9000, 4600}, .Eax = 13, .heelD = 5800, .toeD = 5200}, false},
      {"not finite", {.at = {4200, std::nan("")}, .Eax = 13, .heelD = 5800}, false},
  };
  for (const auto& row : rows) {
    SectionDrawing drawing = *section;
    AddDrawingThrust(drawing, row.thrust);
    EXPECT_EQ(drawing.thrust.has_value(), row.drawn) << row.what;
    EXPECT_EQ(drawing.maxX, section->maxX) << row.what;
  }
}

TEST(DrawingScale, SmallestStandardScaleThatFits) {
  // 4400 × 5800 mm in 120 × 100 mm: 5800/100 = 58, so 1:100.
  EXPECT_EQ(DrawingScale(4400, 5800, 120, 100), 100);
  EXPECT_EQ(DrawingScale(4400, 5000, 120, 100), 50);   // exactly 50
  EXPECT_EQ(DrawingScale(4400, 2000, 120, 100), 50);   // 36.7 by the width
  EXPECT_EQ(DrawingScale(2100, 100, 1000, 100), 2.5);  // 2.1
  EXPECT_EQ(DrawingScale(2600, 100, 1000, 100), 5);
  EXPECT_EQ(DrawingScale(50, 40, 120, 100), 1);     // never enlarged
  EXPECT_EQ(DrawingScale(1e-300, 1, 120, 100), 1);  // a speck
  EXPECT_DOUBLE_EQ(DrawingScale(3e300, 1, 1, 1), 5e300);
  EXPECT_TRUE(std::isfinite(DrawingScale(1.7e308, 1, 1, 1)));
}

}  // namespace
}  // namespace wallcheck::core
