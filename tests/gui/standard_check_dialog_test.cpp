/*
 * Checks the window that sets two calculations of one retaining wall side by side, by reading its
 * widgets and comparing their text with results computed here from the core. A test fills a
 * DesignCase, saves it into a WallState and builds the dialog on that state, or opens it through
 * the main window. Widgets are found by object name, so those names are part of what is tested.
 * The state is declared before the window, so it is destroyed after it. Where an action opens a
 * modal window, the step that answers it is set up before the action is triggered.
 */
#include "gui/standard/standard_check_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>

#include "core/check/design_check.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calculation.h"
#include "core/model/wall_state.h"
#include "core/slope/overall_stability.h"
#include "core/text/format_number.h"
#include "gui/verdict_palette.h"
#include "gui/wall_dialog.h"
#include "modal_driver.h"
#include "verdict_fixtures.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

namespace {

// Takes the length from the string instead of searching for a terminator. The cast is needed
// because Qt's sizes are signed and the standard library's are not.
QString Text(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Expected figures go through the core's own formatting, so cells are compared as text and the
// tests need no tolerance of their own.
QString Number(double value) { return Text(ValueText(value)); }

// The working as the text box shows it: LF for CR LF.
// The standard check's working and, under its title, the overall
// stability's, as the window shows them.
QString ShownWorking(const DesignCase& designCase) {
  std::string working;
  // Called for the text it writes through the pointer; the result is dropped here and asked for
  // again below.
  CheckStandard(designCase, &working);
  // A case outside the method gets no overall stability chapter, so the expected text then ends
  // with the standard check's own working.
  if (CheckStandard(designCase).applicable) {
    AppendOverallStabilityChapter(designCase, working);
  }
  QString text = Text(working);
  // The text box gives its line breaks back as a single LF, so a CR LF left here would make every
  // comparison of a multi-line working fail.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

// A state with the whole case saved at once, for tests that do not care about the separate forms.
WallState SavedState(const DesignCase& designCase) {
  WallState state;
  state.SaveDesignCase(designCase);
  return state;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the test of the same name, which then runs once for each row.
class StandardCheckDialogTest : public QObject {
  Q_OBJECT

  static constexpr int kStandard = StandardCheckDialog::kStandardColumn;

  // One watchdog serves all the tests; cleanup() collects what it closed after each of them.
  ModalWatchdog watchdog_;

  // Gives null when the dialog has no table of that name.
  static QTableWidget* Table(StandardCheckDialog& dialog) {
    return dialog.findChild<QTableWidget*>(QStringLiteral("comparisonTable"));
  }

  // The row whose quantity is `quantity`, or -1.
  static int RowOf(QTableWidget* table, const QString& quantity) {
    // Compares the whole text and returns the first match. Each row needs an item in the quantity
    // column, since the pointer is used unchecked. A caller that passes the result on to item()
    // relies on the quantity being there, because item() gives null for row -1.
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->item(row, StandardCheckDialog::kQuantityColumn)->text() == quantity) {
        return row;
      }
    }
    return -1;
  }

 private slots:
  // Qt Test calls this after each test and each data row, so a modal window that no step answered
  // fails the test that opened it and not a later one.
  void cleanup() {
    const QStringList closed = watchdog_.TakeClosed();
    QVERIFY2(closed.isEmpty(), qPrintable("unexpected modal window: " + closed.join(", ")));
  }

  void tableHoldsBothMethodsForTheDefaults() {
    const DesignCase defaults;
    const WallState state = SavedState(defaults);
    StandardCheckDialog dialog(state);
    QTableWidget* table = Table(dialog);
    QVERIFY(table != nullptr);
    // QCOMPARE wants the same type on both sides, hence the cast.
    QCOMPARE(table->columnCount(), int(StandardCheckDialog::kColumnCount));

    // Both results are computed from the case itself and not read back from the dialog, so a wrong
    // column or member in the table shows up as a difference.
    const CalcValues v = CalculateValues(defaults);
    const StandardCheck s = CheckStandard(defaults);
    QVERIFY(s.applicable);
    // Every value that both methods compute, then the three verdicts, in the
    // order of the core's tables.
    int row = 0;
    for (const StandardValueField& value : StandardValueFields()) {
      // A value with no counterpart in the report has no row. `row` stays where it is, so the next
      // shared value is expected directly below the last one, without a gap.
      if (value.report.member == nullptr) {
        continue;
      }
      const QString context = Text(std::string(value.report.symbol));
      QCOMPARE(table->item(row, StandardCheckDialog::kQuantityColumn)->text(), context);
      // The member pointer binds tighter than the multiplication: the report's value is fetched
      // first, then scaled to the standard's unit, and only then formatted. For z the factor turns
      // mm into m.
      QVERIFY2(table->item(row, StandardCheckDialog::kReportColumn)->text() ==
                   Number(v.*value.report.member * value.report.toStandardUnit),
               qPrintable(context));
      QVERIFY2(
          table->item(row, StandardCheckDialog::kStandardColumn)->text() == Number(s.*value.member),
          qPrintable(context));
      QVERIFY2(table->item(row, StandardCheckDialog::kUnitColumn)->text() ==
                   Text(std::string(value.report.unit)),
               qPrintable(context));
      QVERIFY2(
          !(table->item(row, StandardCheckDialog::kStandardColumn)->flags() & Qt::ItemIsEditable),
          qPrintable(context));
      ++row;
    }
    // The defaults' verdicts: the report's sliding fails, the standard's passes.
    const char* const verdicts[][3] = {{"抗倾覆稳定性", "满足", "满足"},
                                       {"抗滑移稳定性", "不满足", "满足"},
                                       {"偏心距", "满足", "满足"}};
    // `row` carries on from the values, so this also checks that the verdicts follow directly
    // under them and in this order.
    for (const auto& [quantity, report, standard] : verdicts) {
      QCOMPARE(table->item(row, StandardCheckDialog::kQuantityColumn)->text(), Text(quantity));
      QCOMPARE(table->item(row, StandardCheckDialog::kReportColumn)->text(), Text(report));
      QCOMPARE(table->item(row, StandardCheckDialog::kStandardColumn)->text(), Text(standard));
      ++row;
    }
    // `row` has now counted each expected row, so an extra one at the end of the table fails here.
    QCOMPARE(table->rowCount(), row);
    // The report's mm become m: its z of the defaults is its section's centroid
    // height; the unit says so.
    QCOMPARE(table->item(RowOf(table, "z"), StandardCheckDialog::kReportColumn)->text(),
             Number(v.z / 1000));
    QCOMPARE(table->item(RowOf(table, "z"), StandardCheckDialog::kUnitColumn)->text(),
             QStringLiteral("m(计算书为mm,已换算)"));
    // The report's figures are the ones it prints: its Ks fails, 1.163.
    QCOMPARE(table->item(RowOf(table, "Ks"), StandardCheckDialog::kReportColumn)->text(),
             QString("1.163"));
  }

  void verdictsInColour() {
    const WallState state = SavedState(DesignCase{});
    StandardCheckDialog dialog(state);
    QTableWidget* table = Table(dialog);
    for (const char* quantity : {"抗倾覆稳定性", "抗滑移稳定性", "偏心距"}) {
      const int row = RowOf(table, QString::fromUtf8(quantity));
      QVERIFY2(row >= 0, quantity);
      for (const int column :
           {StandardCheckDialog::kReportColumn, StandardCheckDialog::kStandardColumn}) {
        const QTableWidgetItem* item = table->item(row, column);
        // The expected colour is derived from the text in the cell, so this checks that the two
        // agree; whether the text itself is right is checked in the test of the defaults.
        const QColor expected = VerdictColour(item->text() == "满足");
        QVERIFY2(item->foreground().color() == expected, quantity);
      }
    }
    // Painted, the failing verdict shows its red.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const int row = RowOf(table, "抗滑移稳定性");
    // visualRect() answers in the viewport's coordinates, which is why the viewport is grabbed
    // below and not the table. Column 1 holds the report's verdict, the one that fails for the
    // defaults.
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    const QImage picture = table->viewport()->grab(cell).toImage();
    bool red = false;
    // Looks for one red pixel and stops at the first, as glyph shapes and smoothing differ between
    // platforms.
    for (int y = 0; y < picture.height() && !red; ++y) {
      for (int x = 0; x < picture.width() && !red; ++x) {
        const QColor pixel = picture.pixelColor(x, y);
        // White background (255, 255, 255) fails on green and blue, black text (0, 0, 0) fails on
        // red, so neither can pass for the verdict's colour.
        red = pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100;
      }
    }
    QVERIFY(red);
  }

  void workingIsTheCoresTextSelectableAndReadOnly() {
    DesignCase designCase;
    designCase.calcParams.q = 150;  // the base partly lifts
    const WallState state = SavedState(designCase);
    StandardCheckDialog dialog(state);
    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("standardText"));
    QVERIFY(text != nullptr);
    QCOMPARE(text->toPlainText(), ShownWorking(designCase));
    QVERIFY(text->isReadOnly());
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // Makes sure the load of 150 really reaches the case of a partly lifted base; otherwise the
    // comparison above would only cover the ordinary working.
    QVERIFY(text->toPlainText().contains("基底部分脱开"));
    // Half-width, fixed ASCII: "i" as wide as "W".
    const QFontMetrics metrics(text->font());
    // The two letters have equal widths only in a fixed-pitch font, which the working needs for
    // its columns to line up.
    QCOMPARE(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
  }

  void caseOutsideTheMethodShowsWhy() {
    DesignCase designCase;
    designCase.wallSection.beta = 30;  // steeper than φ: no real root
    const WallState state = SavedState(designCase);
    StandardCheckDialog dialog(state);
    const StandardCheck s = CheckStandard(designCase);
    // The rest of the test means nothing unless the core rejects this case.
    QVERIFY(!s.applicable);
    QTableWidget* table = Table(dialog);
    // The row stays in the table and its value becomes a dash, so RowOf() still finds it.
    QCOMPARE(table->item(RowOf(table, "Kt"), StandardCheckDialog::kStandardColumn)->text(),
             QString("—"));
    // A verdict that could not be reached is shown as not applicable, which is kept apart from a
    // failed one.
    QCOMPARE(table->item(RowOf(table, "偏心距"), StandardCheckDialog::kStandardColumn)->text(),
             QString("不适用"));
    // The report's side is computed all the same.
    QCOMPARE(table->item(RowOf(table, "Kt"), StandardCheckDialog::kReportColumn)->text(),
             Number(CalculateValues(designCase).Kt));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("comparisonNote"));
    // The note has to carry the core's own reason, whatever other text surrounds it.
    QVERIFY(note->text().contains(Text(s.reason)));
    QCOMPARE(dialog.findChild<QPlainTextEdit*>(QStringLiteral("standardText"))->toPlainText(),
             ShownWorking(designCase));
  }

  void mainWindowRefusesUntilTheFormsAreSaved_data() {
    QTest::addColumn<int>("saved");  // 1 soil, 2 section, 4 parameters
    QTest::newRow("nothing saved") << 0;
    // This row and the two after it leave out exactly one form each: 3 is 1 + 2, so the parameters
    // are missing; 5 is 1 + 4, so the section is; 6 is 2 + 4, so the soil is.
    QTest::newRow("no parameters") << 3;
    QTest::newRow("no section") << 5;
    QTest::newRow("no soil") << 6;
  }
  void mainWindowRefusesUntilTheFormsAreSaved() {
    QFETCH(int, saved);
    // Starts with nothing saved; only the forms named by the bits are added below.
    WallState state;
    const DesignCase defaults;
    if (saved & 1) {
      state.SaveFillSoil(defaults.fillSoil);
    }
    if (saved & 2) {
      state.SaveWallSection(defaults.wallSection);
    }
    if (saved & 4) {
      state.SaveCalcParams(defaults.calcParams);
    }
    CWallDlg window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    SeenMessage box;
    // Has to exist before the action is triggered: a modal message holds up the code that opened
    // it until it is answered. It writes into `box` by reference, so `box` is declared first.
    ModalStep answer([&](QWidget* modal) { AnswerMessage(modal, &box); });
    window.findChild<QAction*>(QStringLiteral("standardCheckAction"))->trigger();
    // A check that fails inside the step leaves only the step's own function, so the test has to
    // be ended here as well.
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(answer.ran());
    QCOMPARE(box.text, QString("计算数据不全!不能计算"));
    // One button: the message can only be acknowledged and offers no way to go on without the
    // data.
    QCOMPARE(box.buttons, 1);
  }

  // The window stands beside the main window, not over it: the main window
  // stays usable, and 规范复核 again brings the same window forward.
  void mainWindowOpensTheCheckBesideIt() {
    WallState state = SavedState(DesignCase{});
    CWallDlg window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The first opening calls the handler directly, the second goes through the menu action, so
    // both ways have to lead to the same window.
    window.OnStandardCheck();
    StandardCheckDialog* dialog = window.standardCheckWindow();
    QVERIFY(dialog != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(!dialog->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(dialog->windowTitle(), QString("规范复核 (GB 50007-2011)"));
    QCOMPARE(dialog->findChild<QPlainTextEdit*>(QStringLiteral("standardText"))->toPlainText(),
             ShownWorking(DesignCase{}));
    // frameGeometry() includes the title bar and borders, so the whole window must fit on the
    // screen that holds the main window.
    QVERIFY(window.screen()->availableGeometry().contains(dialog->frameGeometry()));
    // The report box and the process text are the report's alone.
    QVERIFY(state.processText().empty());

    window.findChild<QAction*>(QStringLiteral("standardCheckAction"))->trigger();
    QCOMPARE(window.standardCheckWindow(), dialog);
    // Comparing the pointer shows which window is remembered; counting the visible ones also finds
    // a second window that nobody remembers.
    int open = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      open += qobject_cast<StandardCheckDialog*>(top) != nullptr && top->isVisible() ? 1 : 0;
    }
    QCOMPARE(open, 1);
    dialog->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    // Retries while events are processed, so the main window may forget the dialog some time after
    // the click has returned.
    QTRY_COMPARE(window.standardCheckWindow(), nullptr);
  }

  // One tab per situation asked for, each with the values and verdicts of
  // the core's tables; the bearing verdicts only when fak is given, the
  // water's values only in 水土分算.
  // 墙身强度 and 整体稳定 show the core's checks: each section's verdicts
  // and values, and the critical circle of each situation with its verdict.
  void bodyAndOverallPagesShowTheCoreChecks() {
    DesignCase designCase;
    designCase.standardCheck.seismicIntensity = 8;
    // The default slope leaves the seismic situation without a wedge, so the fill is made level to
    // have both situations to show.
    designCase.wallSection.beta = 0;
    const StandardCheck standard = CheckStandard(designCase);
    const OverallStability overall = CheckOverallStability(designCase);
    // The tests below reach into the body check and the seismic stability through ->, so both must
    // be present first.
    QVERIFY(standard.body && overall.applicable && overall.seismic);
    const WallState state = SavedState(designCase);
    StandardCheckDialog dialog(state);
    const auto table = [&](const char* name) {
      return dialog.findChild<QTableWidget*>(QString::fromLatin1(name));
    };

    // A quantity of the other material, or of a check not made, is 不验算:
    // "—", never the record's 0.
    QTableWidget* base = table("baseValues");
    QVERIFY(base != nullptr);
    const WallBodyCheck& check = standard.body->base.check;
    for (int row = 0; row < base->rowCount(); ++row) {
      // The table lists the fields in the core's order, so the row number serves as the index into
      // them.
      const auto& field = StandardBodyFields()[static_cast<std::size_t>(row)];
      const bool checked = field.AppliesTo(check);
      QCOMPARE(base->item(row, 2)->text(),
               checked ? Text(ValueText(check.*field.member)) : QStringLiteral("—"));
    }
    // The base section is concrete here, so a masonry-only quantity such as Vu has to show the
    // dash, while fcc below has to show a figure.
    QCOMPARE(base->item(RowOf(base, "Vu"), 2)->text(), QStringLiteral("—"));  // concrete
    QCOMPARE(base->item(RowOf(base, "fcc"), 2)->text(), Text(ValueText(check.fcc)));
    QTableWidget* baseVerdicts = table("baseVerdicts");
    QVERIFY(baseVerdicts != nullptr);
    QCOMPARE(baseVerdicts->item(1, 0)->text(), QStringLiteral("受压承载力"));
    QCOMPARE(baseVerdicts->item(1, 2)->text(), QStringLiteral("满足"));
    QVERIFY(table("toe_stepVerdicts") != nullptr);

    QTableWidget* verdicts = table("overallVerdicts");
    QVERIFY(verdicts != nullptr);
    // One row for each situation, the static one first.
    QCOMPARE(verdicts->rowCount(), 2);
    QCOMPARE(verdicts->item(0, 2)->text(),
             overall.staticSituation.ok ? QStringLiteral("满足") : QStringLiteral("不满足"));
    QTableWidget* circle = table("overallStaticValues");
    QCOMPARE(circle->item(0, 0)->text(), QStringLiteral("F"));
    QCOMPARE(circle->item(0, 2)->text(), Text(ValueText(overall.staticSituation.F)));
    QCOMPARE(table("overallSeismicValues")->item(0, 2)->text(),
             Text(ValueText(overall.seismic->F)));
    QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("overallNotes"))->text().contains("Bishop"));
  }

