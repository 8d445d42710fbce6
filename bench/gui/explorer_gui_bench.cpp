#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <cstdint>

#include "core/model/design_case.h"
#include "gui/explorer/curve_page.h"
#include "gui/explorer/design_map_view.h"
#include "gui/explorer/explorer_chart.h"
#include "gui/explorer/explorer_dialog.h"
#include "gui/explorer/map_page.h"

namespace {

using namespace wallcheck::core;
using namespace wallcheck::gui;

// Counts the paint events a widget receives, to show that a benchmark's
// iterations really paint.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    count += event->type() == QEvent::Paint;
    return false;
  }
};

// Shows the dialog and lets it settle: laid out, painted once, the map (when
// asked for) computed.
void Settle(ExplorerDialog& dialog) {
  dialog.show();
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
  }
}

void WaitForCurves(CurvePage* page) {
  QEventLoop loop;
  QObject::connect(page, &CurvePage::curvesReady, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  if (page->computing()) {
    loop.exec();
  }
  QCoreApplication::processEvents();  // the chart painted
}

void WaitForMap(MapPage* page) {
  QEventLoop loop;
  QObject::connect(page, &MapPage::mapReady, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  if (page->computing()) {
    loop.exec();
  }
  QCoreApplication::processEvents();  // the map painted
}

// One slider step: the case recomputed under both methods, the readouts,
// the chart's cursor and the section sketch repainted.
void BM_ExplorerSliderStep(benchmark::State& bench) {
  ExplorerDialog dialog{DesignCase{}};
  Settle(dialog);
  WaitForCurves(dialog.curvePage());
  QSlider* slider = dialog.curvePage()->slider();
  PaintCounter chartPaints(dialog.curvePage()->chart());
  int position = slider->value();
  for (auto _ : bench) {
    position = (position + 7) % (slider->maximum() + 1);
    slider->setValue(position);
    QCoreApplication::processEvents();
  }
  bench.counters["chart paints/step"] =
      static_cast<double>(chartPaints.count) / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_ExplorerSliderStep)->Unit(benchmark::kMicrosecond);

// A new range (or field), from the request to the painted chart: the
// curves, stretches and smallest values of both methods recomputed on a
// worker thread, the chart's picture painted anew.
void BM_ExplorerRangeChange(benchmark::State& bench) {
  ExplorerDialog dialog{DesignCase{}};
  Settle(dialog);
  WaitForCurves(dialog.curvePage());
  PaintCounter chartPaints(dialog.curvePage()->chart());
  bool crest = false;
  for (auto _ : bench) {
    crest = !crest;
    dialog.curvePage()->SelectField(crest ? "B3" : "H4");
    WaitForCurves(dialog.curvePage());
  }
  bench.counters["chart paints/step"] =
      static_cast<double>(chartPaints.count) / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_ExplorerRangeChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// The case a map benchmark starts from: 0 the defaults under the report's
// method, 1 under the standard check, 2 the standard check of the defaults in
// an earthquake of intensity 8 with fak given (the fill too steep for the
// seismic angle: the earthquake does not apply, every cell fails it), 3 the
// same on a fill at 5° of φ 20°, to which it applies, the whole check
// computed in every cell.
DesignCase MapCase(std::int64_t which) {
  DesignCase c;
  if (which >= 2) {
    c.standardCheck.seismicIntensity = 8;
    c.standardCheck.fak = 180;
  }
  if (which == 3) {
    c.wallSection.beta = 5;
    c.fillSoil.psi = 20;
  }
  return c;
}

const char* MapLabel(std::int64_t which) {
  switch (which) {
    case 0:
      return "report";
    case 1:
      return "standard";
    case 2:
      return "standard, intensity 8, fak 180";
    default:
      return "standard, intensity 8 applies, fak 180";
  }
}

// A 120 × 120 map for a changed pair of fields, from the request to the
// painted map: bands of rows on the thread pool, the user-interface thread
// free meanwhile.
void BM_DesignMapRequestToPainted(benchmark::State& bench) {
  ExplorerDialog dialog{MapCase(bench.range(0))};
  dialog.tabs()->setCurrentIndex(1);
  Settle(dialog);
  MapPage* page = dialog.mapPage();
  page->SelectMethod(bench.range(0) == 0 ? CheckMethod::kReport : CheckMethod::kStandard);
  PaintCounter mapPaints(page->view());
  WaitForMap(page);
  bool crest = false;
  for (auto _ : bench) {
    crest = !crest;
    page->SelectFields(crest ? "B3" : "B1", "H4");
    WaitForMap(page);
  }
  bench.SetLabel(MapLabel(bench.range(0)));
  bench.counters["map paints/map"] =
      static_cast<double>(mapPaints.count) / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_DesignMapRequestToPainted)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
