#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include "core/design_case.h"
#include "gui/explorer/curve_page.h"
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
  QSlider* slider = dialog.curvePage()->slider();
  PaintCounter chartPaints(dialog.curvePage()->chart());
  int position = slider->value();
  for (auto _ : bench) {
    position = (position + 7) % (CurvePage::kSliderSteps + 1);
    slider->setValue(position);
    QCoreApplication::processEvents();
  }
  bench.counters["chart paints/step"] =
      static_cast<double>(chartPaints.count) / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_ExplorerSliderStep)->Unit(benchmark::kMicrosecond);

// A new range (or field): the curves, stretches and smallest values of both
// methods recomputed, the chart's picture painted anew.
void BM_ExplorerRangeChange(benchmark::State& bench) {
  ExplorerDialog dialog{DesignCase{}};
  Settle(dialog);
  PaintCounter chartPaints(dialog.curvePage()->chart());
  bool crest = false;
  for (auto _ : bench) {
    crest = !crest;
    dialog.curvePage()->SelectField(crest ? "B3" : "H4");
    QCoreApplication::processEvents();
  }
  bench.counters["chart paints/step"] =
      static_cast<double>(chartPaints.count) / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_ExplorerRangeChange)->Unit(benchmark::kMillisecond);

// A 120 × 120 map for a changed pair of fields, from the request to the
// painted map: bands of rows on the thread pool, the user-interface thread
// free meanwhile.
void BM_DesignMapRequestToPainted(benchmark::State& bench) {
  ExplorerDialog dialog{DesignCase{}};
  dialog.tabs()->setCurrentIndex(1);
  Settle(dialog);
  MapPage* page = dialog.mapPage();
  page->SelectMethod(bench.range(0) == 0 ? CheckMethod::kReport : CheckMethod::kStandard);
  WaitForMap(page);
  bool crest = false;
  for (auto _ : bench) {
    crest = !crest;
    page->SelectFields(crest ? "B3" : "B1", "H4");
    WaitForMap(page);
  }
  bench.SetLabel(bench.range(0) == 0 ? "report" : "standard");
}
BENCHMARK(BM_DesignMapRequestToPainted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
