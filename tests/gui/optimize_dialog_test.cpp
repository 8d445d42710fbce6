#include "gui/explorer/optimize_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include "build_speed.h"
#include "core/explore/optimize.h"
#include "core/model/design_case.h"
#include "gui/explorer/explorer_dialog.h"
#include "gui/explorer/section_view.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using wallcheck::test::kSlowBuild;

namespace {

// A lattice of a few dozen points: well under a second optimised, some
// seconds under the sanitizers.
constexpr int kSearchTimeoutMs = kSlowBuild ? 300000 : 60000;

QPushButton* ButtonOf(QWidget* window, const char* name) {
  return window->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Only B3 and B4 ticked, over seven values each.
void SmallLattice(OptimizeDialog& dialog) {
  for (const char* name : {"B1", "B2"}) {
    dialog.table()
        ->item(dialog.RowOf(name), OptimizeDialog::kFieldColumn)
        ->setCheckState(Qt::Unchecked);
  }
  dialog.SetRow("B3", true, 500, 2000, 250);
  dialog.SetRow("B4", true, 500, 2000, 250);
}

}  // namespace

class OptimizeDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows every explorable field, the section's widths ticked and on
  // construction steps from the start.
  void RowsStartFromTheFieldTable() {
    const DesignCase designCase;
    OptimizeDialog dialog(designCase);
    QTableWidget* table = dialog.table();
    for (const char* name : {"B1", "B2", "B3", "B4", "H1", "H2", "H3"}) {
      QVERIFY2(dialog.RowOf(name) >= 0, name);
    }
    QCOMPARE(dialog.RowOf("waterMode"), -1);
    QCOMPARE(dialog.RowOf("B1"), 0);  // the section's dimensions first
    for (int row = 0; row < table->rowCount(); ++row) {
      const QString field = table->item(row, OptimizeDialog::kFieldColumn)->text();
      const bool ticked =
          table->item(row, OptimizeDialog::kFieldColumn)->checkState() == Qt::Checked;
      const bool width = field.startsWith(QLatin1String("B")) && field.size() > 1 &&
                         field[1] >= QLatin1Char('1') && field[1] <= QLatin1Char('4');
      QCOMPARE(ticked, width);
    }
    const int b3 = dialog.RowOf("B3");
    QCOMPARE(table->item(b3, OptimizeDialog::kFromColumn)->text(), QStringLiteral("750"));
    QCOMPARE(table->item(b3, OptimizeDialog::kToColumn)->text(), QStringLiteral("2250"));
    QCOMPARE(table->item(b3, OptimizeDialog::kStepColumn)->text(), QStringLiteral("50"));
  }

  // A plan the search refuses is told, naming the row, and nothing runs.
  void BadPlansAreToldAndNotRun() {
    const DesignCase designCase;
    OptimizeDialog dialog(designCase);
    SmallLattice(dialog);
    dialog.table()->item(dialog.RowOf("B3"), OptimizeDialog::kStepColumn)->setText("0");
    dialog.Start();
    QVERIFY(!dialog.running());
    QVERIFY2(dialog.resultText().contains(QStringLiteral("B3")), qPrintable(dialog.resultText()));
    QVERIFY(dialog.resultText().contains(QStringLiteral("步长须大于零")));

    dialog.table()->item(dialog.RowOf("B3"), OptimizeDialog::kStepColumn)->setText("abc");
    dialog.Start();
    QVERIFY(!dialog.running());
    QVERIFY(dialog.resultText().contains(QStringLiteral("\"abc\"")));
  }

  // From the explorer: the button opens the dialog on the explorer's copy,
  // 开始 finds the same design the core search does, and 应用 takes its
  // values into the copy, leaving every other field as it was.
  void FoundDesignIsShownAndApplied() {
    const DesignCase start;
    ExplorerDialog explorer(start);
    explorer.show();
    ButtonOf(&explorer, "optimizeButton")->click();
    OptimizeDialog* dialog = explorer.optimizeDialog();
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    SmallLattice(*dialog);

    QSignalSpy ended(dialog, &OptimizeDialog::searchEnded);
    ButtonOf(dialog, "optimizeStart")->click();
    QVERIFY(dialog->running());
    QVERIFY(ended.wait(kSearchTimeoutMs));

    const OptimizeRange ranges[] = {{FindDesignField("B3"), 500, 2000, 250},
                                    {FindDesignField("B4"), 500, 2000, 250}};
    const OptimizeResult expected = OptimizeSection(start, ranges);
    QVERIFY(expected.found);
    QVERIFY(dialog->result().has_value());
    const OptimizeResult& shown = *dialog->result();
    QVERIFY(shown.found && shown.proved && !shown.cancelled);
    QCOMPARE(shown.values, expected.values);
    const QString text = dialog->resultText();
    QVERIFY2(text.contains(QStringLiteral("已证明")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("B3 = %1 mm").arg(expected.values[0])));
    QVERIFY(text.contains(QStringLiteral("节省")));
    for (const std::string& name : expected.activeChecks) {
      for (const DesignCheckName& check : DesignCheckNames()) {
        if (check.name == name) {
          QVERIFY2(text.contains(QString::fromStdString(check.label)), qPrintable(text));
        }
      }
    }
    auto* found = dialog->findChild<SectionView*>(QStringLiteral("optimizeFoundSketch"));
    QCOMPARE(found->section().B3, expected.values[0]);

    if (const QByteArray grab = qgetenv("WALLCHECK_OPTIMIZE_GRAB"); !grab.isEmpty()) {
      dialog->grab().save(QString::fromLocal8Bit(grab));
    }

    QVERIFY(ButtonOf(dialog, "optimizeApply")->isEnabled());
    ButtonOf(dialog, "optimizeApply")->click();
    DesignCase want = start;
    want.wallSection.B3 = expected.values[0];
    want.wallSection.B4 = expected.values[1];
    for (const DesignField& field : DesignFields()) {
      QVERIFY2(SameBits(field.get(explorer.designCase()), field.get(want)), field.name.data());
    }
    QCOMPARE(explorer.sketch()->section().B3, expected.values[0]);
  }

  // 取消 stops a search of a large lattice at its next batch; the dialog
  // says so and the run's controls come back.
  void CancelStopsARun() {
    const DesignCase designCase;
    OptimizeDialog dialog(designCase);
    for (const char* name : {"B1", "B2", "B3", "B4"}) {
      dialog.SetRow(name, true, 100, 3000, 1);  // some 10^13 points
    }
    QSignalSpy ended(&dialog, &OptimizeDialog::searchEnded);
    dialog.Start();
    QVERIFY(dialog.running());
    ButtonOf(&dialog, "optimizeCancel")->click();
    QVERIFY(ended.wait(kSearchTimeoutMs));
    QVERIFY(!dialog.running());
    QVERIFY(dialog.result().has_value());
    QVERIFY(dialog.result()->cancelled);
    QVERIFY2(dialog.resultText().startsWith(QStringLiteral("已取消")),
             qPrintable(dialog.resultText()));
    QVERIFY(ButtonOf(&dialog, "optimizeStart")->isEnabled());
    QVERIFY(!ButtonOf(&dialog, "optimizeCancel")->isEnabled());
  }
};

QTEST_MAIN(OptimizeDialogTest)
#include "optimize_dialog_test.moc"
