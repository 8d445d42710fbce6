#include "gui/forms/ground_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <string>

#include "core/files/case_file.h"
#include "core/model/ground.h"
#include "core/model/wall_state.h"
#include "modal_driver.h"

using namespace wallcheck;
using wallcheck::test::AnswerMessage;
using wallcheck::test::ModalStep;
using wallcheck::test::SeenMessage;

class GroundDialogTest : public QObject {
  Q_OBJECT

 private:
  static void Type(QTableWidget* table, int row, const QStringList& cells) {
    if (table->rowCount() <= row) {
      table->setRowCount(row + 1);
    }
    for (int column = 0; column < cells.size(); ++column) {
      table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
  }
  static SeenMessage Save(gui::CGroundDlg& form) {
    SeenMessage seen;
    ModalStep answer([&](QWidget* modal) { AnswerMessage(modal, &seen); });
    form.findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    return seen;
  }

 private slots:
  // Each row the ground's checks refuse is named with its table and row,
  // the form stays open on it and its copy stays as it was opened.
  void BadRowIsRefused_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("message");
    QTest::newRow("first point")
        << "surfaceTable" << 0 << QStringList{"1", "0"}
        << "地面点 第 1 行：x 应为 0：地面线自填土与墙背的交点 (0, 0) 起。";
    QTest::newRow("x back") << "surfaceTable" << 2 << QStringList{"1", "2"}
                            << "地面点 第 3 行：x 应大于前一点的 x。";
    QTest::newRow("not a number") << "surfaceTable" << 1 << QStringList{"2", "abc"}
                                  << "地面点 第 2 行 y (m)：请键入一个数。";
    QTest::newRow("empty strip") << "stripTable" << 0 << QStringList{"10", "3", "3"}
                                 << "条形荷载 第 1 行：to 应大于 from。";
    QTest::newRow("negative P") << "lineTable" << 0 << QStringList{"-5", "1"}
                                << "线荷载 第 1 行：P 不应为负。";
    QTest::newRow("line before Q") << "lineTable" << 0 << QStringList{"5", "-1"}
                                   << "线荷载 第 1 行：at 不应为负：荷载位置自墙背起算。";
  }
  void BadRowIsRefused() {
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    core::Ground before;
    before.surface = {{0, 0}, {2, 1}};
    gui::CGroundDlg form(before, core::WallSection{});
    form.show();
    Type(form.findChild<QTableWidget*>(table), row, cells);
    const SeenMessage seen = Save(form);
    QCOMPARE(seen.text, message);
    QVERIFY(form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(core::SameGround(form.values(), before));
    QCOMPARE(form.findChild<QTableWidget*>(table)->currentRow(), row);
  }

  void BadRockFaceIsRefused() {
    gui::CGroundDlg form(core::Ground{}, core::WallSection{});
    form.show();
    form.findChild<QCheckBox*>(QStringLiteral("rockFaceCheck"))->setChecked(true);
    form.findChild<QLineEdit*>(QStringLiteral("rockAngle"))->setText(QStringLiteral("95"));
    form.findChild<QLineEdit*>(QStringLiteral("rockDelta"))->setText(QStringLiteral("20"));
    QCOMPARE(Save(form).text, QStringLiteral("稳定岩面：岩面倾角应大于 0 且不大于 90 度。"));
    QVERIFY(form.isVisible());
    QVERIFY(form.values().Empty());
  }

  // A good ground, blank rows left out, goes into the state and through a
  // design file unchanged; the form fits a 1366×768 screen.
  void GoodGroundIsSavedAndRoundTrips() {
    core::WallSection wall;
    wall.B1 = 400;
    wall.B2 = 300;
    wall.B3 = 600;
    wall.B4 = 900;
    wall.H1 = 200;
    wall.H2 = 500;
    wall.H3 = 3000;
    wall.H4 = 800;
    wall.H5 = 0;
    gui::CGroundDlg form(core::Ground{}, wall);
    form.show();
    auto* surface = form.findChild<QTableWidget*>(QStringLiteral("surfaceTable"));
    Type(surface, 0, {"0", "0"});
    Type(surface, 1, {"2.5", "1.25"});
    Type(surface, 2, {"", ""});
    Type(surface, 3, {"6", "1.25"});
    Type(form.findChild<QTableWidget*>(QStringLiteral("stripTable")), 0, {"10", "1", "4.5"});
    Type(form.findChild<QTableWidget*>(QStringLiteral("lineTable")), 0, {"30", "2"});
    form.findChild<QCheckBox*>(QStringLiteral("rockFaceCheck"))->setChecked(true);
    form.findChild<QLineEdit*>(QStringLiteral("rockAngle"))->setText(QStringLiteral("60"));
    form.findChild<QLineEdit*>(QStringLiteral("rockDelta"))->setText(QStringLiteral("25"));
    QVERIFY2(form.frameGeometry().width() <= 1366 && form.frameGeometry().height() <= 728,
             qPrintable(QStringLiteral("%1x%2")
                            .arg(form.frameGeometry().width())
                            .arg(form.frameGeometry().height())));
    if (const QByteArray shot = qgetenv("WALLCHECK_GROUND_SHOT"); !shot.isEmpty()) {
      form.grab().save(QString::fromLocal8Bit(shot));
    }
    const SeenMessage seen = Save(form);
    QVERIFY2(seen.text.isEmpty(), qPrintable(seen.text));
    QCOMPARE(form.result(), int(QDialog::Accepted));

    core::Ground expected;
    expected.surface = {{0, 0}, {2.5, 1.25}, {6, 1.25}};
    expected.strips = {{10, 1, 4.5}};
    expected.lines = {{30, 2}};
    expected.rockFace = core::RockFace{60, 25};
    QVERIFY(core::SameGround(form.values(), expected));

    core::WallState state;
    state.SaveGround(form.values());
    core::DesignCase read;
    QVERIFY(!core::ParseCaseFile(core::WriteCaseFile(state.designCase()), read));
    QVERIFY(core::SameGround(read.ground, expected));
  }
};

QTEST_MAIN(GroundDialogTest)
#include "ground_dialog_test.moc"
