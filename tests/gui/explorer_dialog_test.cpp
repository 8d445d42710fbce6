#include "gui/explorer/explorer_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "build_speed.h"
#include "core/check/design_check.h"
#include "core/drawing/section_sketch.h"
#include "core/explore/design_explorer.h"
#include "core/explore/solve.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calculation.h"
#include "core/model/number_field.h"
#include "core/model/wall_state.h"
#include "core/slope/overall_stability.h"
#include "core/text/format_number.h"
#include "core/text/quoted_text.h"
#include "file_size_limit.h"
#include "gui/explorer/curve_page.h"
#include "gui/explorer/design_map_view.h"
#include "gui/explorer/explorer_chart.h"
#include "gui/explorer/explorer_fields.h"
#include "gui/explorer/explorer_style.h"
#include "gui/explorer/map_page.h"
#include "gui/explorer/picture_file.h"
#include "gui/explorer/readout_table.h"
#include "gui/explorer/section_view.h"
#include "gui/message_box.h"
#include "gui/sketch_panel.h"
#include "gui/wall_dialog.h"
#include "modal_driver.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

// The slip-circle layer of a 40 × 40 map: a fraction of a second optimised,
// some seconds under the sanitizers or unoptimised.
constexpr int kLayerTimeoutMs = 120000;
// One field's curves, some thousand slip-circle searches: about a second
// optimised, some tens of seconds under the sanitizers.
constexpr int kCurvesTimeoutMs = kSlowBuild ? 300000 : 60000;

Q_DECLARE_METATYPE(wallcheck::core::CheckMethod)
Q_DECLARE_METATYPE(wallcheck::core::DesignCase)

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

// The standard check's outcome from its own record: the static checks, then
// either situation's bearing verdict, then the earthquake situation.
CaseOutcome StandardOutcome(const DesignCase& designCase) {
  const StandardCheck s = CheckStandard(designCase);
  const bool seismicApplies = s.seismic && s.seismic->applicable;
  return !s.applicable       ? CaseOutcome::kNotApplicable
         : !s.overturningOk  ? CaseOutcome::kOverturning
         : !s.slidingOk      ? CaseOutcome::kSliding
         : !s.eccentricityOk ? CaseOutcome::kEccentricity
         : s.bearing && (!s.bearingOk || (seismicApplies && !s.seismic->bearingOk))
             ? CaseOutcome::kBearing
         : s.seismic && !(seismicApplies && s.seismic->overturningOk && s.seismic->slidingOk &&
                          s.seismic->liftedOk)
             ? CaseOutcome::kSeismic
             : CaseOutcome::kPasses;
}

// Whether a standard map's cell shows what the standard check's record says,
// `others`, or, where that passes, the overall stability's failure, which its
// layer may have put in by now.
bool ShownWithLayer(CaseOutcome shown, CaseOutcome others) {
  return shown == others ||
         (others == CaseOutcome::kPasses && shown == CaseOutcome::kOverallStability);
}

// A wall on cohesionless ground of φ 20° (core: its critical slip circle's F
// is 1.05 < 1.2) that passes every other check of the standard.
DesignCase WeakGround() {
  DesignCase c;
  c.standardCheck.foundationC = 0;
  c.standardCheck.foundationPhi = 20;
  return c;
}

// A wall in an earthquake of intensity 9 on ground of fak 150 kPa, on a fill
// to which the earthquake situation applies.
DesignCase Seismic() {
  DesignCase c = With(DesignCase{}, "beta", 5);
  c.fillSoil.psi = 20;
  c.standardCheck.seismicIntensity = 9;
  c.standardCheck.fak = 150;
  return c;
}

// Whether a segment crosses a rectangle, as a label would be struck through.
bool Crosses(QPointF a, QPointF b, const QRectF& rect) { return ClipSegment(a, b, rect); }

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

