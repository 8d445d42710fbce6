// The desktop program's own costs: opening a design file until the window
// shows its summary, and making the calculation book's PDF. Offscreen, in a
// QApplication of its own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>

#include "core/book/calculation_book.h"
#include "core/files/case_file.h"
#include "core/model/wall_state.h"
#include "gui/book/calculation_book.h"
#include "gui/wall_dialog.h"

namespace {

using namespace wallcheck::core;
using namespace wallcheck::gui;

QString WriteCase(const QTemporaryDir& dir, const char* name, const DesignCase& designCase) {
  QString path = dir.filePath(QString::fromLatin1(name));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(QByteArray::fromStdString(WriteCaseFile(designCase)));
  return path;
}

// 打开 on a design file of all 25 fields, through to the painted window:
// read, parse, the three blocks, the report box with its highlighting, the
// sketch, the caption and the recent files. Two files in turn, so that
// every opening changes what is shown.
void BM_OpenDesignFile(benchmark::State& bench) {
  QTemporaryDir dir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("settings"));
  DesignCase other;
  other.wallSection.B3 = 1200;
  other.calcParams.q = 10;
  const QString files[] = {WriteCase(dir, "a.json", DesignCase{}), WriteCase(dir, "b.json", other)};
  WallState state;
  CWallDlg window(state);
  window.show();
  QApplication::processEvents();
  int next = 0;
  for (auto _ : bench) {
    if (!window.OpenFile(files[next])) {
      bench.SkipWithError("the design file was refused");
      break;
    }
    QApplication::processEvents();
    next = 1 - next;
  }
}
BENCHMARK(BM_OpenDesignFile)->Unit(benchmark::kMillisecond);

// 导出计算书 PDF for the defaults: the book's content (the report, the
// standard check, the conclusion), its layout on six A4 pages with the
// cover, the tables and the drawing, the embedded fonts and the repaired
// text maps and widths.
void BM_CalculationBookPdf(benchmark::State& bench) {
  const BookTitle title{QStringLiteral("wall.json"), QDate::currentDate()};
  for (auto _ : bench) {
    const QByteArray pdf = CalculationBookPdf(BuildCalculationBook(DesignCase{}), title);
    benchmark::DoNotOptimize(pdf.data());
  }
}
BENCHMARK(BM_CalculationBookPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("wallcheck-bench"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
