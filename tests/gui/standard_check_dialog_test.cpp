#include "gui/standard/standard_check_dialog.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <memory>

#include "core/calculation.h"
#include "core/format_number.h"
#include "core/standard_check.h"
#include "core/wall_state.h"
#include "gui/verdict_palette.h"
#include "gui/wall_dialog.h"
#include "modal_driver.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

namespace {

QString Text(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Number(double value) { return Text(ValueText(value)); }

// The working as the text box shows it: LF for CR LF.
QString ShownWorking(const DesignCase& designCase) {
  std::string working;
  CheckStandard(designCase, &working);
  QString text = Text(working);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

WallState SavedState(const DesignCase& designCase) {
  WallState state;
  state.SaveDesignCase(designCase);
  return state;
}

}  // namespace

class StandardCheckDialogTest : public QObject {
  Q_OBJECT

  ModalWatchdog watchdog_;

  static QTableWidget* Table(StandardCheckDialog& dialog) {
    return dialog.findChild<QTableWidget*>(QStringLiteral("comparisonTable"));
  }

  // The row whose quantity is `quantity`, or -1.
  static int RowOf(QTableWidget* table, const QString& quantity) {
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->item(row, StandardCheckDialog::kQuantityColumn)->text() == quantity) {
        return row;
      }
    }
    return -1;
  }

 private slots:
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
    QCOMPARE(table->columnCount(), int(StandardCheckDialog::kColumnCount));

    const CalcValues v = CalculateValues(defaults);
    const StandardCheck s = CheckStandard(defaults);
    QVERIFY(s.applicable);
    // Every value that both methods compute, then the three verdicts, in the
    // order of the core's tables.
    int row = 0;
    for (const StandardValueField& value : StandardValueFields()) {
      if (value.report.member == nullptr) {
        continue;
      }
      const QString context = Text(std::string(value.report.symbol));
      QCOMPARE(table->item(row, StandardCheckDialog::kQuantityColumn)->text(), context);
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
    for (const auto& [quantity, report, standard] : verdicts) {
      QCOMPARE(table->item(row, StandardCheckDialog::kQuantityColumn)->text(), Text(quantity));
      QCOMPARE(table->item(row, StandardCheckDialog::kReportColumn)->text(), Text(report));
      QCOMPARE(table->item(row, StandardCheckDialog::kStandardColumn)->text(), Text(standard));
      ++row;
    }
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
        const QColor expected = VerdictColour(item->text() == "满足");
        QVERIFY2(item->foreground().color() == expected, quantity);
      }
    }
    // Painted, the failing verdict shows its red.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const int row = RowOf(table, "抗滑移稳定性");
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    const QImage picture = table->viewport()->grab(cell).toImage();
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y) {
      for (int x = 0; x < picture.width() && !red; ++x) {
        const QColor pixel = picture.pixelColor(x, y);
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
    QVERIFY(text->toPlainText().contains("基底部分脱开"));
    // Half-width, fixed ASCII: "i" as wide as "W".
    const QFontMetrics metrics(text->font());
    QCOMPARE(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
  }

  void caseOutsideTheMethodShowsWhy() {
    DesignCase designCase;
    designCase.wallSection.beta = 30;  // steeper than φ: no real root
    const WallState state = SavedState(designCase);
    StandardCheckDialog dialog(state);
    const StandardCheck s = CheckStandard(designCase);
    QVERIFY(!s.applicable);
    QTableWidget* table = Table(dialog);
    QCOMPARE(table->item(RowOf(table, "Kt"), StandardCheckDialog::kStandardColumn)->text(),
             QString("—"));
    QCOMPARE(table->item(RowOf(table, "偏心距"), StandardCheckDialog::kStandardColumn)->text(),
             QString("不适用"));
    // The report's side is computed all the same.
    QCOMPARE(table->item(RowOf(table, "Kt"), StandardCheckDialog::kReportColumn)->text(),
             Number(CalculateValues(designCase).Kt));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("comparisonNote"));
    QVERIFY(note->text().contains(Text(s.reason)));
    QCOMPARE(dialog.findChild<QPlainTextEdit*>(QStringLiteral("standardText"))->toPlainText(),
             ShownWorking(designCase));
  }

  void mainWindowRefusesUntilTheFormsAreSaved_data() {
    QTest::addColumn<int>("saved");  // 1 soil, 2 section, 4 parameters
    QTest::newRow("nothing saved") << 0;
    QTest::newRow("no parameters") << 3;
    QTest::newRow("no section") << 5;
    QTest::newRow("no soil") << 6;
  }
  void mainWindowRefusesUntilTheFormsAreSaved() {
    QFETCH(int, saved);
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
    ModalStep answer([&](QWidget* modal) { AnswerMessage(modal, &box); });
    window.findChild<QAction*>(QStringLiteral("standardCheckAction"))->trigger();
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(answer.ran());
    QCOMPARE(box.text, QString("计算数据不全!不能计算"));
    QCOMPARE(box.buttons, 1);
  }

  void mainWindowOpensTheCheckOverCompleteForms() {
    WallState state = SavedState(DesignCase{});
    CWallDlg window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QString title;
    QString working;
    ModalStep look([&](QWidget* modal) {
      auto* dialog = qobject_cast<StandardCheckDialog*>(modal);
      QVERIFY(dialog != nullptr);
      title = dialog->windowTitle();
      working = dialog->findChild<QPlainTextEdit*>(QStringLiteral("standardText"))->toPlainText();
      dialog->accept();
    });
    window.OnStandardCheck();
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(look.ran());
    QCOMPARE(title, QString("规范复核 (GB 50007-2011)"));
    QCOMPARE(working, ShownWorking(DesignCase{}));
    // The report box and the process text are the report's alone.
    QVERIFY(state.processText().empty());
  }
};

QTEST_MAIN(StandardCheckDialogTest)
#include "standard_check_dialog_test.moc"