  // Every verdict a case asks for is a row of the window's tables with its
  // state, or the note that says why its situation or section cannot be
  // checked; the line above the tabs says whether all pass.
  void everyVerdictReachesTheVerdictRows() {
    for (const VerdictFixture& fixture : VerdictFixtures()) {
      const DesignCase designCase = fixture.Case();
      const DesignCheck check = CheckDesign(designCase);
      const WallState state = SavedState(designCase);
      StandardCheckDialog dialog(state);
      for (const VerdictRule& rule : VerdictRules()) {
        const VerdictState verdict = check.StateOf(rule);
        // A check the case does not ask for has no place in the window, so there is nothing to
        // look up.
        if (verdict == VerdictState::kNotAsked) {
          continue;
        }
        // Names the fixture and the rule in the failure text, since one test function runs through
        // all the combinations.
        const QString context =
            QString::fromUtf8(fixture.name) + QStringLiteral(": ") + Text(rule.Caption());
        // The first part of the object name to look for. It stays empty when the rule's section is
        // none of the body sections, that is, for rules on a whole situation.
        std::string name;
        for (const StandardBodySectionField& section : StandardBodySections()) {
          if (section.label == rule.section) {
            name = section.name;
          }
        }
        // Such a rule is not a table row. A section or the seismic situation has a label of its
        // own, such as seismicNotApplicable; with no name left it is the static situation, which
        // is reported in the line above the tabs.
        if (rule.part == VerdictPart::kApplicability) {
          if (rule.situation == Situation::kSeismic) {
            name = "seismic";
          }
          if (name.empty()) {
            QVERIFY2(dialog.findChild<QLabel*>(QStringLiteral("overallVerdict"))
                         ->text()
                         .contains(QStringLiteral("不适用")),
                     qPrintable(context));
          } else {
            QVERIFY2(dialog.findChild<QLabel*>(QString::fromStdString(name + "NotApplicable")),
                     qPrintable(context));
          }
          continue;
        }
        QString label = Text(std::string(rule.label));
        // The overall stability table holds both situations, so its labels start with the
        // situation's name and a space to tell the rows apart.
        if (rule.part == VerdictPart::kOverall) {
          name = "overall";
          label = Text(std::string(SituationName(rule.situation))) + QLatin1Char(' ') + label;
        } else if (name.empty()) {
          name = rule.situation == Situation::kStatic ? "static" : "seismic";
        }
        auto* table = dialog.findChild<QTableWidget*>(QString::fromStdString(name + "Verdicts"));
        QVERIFY2(table != nullptr, qPrintable(context));
        int found = -1;
        for (int row = 0; row < table->rowCount(); ++row) {
          if (table->item(row, 0)->text() == label) {
            found = row;
          }
        }
        QVERIFY2(found >= 0, qPrintable(context));
        // Not-asked rules were skipped above, so what remains after pass and not proven is a
        // failure. Not proven has its own wording and must not read as either of the others.
        const QString shown = verdict == VerdictState::kPass        ? QStringLiteral("满足")
                              : verdict == VerdictState::kNotProven ? QStringLiteral("无法验证")
                                                                    : QStringLiteral("不满足");
        QCOMPARE(table->item(found, 2)->text(), shown);
      }
      // Compared as two booleans, so the closing words must be there when everything passes and
      // must be absent when anything does not.
      QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("overallVerdict"))
                   ->text()
                   .endsWith(QStringLiteral("各项均满足")),
               check.pass);
    }
  }

  void tabsFollowTheSituations_data() {
    QTest::addColumn<double>("intensity");
    QTest::addColumn<double>("fak");
    QTest::addColumn<double>("waterMode");
    QTest::addColumn<double>("beta");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("seismicVerdicts");  // empty: not applicable
    // The defaults' fill slopes at 15° over φ 12°: the seismic angle leaves
    // no wedge (φ − θ − β ≤ 0).
    QTest::newRow("static only") << 0.0 << 0.0 << 0.0 << 15.0
                                 << QStringList{"静力工况", "墙身强度", "整体稳定"}
                                 << QStringList{};
    // φ − β is 12 − 15 = −3° before θ is even taken off, so no seismic angle can leave a wedge.
    // The tab is still expected, with the reason in place of the tables.
    QTest::newRow("seismic, not applicable")
        << 8.0 << 0.0 << 0.0 << 15.0 << QStringList{"静力工况", "地震工况", "墙身强度", "整体稳定"}
        << QStringList{};
    // With β at 0 the wedge has 12° − θ to work with, so the seismic situation gets its verdicts.
    QTest::newRow("seismic, level fill")
        << 8.0 << 0.0 << 0.0 << 0.0 << QStringList{"静力工况", "地震工况", "墙身强度", "整体稳定"}
        << QStringList{"抗倾覆稳定性", "抗滑移稳定性", "基底零应力区"};
    // A given fak adds the bearing verdict as a fourth row, after the three that are there without
    // it.
    QTest::newRow("seismic, 分算, fak")
        << 7.5 << 180.0 << 1.0 << 0.0 << QStringList{"静力工况", "地震工况", "墙身强度", "整体稳定"}
        << QStringList{"抗倾覆稳定性", "抗滑移稳定性", "基底零应力区", "地基承载力"};
    QTest::newRow("static, 分算, fak")
        << 0.0 << 180.0 << 1.0 << 15.0 << QStringList{"静力工况", "墙身强度", "整体稳定"}
        << QStringList{};
  }
  void tabsFollowTheSituations() {
    QFETCH(double, intensity);
    QFETCH(double, fak);
    QFETCH(double, waterMode);
    QFETCH(double, beta);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, seismicVerdicts);
    DesignCase designCase;
    designCase.standardCheck.seismicIntensity = intensity;
    designCase.standardCheck.fak = fak;
    designCase.standardCheck.waterMode = waterMode;
    designCase.wallSection.beta = beta;
    const StandardCheck s = CheckStandard(designCase);
    QVERIFY(s.applicable);
    const WallState state = SavedState(designCase);
    StandardCheckDialog dialog(state);

    auto* tabWidget = dialog.findChild<QTabWidget*>(QStringLiteral("situationTabs"));
    QStringList shownTabs;
    // The tabs are compared as a list, so their order counts as well as their names.
    for (int i = 0; i < tabWidget->count(); ++i) {
      shownTabs << tabWidget->tabText(i);
    }
    QCOMPARE(shownTabs, tabs);
    const auto table = [&](const char* name) {
      return dialog.findChild<QTableWidget*>(QString::fromLatin1(name));
    };
    const auto column = [](QTableWidget* t, int c) {
      QStringList texts;
      for (int row = 0; row < t->rowCount(); ++row) {
        texts << t->item(row, c)->text();
      }
      return texts;
    };

    // The static situation: its verdicts, the bearing one when fak is given.
    QStringList staticVerdicts{"抗倾覆稳定性", "抗滑移稳定性", "偏心距"};
    // A fak of 0 means none was given: three verdicts then, four with 180.
    if (fak > 0) {
      staticVerdicts << "地基承载力";
    }
    QCOMPARE(column(table("staticVerdicts"), 0), staticVerdicts);
    // Row 1 is the sliding verdict, as the comparison of the first column has just established.
    QCOMPARE(table("staticVerdicts")->item(1, 2)->text(), QString(s.slidingOk ? "满足" : "不满足"));
    QCOMPARE(table("staticValues")->rowCount(), int(StandardValueFields().size()));
    QCOMPARE(table("staticValues")->item(0, 2)->text(), Number(s.alpha));
    // The table must exist in this mode and must not exist otherwise; an empty table would fail
    // too.
    QCOMPARE(table("waterValues") != nullptr, waterMode == 1);
    QCOMPARE(table("bearingValues") != nullptr, fak > 0);
    if (fak > 0) {
      QCOMPARE(column(table("bearingValues"), 0).mid(0, 2), (QStringList{"fa", "faE"}));
      QCOMPARE(table("bearingValues")->item(0, 2)->text(), Number(s.bearing->fa));
      QCOMPARE(table("staticVerdicts")->item(3, 2)->text(),
               QString(s.bearingOk ? "满足" : "不满足"));
    }
    if (waterMode == 1) {
      QCOMPARE(table("waterValues")->rowCount(), int(StandardWaterFields().size()));
      QCOMPARE(table("waterValues")->item(4, 0)->text(), QString("Pwx"));
      QCOMPARE(table("waterValues")->item(4, 2)->text(), Number(s.water->Pwx));
      // Makes sure the figure compared above is a real water force and not a zero that would match
      // by accident.
      QVERIFY(s.water->Pwx > 0);
    }

    // The earthquake: its verdicts and values, or why not.
    auto* notApplicable = dialog.findChild<QLabel*>(QStringLiteral("seismicNotApplicable"));
    // Three cases: not asked, asked but not applicable, and applicable. The list of verdicts is
    // empty in the first two, so the intensity has to be looked at first.
    if (intensity == 0) {
      QVERIFY(!s.seismic);
      QCOMPARE(notApplicable, nullptr);
    } else if (seismicVerdicts.isEmpty()) {
      QVERIFY(!s.seismic->applicable);
      QVERIFY(notApplicable != nullptr);
      QCOMPARE(notApplicable->text(), "不适用: " + Text(s.seismic->reason));
      QCOMPARE(table("seismicValues"), nullptr);
      // An earthquake that was asked for but cannot be checked must not count as passed.
      QVERIFY(!s.AllPass());
    } else {
      QVERIFY(s.seismic->applicable);
      QCOMPARE(notApplicable, nullptr);
      QCOMPARE(column(table("seismicVerdicts"), 0), seismicVerdicts);
      QCOMPARE(table("seismicVerdicts")->item(0, 2)->text(),
               QString(s.seismic->overturningOk ? "满足" : "不满足"));
      QCOMPARE(table("seismicValues")->rowCount(), int(StandardSeismicFields().size()));
      QCOMPARE(table("seismicValues")->item(0, 0)->text(), QString("θ"));
      QCOMPARE(table("seismicValues")->item(0, 2)->text(), Number(s.seismic->theta));
    }
    // The overall verdict covers every situation.
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("overallVerdict"))->text(),
             QString(s.AllPass() ? "规范复核结论: 各项均满足" : "规范复核结论: 不满足"));
  }

  // Ctrl+C copies the selected rows under the header, tab-separated; with no
  // selection, the whole table; the button copies every table of the tab.
  void tableCopiesAsTabSeparatedText() {
    const WallState state = SavedState(DesignCase{});
    StandardCheckDialog dialog(state);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget* table = Table(dialog);
    // The copied text ends in a newline, so splitting it leaves one empty string at the end.
    const auto lines = [] { return QApplication::clipboard()->text().split('\n'); };

    table->setFocus();
    // Emptied first, so that text left over from before cannot pass for this copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QStringList copied = lines();
    QCOMPARE(copied.size(), table->rowCount() + 2);  // the header, the rows, the last \n
    QCOMPARE(copied[0], QString("项目\t原程序算法\t规范复核\t单位"));
    QCOMPARE(copied[1], "α\t" + Number(CalculateValues(DesignCase{}).alpha) + "\t" +
                            Number(CheckStandard(DesignCase{}).alpha) + "\t度");
    QCOMPARE(copied.back(), QString());
    // Four columns make three tabs in each line. The empty string after the last newline is left
    // out.
    for (const QString& line : copied.mid(0, copied.size() - 1)) {
      QCOMPARE(line.count('\t'), 3);
    }

    table->selectRow(RowOf(table, "Ks"));
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    copied = lines();
    // The header, the one selected row and the empty end.
    QCOMPARE(copied.size(), 3);
    // Ks has no unit, so its line ends in a tab: the empty cell is still copied and the columns
    // stay aligned.
    QCOMPARE(copied[1], QString("Ks\t1.163\t") + Number(CheckStandard(DesignCase{}).Ks) + "\t");

    // The context menu offers the whole table too.
    QTimer pick;
    // The clipboard is read as soon as sendEvent() returns, so the menu has to be answered while
    // that call is still running. The timer does this, looking every 10 ms until a menu is open.
    QObject::connect(&pick, &QTimer::timeout, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        // Stopped before the entry is chosen, so a later tick cannot choose it again.
        pick.stop();
        for (QAction* action : menu->actions()) {
          if (action->text() == "复制整个表格") {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
          }
        }
      }
    });
    pick.start(10);
    // Item views receive context menu events on their viewport, so the position is given in its
    // coordinates and then mapped to the screen.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            table->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(table->viewport(), &event);
    // The Ks row is still selected, so getting all the rows shows that this entry ignores the
    // selection.
    QCOMPARE(lines().size(), table->rowCount() + 2);

    dialog.findChild<QPushButton*>(QStringLiteral("copyTableButton"))->click();
    const QString all = QApplication::clipboard()->text();
    // The button puts each table under a line with its title, with the comparison at the front.
    QVERIFY(all.startsWith("与原程序算法对照\n项目\t原程序算法\t规范复核\t单位\n"));
    QVERIFY(all.contains("\n静力工况验算\n验算\t要求\t结论\n"));
    QVERIFY(all.contains("\n静力工况数值\n项目\t名称\t数值\t单位\n"));
  }

  // The window follows the case: a form's save, the standard check's own
  // form (from the window's button) and 计 算 show the case as it is now.
  void windowRefreshesAfterSavesAndCalculation() {
    WallState state = SavedState(DesignCase{});
    CWallDlg window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.OnStandardCheck();
    StandardCheckDialog* dialog = window.standardCheckWindow();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // These two pointers are kept through all the refreshes below, so the dialog has to refill the
    // same tab widget and text box. The tables are looked up again each time, as a refresh may add
    // or remove them.
    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("situationTabs"));
    auto* text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("standardText"));
    QCOMPARE(tabs->count(), 3);  // 静力工况, 墙身强度, 整体稳定

    // The standard check's form, opened from the window, asks for intensity 8.
    ModalStep params([](QWidget* modal) {
      auto* box = modal->findChild<QComboBox*>(QStringLiteral("seismicIntensity"));
      QVERIFY(box != nullptr);
      // findText() gives -1 for an unknown entry and would clear the choice, so the text must
      // match the form's entry exactly.
      box->setCurrentIndex(box->findText("8度 0.20g"));
      modal->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    });
    dialog->findChild<QPushButton*>(QStringLiteral("paramsButton"))->click();
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(params.ran());
    QCOMPARE(state.designCase().standardCheck.seismicIntensity, 8.0);
    QCOMPARE(tabs->count(), 4);  // and 地震工况
    QCOMPARE(tabs->tabText(1), QString("地震工况"));
    QCOMPARE(text->toPlainText(), ShownWorking(state.designCase()));

    // The section form's save: a level fill.
    ModalStep section([](QWidget* modal) {
      modal->findChild<QLineEdit*>(QStringLiteral("beta"))->setText("0");
      modal->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    });
    window.findChild<QPushButton*>(QStringLiteral("sectionButton"))->click();
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(section.ran());
    // The dialog must already show the saved section here, before anything is calculated.
    QCOMPARE(text->toPlainText(), ShownWorking(state.designCase()));
    // Level fill makes the seismic situation applicable, so its table appears, which the 15° slope
    // had prevented.
    QVERIFY(dialog->findChild<QTableWidget*>(QStringLiteral("seismicVerdicts")) != nullptr);

    // 计 算 reads the state again, whatever changed it.
    WallSection higher = state.designCase().wallSection;
    higher.H4 = 4200;
    // Saved straight into the state, past the forms, so neither window learns of the change.
    state.SaveWallSection(higher);
    // Proves that the dialog is out of date at this point; without it the comparison after the
    // click could pass although the button refreshed nothing.
    QVERIFY(text->toPlainText() != ShownWorking(state.designCase()));
    window.findChild<QPushButton*>(QStringLiteral("calculateButton"))->click();
    QCOMPARE(text->toPlainText(), ShownWorking(state.designCase()));
    QCOMPARE(Table(*dialog)->item(RowOf(Table(*dialog), "Kt"), kStandard)->text(),
             Number(CheckStandard(state.designCase()).Kt));
  }

  // However narrow or short the window, the note stays under the table: the
  // page scrolls.
  void noteNeverOverlapsTheTable_data() {
    QTest::addColumn<QSize>("size");
    // A default QSize is invalid, which tells the test to keep the size the dialog chose itself.
    QTest::newRow("as opened") << QSize();
    QTest::newRow("narrow") << QSize(260, 700);
    QTest::newRow("short") << QSize(700, 260);
  }
  void noteNeverOverlapsTheTable() {
    QFETCH(QSize, size);
    DesignCase designCase;
    designCase.wallSection.beta = 30;  // not applicable: the longest note
    const WallState state = SavedState(designCase);
    StandardCheckDialog dialog(state);
    if (size.isValid()) {
      dialog.resize(size);
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget* table = Table(dialog);
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("comparisonNote"));
    QWidget* page = table->parentWidget();
    // With one common parent, the two rectangles below are in the same coordinates and can be
    // compared.
    QCOMPARE(note->parentWidget(), page);
    const QRect tableBox(table->mapTo(page, QPoint(0, 0)), table->size());
    const QRect noteBox(note->mapTo(page, QPoint(0, 0)), note->size());
    QVERIFY(!tableBox.intersects(noteBox));
    // bottom() is the last pixel row inside the rectangle, so the note may begin on the very next
    // one.
    QVERIFY(noteBox.top() > tableBox.bottom());
    // The note is as tall as its wrapped text needs, and the table as its rows.
    QVERIFY(note->height() >= note->heightForWidth(note->width()));
    // The table's height must be used up by the frame on both sides, the header and the viewport.
    // A horizontal scroll bar that takes its own space would shrink the viewport and break the
    // sum.
    QCOMPARE(table->viewport()->height() + table->horizontalHeader()->height(),
             table->height() - 2 * table->frameWidth());
  }
};

// Supplies main() with the application object that the widgets need. The generated file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(StandardCheckDialogTest)
#include "standard_check_dialog_test.moc"
