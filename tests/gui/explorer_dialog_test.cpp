#include "gui/explorer/explorer_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "core/calculation.h"
#include "core/design_explorer.h"
#include "core/format_number.h"
#include "core/quoted_text.h"
#include "core/section_sketch.h"
#include "core/solve.h"
#include "core/standard_check.h"
#include "core/wall_state.h"
#include "file_size_limit.h"
#include "gui/explorer/curve_page.h"
#include "gui/explorer/design_map_view.h"
#include "gui/explorer/explorer_chart.h"
#include "gui/explorer/explorer_style.h"
#include "gui/explorer/map_page.h"
#include "gui/explorer/readout_table.h"
#include "gui/explorer/section_view.h"
#include "gui/sketch_panel.h"
#include "gui/wall_dialog.h"
#include "modal_driver.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

Q_DECLARE_METATYPE(wallcheck::core::CheckMethod)

namespace {

// Every field bit for bit; the name of the first that differs, else empty.
QString FirstDifference(const DesignCase& a, const DesignCase& b) {
  for (const DesignField& field : DesignFields()) {
    if (!SameBits(field.get(a), field.get(b))) {
      return QString::fromLatin1(field.name.data(), static_cast<qsizetype>(field.name.size()));
    }
  }
  return {};
}

DesignCase With(DesignCase base, const char* name, double value) {
  FindDesignField(name)->ref(base) = value;
  return base;
}

// A base case under which the report's sliding check passes for some of the
// default ranges and fails for others, so that charts and maps show both.
DesignCase Mixed() { return With(DesignCase{}, "mu", 0.4); }

// The report's outcome worked out from its own verdicts, in the report's order.
CaseOutcome ReportOutcome(const DesignCase& designCase) {
  const CalcValues v = CalculateValues(designCase);
  return !v.overturningOk    ? CaseOutcome::kOverturning
         : !v.slidingOk      ? CaseOutcome::kSliding
         : !v.eccentricityOk ? CaseOutcome::kEccentricity
                             : CaseOutcome::kPasses;
}

CaseOutcome StandardOutcome(const DesignCase& designCase) {
  const StandardCheck s = CheckStandard(designCase);
  return !s.applicable       ? CaseOutcome::kNotApplicable
         : !s.overturningOk  ? CaseOutcome::kOverturning
         : !s.slidingOk      ? CaseOutcome::kSliding
         : !s.eccentricityOk ? CaseOutcome::kEccentricity
                             : CaseOutcome::kPasses;
}

// Some pixel within a pixel of the point is clearly of the colour's hue (the
// lines are antialiased and may cross shading or grid lines).
bool ColourNear(const QImage& image, QPointF at, const QColor& colour) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const QPoint p(qRound(at.x()) + dx, qRound(at.y()) + dy);
      if (!image.rect().contains(p)) {
        continue;
      }
      const QColor c = image.pixelColor(p);
      if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
          std::abs(c.blue() - colour.blue()) < 60) {
        return true;
      }
    }
  }
  return false;
}

// The share of a column of the plot painted in the report's passing shade
// (green over white).
double ShadedShare(const QImage& image, const QRectF& plot, int x) {
  int shaded = 0;
  int total = 0;
  for (int y = qCeil(plot.top()) + 2; y < plot.bottom() - 2; ++y) {
    const QColor c = image.pixelColor(x, y);
    shaded += c.green() > c.red() + 12 && c.green() > c.blue() + 12;
    ++total;
  }
  return total > 0 ? static_cast<double>(shaded) / total : 0;
}

void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit, text);
  }
  QTest::keyClick(edit, Qt::Key_Return);
}

QImage RasterImage(const SketchCanvas& canvas) {
  return QImage(canvas.data(), canvas.width(), canvas.height(), qsizetype{canvas.width()} * 3,
                QImage::Format_RGB888)
      .copy();
}

}  // namespace

class ExplorerDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    dialog_.reset();
    const QStringList closed = watchdog_.TakeClosed();
    QVERIFY2(closed.isEmpty(), qPrintable("unexpected modal window: " + closed.join(", ")));
  }

  // The chart's curves are the core's figures, point for point, under both
  // methods, and what is painted lies where those figures say.
  void curvesAreTheCoresFigures_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("crest width") << "B3";
    QTest::newRow("base friction") << "mu";
    QTest::newRow("wall height") << "H4";
    QTest::newRow("fill slope") << "beta";
    QTest::newRow("overturning limit") << "Ktm";
  }
  void curvesAreTheCoresFigures() {
    QFETCH(QString, field);
    Open(Mixed());
    CurvePage* page = dialog_->curvePage();
    QVERIFY(page->SelectField(field.toStdString()));
    const ExplorerChart::Data& data = page->chart()->data();
    QCOMPARE(data.curve.values.size(), static_cast<std::size_t>(kCurvePoints));
    const DesignField* explored = FindDesignField(field.toStdString());
    const ValueRange range = DefaultRange(*explored, explored->get(Mixed()));
    QCOMPARE(page->range().low, range.low);
    QCOMPARE(page->range().high, range.high);

    const QImage painted = page->chart()->grab().toImage();
    for (const std::size_t i : {0U, 41U, 123U, 277U, 360U, 399U}) {
      const double value = data.curve.values[i];
      QVERIFY(std::abs(value - ValueAt(range, i / 399.0)) <= 1e-12 * (range.high - range.low));
      const DesignCase trial = With(Mixed(), qPrintable(field), value);
      const CalcValues v = CalculateValues(trial);
      const CheckFigures& report = data.curve.report[i];
      QVERIFY(SameBits(report.Kt, v.Kt));
      QVERIFY(SameBits(report.Ks, v.Ks));
      QVERIFY(SameBits(report.eOverB, v.eOverB));
      QVERIFY(SameBits(report.Pkmax, v.Pkmax));
      const StandardCheck s = CheckStandard(trial);
      QCOMPARE(data.curve.standard[i].applicable, s.applicable);
      if (s.applicable) {
        QVERIFY(SameBits(data.curve.standard[i].Ks, s.Ks));
        QVERIFY(SameBits(data.curve.standard[i].eOverB, std::abs(s.e) / s.B));
      }
      // The report's Ks curve runs through its point in the chart (the ends
      // are shared with the frame).
      if (i != 0 && i != 399) {
        const QPointF at(page->chart()->XOf(1, value), page->chart()->YOf(1, v.Ks));
        if (page->chart()->PlotRect(1).contains(at)) {
          QVERIFY2(ColourNear(painted, at, kReportColour), qPrintable(QString::number(i)));
        }
      }
    }
  }

  // The shaded stretches and the marked smallest value against a brute-force
  // scan of the core's verdicts, and the shade painted where the stretches are.
  void passingStretchesAndSmallestValueAgreeWithAScan_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("mu");
    QTest::newRow("crest width, sliding decides") << "B3" << 0.3;
    QTest::newRow("friction coefficient") << "mu" << 0.3;
    QTest::newRow("wall height, bounded above") << "H4" << 0.45;
    QTest::newRow("sliding limit, the diagonal") << "Ksm" << 0.4;
  }
  void passingStretchesAndSmallestValueAgreeWithAScan() {
    QFETCH(QString, field);
    QFETCH(double, mu);
    const DesignCase base = With(DesignCase{}, "mu", mu);
    Open(base);
    CurvePage* page = dialog_->curvePage();
    QVERIFY(page->SelectField(field.toStdString()));
    const DesignField& f = *FindDesignField(field.toStdString());
    const ValueRange range = page->range();
    const double width = range.high - range.low;
    const std::vector<PassingStretch>& stretches = page->chart()->data().passing[0];
    QVERIFY(!stretches.empty());

    constexpr int kScan = 3000;
    double firstPassing = NAN;
    for (int i = 0; i <= kScan; ++i) {
      const double value = range.low + width * i / kScan;
      const bool passes = AllChecksPass(With(base, qPrintable(field), value), CheckMethod::kReport);
      if (passes && std::isnan(firstPassing)) {
        firstPassing = value;
      }
      bool inside = false;
      bool nearEdge = false;
      for (const PassingStretch& s : stretches) {
        inside = inside || (s.from <= value && value <= s.to);
        nearEdge = nearEdge || std::abs(value - s.from) < 2e-6 * width ||
                   std::abs(value - s.to) < 2e-6 * width;
      }
      if (!nearEdge) {
        QVERIFY2(inside == passes, qPrintable(QStringLiteral("at %1").arg(value)));
      }
    }
    // The smallest passing value lies between the scan's last failing point
    // and its first passing one, and is the first stretch's start.
    const SolveResult& smallest = page->solved(CheckMethod::kReport);
    QVERIFY(smallest.found);
    QVERIFY(smallest.value <= firstPassing);
    QVERIFY(smallest.value > firstPassing - width / kScan || firstPassing == range.low);
    QVERIFY(std::abs(smallest.value - stretches.front().from) <= 2e-6 * width);
    QVERIFY(AllChecksPass(With(base, qPrintable(field), smallest.value), CheckMethod::kReport));

    // Painted: columns well inside a stretch are mostly shaded, columns well
    // outside every stretch carry no shade at all.
    ExplorerChart* chart = page->chart();
    const QImage painted = chart->grab().toImage();
    const QRectF plot = chart->PlotRect(3);
    for (int x = qCeil(plot.left()) + 3; x < plot.right() - 3; x += 7) {
      const double value = range.low + (x - plot.left()) / plot.width() * width;
      const double pixel = width / plot.width();
      bool inside = false;
      bool nearEdge = std::abs(value - smallest.value) < 4 * pixel ||
                      std::abs(value - f.get(base)) < 4 * pixel;  // marker, cursor
      for (const PassingStretch& s : stretches) {
        inside = inside || (s.from + 3 * pixel < value && value < s.to - 3 * pixel);
        nearEdge =
            nearEdge || std::abs(value - s.from) < 3 * pixel || std::abs(value - s.to) < 3 * pixel;
      }
      for (const PassingStretch& s : chart->data().passing[1]) {
        nearEdge = nearEdge || (s.from - 3 * pixel < value && value < s.to + 3 * pixel);
      }
      if (nearEdge) {
        continue;
      }
      const double share = ShadedShare(painted, plot, x);
      QVERIFY2(inside ? share > 0.6 : share == 0,
               qPrintable(QStringLiteral("column %1 (%2): %3").arg(x).arg(value).arg(share)));
    }

    // The marked value is offered: choosing it makes it the current value.
    emit page->findChild<QLabel*>("smallestLabel")->linkActivated(QStringLiteral("report"));
    QVERIFY(SameBits(f.get(dialog_->designCase()), smallest.value));
    QCOMPARE(dialog_->readout()->figures(CheckMethod::kReport).AllPass(), true);
  }

  // The slider, its keys and a click in the chart move the current value; the
  // readouts, the cursor and the sketch follow.
  void sliderKeysAndChartClicksMoveTheValue() {
    Open(DesignCase{});
    CurvePage* page = dialog_->curvePage();
    QSlider* slider = page->slider();
    const ValueRange range = page->range();  // B3: 750 to 2250
    QCOMPARE(slider->value(), 500);

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Right);
    double expected = ValueAt(range, 502 / 1000.0);
    QCOMPARE(dialog_->designCase().wallSection.B3, expected);
    QCOMPARE(page->chart()->cursorValue(), expected);
    QCOMPARE(page->findChild<QLineEdit*>("curveValue")->text(), QStringLiteral("1503"));
    QCOMPARE(dialog_->sketch()->section().B3, expected);
    const DesignCase now = dialog_->designCase();
    const CalcValues v = CalculateValues(now);
    QVERIFY(SameBits(dialog_->readout()->figures(CheckMethod::kReport).Ks, v.Ks));
    QCOMPARE(dialog_->readout()->CellText(1, CheckMethod::kReport),
             QString::fromStdString(FormatNumber(v.Ks)));
    QCOMPARE(dialog_->readout()->figures(CheckMethod::kStandard).applicable,
             CheckStandard(now).applicable);
    QCOMPARE(FirstDifference(now, With(DesignCase{}, "B3", expected)), QString());

    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(dialog_->designCase().wallSection.B3, range.high);
    QTest::keyClick(slider, Qt::Key_Home);
    QCOMPARE(dialog_->designCase().wallSection.B3, range.low);

    // A click a quarter of the way across a panel, then the arrow keys from there.
    ExplorerChart* chart = page->chart();
    const QRectF plot = chart->PlotRect(2);
    const QPoint quarter(qRound(plot.left() + plot.width() / 4), qRound(plot.center().y()));
    QTest::mouseClick(chart, Qt::LeftButton, {}, quarter);
    const double clicked = ValueAt(range, (quarter.x() - plot.left()) / plot.width());
    QCOMPARE(dialog_->designCase().wallSection.B3, clicked);
    QCOMPARE(slider->value(), qRound((clicked - range.low) / (range.high - range.low) * 1000));
    QCOMPARE(QApplication::focusWidget(), slider);  // the keys go on from the chart
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(dialog_->designCase().wallSection.B3, ValueAt(range, (slider->value()) / 1000.0));

    // A typed value is taken as typed, even outside the range: no cursor then.
    TypeInto(page->findChild<QLineEdit*>("curveValue"), QStringLiteral("3000"));
    QCOMPARE(dialog_->designCase().wallSection.B3, 3000.0);
    QVERIFY(std::isnan(chart->XOf(0, chart->cursorValue())));
    QCOMPARE(slider->value(), 1000);

    // 还原 puts every value back.
    dialog_->findChild<QPushButton*>("restoreButton")->click();
    QCOMPARE(FirstDifference(dialog_->designCase(), DesignCase{}), QString());
    QCOMPARE(slider->value(), 500);
  }

  // Bad ranges and values are refused with a message quoting what was typed;
  // the typed text stays to be corrected and nothing else changes.
  void badRangesAndValuesAreRefused_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("start not a number")
        << "curveFrom"
        << "abc" << QStringLiteral("范围的起点 \"abc\" 不是一个数。");
    QTest::newRow("end empty") << "curveTo"
                               << "" << QStringLiteral("范围的终点 \"\" 不是一个数。");
    QTest::newRow("nan") << "curveTo"
                         << "nan" << QStringLiteral("范围的终点 \"nan\" 不是一个数。");
    QTest::newRow("beyond doubles")
        << "curveFrom"
        << "1e999" << QStringLiteral("范围的起点 \"1e999\" 不是一个数。");
    QTest::newRow("both ends equal")
        << "curveFrom"
        << "2250" << QStringLiteral("范围的两端相同 (\"2250\")：请给出两个不同的值。");
    QTest::newRow("wider than doubles")
        << "curveFrom"
        << "-1.7e308" << QStringLiteral("范围过宽：两端之差超出了双精度数所能表示的范围。");
    QTest::newRow("value with letters")
        << "curveValue"
        << "12a" << QStringLiteral("当前值 \"12a\" 不是一个数，未作改动。");
  }
  void badRangesAndValuesAreRefused() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Open(DesignCase{});
    CurvePage* page = dialog_->curvePage();
    auto* field = page->findChild<QLineEdit*>(edit);
    QVERIFY(field != nullptr);
    if (typed == QLatin1String("-1.7e308")) {
      TypeInto(page->findChild<QLineEdit*>("curveTo"), QStringLiteral("1.7e308"));
    }
    const ValueRange before = page->range();
    const std::vector<double> values = page->chart()->data().curve.values;
    TypeInto(field, typed);
    QCOMPARE(dialog_->statusText(), message);
    QCOMPARE(field->text(), typed);
    QCOMPARE(page->range().low, before.low);
    QCOMPARE(page->range().high, before.high);
    QCOMPARE(page->chart()->data().curve.values, values);
    QCOMPARE(FirstDifference(dialog_->designCase(), DesignCase{}), QString());

    // Corrected, it is taken and the message goes.
    TypeInto(field,
             edit == QLatin1String("curveValue") ? QStringLiteral("1600") : QStringLiteral("1000"));
    QCOMPARE(dialog_->statusText(), QString());
  }

  void reversedAndExtremeRangesAreDrawn() {
    Open(DesignCase{});
    CurvePage* page = dialog_->curvePage();
    TypeInto(page->findChild<QLineEdit*>("curveTo"), QStringLiteral("1000"));
    TypeInto(page->findChild<QLineEdit*>("curveFrom"), QStringLiteral("3000"));
    QCOMPARE(dialog_->statusText(), QString());
    QCOMPARE(page->range().low, 1000.0);
    QCOMPARE(page->range().high, 3000.0);
    QCOMPARE(page->findChild<QLineEdit*>("curveFrom")->text(), QStringLiteral("1000"));

    // Huge, tiny and sign-crossing ranges: finite figures or not, the chart,
    // the map and the sketch paint without fault (the sanitizer build checks).
    const std::pair<const char*, const char*> ranges[] = {
        {"-1e307", "1e307"}, {"0", "1e-300"}, {"-5000", "5000"}, {"1e20", "1.0000000000001e20"}};
    for (const auto& [from, to] : ranges) {
      TypeInto(page->findChild<QLineEdit*>("curveFrom"), QString::fromLatin1(from));
      TypeInto(page->findChild<QLineEdit*>("curveTo"), QString::fromLatin1(to));
      QCOMPARE(dialog_->statusText(), QString());
      QTest::keyClick(page->slider(), Qt::Key_End);
      QVERIFY(!page->chart()->grab().isNull());
      QVERIFY(!dialog_->sketch()->grab().isNull());
    }
    dialog_->tabs()->setCurrentIndex(1);
    QTRY_VERIFY(dialog_->mapPage()->view()->hasMap() && !dialog_->mapPage()->computing());
    QVERIFY(!dialog_->grab().isNull());
  }

  // The map's colours are the core's outcomes, cell by cell, for either method.
  void mapColoursAreTheCoresOutcomes_data() {
    QTest::addColumn<CheckMethod>("method");
    QTest::newRow("report") << CheckMethod::kReport;
    QTest::newRow("standard") << CheckMethod::kStandard;
  }
  void mapColoursAreTheCoresOutcomes() {
    QFETCH(CheckMethod, method);
    Open(DesignCase{});
    MapPage* page = dialog_->mapPage();
    page->SelectMethod(method);
    dialog_->tabs()->setCurrentIndex(1);
    // A range that shows passing cells and every way of failing the report.
    TypeInto(page->findChild<QLineEdit*>("mapYTo"), QStringLiteral("12000"));
    QTRY_VERIFY(page->view()->hasMap() && !page->computing());
    DesignMapView* view = page->view();
    QCOMPARE(view->plan().method, method);
    QCOMPARE(view->plan().columns, 120);
    QCOMPARE(view->plan().rows, 120);
    QCOMPARE(view->plan().y.high, 12000.0);

    const QImage painted = view->grab().toImage();
    const QRectF marker = view->CellRect(59, 0).united(view->CellRect(60, 119));
    int seen[5] = {};
    for (int row = 1; row < 120; row += 6) {
      for (int column = 2; column < 120; column += 9) {
        const DesignCase cell = MapCellCase(dialog_->designCase(), view->plan(), column, row);
        const CaseOutcome expected =
            method == CheckMethod::kReport ? ReportOutcome(cell) : StandardOutcome(cell);
        ++seen[static_cast<int>(expected)];
        QCOMPARE(view->cells()[static_cast<std::size_t>(row * 120 + column)], expected);
        const QPointF centre = view->CellRect(column, row).center();
        if (std::abs(centre.x() - marker.center().x()) < 16) {
          continue;  // under the marker's cross
        }
        QCOMPARE(painted.pixelColor(centre.toPoint()), OutcomeColour(expected));
      }
    }
    if (method == CheckMethod::kReport) {
      QVERIFY(seen[static_cast<int>(CaseOutcome::kPasses)] > 0);
      QVERIFY(seen[static_cast<int>(CaseOutcome::kOverturning)] > 0);
      QVERIFY(seen[static_cast<int>(CaseOutcome::kSliding)] > 0);
    }
  }

  // Hovering tells a cell's values and outcome; clicking takes both values.
  void mapHoverAndClick() {
    Open(Mixed());
    MapPage* page = dialog_->mapPage();
    dialog_->tabs()->setCurrentIndex(1);
    QTRY_VERIFY(page->view()->hasMap() && !page->computing());
    DesignMapView* view = page->view();
    const MapPlan plan = view->plan();
    const QPoint centre = view->CellRect(17, 93).center().toPoint();
    QCOMPARE(view->CellAt(centre), std::optional<QPoint>(QPoint(17, 93)));

    QMouseEvent move(QEvent::MouseMove, centre, view->mapToGlobal(centre), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    const DesignCase cell = MapCellCase(Mixed(), plan, 17, 93);
    const QString hover = page->findChild<QLabel*>("mapHover")->text();
    QVERIFY2(hover.startsWith(QStringLiteral("B3 = %1 mm，H4 = %2 mm — %3")
                                  .arg(QString::number(cell.wallSection.B3, 'g', 6),
                                       QString::number(cell.wallSection.H4, 'g', 6),
                                       OutcomeText(ReportOutcome(cell)))),
             qPrintable(hover));
    QVERIFY(hover.contains(QString::fromStdString(FormatNumber(CalculateValues(cell).Ks))));

    QTest::mouseClick(view, Qt::LeftButton, {}, centre);
    QCOMPARE(FirstDifference(dialog_->designCase(), cell), QString());
    QCOMPARE(dialog_->sketch()->section().H4, cell.wallSection.H4);
    // The map stays: only its own two fields changed.
    QVERIFY(!page->computing());
  }

  // The map follows a change of any other field, and of the ranges, and the
  // latest request wins over those still under way.
  void mapFollowsTheLatestRequest() {
    Open(DesignCase{});
    MapPage* page = dialog_->mapPage();
    dialog_->tabs()->setCurrentIndex(1);
    QTRY_VERIFY(page->view()->hasMap() && !page->computing());

    dialog_->tabs()->setCurrentIndex(0);
    dialog_->SetValue(*FindDesignField("mu"), 0.45);
    QVERIFY(!page->computing());  // not in view: waits until shown
    dialog_->tabs()->setCurrentIndex(1);
    QVERIFY(page->computing());
    TypeInto(page->findChild<QLineEdit*>("mapXFrom"), QStringLiteral("300"));
    TypeInto(page->findChild<QLineEdit*>("mapYTo"), QStringLiteral("9000"));
    QTRY_VERIFY(!page->computing());
    const MapPlan& plan = page->view()->plan();
    QCOMPARE(plan.x.low, 300.0);
    QCOMPARE(plan.y.high, 9000.0);
    QCOMPARE(page->mapBase().calcParams.mu, 0.45);
    QCOMPARE(page->view()->cells(), ComputeDesignMap(page->mapBase(), plan));

    // The same field on both axes is refused, and no map is shown.
    page->findChild<QComboBox*>("mapYField")
        ->setCurrentIndex(page->findChild<QComboBox*>("mapXField")->currentIndex());
    QCOMPARE(dialog_->statusText(), QStringLiteral("设计图的横轴与纵轴须是两个不同的参数。"));
    QVERIFY(!page->view()->hasMap());
  }

  // Both views export as PNG and SVG; the file is replaced whole.
  void exportWritesPngAndSvg() {
    Open(Mixed());
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    QFile old(png);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();

    QVERIFY(dialog_->ExportTo(png));
    const QImage chart(png);
    QCOMPARE(chart.size(), dialog_->curvePage()->chart()->size() * 2);
    // At twice the size: the legend's sample of the report's line, 8 + 11
    // pixels in and 14 down, is blue.
    QVERIFY(ColourNear(chart, QPointF(38, 28), kReportColour));

    dialog_->tabs()->setCurrentIndex(1);
    QTRY_VERIFY(dialog_->mapPage()->view()->hasMap() && !dialog_->mapPage()->computing());
    const QString svg = dir.filePath(QStringLiteral("map.svg"));
    QVERIFY(dialog_->ExportTo(svg));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), dialog_->mapPage()->view()->size()));
    // Rendered back, a passing cell shows in its colour.
    DesignMapView* view = dialog_->mapPage()->view();
    QImage back(view->size(), QImage::Format_RGB32);
    back.fill(Qt::white);
    {
      QPainter painter(&back);
      renderer.render(&painter);
    }
    const QPointF cell = view->CellRect(110, 2).center();  // wide crest, low wall: passes
    QCOMPARE(view->cells()[2 * 120 + 110], CaseOutcome::kPasses);
    QCOMPARE(back.pixelColor(cell.toPoint()), OutcomeColour(CaseOutcome::kPasses));
  }

  void exportFailureKeepsTheOldFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not png or svg")
        << "chart.jpg" << QStringLiteral("：只能存为 .png 或 .svg 文件。");
    QTest::newRow("no such folder") << "missing/chart.png" << QString();
    QTest::newRow("a folder in the way") << "folder.png" << QString();
    QTest::newRow("cut short by a full disk") << "short.png" << QString();
  }
  void exportFailureKeepsTheOldFile() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Open(DesignCase{});
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    const QString path = dir.filePath(name);
    QFile old(path);
    const bool keepOld = old.open(QIODevice::WriteOnly);
    if (keepOld) {
      old.write("old contents");
      old.close();
    }

    SeenMessage seen;
    ModalStep answer([&](QWidget* modal) { AnswerMessage(modal, &seen); });
    {
      // A write that stops part-way, as on a full disk: smaller than the
      // picture, larger than the old file.
      FileSizeLimit limit(name == QLatin1String("short.png") ? 1000 : RLIM_INFINITY);
      QVERIFY(!dialog_->ExportTo(path));
    }
    QVERIFY(answer.ran());
    QCOMPARE(seen.caption, QStringLiteral("wallcheck"));
    const QString quoted = QString::fromStdString(Quoted(path.toStdString()));
    QVERIFY2(seen.text.contains(quoted), qPrintable(seen.text));
    if (!reason.isEmpty()) {
      QVERIFY2(seen.text.endsWith(reason), qPrintable(seen.text));
    }
    if (keepOld) {
      QFile kept(path);
      QVERIFY(kept.open(QIODevice::ReadOnly));
      QCOMPARE(kept.readAll(), QByteArray("old contents"));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), keepOld ? 1 : 0);
  }

  // 应用 through the main window stores each changed group as its form's save
  // would: the group written, its block rebuilt, the summary shown, the sketch
  // redrawn; the groups not changed keep their blocks, saved or not.
  void applyStoresAsAFormSave_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("section by the slider") << "slider";
    QTest::newRow("parameters by a typed value") << "typed";
    QTest::newRow("soil and section by the map") << "map";
  }
  void applyStoresAsAFormSave() {
    QFETCH(QString, how);
    WallState state;
    state.SaveFillSoil(FillSoil{});  // the soil form saved once, the others never
    CWallDlg window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    DesignCase chosen;
    ModalStep drive([&](QWidget* modal) {
      auto* explorer = qobject_cast<ExplorerDialog*>(modal);
      QVERIFY(explorer != nullptr);
      CurvePage* page = explorer->curvePage();
      if (how == QLatin1String("slider")) {
        for (int i = 0; i < 7; ++i) {
          QTest::keyClick(page->slider(), Qt::Key_Right);
        }
      } else if (how == QLatin1String("typed")) {
        page->SelectField("mu");
        TypeInto(page->findChild<QLineEdit*>("curveValue"), QStringLiteral("0.42"));
      } else {
        MapPage* map = explorer->mapPage();
        QVERIFY(map->SelectFields("psi", "H4"));
        explorer->tabs()->setCurrentIndex(1);
        QTRY_VERIFY(map->view()->hasMap() && !map->computing());
        QTest::mouseClick(map->view(), Qt::LeftButton, {},
                          map->view()->CellRect(90, 20).center().toPoint());
      }
      chosen = explorer->designCase();
      explorer->findChild<QPushButton*>("applyButton")->click();
    });
    window.OnExplore();
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(drive.ran());
    QVERIFY(!FirstDifference(chosen, DesignCase{}).isEmpty());

    WallState expected;
    expected.SaveFillSoil(FillSoil{});
    const auto changed = [&chosen](FieldGroup group) {
      for (const DesignField& field : DesignFields()) {
        if (field.group == group && !SameBits(field.get(chosen), field.get(DesignCase{}))) {
          return true;
        }
      }
      return false;
    };
    if (changed(FieldGroup::FillSoil)) {
      expected.SaveFillSoil(chosen.fillSoil);
    }
    if (changed(FieldGroup::WallSection)) {
      expected.SaveWallSection(chosen.wallSection);
    }
    if (changed(FieldGroup::CalcParams)) {
      expected.SaveCalcParams(chosen.calcParams);
    }
    QCOMPARE(FirstDifference(state.designCase(), expected.designCase()), QString());
    QCOMPARE(state.soilBlock(), expected.soilBlock());
    QCOMPARE(state.sectionBlock(), expected.sectionBlock());
    QCOMPARE(state.paramBlock(), expected.paramBlock());
    QCOMPARE(window.findChild<QPlainTextEdit*>("reportBox")->toPlainText(),
             QString::fromStdString(expected.InputSummary())
                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto* panel = window.findChild<SketchPanel*>("sketchPanel");
    const qreal scale = panel->devicePixelRatioF();
    SketchCanvas raster(qRound(panel->width() * scale), qRound(panel->height() * scale));
    DrawSection(expected, raster);
    if (expected.sectionBlock().empty()) {
      QVERIFY(panel->picture().isNull());
    } else {
      QCOMPARE(panel->picture().convertToFormat(QImage::Format_RGB888), RasterImage(raster));
    }
  }

  // 取消, Esc or the close box, after any amount of exploring, change nothing.
  void cancelChangesNothing_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("取消") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
  }
  void cancelChangesNothing() {
    QFETCH(int, how);
    WallState state;
    state.SaveDesignCase(Mixed());
    CWallDlg window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.ShowReport(state.InputSummary());
    window.DrawSection();
    const WallState before = state;
    const QString report = window.findChild<QPlainTextEdit*>("reportBox")->toPlainText();
    const QImage sketch = PaintedPixels(window.findChild<SketchPanel*>("sketchPanel"));

    ModalStep drive([&](QWidget* modal) {
      auto* explorer = qobject_cast<ExplorerDialog*>(modal);
      QVERIFY(explorer != nullptr);
      QTest::keyClick(explorer->curvePage()->slider(), Qt::Key_PageUp);
      explorer->SetValue(*FindDesignField("gamma"), 20);
      explorer->SetValue(*FindDesignField("q"), 10);
      QVERIFY(!FirstDifference(explorer->designCase(), Mixed()).isEmpty());
      if (how == 0) {
        explorer->findChild<QPushButton*>("cancelButton")->click();
      } else if (how == 1) {
        QTest::keyClick(explorer, Qt::Key_Escape);
      } else {
        explorer->close();
      }
    });
    window.OnExplore();
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(drive.ran());
    QCOMPARE(FirstDifference(state.designCase(), before.designCase()), QString());
    QCOMPARE(state.soilBlock(), before.soilBlock());
    QCOMPARE(state.sectionBlock(), before.sectionBlock());
    QCOMPARE(state.paramBlock(), before.paramBlock());
    QCOMPARE(window.findChild<QPlainTextEdit*>("reportBox")->toPlainText(), report);
    QCOMPARE(PaintedPixels(window.findChild<SketchPanel*>("sketchPanel")), sketch);
  }

 private:
  void Open(const DesignCase& start) {
    dialog_ = std::make_unique<ExplorerDialog>(start);
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
  }

  ModalWatchdog watchdog_;
  std::unique_ptr<ExplorerDialog> dialog_;
};

QTEST_MAIN(ExplorerDialogTest)
#include "explorer_dialog_test.moc"
