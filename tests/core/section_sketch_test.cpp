#include "core/drawing/section_sketch.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/model/wall_state.h"

namespace wallcheck::core {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

PixelSet Lit(const SketchCanvas& canvas, Rgb colour) {
  PixelSet lit;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.Pixel(x, y) == colour) {
        lit.insert({x, y});
      }
    }
  }
  return lit;
}

PixelSet Segment(int x1, int y1, int x2, int y2) {
  SketchCanvas canvas(8, 8);
  canvas.PlotSegment(x1, y1, x2, y2);
  return Lit(canvas, kSketchGreen);
}

TEST(PlotSegment, OnePixelPerColumnAndPerRowWithoutTheFarEnd) {
  EXPECT_EQ(Segment(0, 0, 3, 1), (PixelSet{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(Segment(3, 1, 0, 0), Segment(0, 0, 3, 1));
  EXPECT_EQ(Segment(2, 0, 2, 3), (PixelSet{{2, 0}, {2, 1}, {2, 2}}));
  EXPECT_EQ(Segment(2, 3, 2, 0), Segment(2, 0, 2, 3));
  EXPECT_TRUE(Segment(4, 4, 4, 4).empty());
  // Steep: the column pass gives one pixel per column, the row pass fills the gaps.
  EXPECT_EQ(Segment(0, 0, 1, 3), (PixelSet{{0, 0}, {0, 1}, {0, 2}}));
  EXPECT_EQ(Segment(1, 3, 0, 0), Segment(0, 0, 1, 3));
  // Pixels beyond the panel are dropped, those inside stay the same.
  EXPECT_EQ(Segment(-4, -4, 12, 12),
            (PixelSet{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}));
}

// The default section on a 200 × 150 panel: s = 130/5800, ox = 50, oy = 10.
class DefaultSketch : public ::testing::Test {
 protected:
  SketchCanvas canvas{200, 150};
  WallSection wall;

  PixelSet Expected(
      const std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>& segments) {
    SketchCanvas reference(200, 150);
    for (const auto& [from, to] : segments) {
      reference.PlotSegment(from.first, from.second, to.first, to.second);
    }
    return Lit(reference, kSketchGreen);
  }
};

TEST_F(DefaultSketch, OutlineGroundAndFill) {
  DrawSection(wall, canvas);
  const std::pair A{92, 10}, B{126, 10}, C{148, 140}, D{50, 126}, E{50, 113}, F{58, 113};
  const std::pair G{63, 99}, Q{126, 14};
  const PixelSet red = Expected({{{1, 99}, G}, {Q, {180, 1}}});
  EXPECT_EQ(Lit(canvas, kSketchRed), red);
  // The red lines are drawn last, over the outline where they meet it: at Q,
  // and beside G, where the ground line's last pixel falls on the front face.
  PixelSet green = Expected({{A, B}, {B, C}, {C, D}, {D, E}, {E, F}, {F, A}});
  EXPECT_EQ(green.erase(Q), 1u);
  EXPECT_EQ(green.erase({62, 99}), 1u);
  EXPECT_EQ(Lit(canvas, kSketchGreen), green);
  EXPECT_TRUE(red.count({1, 99}) && red.count({62, 99}) && red.count({179, 1}));
  EXPECT_FALSE(red.count({0, 99}));
  // Everything else stays black.
  EXPECT_EQ(canvas.Pixel(0, 0), kSketchBlack);
  EXPECT_EQ(canvas.Pixel(199, 149), kSketchBlack);
  EXPECT_EQ(canvas.Pixel(100, 80), kSketchBlack);
}

TEST_F(DefaultSketch, LevelFillRunsToTheRightEdge) {
  wall.beta = 0;
  DrawSection(wall, canvas);
  const PixelSet red = Lit(canvas, kSketchRed);
  EXPECT_TRUE(red.count({126, 14}) && red.count({199, 14}));
  EXPECT_EQ(red, Expected({{{1, 99}, {63, 99}}, {{126, 14}, {200, 14}}}));
}

TEST_F(DefaultSketch, RepaintsTheWholePanel) {
  canvas.Fill(kSketchRed);
  DrawSection(wall, canvas);
  EXPECT_EQ(canvas.Pixel(0, 0), kSketchBlack);
  EXPECT_EQ(canvas.Pixel(199, 149), kSketchBlack);
}

TEST(SectionSketch, CentresOnWiderAndTallerPanels) {
  const WallSection wall;       // 4400 mm wide, 5800 mm high
  SketchCanvas wide(400, 150);  // the height limits the scale
  DrawSection(wall, wide);
  const PixelSet wideGreen = Lit(wide, kSketchGreen);
  EXPECT_EQ(wideGreen.begin()->first, 150);  // ox = (400 - 4400·130/5800) / 2 = 150.6
  EXPECT_EQ(Lit(wide, kSketchGreen).count({92 + 100, 10}), 1u);  // A moves right by 100

  SketchCanvas tall(200, 400);  // the width limits the scale: s = 160/4400
  DrawSection(wall, tall);
  int top = 400, bottom = -1;
  for (const auto& [x, y] : Lit(tall, kSketchGreen)) {
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_EQ(top, 94);               // oy = (400 - 5800·160/4400) / 2 = 94.5
  EXPECT_EQ(bottom, 94 + 210 - 1);  // C lies on row oy + 210; the passes stop short of it
}

TEST(SectionSketch, NothingIsDrawnBeforeTheSectionIsSaved) {
  WallState state;
  SketchCanvas canvas(200, 150);
  canvas.Fill(kSketchBlack);
  DrawSection(state, canvas);
  EXPECT_EQ(Lit(canvas, kSketchBlack).size(), 200u * 150u);

  state.SaveFillSoil(FillSoil{});
  state.SaveCalcParams(CalcParams{});
  DrawSection(state, canvas);
  EXPECT_EQ(Lit(canvas, kSketchBlack).size(), 200u * 150u);

  state.SaveWallSection(WallSection{});
  DrawSection(state, canvas);
  EXPECT_FALSE(Lit(canvas, kSketchGreen).empty());
}

std::size_t ForeignPixels(const SketchCanvas& canvas) {
  const std::size_t bytes = static_cast<std::size_t>(canvas.width()) * canvas.height() * 3;
  std::size_t foreign = 0;
  for (std::size_t at = 0; at < bytes; at += 3) {
    const Rgb pixel{canvas.data()[at], canvas.data()[at + 1], canvas.data()[at + 2]};
    foreign += pixel == kSketchBlack || pixel == kSketchGreen || pixel == kSketchRed ? 0 : 1;
  }
  return foreign;
}

// Whatever the numbers, the drawing returns quickly and paints only the
// three colours inside the panel.
TEST(SectionSketch, DegenerateInputsFinishCleanly) {
  const auto variant = [](auto change) {
    WallSection wall;
    change(wall);
    return wall;
  };
  const WallSection walls[] = {
      variant([](WallSection& w) { w.beta = 1e-9; }),
      variant([](WallSection& w) { w.beta = -15; }),
      variant([](WallSection& w) { w.beta = 90; }),
      variant([](WallSection& w) { w.B3 = 1e12; }),
      variant([](WallSection& w) { w.H4 = 1e300; }),
      variant([](WallSection& w) { w.B1 = w.B2 = w.B3 = w.B4 = 0; }),
      variant([](WallSection& w) { w.H1 = w.H2 = w.H3 = w.H4 = w.H5 = 0; }),
      variant([](WallSection& w) {
        w.B2 = -1e6;
        w.H3 = -5000;
      }),
      variant([](WallSection& w) {
        w.B4 = 1e-300;
        w.H5 = 1e-300;
      }),
  };
  const std::pair<int, int> panels[] = {{200, 150}, {1, 1}, {30, 15}, {0, 0}, {4000, 3000}};
  for (const WallSection& wall : walls) {
    for (const auto& [pw, ph] : panels) {
      SketchCanvas canvas(pw, ph);
      DrawSection(wall, canvas);
      EXPECT_EQ(ForeignPixels(canvas), 0u) << pw << "x" << ph;
    }
  }
}

}  // namespace
}  // namespace wallcheck::core
