#pragma once

#include <cstdint>
#include <vector>

#include "core/model/design_case.h"

namespace wallcheck::core {

class WallState;

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kSketchBlack{0, 0, 0};
inline constexpr Rgb kSketchGreen{0, 255, 0};
inline constexpr Rgb kSketchRed{255, 0, 0};

// The sketch panel's picture: width × height pixels, RGB888, rows top to
// bottom, black when made. Pixels are plotted in the current SketchColour;
// plots outside the panel are dropped.
class SketchCanvas {
 public:
  SketchCanvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows of width × 3 bytes, no padding (QImage::Format_RGB888, PNG RGB).
  const std::uint8_t* data() const { return pixels_.data(); }
  Rgb Pixel(int x, int y) const;

  void Fill(Rgb colour);
  void Plot(int x, int y);

  // Draws the segment between two pixel positions in two passes, one pixel per
  // column and one per row, so that neither shallow nor steep lines have
  // gaps. The far end of each pass is left out; the pixel set does not depend
  // on which end comes first. Visits only columns and rows inside the panel.
  void PlotSegment(int x1, int y1, int x2, int y2);

  Rgb SketchColour = kSketchGreen;

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

// Repaints the whole canvas with the section drawn to scale: black ground,
// the green outline of the wall, the red ground line in front and the red fill
// surface behind, centred with margins of 20 pixels left and right and 10 top
// and bottom.
void DrawSection(const WallSection& section, SketchCanvas& canvas);

// The main window's redraw: leaves the canvas unchanged until the section form
// has been saved once.
void DrawSection(const WallState& state, SketchCanvas& canvas);

}  // namespace wallcheck::core
