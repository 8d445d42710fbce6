// The sketch on arbitrary sections and panels up to 4000 × 4000. The first
// four bytes give the panel (two 16-bit sizes: a value of 0xF000 or more picks
// any size up to 4000, the rest stay small, because a big panel costs about a
// second under the sanitizers and would starve the search), then up to ten
// values of 8 bytes replace B1 … H5 and β over the defaults. The drawing must
// return, paint only black, green and red, and replace the whole picture.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/drawing/section_sketch.h"
#include "core/model/design_case.h"
#include "core/model/wall_state.h"
#include "fuzz_check.h"

namespace {

using namespace wallcheck::core;

int PanelSize(std::uint16_t raw) {
  return raw >= 0xF000 ? 1 + (raw - 0xF000) % 4000 : 1 + raw % 320;
}

// Up to 16 million pixels per run: neither instrumented nor sanitized, since
// it only reads the canvas's own buffer and is not what is under test.
__attribute__((no_sanitize("address", "undefined", "coverage"))) bool OnlySketchColours(
    const SketchCanvas& canvas) {
  const std::uint8_t* pixel = canvas.data();
  const std::size_t count = static_cast<std::size_t>(canvas.width()) * canvas.height();
  for (std::size_t i = 0; i < count; ++i, pixel += 3) {
    const Rgb colour{pixel[0], pixel[1], pixel[2]};
    if (colour != kSketchBlack && colour != kSketchGreen && colour != kSketchRed) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint16_t raw[2] = {240, 180};
  if (size > 0) {
    std::memcpy(raw, data, std::min(size, sizeof raw));
  }
  const int width = PanelSize(raw[0]);
  const int height = PanelSize(raw[1]);

  WallSection section;
  double* const fields[] = {&section.B1, &section.B2, &section.B3, &section.B4, &section.H1,
                            &section.H2, &section.H3, &section.H4, &section.H5, &section.beta};
  std::size_t offset = sizeof raw;
  for (double* field : fields) {
    if (offset + sizeof(double) > size) {
      break;
    }
    std::memcpy(field, data + offset, sizeof(double));
    offset += sizeof(double);
  }

  SketchCanvas canvas(width, height);
  DrawSection(section, canvas);
  FUZZ_CHECK(canvas.width() == width && canvas.height() == height);
  FUZZ_CHECK(OnlySketchColours(canvas));

  const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
  if (bytes > 3 * 1000 * 1000) {
    return 0;
  }

  // A later call repaints everything, whatever the panel held and whatever
  // colour was current.
  SketchCanvas repainted(width, height);
  repainted.SketchColour = kSketchRed;
  repainted.Fill(kSketchRed);
  DrawSection(section, repainted);
  FUZZ_CHECK(std::memcmp(canvas.data(), repainted.data(), bytes) == 0);

  // Before the section form is saved the main window's redraw changes nothing.
  if (width * height <= 320 * 320) {
    WallState state;
    state.SaveFillSoil(FillSoil{});
    DrawSection(state, repainted);
    FUZZ_CHECK(std::memcmp(canvas.data(), repainted.data(), bytes) == 0);
    state.SaveWallSection(section);
    SketchCanvas fresh(width, height);
    DrawSection(state, fresh);
    FUZZ_CHECK(std::memcmp(canvas.data(), fresh.data(), bytes) == 0);
  }
  return 0;
}
