#include <benchmark/benchmark.h>

#include "core/drawing/section_sketch.h"
#include "core/model/design_case.h"

namespace {

using namespace wallcheck::core;

// The main window's panel with the default section: the redraw that follows
// every window event.
void BM_DrawSectionPanel(benchmark::State& bench) {
  const WallSection section;
  SketchCanvas canvas(240, 180);
  for (auto _ : bench) {
    DrawSection(section, canvas);
    benchmark::DoNotOptimize(canvas.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawSectionPanel);

// The worst case: a huge panel and an almost level fill (β = 1e-9 degrees),
// whose line runs some 10^11 pixels to the right. Only the panel's columns
// may be visited, so this must cost about as much as filling the panel.
void BM_DrawSectionLargePanelFlatFill(benchmark::State& bench) {
  WallSection section;
  section.beta = 1e-9;
  SketchCanvas canvas(4000, 3000);
  for (auto _ : bench) {
    DrawSection(section, canvas);
    benchmark::DoNotOptimize(canvas.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawSectionLargePanelFlatFill)->Unit(benchmark::kMicrosecond);

// The floor for the case above: painting the same panel black, nothing more.
void BM_FillLargePanel(benchmark::State& bench) {
  SketchCanvas canvas(4000, 3000);
  for (auto _ : bench) {
    canvas.Fill(kSketchBlack);
    benchmark::DoNotOptimize(canvas.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillLargePanel)->Unit(benchmark::kMicrosecond);

}  // namespace
