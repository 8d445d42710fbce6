/*
 * Checks the form for the standard check's parameters, first by itself and then opened from the
 * main window. The tests build the form from a StandardCheckParams, reach its widgets by object
 * name, edit them, press save and read the group back. Where a test runs over several fields, it
 * looks them up by name in the design field table, so widget, name and table entry must agree. A
 * modal window is answered by a ModalStep set up before the click or trigger that opens it, and
 * one that no step expected fails the test in cleanup.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/model/design_case.h"
#include "core/model/wall_state.h"
#include "gui/forms/standard_params_dialog.h"
#include "gui/wall_dialog.h"
#include "modal_driver.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

namespace {

// The returned pointer is used at once, so the name must be one the field table knows.
double Value(const DesignCase& designCase, const char* field) {
  return FindDesignField(field)->get(designCase);
}

// The getters of the field table take a whole DesignCase, so a bare parameter group is wrapped in
// one; the other groups keep their defaults.
DesignCase WithParams(const StandardCheckParams& params) {
  DesignCase designCase;
  designCase.standardCheck = params;
  return designCase;
}

// Chooses the item of a pick-list whose text starts with `prefix` as a user
// would (the activated signal); false when there is none.
bool Choose(QComboBox* box, const QString& prefix) {
  // The first match wins, so a prefix has to be long enough to tell its row from earlier ones.
  for (int i = 0; i < box->count(); ++i) {
    if (box->itemText(i).startsWith(prefix)) {
      // Qt emits activated for a user's choice only; setCurrentIndex alone sends
      // currentIndexChanged, and a slot connected to activated would not run.
      box->setCurrentIndex(i);
      emit box->activated(i);
      return true;
    }
  }
  return false;
}

}  // namespace

class StandardParamsFormTest : public QObject {
  Q_OBJECT

  ModalWatchdog watchdog_;

 private slots:
  // Qt Test calls this after each test and each data row, even a failed one, so a stray modal
  // window is charged to the test that opened it.
  void cleanup() {
    const QStringList closed = watchdog_.TakeClosed();
    QVERIFY2(closed.isEmpty(), qPrintable("unexpected modal window: " + closed.join(", ")));
  }

  // Every field of the group is in its box, a pick-list where the field takes
  // only a few values, and shows its value.
  void everyFieldIsBoundInItsBox() {
    // The order matters: the names are gathered box by box and compared as one list with the field
    // table, so boxes and fields stand here in the table's order.
    const struct {
      const char* box;
      QStringList fields;
    } boxes[] = {
        {"waterBox", {"waterMode"}},
        {"seismicBox", {"seismicIntensity", "KsmSeismic", "KtmSeismic"}},
        {"bearingBox", {"fak", "etaB", "etaD", "foundationGamma", "zetaA"}},
        {"globalBox",
         {"foundationC", "foundationPhi", "foundationGammaSat", "Kglobal", "KglobalSeismic"}},
        {"materialBox",
         {"wallMaterial", "fc", "ft", "f", "fv", "gammaBeta", "mortarAlpha", "shearAlpha", "gamma0",
          "loadFactor"}},
    };
    StandardCheckParams params;
    params.waterMode = 1;
    params.seismicIntensity = 8.5;
    params.fak = 180;
    params.mortarAlpha = 0.002;
    CStandardParamsDlg form(params);
    QCOMPARE(form.windowTitle(), QStringLiteral("规范复核参数"));
    const DesignCase shown = WithParams(params);
    QStringList inForm;
    for (const auto& [boxName, fields] : boxes) {
      auto* box = form.findChild<QGroupBox*>(QString::fromLatin1(boxName));
      QVERIFY2(box != nullptr, boxName);
      for (const QString& name : fields) {
        const DesignField* field = FindDesignField(name.toStdString());
        QVERIFY(field != nullptr);
        QCOMPARE(field->group, FieldGroup::StandardCheck);
        // A field without fixed choices is typed as a number. The search starts from the group
        // box, not the form, so a widget placed in another box is not found.
        if (field->choices.empty()) {
          auto* edit = box->findChild<QLineEdit*>(name);
          QVERIFY2(edit != nullptr, qPrintable(name));
          QCOMPARE(edit->text().toDouble(), field->get(shown));
        } else {
          auto* list = box->findChild<QComboBox*>(name);
          QVERIFY2(list != nullptr, qPrintable(name));
          // One item per choice, no more and no fewer. The value travels as item data, apart from
          // the text: 8.5 for seismicIntensity is shown as 8度 0.30g.
          QCOMPARE(list->count(), int(field->choices.size()));
          QCOMPARE(list->currentData().toDouble(), field->get(shown));
        }
        inForm << name;
      }
    }
    // The reverse check: a field that joins the group in the table but is not listed above makes
    // the two lists differ.
    QStringList group;
    for (const DesignField& field : DesignFields()) {
      if (field.group == FieldGroup::StandardCheck) {
        group << QString::fromUtf8(field.name.data(), qsizetype(field.name.size()));
      }
    }
    QCOMPARE(inForm, group);
    QCOMPARE(form.findChild<QComboBox*>("seismicIntensity")->currentText(), QString("8度 0.30g"));
    QCOMPARE(form.findChild<QComboBox*>("mortarAlpha")->currentText(), QString("砂浆M2.5"));
    // The form says who sets the seismic factors, and what the masonry's
    // strengths are.
    QVERIFY(form.findChild<QLabel*>("seismicFactorsNote")->text().contains("工程师"));
    QVERIFY(form.findChild<QLabel*>("masonryReferenceNote")->text().contains("表3.2.1-6"));
  }

  // A pick-list of a code's table writes its row's numbers (the values as
  // the codes print them) into the fields; the numbers are what is saved.
  void tablePickListsFillTheNumbers_data() {
    // The row column is a prefix of the item's text. The fields and values lists run in parallel:
    // values[i] is the number expected in fields[i].
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("5.2.4 coarse sand")
        << "etaPicker"
        << "中砂、粗砂、砾砂和碎石土" << QStringList{"etaB", "etaD"} << QList<double>{3.0, 4.4};
    QTest::newRow("5.2.4 red clay")
        << "etaPicker"
        << "红黏土 含水比 αw ≤ 0.8" << QStringList{"etaB", "etaD"} << QList<double>{0.15, 1.4};
    QTest::newRow("5.2.4 silt") << "etaPicker"
                                << "粉土 黏粒含量 ρc < 10%" << QStringList{"etaB", "etaD"}
                                << QList<double>{0.5, 2.0};
    QTest::newRow("4.2.3") << "zetaPicker"
                           << "ζa 1.3" << QStringList{"zetaA"} << QList<double>{1.3};
    QTest::newRow("C30") << "concretePicker"
                         << "C30" << QStringList{"fc", "ft"} << QList<double>{14.3, 1.43};
    QTest::newRow("C15") << "concretePicker"
                         << "C15" << QStringList{"fc", "ft"} << QList<double>{7.2, 0.91};
    // Rubble with M7.5: f and fv, and the mortar's α of M5 and above.
    QTest::newRow("毛石 MU50 M7.5") << "masonryPicker"
                                    << "毛石 MU50 M7.5" << QStringList{"f", "fv", "mortarAlpha"}
                                    << QList<double>{0.90, 0.19, 0.0015};
    // Without mortar strength: no fv in the table, the field keeps its value.
    QTest::newRow("毛石 MU20 0") << "masonryPicker"
                                 << "毛石 MU20 砂浆强度0" << QStringList{"f", "fv", "mortarAlpha"}
                                 << QList<double>{0.15, 0.16, 0.009};
    // With this row the masonry picks cover three values of α: 0.0015 for M7.5, 0.009 for no
    // mortar strength and 0.002 for M2.5.
    QTest::newRow("毛料石 MU60 M2.5") << "masonryPicker"
                                      << "毛料石 MU60 M2.5" << QStringList{"f", "fv", "mortarAlpha"}
                                      << QList<double>{3.23, 0.16, 0.002};
  }
  void tablePickListsFillTheNumbers() {
    QFETCH(QString, picker);
    QFETCH(QString, row);
    QFETCH(QStringList, fields);
    QFETCH(QList<double>, values);
    // Each row starts from the defaults. The row without fv relies on this: its 0.16 is the
    // default left in place.
    CStandardParamsDlg form(StandardCheckParams{});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* list = form.findChild<QComboBox*>(picker);
    QVERIFY(list != nullptr);
    QVERIFY2(Choose(list, row), qPrintable(row));
    // The list also follows the numbers in the fields, so the numbers just written must lead back
    // to the row that was picked.
    QVERIFY(list->currentText().startsWith(row));
    QTest::mouseClick(form.findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    const DesignCase saved = WithParams(form.values());
    for (qsizetype i = 0; i < fields.size(); ++i) {
      QCOMPARE(Value(saved, qPrintable(fields[i])), values[i]);
    }
  }

  // The pick-list shows the row the numbers match, whoever typed them, and
  // "按所填数值" when they match none.
  void pickListShowsTheRowOfTheNumbers() {
    CStandardParamsDlg form(StandardCheckParams{});
    // The defaults: ηb 0, ηd 1.0 (the first row of that pair), C20, rubble
    // MU30 with M5.
    auto* eta = form.findChild<QComboBox*>("etaPicker");
    QVERIFY(eta->currentText().startsWith("淤泥和淤泥质土"));
    QVERIFY(form.findChild<QComboBox*>("concretePicker")->currentText().startsWith("C20"));
    QVERIFY(form.findChild<QComboBox*>("masonryPicker")->currentText().startsWith("毛石 MU30 M5"));
    QVERIFY(form.findChild<QComboBox*>("zetaPicker")->currentText().startsWith("ζa 1.0"));

    // setText sends textChanged but not textEdited, so the list has to follow changes made by code
    // as well as by typing.
    form.findChild<QLineEdit*>("etaB")->setText("0.3");
    form.findChild<QLineEdit*>("etaD")->setText("1.6");
    QVERIFY2(eta->currentText().startsWith("e 及 IL 均 < 0.85 的黏性土"),
             qPrintable(eta->currentText()));
    // 1.6 matched a row and 1.65 does not: the list must drop the row, not keep the nearest one.
    form.findChild<QLineEdit*>("etaD")->setText("1.65");
    QCOMPARE(eta->currentText(), QString("按所填数值"));
    // A row of the same numbers as another stays the one chosen.
    QVERIFY(Choose(eta, "人工填土"));
    // Matching by numbers alone would jump back to 淤泥和淤泥质土, the first row with ηb 0 and ηd 1.0.
    QVERIFY(eta->currentText().startsWith("人工填土"));
    QCOMPARE(form.findChild<QLineEdit*>("etaD")->text(), QString("1"));
  }

  // A field that does not read keeps the form open, with the focus on it;
  // nothing is stored.
  void refusedValueKeepsTheFormOpen() {
    StandardCheckParams params;
    params.fak = 150;
    CStandardParamsDlg form(params);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Two fields are unreadable at once, one with a comma and one empty. The save must stop at the
    // first in form order, KtmSeismic.
    form.findChild<QLineEdit*>("KtmSeismic")->setText("1,3");
    form.findChild<QLineEdit*>("loadFactor")->setText("");
    SeenMessage seen;
    {
      // The message opens and is answered while the click is still running, so the step has to
      // exist before it.
      ModalStep answer([&](QWidget* modal) { AnswerMessage(modal, &seen); });
      QTest::mouseClick(form.findChild<QPushButton*>("saveButton"), Qt::LeftButton);
      WALLCHECK_RETURN_IF_FAILED();
      QVERIFY(answer.ran());
    }
    QCOMPARE(seen.text, QStringLiteral("请键入一个数。"));
    QCOMPARE(seen.caption, QStringLiteral("挡土墙计算"));
    QVERIFY(form.isVisible());
    // The form's own focusWidget is asked, not the application's, so the check holds even if the
    // form is not the active window.
    QCOMPARE(form.focusWidget(), form.findChild<QLineEdit*>("KtmSeismic"));
    QCOMPARE(form.values().KtmSeismic, 1.3);

    // The second one, far down the wall's box, is brought into view.
    form.findChild<QLineEdit*>("KtmSeismic")->setText("1.25");
    auto* scroll = form.findChild<QScrollArea*>("paramsScrollArea");
    // At its smallest the form cannot show all its boxes, so loadFactor has to be scrolled to. The
    // new size reaches the viewport through the layout, hence the wait.
    form.resize(form.minimumSize());
    QTRY_VERIFY(scroll->viewport()->width() < form.minimumWidth());
    {
      ModalStep answer([&](QWidget* modal) { AnswerMessage(modal, &seen); });
      QTest::mouseClick(form.findChild<QPushButton*>("saveButton"), Qt::LeftButton);
      WALLCHECK_RETURN_IF_FAILED();
      QVERIFY(answer.ran());
    }
    auto* loadFactor = form.findChild<QLineEdit*>("loadFactor");
    QCOMPARE(form.focusWidget(), loadFactor);
    const QRect shown = scroll->viewport()->rect();
    // The field's rectangle is mapped into the viewport's coordinates so that both share an
    // origin; contains then asks for the whole field, not just an edge.
    const QRect field(loadFactor->mapTo(scroll->viewport(), QPoint(0, 0)), loadFactor->size());
    QVERIFY(shown.contains(field));

    loadFactor->setText("1.2");
    QTest::mouseClick(form.findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.values().KtmSeismic, 1.25);
    QCOMPARE(form.values().loadFactor, 1.2);
    // fak was never edited, so it must come through two refused saves and an accepted one
    // unchanged.
    QCOMPARE(form.values().fak, 150.0);
  }

  // 计算 > 规范复核参数…: a save stores the group in the session and marks the
  // design file changed; the report box is left as it was.
  void mainWindowStoresTheGroup() {
    QTemporaryDir dir;
    const QString path = dir.filePath("case.json");
    {
      // The inner scope closes the file, which writes out its buffer, before the window opens it.
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("{}");
    }
    WallState state;
    CWallDlg window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.OpenFile(path));
    window.OnCalculate();
    const QString report = window.findChild<QPlainTextEdit*>("reportBox")->toPlainText();
    // Opening and calculating must leave the window unmodified, or the flag checked after the save
    // would prove nothing.
    QVERIFY(!window.isWindowModified());

    auto* action = window.findChild<QAction*>("standardParamsAction");
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), QStringLiteral("规范复核参数…"));
    QVERIFY(window.findChild<QMenu*>("calculationMenu")->actions().contains(action));
    ModalStep fill([](QWidget* modal) {
      auto* form = qobject_cast<CStandardParamsDlg*>(modal);
      QVERIFY(form != nullptr);
      QVERIFY(Choose(form->findChild<QComboBox*>("waterMode"), "水土分算"));
      form->findChild<QLineEdit*>("fak")->setText("200");
      form->findChild<QPushButton*>("saveButton")->click();
    });
    action->trigger();
    // A QVERIFY that fails inside the step returns from the lambda only, so the test has to stop
    // itself here.
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(fill.ran());
    QCOMPARE(state.designCase().standardCheck.waterMode, 1.0);
    QCOMPARE(state.designCase().standardCheck.fak, 200.0);
    QVERIFY(window.isWindowModified());
    QCOMPARE(window.findChild<QPlainTextEdit*>("reportBox")->toPlainText(), report);

    // Cancelled, nothing changes.
    ModalStep cancel([](QWidget* modal) {
      // 300 is typed over the 200 saved before; after the cancel the session must still hold 200.
      modal->findChild<QLineEdit*>("fak")->setText("300");
      modal->findChild<QPushButton*>("cancelButton")->click();
    });
    action->trigger();
    QVERIFY(cancel.ran());
    QCOMPARE(state.designCase().standardCheck.fak, 200.0);
  }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included at
// the end.
QTEST_MAIN(StandardParamsFormTest)
#include "standard_params_form_test.moc"