// Waits until the curve page has the curves last asked for in view.
[[nodiscard]] bool CurvesIn(const CurvePage* page) {
  return QTest::qWaitFor([page] { return !page->computing(); }, kCurvesTimeoutMs);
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
    QVERIFY(CurvesIn(page));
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
    QVERIFY(CurvesIn(page));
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
    // The solver's smallest passing value lies between the scan's last failing
    // point and its first passing one, and is the first stretch's start; the
    // value shown is the first multiple of the field's step that passes.
    const SmallestPassing& taken = page->solved(CheckMethod::kReport);
    const SolveResult& smallest = taken.solved;
    QVERIFY(smallest.found);
    QVERIFY(smallest.value <= firstPassing);
    QVERIFY(smallest.value > firstPassing - width / kScan || firstPassing == range.low);
    QVERIFY(std::abs(smallest.value - stretches.front().from) <= 2e-6 * width);
    QVERIFY(taken.onStep);
    QVERIFY(SameBits(taken.value, RoundToStep(f, taken.value)));
    QVERIFY(taken.value >= smallest.value && taken.value < smallest.value + f.step);
    QVERIFY(AllChecksPass(With(base, qPrintable(field), taken.value), CheckMethod::kReport));
    QVERIFY(
        !AllChecksPass(With(base, qPrintable(field), taken.value - f.step), CheckMethod::kReport) ||
        taken.value - f.step < range.low);
    QCOMPARE(page->chart()->data().smallest[0].value(), taken.value);

    // Painted: columns well inside a stretch are mostly shaded, columns well
    // outside every stretch carry no shade at all.
    ExplorerChart* chart = page->chart();
    const QImage painted = chart->grab().toImage();
    const QRectF plot = chart->PlotRect(3);
    for (int x = qCeil(plot.left()) + 3; x < plot.right() - 3; x += 7) {
      const double value = range.low + (x - plot.left()) / plot.width() * width;
      const double pixel = width / plot.width();
      bool inside = false;
      bool nearEdge = std::abs(value - taken.value) < 4 * pixel ||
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

    // The marked value is offered: choosing it makes it the current value,
    // as the form will show it.
    emit page->findChild<QLabel*>("smallestLabel")->linkActivated(QStringLiteral("report"));
    QVERIFY(SameBits(f.get(dialog_->designCase()), taken.value));
    QVERIFY(page->findChild<QLabel*>("smallestLabel")
                ->text()
                .contains(ValueWithUnit(f, taken.value).toHtmlEscaped()));
    QCOMPARE(dialog_->readout()->figures(CheckMethod::kReport).AllPass(), true);
  }

  // The slider, its keys and a click in the chart move the current value by
  // the field's display step; the readouts, the cursor and the sketch follow.
  void sliderKeysAndChartClicksMoveTheValue() {
    Open(DesignCase{});
    CurvePage* page = dialog_->curvePage();
    QVERIFY(CurvesIn(page));
    QSlider* slider = page->slider();
    const ValueRange range = page->range();  // B3: 750 to 2250, by 1 mm
    QCOMPARE(slider->maximum(), 1500);
    QCOMPARE(slider->value(), 750);

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(dialog_->designCase().wallSection.B3, 1502.0);
    QCOMPARE(page->chart()->cursorValue(), 1502.0);
    QCOMPARE(page->findChild<QLineEdit*>("curveValue")->text(), QStringLiteral("1502"));
    QCOMPARE(dialog_->sketch()->section().B3, 1502.0);
    const DesignCase now = dialog_->designCase();
    const CalcValues v = CalculateValues(now);
    QVERIFY(SameBits(dialog_->readout()->figures(CheckMethod::kReport).Ks, v.Ks));
    QCOMPARE(dialog_->readout()->CellText(1, CheckMethod::kReport),
             QString::fromStdString(FormatNumber(v.Ks)));
    QCOMPARE(dialog_->readout()->figures(CheckMethod::kStandard).applicable,
             CheckStandard(now).applicable);
    QCOMPARE(FirstDifference(now, With(DesignCase{}, "B3", 1502)), QString());
    QTest::keyClick(slider, Qt::Key_PageUp);  // a twentieth of the range
    QCOMPARE(dialog_->designCase().wallSection.B3, 1577.0);

    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(dialog_->designCase().wallSection.B3, range.high);
    QTest::keyClick(slider, Qt::Key_Home);
    QCOMPARE(dialog_->designCase().wallSection.B3, range.low);

    // A click a quarter of the way across a panel takes the whole millimetre
    // nearest to the point, then the arrow keys go on from there.
    ExplorerChart* chart = page->chart();
    const QRectF plot = chart->PlotRect(2);
    const QPoint quarter(qRound(plot.left() + plot.width() / 4), qRound(plot.center().y()));
    QTest::mouseClick(chart, Qt::LeftButton, {}, quarter);
    const double clicked = std::round(ValueAt(range, (quarter.x() - plot.left()) / plot.width()));
    QCOMPARE(dialog_->designCase().wallSection.B3, clicked);
    QCOMPARE(slider->value(), qRound(clicked - 750));
    QCOMPARE(QApplication::focusWidget(), slider);  // the keys go on from the chart
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(dialog_->designCase().wallSection.B3, clicked + 1);

    // A field of three decimals steps by 0.001, and a click takes a decimal
    // the form shows whole.
    QVERIFY(page->SelectField("mu"));  // 0.15 to 0.45
    QCOMPARE(slider->maximum(), 300);
    QTest::keyClick(slider, Qt::Key_Right);
    QVERIFY(SameBits(dialog_->designCase().calcParams.mu, 0.301));
    QVERIFY(CurvesIn(page));
    QTest::mouseClick(chart, Qt::LeftButton, {}, quarter);
    const double mu = dialog_->designCase().calcParams.mu;
    QVERIFY(SameBits(mu, RoundToStep(mu, 0.001)));
    QVERIFY(FieldText(mu).size() <= 5);  // "0.225"
    QVERIFY(std::abs(mu - ValueAt(page->range(), (quarter.x() - plot.left()) / plot.width())) <=
            0.0005);
    QVERIFY(page->SelectField("B3"));
    QVERIFY(CurvesIn(page));

    // A typed value is taken as typed, even outside the range: no cursor then.
    TypeInto(page->findChild<QLineEdit*>("curveValue"), QStringLiteral("3000.25"));
    QCOMPARE(dialog_->designCase().wallSection.B3, 3000.25);
    QVERIFY(std::isnan(chart->XOf(0, chart->cursorValue())));
    QCOMPARE(slider->value(), slider->maximum());

    // 还原 puts every value back.
    dialog_->findChild<QPushButton*>("restoreButton")->click();
    QCOMPARE(FirstDifference(dialog_->designCase(), DesignCase{}), QString());
    QCOMPARE(page->grid().ValueAt(slider->value()), 1500.0);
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
    QVERIFY(CurvesIn(page));
    const ValueRange before = page->range();
    const std::vector<double> values = page->chart()->data().curve.values;
    QVERIFY(!values.empty());
    TypeInto(field, typed);
    QCOMPARE(dialog_->statusText(), message);
    QCOMPARE(field->text(), typed);
    QCOMPARE(page->range().low, before.low);
    QCOMPARE(page->range().high, before.high);
    QVERIFY(!page->computing());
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
      QVERIFY(CurvesIn(page));
      QCOMPARE(page->chart()->data().range.high, page->range().high);
      QTest::keyClick(page->slider(), Qt::Key_End);
      QVERIFY(!page->chart()->grab().isNull());
      QVERIFY(!dialog_->sketch()->grab().isNull());
    }
    dialog_->tabs()->setCurrentIndex(1);
    QTRY_VERIFY(dialog_->mapPage()->view()->hasMap() && !dialog_->mapPage()->computing());
    QVERIFY(!dialog_->grab().isNull());
  }

  // The curves are computed off the user-interface thread: a request returns
  // at once with the previous curves in view, and of several requests the
  // latest is the one shown, computed from the case as it then stood.
  void curvesFollowTheLatestRequest() {
    Open(DesignCase{});
    CurvePage* page = dialog_->curvePage();
    QVERIFY(CurvesIn(page));
    const ExplorerChart::Data& data = page->chart()->data();
    const std::vector<double> before = data.curve.values;
    auto* smallest = page->findChild<QLabel*>("smallestLabel");
    QSignalSpy ready(page, &CurvePage::curvesReady);

    QVERIFY(page->SelectField("H4"));
    QVERIFY(page->computing());
    QVERIFY(page->chart()->busy());
    QCOMPARE(data.field, FindDesignField("B3"));
    QCOMPARE(data.curve.values, before);
    QCOMPARE(smallest->text(), QStringLiteral("最小满足值：计算中…"));
    QCOMPARE(page->slider()->maximum(), 3800);  // H4 1900 … 5700 by 1 mm at once

    // Newer requests: another field, its range, a change of the case.
    QVERIFY(page->SelectField("mu"));
    TypeInto(page->findChild<QLineEdit*>("curveFrom"), QStringLiteral("0.2"));
    dialog_->SetValue(*FindDesignField("gamma"), 20);
    QVERIFY(CurvesIn(page));
    QCOMPARE(ready.count(), 1);
    const DesignCase base = With(DesignCase{}, "gamma", 20);
    const DesignField& mu = *FindDesignField("mu");
    QCOMPARE(data.field, &mu);
    QCOMPARE(data.range.low, 0.2);
    QCOMPARE(data.range.high, 0.45);
    for (const std::size_t i : {0U, 200U, 399U}) {
      QVERIFY(SameBits(data.curve.report[i].Ks,
                       CalculateValues(With(base, "mu", data.curve.values[i])).Ks));
    }
    const SmallestPassing expected =
        SmallestPassingOnStep(base, mu, data.range, CheckMethod::kReport);
    QCOMPARE(page->solved(CheckMethod::kReport).solved.found, expected.solved.found);
    QVERIFY(SameBits(page->solved(CheckMethod::kReport).value, expected.value));
    QVERIFY(!smallest->text().contains(QStringLiteral("计算中")));
    QVERIFY(!page->chart()->busy());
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
        const CaseOutcome shown =
            view->cells()[static_cast<std::size_t>(row) * 120 + static_cast<std::size_t>(column)];
        QVERIFY(method == CheckMethod::kReport ? shown == expected
                                               : ShownWithLayer(shown, expected));
        const QPointF centre = view->CellRect(column, row).center();
        if (std::abs(centre.x() - marker.center().x()) < 16) {
          continue;  // under the marker's cross
        }
        QCOMPARE(painted.pixelColor(centre.toPoint()), OutcomeColour(shown));
      }
    }
    if (method == CheckMethod::kReport) {
      QVERIFY(seen[static_cast<int>(CaseOutcome::kPasses)] > 0);
      QVERIFY(seen[static_cast<int>(CaseOutcome::kOverturning)] > 0);
      QVERIFY(seen[static_cast<int>(CaseOutcome::kSliding)] > 0);
    }
  }

  // Hovering tells the values a click takes, on their steps, and the outcome
  // and figures they make; clicking takes both values.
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
    // B3 750 … 2250 and H4 1900 … 5700 over 120 cells: centres 968.75 and
    // 4860.833… mm, taken as whole millimetres.
    QCOMPARE(MapColumnValue(plan, 17), 968.75);
    QVERIFY(std::abs(MapRowValue(plan, 93) - 4860.8333333) < 1e-6);
    DesignCase cell = With(Mixed(), "B3", 969);
    cell.wallSection.H4 = 4861;
    const QString hover = page->findChild<QLabel*>("mapHover")->text();
    QVERIFY2(
        hover.startsWith(
            QStringLiteral("B3 = 969 mm，H4 = 4861 mm — %1").arg(OutcomeText(ReportOutcome(cell)))),
        qPrintable(hover));
    QVERIFY(hover.contains(QString::fromStdString(FormatNumber(CalculateValues(cell).Ks))));

    QTest::mouseClick(view, Qt::LeftButton, {}, centre);
    QCOMPARE(FirstDifference(dialog_->designCase(), cell), QString());
    QCOMPARE(dialog_->sketch()->section().H4, 4861.0);
    // The map stays: only its own two fields changed.
    QVERIFY(!page->computing());
  }

  // The standard map colours the earthquake and the bearing capacity, each as
  // the check's record says, and names them in its legend.
  void standardMapShowsEverySituation() {
    Open(Seismic());
    MapPage* page = dialog_->mapPage();
    page->SelectMethod(CheckMethod::kStandard);
    QVERIFY(page->SelectFields("mu", "fak"));
    dialog_->tabs()->setCurrentIndex(1);
    QTRY_VERIFY(page->view()->hasMap() && !page->computing());
    DesignMapView* view = page->view();
    const QImage painted = view->grab().toImage();
    int seen[kCaseOutcomes] = {};
    for (int row = 1; row < 120; row += 5) {
      for (int column = 3; column < 120; column += 7) {
        const CaseOutcome expected =
            StandardOutcome(MapCellCase(dialog_->designCase(), view->plan(), column, row));
        const CaseOutcome shown =
            view->cells()[static_cast<std::size_t>(row) * 120 + static_cast<std::size_t>(column)];
        QVERIFY(ShownWithLayer(shown, expected));
        const QPointF centre = view->CellRect(column, row).center();
        const QPointF marker(view->CellRect(59, 0).center().x(), 0);
        if (std::abs(centre.x() - marker.x()) > 16) {
          QCOMPARE(painted.pixelColor(centre.toPoint()), OutcomeColour(shown));
        }
        ++seen[static_cast<int>(expected)];
      }
    }
    QVERIFY(seen[static_cast<int>(CaseOutcome::kPasses)] > 0);
    QVERIFY(seen[static_cast<int>(CaseOutcome::kBearing)] > 0);
    QVERIFY(seen[static_cast<int>(CaseOutcome::kSeismic)] > 0);
    const std::vector<CaseOutcome>& legend = view->legend();
    for (const CaseOutcome outcome : {CaseOutcome::kBearing, CaseOutcome::kSeismic}) {
      QVERIFY(std::find(legend.begin(), legend.end(), outcome) != legend.end());
    }
    QCOMPARE(OutcomeText(CaseOutcome::kSeismic), QStringLiteral("地震工况不满足"));
    QCOMPARE(OutcomeText(CaseOutcome::kBearing), QStringLiteral("承载力不满足"));
    // The readout's verdict is the same outcome.
    QCOMPARE(dialog_->readout()->CellText(4, CheckMethod::kStandard),
             OutcomeText(StandardOutcome(dialog_->designCase())));
  }

  // A standard map shows the other checks at once, then its overall-stability
  // layer over the cells that pass the rest, each as the core's search says.
  // Here μ passes sliding only in the last few columns (Ks = 5.94·μ ≥ 1.3
  // from μ = 0.219), and the ground's φ takes the slip circle's F across 1.2
  // (at about 25.5°). A coarse map keeps the searches few.
  void standardMapGainsTheOverallStabilityLayer() {
    Open(WeakGround());
    // The readout's verdict of the case itself has the overall stability.
    QCOMPARE(dialog_->readout()->CellText(4, CheckMethod::kStandard),
             OutcomeText(CaseOutcome::kOverallStability));
    MapPage* page = dialog_->mapPage();
    constexpr int n = 40;
    page->SetCells(n);
    page->SelectMethod(CheckMethod::kStandard);
    QVERIFY(page->SelectFields("mu", "foundationPhi"));
    TypeInto(page->findChild<QLineEdit*>("mapXFrom"), QStringLiteral("0.1"));
    TypeInto(page->findChild<QLineEdit*>("mapXTo"), QStringLiteral("0.222"));
    TypeInto(page->findChild<QLineEdit*>("mapYFrom"), QStringLiteral("15"));
    TypeInto(page->findChild<QLineEdit*>("mapYTo"), QStringLiteral("35"));
    std::vector<CaseOutcome> first;
    const QObject receiver;
    connect(page, &MapPage::mapReady, &receiver, [&] { first = page->view()->cells(); });
    QSignalSpy passes(page, &MapPage::overallPassDone);
    QStringList progress;
    connect(page->view(), &DesignMapView::busyTextChanged, &receiver,
            [&] { progress << page->view()->busyText(); });
    dialog_->tabs()->setCurrentIndex(1);
    QTRY_VERIFY(!first.empty());
    const MapPlan plan = page->view()->plan();
    QCOMPARE(plan.columns, n);
    QCOMPARE(plan.x.high, 0.222);
    QCOMPARE(plan.y.low, 15.0);
    // First the other checks alone, the layer still to come.
    QCOMPARE(first, ComputeDesignMap(page->mapBase(), plan));
    QVERIFY(std::count(first.begin(), first.end(), CaseOutcome::kSliding) > n * n * 5 / 6);
    QVERIFY(std::count(first.begin(), first.end(), CaseOutcome::kPasses) >= n);

    QTRY_VERIFY_WITH_TIMEOUT(passes.count() == 1 && !page->overallComputing(), kLayerTimeoutMs);
    // The busy line counted the rows as they came.
    QVERIFY(progress.contains(QStringLiteral("整体稳定计算中… 0/%1 行").arg(n)));
    const std::vector<CaseOutcome>& cells = page->view()->cells();
    int seen[kCaseOutcomes] = {};
    for (int row = 0; row < n; ++row) {
      for (int column = 0; column < n; ++column) {
        const std::size_t i = static_cast<std::size_t>(row) * n + static_cast<std::size_t>(column);
        ++seen[static_cast<int>(cells[i])];
        if (first[i] != CaseOutcome::kPasses) {
          QCOMPARE(cells[i], first[i]);  // the layer touches passing cells alone
        } else if (row % 3 == 0) {
          const DesignCase cell = MapCellCase(page->mapBase(), plan, column, row);
          const bool holds = CheckDesign(cell).pass;
          QCOMPARE(cells[i], holds ? CaseOutcome::kPasses : CaseOutcome::kOverallStability);
        }
      }
    }
    QVERIFY(seen[static_cast<int>(CaseOutcome::kOverallStability)] > 0);
    QVERIFY(seen[static_cast<int>(CaseOutcome::kPasses)] > 0);
    const std::vector<CaseOutcome>& legend = page->view()->legend();
    QVERIFY(std::find(legend.begin(), legend.end(), CaseOutcome::kOverallStability) !=
            legend.end());
    QCOMPARE(OutcomeText(CaseOutcome::kOverallStability), QStringLiteral("整体稳定不满足"));
    // Painted so: the last column's lowest row (φ 15°) fails the slip circle.
    QCOMPARE(cells[n - 1], CaseOutcome::kOverallStability);
    const QImage painted = page->view()->grab().toImage();
    QCOMPARE(painted.pixelColor(page->view()->CellRect(n - 1, 0).center().toPoint()),
             OutcomeColour(CaseOutcome::kOverallStability));
    QCOMPARE(page->view()->busyText(), QString());

    // A new range starts the map again, the other checks first.
    first.clear();
    TypeInto(page->findChild<QLineEdit*>("mapYTo"), QStringLiteral("30"));
    QTRY_VERIFY(!first.empty());
    QVERIFY(std::count(first.begin(), first.end(), CaseOutcome::kOverallStability) == 0);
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

  // Both views export as PNG and SVG under a title line naming the design
  // file and what is explored; the file is replaced whole; the map's cells
  // are one image, without seams between them.
  void exportWritesPngAndSvg() {
    Open(Mixed());
    dialog_->SetCaseFile(QStringLiteral("/projects/东区/挡土墙 A.json"));
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    QFile old(png);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();

    QVERIFY(CurvesIn(dialog_->curvePage()));
    const QString chartTitle = dialog_->ExportTitle();
    QCOMPARE(chartTitle, QStringLiteral("设计探索 · 单参数 — 挡土墙 A.json — B3 墙顶宽 750 … 2250 "
                                        "mm，当前 B3 = 1500 mm"));
    QVERIFY(dialog_->ExportTo(png));
    const QImage chart(png);
    const QSize chartSize = dialog_->curvePage()->chart()->size();
    const int band = TitleBandHeight(chartTitle, chartSize.width());
    QVERIFY(band >= 16 && band < 60);
    QCOMPARE(chart.size(), QSize(chartSize.width(), chartSize.height() + band) * 2);
    QCOMPARE(chart.text(QStringLiteral("Title")), chartTitle);
    // Under the title, at twice the size: the legend's sample of the report's
    // line, 8 + 11 pixels in and 14 down, is blue; the title line has ink.
    QVERIFY(ColourNear(chart, QPointF(38, 28 + 2 * band), kReportColour));
    bool ink = false;
    for (int x = 0; x < chart.width() / 2 && !ink; ++x) {
      for (int y = 0; y < 2 * band && !ink; ++y) {
        ink = chart.pixelColor(x, y).lightness() < 100;
      }
    }
    QVERIFY(ink);

    MapPage* page = dialog_->mapPage();
    page->SelectMethod(CheckMethod::kStandard);
    dialog_->SetValue(*FindDesignField("seismicIntensity"), 8);
    dialog_->tabs()->setCurrentIndex(1);
    QTRY_VERIFY(page->view()->hasMap() && !page->computing());
    const QString mapTitle = dialog_->ExportTitle();
    QCOMPARE(mapTitle,
             QStringLiteral("设计探索 · 设计图 (规范复核) — 挡土墙 A.json — 横轴 B3 墙顶宽 "
                            "750 … 2250 mm，纵轴 H4 墙身高 1900 … 5700 mm；规范复核: 8度 "
                            "0.20g"));
    dialog_->SetValue(*FindDesignField("seismicIntensity"), 0);
    QTRY_VERIFY(page->view()->hasMap() && !page->computing());
    const QString svg = dir.filePath(QStringLiteral("map.svg"));
    QVERIFY(dialog_->ExportTo(svg));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.count("<image"), 1);
    QVERIFY(bytes.contains("<title>" + dialog_->ExportTitle().toUtf8() + "</title>"));
    QVERIFY(bytes.contains("挡土墙 A.json"));  // drawn as text too

    DesignMapView* view = page->view();
    const int mapBand = TitleBandHeight(dialog_->ExportTitle(), view->width());
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(0, 0, view->width(), view->height() + mapBand));
    QImage back(renderer.viewBox().size(), QImage::Format_RGB32);
    back.fill(Qt::white);
    {
      QPainter painter(&back);
      renderer.render(&painter);
    }
    const QPointF passing = view->CellRect(110, 2).center();  // wide crest, low wall
    QCOMPARE(view->cells()[2 * 120 + 110], CaseOutcome::kPasses);
    QCOMPARE(back.pixelColor(passing.toPoint() + QPoint(0, mapBand)),
             OutcomeColour(CaseOutcome::kPasses));
    // Where a cell and the ones around it share an outcome, every pixel from
    // its centre to the centre of the cell above is that outcome's colour: no
    // lighter line between the rows.
    const QRectF marker = view->CellRect(59, 0).united(view->CellRect(60, 119));
    int checked = 0;
    for (int row = 1; row < 118; row += 3) {
      for (int column = 1; column < 119; column += 4) {
        const CaseOutcome outcome =
            view->cells()[static_cast<std::size_t>(row) * 120 + static_cast<std::size_t>(column)];
        bool uniform = true;
        for (int dr = -1; dr <= 2; ++dr) {
          for (int dc = -1; dc <= 1; ++dc) {
            uniform = uniform && view->cells()[static_cast<std::size_t>(row + dr) * 120 +
                                               static_cast<std::size_t>(column + dc)] == outcome;
          }
        }
        const QPointF low = view->CellRect(column, row).center();
        if (!uniform || std::abs(low.x() - marker.center().x()) < 16) {
          continue;
        }
        const QPointF high = view->CellRect(column, row + 1).center();
        for (int y = qRound(high.y()); y <= qRound(low.y()); ++y) {
          QCOMPARE(back.pixelColor(qRound(low.x()), y + mapBand), OutcomeColour(outcome));
        }
        ++checked;
      }
    }
    QVERIFY(checked > 300);
  }

  // The limits' and the smallest values' labels lie where no curve crosses
  // them, over none of the marker or limit lines, none over another, all
  // inside their panel. The curves are taken from the chart's data, point by
  // point, not from what it drew.
  void labelsAreNotStruckThrough_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("mu");
    QTest::newRow("crest width: Ks crosses its limit") << "B3" << 0.3;
    QTest::newRow("friction") << "mu" << 0.3;
    QTest::newRow("wall height") << "H4" << 0.45;
    QTest::newRow("sliding limit, the diagonal") << "Ksm" << 0.4;
    QTest::newRow("fill slope") << "beta" << 0.4;
  }
  void labelsAreNotStruckThrough() {
    QFETCH(QString, field);
    QFETCH(double, mu);
    Open(With(DesignCase{}, "mu", mu));
    CurvePage* page = dialog_->curvePage();
    QVERIFY(page->SelectField(field.toStdString()));
    QVERIFY(CurvesIn(page));
    ExplorerChart* chart = page->chart();
    const ExplorerChart::Data& data = chart->data();
    int labelled = 0;
    for (int panel = 0; panel < ExplorerChart::kPanels; ++panel) {
      const QRectF plot = chart->PlotRect(panel);
      const std::vector<ExplorerChart::Label> labels = chart->LabelsIn(chart->size(), panel);
      for (std::size_t k = 0; k < labels.size(); ++k) {
        const QRectF& rect = labels[k].rect;
        QVERIFY2(plot.contains(rect), qPrintable(labels[k].text));
        for (std::size_t other = 0; other < k; ++other) {
          QVERIFY(!rect.intersects(labels[other].rect));
        }
        for (const std::vector<CheckFigures>* curve : {&data.curve.report, &data.curve.standard}) {
          for (std::size_t i = 1; i < curve->size(); ++i) {
            const auto figure = [&](const CheckFigures& f) {
              return panel == 0 ? f.Kt : panel == 1 ? f.Ks : panel == 2 ? f.eOverB : f.Pkmax;
            };
            const CheckFigures& a = (*curve)[i - 1];
            const CheckFigures& b = (*curve)[i];
            const QPointF pa(chart->XOf(panel, data.curve.values[i - 1]),
                             chart->YOf(panel, figure(a)));
            const QPointF pb(chart->XOf(panel, data.curve.values[i]), chart->YOf(panel, figure(b)));
            if (!a.applicable || !b.applicable || !std::isfinite(pa.y()) ||
                !std::isfinite(pb.y()) || std::isnan(pa.x()) || std::isnan(pb.x())) {
              continue;
            }
            QVERIFY2(!Crosses(pa, pb, rect),
                     qPrintable(QStringLiteral("%1 crossed in panel %2 near %3")
                                    .arg(labels[k].text)
                                    .arg(panel)
                                    .arg(data.curve.values[i])));
          }
        }
        for (const std::optional<double>& smallest : data.smallest) {
          if (smallest) {
            const double x = chart->XOf(panel, *smallest);
            QVERIFY(std::isnan(x) || !(rect.left() < x && x < rect.right()));
          }
        }
        ++labelled;
      }
    }
    QVERIFY(labelled >= 3);  // the limits of Kt, Ks and e/b, at least
  }

  // A screen of 1366 × 768 at scale 1, and one of 1600 × 1000 at scale 2 (800 ×
  // 500 logical pixels, the room the layout has): the window opens inside
  // the screen with its buttons and the panel beside the views in sight, and
  // what does not fit scrolls.
  void fitsSmallScreens_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");
    QTest::newRow("1366 × 768") << QSize(1366, 768) << 1.0;
    QTest::newRow("1600 × 1000 at scale 2") << QSize(1600, 1000) << 2.0;
  }
  void fitsSmallScreens() {
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    const QSize logical = screen / scale;
    // The screen is the platform's from its start: this test runs itself
    // again on one of that size and checks there.
    if (qEnvironmentVariableIsEmpty("WALLCHECK_SMALL_SCREEN")) {
      QTemporaryDir dir;
      const QString config = dir.filePath(QStringLiteral("screen.json"));
      QFile file(config);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"),
                                            QJsonArray{QJsonObject{
                                                {QStringLiteral("name"), QStringLiteral("small")},
                                                {QStringLiteral("width"), logical.width()},
                                                {QStringLiteral("height"), logical.height()},
                                                {QStringLiteral("dpr"), scale}}}}})
                     .toJson());
      file.close();
      QProcess child;
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(QStringLiteral("WALLCHECK_SMALL_SCREEN"), QStringLiteral("1"));
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                         QStringLiteral("offscreen:configfile=") + config);
      child.setProcessEnvironment(environment);
      child.setProcessChannelMode(QProcess::MergedChannels);
      child.start(
          QCoreApplication::applicationFilePath(),
          {QStringLiteral("fitsSmallScreens:") + QString::fromUtf8(QTest::currentDataTag())});
      QVERIFY(child.waitForFinished(60000));
      QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
               child.readAll().constData());
      return;
    }
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(available.size(), logical);
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), scale);

    Open(DesignCase{});
    ExplorerDialog* dialog = dialog_.get();
    QCOMPARE(dialog->size(), ExplorerDialog::FittedSize(available));
    QVERIFY(dialog->width() <= logical.width() - 16);
    QVERIFY(dialog->height() <= logical.height() - 48);
    QVERIFY(dialog->minimumSizeHint().width() <= dialog->width());
    QVERIFY(dialog->minimumSizeHint().height() <= dialog->height());
    QVERIFY2(available.contains(dialog->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3×%4")
                            .arg(dialog->frameGeometry().x())
                            .arg(dialog->frameGeometry().y())
                            .arg(dialog->frameGeometry().width())
                            .arg(dialog->frameGeometry().height())));
    // The buttons in sight, side by side, under the scrolled views.
    const QRect scrolled = dialog->scrollArea()->geometry();
    std::vector<QRect> buttons;
    for (const char* name : {"restoreButton", "exportButton", "applyButton", "closeButton"}) {
      auto* button = dialog->findChild<QPushButton*>(name);
      QVERIFY(button->isVisible());
      const QRect at(button->mapTo(dialog, QPoint(0, 0)), button->size());
      QVERIFY2(dialog->rect().contains(at), name);
      QVERIFY(!at.intersects(scrolled));
      for (const QRect& other : buttons) {
        QVERIFY(!at.intersects(other));
      }
      buttons.push_back(at);
    }
    // The views keep their minimum size and scroll where the window is smaller.
    QWidget* content = dialog->scrollArea()->widget();
    QVERIFY(content->width() >= content->minimumSizeHint().width());
    QVERIFY(content->height() >= content->minimumSizeHint().height());
    const bool narrow =
        dialog->scrollArea()->viewport()->width() < content->minimumSizeHint().width();
    QCOMPARE(dialog->scrollArea()->horizontalScrollBar()->maximum() > 0, narrow);
    if (scale == 1) {
      QVERIFY(!narrow);  // room enough at 1366 × 768: no scrolling across
      QCOMPARE(dialog->scrollArea()->verticalScrollBar()->maximum(), 0);
    }
    // The panel at the right of the views stays in sight across, whole, and
    // scrolls down on its own where the window is too low for it.
    QScrollArea* side = dialog->sideScrollArea();
    const QRect sideAt(side->mapTo(dialog, QPoint(0, 0)), side->size());
    QVERIFY(dialog->rect().contains(sideAt));
    QVERIFY(sideAt.left() > scrolled.right());
    QCOMPARE(side->horizontalScrollBar()->maximum(), 0);
    for (QWidget* part :
         {static_cast<QWidget*>(dialog->readout()), static_cast<QWidget*>(dialog->sketch())}) {
      const QRect at(part->mapTo(side->viewport(), QPoint(0, 0)), part->size());
      QVERIFY(at.left() >= 0 && at.right() < side->viewport()->width());
    }
    QWidget* panel = dialog->sidePanel();
    QVERIFY(panel->height() >= panel->minimumSizeHint().height());
    QCOMPARE(side->verticalScrollBar()->maximum() > 0,
             panel->minimumSizeHint().height() > side->viewport()->height());
  }

  // The window follows the main window's case: a field changed there takes
  // its new value, one explored here keeps its own; 还原 goes back to the new
  // case. 应用 hands the values out and, shown beside the main window, stays.
  void followsTheMainCase() {
    Open(DesignCase{});
    CurvePage* page = dialog_->curvePage();
    QTest::keyClick(page->slider(), Qt::Key_Right);  // B3 1501, not applied
    DesignCase main;
    main.fillSoil.gamma = 19.5;
    main.calcParams.mu = 0.42;
    dialog_->FollowCase(main);
    DesignCase expected = main;
    expected.wallSection.B3 = 1501;
    QCOMPARE(FirstDifference(dialog_->designCase(), expected), QString());
    // Every view follows: the figures, the curves, the map when shown.
    QVERIFY(SameBits(dialog_->readout()->figures(CheckMethod::kReport).Ks,
                     CalculateValues(expected).Ks));
    QVERIFY(CurvesIn(page));
    const ExplorerChart::Data& data = page->chart()->data();
    QVERIFY(SameBits(data.curve.report[100].Ks,
                     CalculateValues(With(expected, "B3", data.curve.values[100])).Ks));
    dialog_->tabs()->setCurrentIndex(1);
    QTRY_VERIFY(dialog_->mapPage()->view()->hasMap() && !dialog_->mapPage()->computing());
    QCOMPARE(dialog_->mapPage()->mapBase().fillSoil.gamma, 19.5);

    QSignalSpy applied(dialog_.get(), &ExplorerDialog::applied);
    dialog_->findChild<QPushButton*>("applyButton")->click();
    QCOMPARE(applied.size(), 1);
    QCOMPARE(FirstDifference(applied.at(0).at(0).value<DesignCase>(), expected), QString());
    QVERIFY(dialog_->isVisible());

    dialog_->findChild<QPushButton*>("restoreButton")->click();
    QCOMPARE(FirstDifference(dialog_->designCase(), main), QString());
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
    QCOMPARE(seen.caption, QString::fromUtf8(kMessageBoxTitle));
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
  // The explorer is a window beside the main one: asked again it comes to
  // the front, and it follows each change of the main window's case.
  void explorerFollowsTheMainWindow() {
    WallState state;
    CWallDlg window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.OnExplore();
    QPointer<ExplorerDialog> explorer = window.explorerWindow();
    QVERIFY(explorer != nullptr && explorer->isVisible());
    window.OnExplore();
    QCOMPARE(window.explorerWindow(), explorer.data());

    ModalStep save([](QWidget* modal) {
      modal->findChild<QLineEdit*>("B3")->setText("1600");
      modal->findChild<QPushButton*>("saveButton")->click();
    });
    window.findChild<QPushButton*>("sectionButton")->click();
    QVERIFY(save.ran());
    QCOMPARE(explorer->designCase().wallSection.B3, 1600.0);

    explorer->close();
    QTRY_VERIFY(explorer == nullptr);
    QVERIFY(window.explorerWindow() == nullptr);
  }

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

    window.OnExplore();
    ExplorerDialog* explorer = window.explorerWindow();
    QVERIFY(explorer != nullptr);
    QVERIFY(!explorer->isModal());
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
    const DesignCase chosen = explorer->designCase();
    explorer->findChild<QPushButton*>("applyButton")->click();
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

  // 关闭, Esc or the close box, after any amount of exploring, change nothing.
  void cancelChangesNothing_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("关闭") << 0;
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

    window.OnExplore();
    QPointer<ExplorerDialog> explorer = window.explorerWindow();
    QVERIFY(explorer != nullptr);
    QTest::keyClick(explorer->curvePage()->slider(), Qt::Key_PageUp);
    explorer->SetValue(*FindDesignField("gamma"), 20);
    explorer->SetValue(*FindDesignField("q"), 10);
    QVERIFY(!FirstDifference(explorer->designCase(), Mixed()).isEmpty());
    if (how == 0) {
      explorer->findChild<QPushButton*>("closeButton")->click();
    } else if (how == 1) {
      QTest::keyClick(explorer, Qt::Key_Escape);
    } else {
      explorer->close();
    }
    QTRY_VERIFY(explorer == nullptr);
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
