/*
 * Drives the main window as a user would, clicking its buttons and typing into the forms, and
 * compares what it shows with the core. The typical sequence keeps a second WallState, applies the
 * same saves to it directly, and expects the window's report text to match that state's summary or
 * calculation. Each test gets a fresh state and window from init, and cleanup fails the test if
 * the watchdog had to close a modal window. SaveForm and Calculate hold the checks common to each
 * step.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "core/legacy/calculation.h"
#include "core/model/wall_state.h"
#include "gui/forms/param_dialog.h"
#include "gui/forms/section_dialog.h"
#include "gui/forms/soil_dialog.h"
#include "gui/sketch_panel.h"
#include "gui/wall_dialog.h"
#include "modal_driver.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

namespace {

// The report box shows line ends as single breaks.
QString Shown(const std::string& report) {
  return QString::fromStdString(report).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

class WallFlowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    state_ = std::make_unique<WallState>();
    // The window works on this state by reference, so the state is created first and replaced only
    // after cleanup has destroyed the previous window.
    window_ = std::make_unique<CWallDlg>(*state_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    window_.reset();
    const QStringList closed = watchdog_.TakeClosed();
    QVERIFY2(closed.isEmpty(), qPrintable("unexpected modal window: " + closed.join(", ")));
  }

  // The typical sequence of use, driven through the windows only; every report
  // must equal the core's for the same values.
  void typicalSequence() {
    WallState expected;

    SaveForm<CSoilDlg>("soilButton", {});
    WALLCHECK_RETURN_IF_FAILED();
    // The form was saved untouched, so its initial texts must stand for the same values as a
    // default-constructed FillSoil.
    expected.SaveFillSoil(FillSoil{});
    QCOMPARE(Report(), Shown(expected.InputSummary()));
    QVERIFY(AllBlack(Sketch()));

    SaveForm<CSectionDlg>("sectionButton", {});
    WALLCHECK_RETURN_IF_FAILED();
    expected.SaveWallSection(WallSection{});
    QCOMPARE(Report(), Shown(expected.InputSummary()));
    const QImage firstSketch = Sketch();
    QVERIFY(!AllBlack(firstSketch));

    SaveForm<CParamDlg>("paramButton", {{"q", "10"}});
    WALLCHECK_RETURN_IF_FAILED();
    CalcParams params;
    params.q = 10;
    expected.SaveCalcParams(params);
    QCOMPARE(Report(), Shown(expected.InputSummary()));

    Calculate();
    QCOMPARE(Report(), Shown(RunCalculation(expected).text));
    // Checks the stored number too, since a matching report alone would not show that the typed
    // "10" reached the window's own state.
    QCOMPARE(state_->designCase().calcParams.q, 10.0);

    // The blanks around 4200 must be ignored when the form is read; fields not typed here keep
    // their defaults, as in the expected section.
    SaveForm<CSectionDlg>("sectionButton", {{"B3", "1200"}, {"H4", " 4200 "}});
    WALLCHECK_RETURN_IF_FAILED();
    WallSection section;
    section.B3 = 1200;
    section.H4 = 4200;
    expected.SaveWallSection(section);
    QCOMPARE(Report(), Shown(expected.InputSummary()));
    QVERIFY(Sketch() != firstSketch);

    Calculate();
    QCOMPARE(Report(), Shown(RunCalculation(expected).text));
  }

  // A form left without saving changes neither the values, nor the report, nor
  // the sketch; the next opening shows the saved values again.
  void cancelledFormChangesNothing() {
    SaveForm<CSectionDlg>("sectionButton", {{"B1", "500"}});
    WALLCHECK_RETURN_IF_FAILED();
    const QString report = Report();
    const QImage sketch = Sketch();

    ModalStep typeThenCancel([](QWidget* modal) {
      modal->findChild<QLineEdit*>("B1")->setText("900");
      modal->findChild<QPushButton*>("cancelButton")->click();
    });
    window_->findChild<QPushButton*>("sectionButton")->click();
    QVERIFY(typeThenCancel.ran());
    QCOMPARE(state_->designCase().wallSection.B1, 500.0);
    QCOMPARE(Report(), report);
    QCOMPARE(Sketch(), sketch);

    QString reopened;
    // If this step never ran, reopened would stay empty and the last comparison would fail, so
    // ran() need not be checked.
    ModalStep look([&](QWidget* modal) {
      reopened = modal->findChild<QLineEdit*>("B1")->text();
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    window_->findChild<QPushButton*>("sectionButton")->click();
    QCOMPARE(reopened, QStringLiteral("500"));
  }

 private:
  // Opens a form from its main-window button, types the given texts and saves.
  template <typename Form>
  void SaveForm(const char* button, const QList<std::pair<const char*, const char*>>& typed) {
    bool saved = false;
    // Set up before the click, because the click does not return until the modal form closes. A
    // failed check inside the step leaves only the lambda, hence the test for failure after the
    // click.
    ModalStep save([&](QWidget* modal) {
      QVERIFY2(qobject_cast<Form*>(modal) != nullptr, qPrintable(modal->windowTitle()));
      for (const auto& [name, text] : typed) {
        modal->findChild<QLineEdit*>(name)->setText(QString::fromUtf8(text));
      }
      modal->findChild<QPushButton*>("saveButton")->click();
      // A form that refuses the values stays visible, so saved remains false and the failure names
      // the button.
      saved = !modal->isVisible();
    });
    window_->findChild<QPushButton*>(button)->click();
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY2(saved, button);
  }

  void Calculate() {
    window_->findChild<QPushButton*>("calculateButton")->click();
    auto* box = window_->findChild<QPlainTextEdit*>("reportBox");
    // The report must be scrolled to its end after a calculation.
    QCOMPARE(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
    QCOMPARE(window_->focusWidget(), box);
  }

  QString Report() const { return window_->findChild<QPlainTextEdit*>("reportBox")->toPlainText(); }
  // The panel's pixels as shown, whether or not a section was ever drawn.
  QImage Sketch() const { return PaintedPixels(window_->findChild<SketchPanel*>("sketchPanel")); }

  // Members are destroyed in reverse order, so the window goes before the state it refers to.
  ModalWatchdog watchdog_;
  std::unique_ptr<WallState> state_;
  std::unique_ptr<CWallDlg> window_;
};

QTEST_MAIN(WallFlowTest)
#include "wall_flow_test.moc"
