/*
 * Drives the soil, section and parameter dialogs and the reference table viewer through real
 * widgets, found by object name, and checks what they show, store and refuse. OpenForm holds one
 * dialog together with the session objects it was opened on, and copies the dialog's working
 * values into a DesignCase so that a test can read a field by name. Clicks that open a modal
 * window block until it closes, so the code that answers the window has to be armed before the
 * click. The label test compares the words BlockLine finds in the report text with those RowLabels
 * finds on screen. One watchdog serves the whole run, and cleanup checks it after each test.
 */
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <string>
#include <utility>

#include "core/legacy/input_blocks.h"
#include "core/legacy/reference_tables.h"
#include "core/model/wall_state.h"
#include "gui/forms/param_dialog.h"
#include "gui/forms/section_dialog.h"
#include "gui/forms/soil_dialog.h"
#include "gui/forms/table_dialog.h"
#include "modal_driver.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

namespace {

enum Form { kSoil, kSection, kParam };

// One form over a fresh session, with its working copy readable by field
// name through the design case record.
struct OpenForm {
  // Builds the one dialog that matches the form, from the start values of the session created with
  // this object. The other forms' parts of the design case are not touched.
  explicit OpenForm(Form form) {
    const DesignCase& start = state.designCase();
    switch (form) {
      case kSoil:
        dialog = std::make_unique<CSoilDlg>(start.fillSoil);
        break;
      case kSection:
        dialog = std::make_unique<CSectionDlg>(start.wallSection);
        break;
      case kParam:
        dialog = std::make_unique<CParamDlg>(start.calcParams, tableSelector);
        break;
    }
  }

  // Starts from a default DesignCase and replaces just the part edited by the open dialog; the
  // qobject_cast that matches picks it. The other parts hold defaults, not session values, so ask
  // only for fields of the open form. The result is a copy, so a snapshot taken before a save does
  // not change with it.
  DesignCase Values() const {
    DesignCase values;
    if (auto* soil = qobject_cast<CSoilDlg*>(dialog.get())) {
      values.fillSoil = soil->values();
    }
    if (auto* section = qobject_cast<CSectionDlg*>(dialog.get())) {
      values.wallSection = section->values();
    }
    if (auto* param = qobject_cast<CParamDlg*>(dialog.get())) {
      values.calcParams = param->values();
    }
    return values;
  }

  // The name must be a known design field, since the result of the look-up is dereferenced
  // unchecked. Values() is called afresh each time, so this reads what is stored in the dialog,
  // not the text being typed.
  double Value(const QString& name) const {
    return FindDesignField(name.toStdString())->get(Values());
  }

  // Searches nested children too, so a field inside a group box is found. The result is null when
  // no line edit has that object name.
  QLineEdit* Field(const QString& name) const { return dialog->findChild<QLineEdit*>(name); }
  QPushButton* Button(const char* name) const {
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
  }

  // The focus checks need an active window, because QApplication::focusWidget() is null while no
  // window of the application has the focus. Returns false if the window does not become active in
  // time, so callers wrap it in QVERIFY.
  bool ShowActive() {
    dialog->show();
    return QTest::qWaitForWindowActive(dialog.get());
  }

  // Presses save; a refusal box, if one comes, is answered and described.
  SeenMessage Save() {
    SeenMessage seen;
    // Armed before the click, since a modal box keeps click() from returning until it is answered.
    // If no box comes, seen keeps its empty text, which callers take as a save without refusal.
    ModalStep answer([&](QWidget* modal) { AnswerMessage(modal, &seen); });
    Button("saveButton")->click();
    return seen;
  }

  // The order of these members matters: the constructor reads state and passes tableSelector while
  // creating the dialog, and the parameter form writes to that selector when a look-up button is
  // pressed. Declared last, the dialog is destroyed first, while both still exist.
  WallState state;
  TableSelector tableSelector;
  std::unique_ptr<QDialog> dialog;
};

// The names are in exchange order, the order in which a save reads the fields. The opening test
// pairs them by index with its list of shown texts, so a change of order here must be made there
// too.
QStringList FieldNames(Form form) {
  switch (form) {
    case kSoil:
      return {"groundwaterLevel", "gamma", "c", "psi", "gammaDry", "porosity", "voidRatio"};
    case kSection:
      return {"B1", "B2", "B3", "B4", "H1", "H2", "H3", "H4", "H5", "elevation", "beta"};
    case kParam:
      return {"deltaRatio", "mu", "Ksm", "Ktm", "eccentricityLimit", "q", "wallUnitWeight"};
  }
  // Reached only by a value outside the enumerators, as the switch returns for all three.
  return {};
}

// The words and the unit around the value of `field` in the report's input
// block: the block is built with a value no other field has, whose printed
// text then marks the line ("B1=" + "1234.500" + " mm").
std::pair<QString, QString> BlockLine(const std::string& field) {
  // The other fields keep their defaults, and 1234.5 is searched for as it prints with three
  // decimals, "1234.500".
  DesignCase marked;
  FindDesignField(field)->ref(marked) = 1234.5;
  // Only the section and the parameters are printed here, so a soil field is never found and gives
  // an empty pair.
  const std::string blocks =
      BuildSectionBlock(marked.wallSection) + BuildParamBlock(marked.calcParams);
  const std::size_t at = blocks.find("1234.500");
  if (at == std::string::npos) {
    return {};
  }
  // For a value on the very first line rfind returns npos, and adding 1 wraps it to 0, the start
  // of the text. On later lines the result is the character after the line feed.
  const std::size_t start = blocks.rfind('\n', at) + 1;
  const std::size_t end = blocks.find('\r', at);
  const std::string before = blocks.substr(start, at - start);
  // The 8 is the length of "1234.500". For a line "B1=1234.500 mm" at the start of the text, at is
  // 3 and end is 14, so before is "B1=" and after is the 3 characters " mm", trimmed to "mm". The
  // words before the value are not trimmed, so their spaces count in the comparison.
  const std::string after = blocks.substr(at + 8, end - at - 8);
  return {QString::fromStdString(before), QString::fromStdString(after).trimmed()};
}

// The labels to the left and to the right of a field, on its row.
std::pair<QString, QString> RowLabels(QWidget* form, QLineEdit* edit) {
  // Fields and labels may have different parents, such as group boxes, so both are mapped to the
  // form's coordinates before they are compared.
  const QRect field(edit->mapTo(form, QPoint(0, 0)), edit->size());
  const QLabel* left = nullptr;
  const QLabel* right = nullptr;
  for (const QLabel* label : form->findChildren<QLabel*>()) {
    const QRect box(label->mapTo(form, QPoint(0, 0)), label->size());
    // A label is on the field's row when its vertical centre lies between the top and the bottom
    // of the field, so the two need not have equal heights. Labels without text are ignored.
    if (label->text().isEmpty() || box.center().y() < field.top() ||
        box.center().y() > field.bottom()) {
      continue;
    }
    if (box.right() <= field.left() && (left == nullptr || box.x() > left->x())) {
      left = label;
    } else if (box.left() >= field.right() && (right == nullptr || box.x() < right->x())) {
      right = label;
    }
  }
  // A side without a label gives an empty string, which is how the test data writes a field that
  // has no unit.
  return {left ? left->text() : QString(), right ? right->text() : QString()};
}

}  // namespace

// Lets Form be used as a test data column, which is stored by meta type. The macro has to stand
// outside any namespace, hence its place after the unnamed one.
Q_DECLARE_METATYPE(Form)

class FormsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this slot after each test function and each data row, so an unexpected window is
  // reported against the row that raised it.
  void cleanup() {
    const QStringList closed = watchdog_.TakeClosed();
    QVERIFY2(closed.isEmpty(), qPrintable("unexpected modal window: " + closed.join(", ")));
  }

  // Qt Test finds this by the _data suffix and runs the test once per row. The texts in "shown"
  // follow FieldNames: in the soil row the second, "18.1", belongs to gamma. The first entry of
  // "tabOrder" is the widget that has the focus on opening, so the soil form starts in gamma while
  // the others start on the save button.
  void opensWithValuesFocusAndTabOrder_data() {
    QTest::addColumn<Form>("form");
    QTest::addColumn<QStringList>("shown");  // in exchange order
    QTest::addColumn<QStringList>("tabOrder");
    QTest::newRow("soil") << kSoil << QStringList{"-0.5", "18.1", "13", "12", "13.3", "51", "1.06"}
                          << QStringList{"gamma",           "c",        "psi",       "saveButton",
                                         "cancelButton",    "gammaDry", "voidRatio", "porosity",
                                         "groundwaterLevel"};
    QTest::newRow("section") << kSection << QStringList{"400", "1500", "1500", "1000", "600", "600",
                                                        "600", "3800", "200",  "0",    "15"}
                             << QStringList{"saveButton", "cancelButton", "B1",  "B2", "B3",
                                            "B4",         "H1",           "H2",  "H3", "H4",
                                            "H5",         "elevation",    "beta"};
    QTest::newRow("param")
        << kParam << QStringList{"0.33", "0.3", "1.3", "1.6", "0.25", "0", "25"}
        << QStringList{"saveButton",    "cancelButton", "deltaRatio", "queryDeltaButton",  "mu",
                       "queryMuButton", "Ksm",          "Ktm",        "eccentricityLimit", "q",
                       "wallUnitWeight"};
  }

  void opensWithValuesFocusAndTabOrder() {
    QFETCH(Form, form);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, tabOrder);
    OpenForm open(form);
    const QStringList names = FieldNames(form);
    for (qsizetype i = 0; i < names.size(); ++i) {
      QCOMPARE(open.Field(names[i])->text(), shown[i]);
    }
    QVERIFY(open.ShowActive());
    QVERIFY(open.Button("saveButton")->isDefault());
    // Tab walks the whole order and comes back to where the form opened.
    for (qsizetype i = 0; i <= tabOrder.size(); ++i) {
      // The loop makes one step more than there are stops: the soil form has 9, so at i = 9 the
      // index wraps to 0 and gamma must have the focus again.
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus != nullptr);
      QCOMPARE(focus->objectName(), tabOrder[i % tabOrder.size()]);
      QTest::keyClick(focus, Qt::Key_Tab);
    }
  }

  // The first refused field in exchange order is reported, not the first on
  // screen; it gets the focus with its text selected, and nothing is stored
  // until every field reads.
  void refusesFieldsInExchangeOrder_data() {
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("soil rows 1 and 3") << kSoil << "groundwaterLevel"
                                       << "c";
    QTest::newRow("section elevation before beta") << kSection << "elevation"
                                                   << "beta";
    QTest::newRow("param Ksm before q") << kParam << "Ksm"
                                        << "q";
  }

  void refusesFieldsInExchangeOrder() {
    QFETCH(Form, form);
    QFETCH(QString, first);
    QFETCH(QString, second);
    OpenForm open(form);
    QVERIFY(open.ShowActive());
    // A copy taken before any edit; the stored values must equal it after every refused save.
    const DesignCase before = open.Values();
    // Blanks and tabs around a number are fine.
    if (form == kSoil) {
      // In exchange order gamma lies between the two bad soil fields. On the second save it has
      // already been read correctly when c is refused, so the check below shows that good values
      // are not stored piecemeal.
      open.Field("gamma")->setText(" 20.5\t");
    }
    // "12a" begins with a number, so it is refused only if the whole text has to be one. The
    // second field covers the empty text.
    open.Field(first)->setText("12a");
    open.Field(second)->setText("");

    // The first pass has both fields bad and must report the first one. That field is then
    // corrected, so the second pass must get past it and report the second.
    for (const QString& refused : {first, second}) {
      const SeenMessage seen = open.Save();
      QCOMPARE(seen.text, QStringLiteral("请键入一个数。"));
      QCOMPARE(seen.caption, QStringLiteral("挡土墙计算"));
      QCOMPARE(seen.buttons, 1);
      QVERIFY(open.dialog->isVisible());
      // Rejected is also the result of a dialog that has not finished, so this shows that the save
      // did not accept it.
      QCOMPARE(open.dialog->result(), int(QDialog::Rejected));
      QCOMPARE(open.dialog->focusWidget(), open.Field(refused));
      // For the emptied field both sides are empty; it is "12a" that proves the text gets
      // selected.
      QCOMPARE(open.Field(refused)->selectedText(), open.Field(refused)->text());
      for (const QString& name : FieldNames(form)) {
        QCOMPARE(open.Value(name), FindDesignField(name.toStdString())->get(before));
      }
      // Exponent notation must be accepted: "-2.5e1" is expected to be stored as -25. The 0 shows
      // that zero counts as a number, unlike an empty field.
      open.Field(refused)->setText(refused == first ? "-2.5e1" : "0");
    }

    // With both fields corrected the third save must raise no box, so the text stays empty and the
    // dialog closes as accepted.
    const SeenMessage none = open.Save();
    QVERIFY2(none.text.isEmpty(), qPrintable(none.text));
    QCOMPARE(open.dialog->result(), int(QDialog::Accepted));
    QVERIFY(!open.dialog->isVisible());
    QCOMPARE(open.Value(first), -25.0);
    QCOMPARE(open.Value(second), 0.0);
    if (form == kSoil) {
      QCOMPARE(open.Value("gamma"), 20.5);
    }
  }

  void cancelKeepsEveryValue_data() {
    QTest::addColumn<Form>("form");
    QTest::addColumn<int>("way");  // 0 cancel button, 1 Esc, 2 close box
    QTest::newRow("soil, cancel button") << kSoil << 0;
    QTest::newRow("section, Esc") << kSection << 1;
    QTest::newRow("param, close box") << kParam << 2;
  }

  void cancelKeepsEveryValue() {
    QFETCH(Form, form);
    QFETCH(int, way);
    OpenForm open(form);
    QVERIFY(open.ShowActive());
    const DesignCase before = open.Values();
    for (const QString& name : FieldNames(form)) {
      // 7 is a valid number that no field has at the start, so a way out that stored the fields
      // would show up in every one of them.
      open.Field(name)->setText("7");
    }
    if (way == 0) {
      open.Button("cancelButton")->click();
    } else if (way == 1) {
      // Sent to the focused widget, as a real key press would be, and left to travel up to the
      // dialog.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
      open.dialog->close();
    }
    QVERIFY(!open.dialog->isVisible());
    // An unfinished dialog has this result too, so the hidden window and the unchanged values
    // carry the rest of the proof.
    QCOMPARE(open.dialog->result(), int(QDialog::Rejected));
    for (const QString& name : FieldNames(form)) {
      QCOMPARE(open.Value(name), FindDesignField(name.toStdString())->get(before));
    }
  }

  void enterInAFieldSaves() {
    OpenForm open(kSoil);
    QVERIFY(open.ShowActive());
    open.Field("gamma")->setText("19");
    // The key goes to the line edit, not to the button. Saving from there relies on the save
    // button being the dialog's default, which the opening test checks.
    QTest::keyClick(open.Field("gamma"), Qt::Key_Return);
    QCOMPARE(open.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(open.Value("gamma"), 19.0);
  }

  void sectionPictureSitsTopLeftOnBlack() {
    OpenForm open(kSection);
    QVERIFY(open.ShowActive());
    auto* picture = open.dialog->findChild<QLabel*>("sectionPicture");
    QVERIFY(picture != nullptr);
    QCOMPARE(picture->pos(), QPoint(0, 0));
    const QImage image = picture->pixmap().toImage();
    QCOMPARE(image.size(), QSize(278, 307));
    // The corner pixel stands for the background, the colour that the count below leaves out.
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::black));
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // The comparison adds 1 for each pixel that is not black. The picture has 278 × 307 =
        // 85346 pixels, so the limit of 5000 asks for about 6 % of them; a plain black picture
        // gives 0.
        drawn += QColor(image.pixel(x, y)) != QColor(Qt::black);
      }
    }
    QVERIFY2(drawn > 5000, "the section artwork did not render");
    QCOMPARE(picture->height(), open.dialog->height());
  }

  // Selectors 0 and 1 name a table; the rows with 2 and -1 pin what the viewer does with any other
  // number tried here: the title "TEXT", no columns and no rows. "lastRow" holds both cells of the
  // last line, so a table that is cut short or reordered at its end fails.
  void tableViewerShowsTheChosenTable_data() {
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("lastRow");
    QTest::newRow("wall friction")
        << 0 << "土对挡土墙墙背的摩擦角δ" << QStringList{"挡土墙情况", "摩擦角δ"} << 4
        << QStringList{"墙背与填土间不可能滑动", "(0.67 － 1.00)Ψk"};
    QTest::newRow("base friction")
        << 1 << "土对挡土墙墙底的摩擦系数μ" << QStringList{"土的类别", "摩擦系数μ"} << 8
        << QStringList{"表面粗糙的硬质岩", "0.65 － 0.75"};
    QTest::newRow("other selector") << 2 << "TEXT" << QStringList{} << 0 << QStringList{};
    QTest::newRow("negative selector") << -1 << "TEXT" << QStringList{} << 0 << QStringList{};
  }

  void tableViewerShowsTheChosenTable() {
    QFETCH(int, selector);
    QFETCH(QString, title);
    QFETCH(QStringList, headers);
    QFETCH(int, rows);
    QFETCH(QStringList, lastRow);
    // Every opening builds the list afresh: the second shows the same rows.
    for (int opening = 0; opening < 2; ++opening) {
      CTableDlg table(selector);
      QCOMPARE(table.windowTitle(), QStringLiteral("帮助"));
      QCOMPARE(table.findChild<QLabel*>("titleLabel")->text(), title);
      auto* list = table.findChild<QTreeWidget*>("tableList");
      QCOMPARE(list->columnCount(), int(headers.size()));
      QCOMPARE(list->topLevelItemCount(), rows);
      QVERIFY(!list->isSortingEnabled());
      for (int column = 0; column < headers.size(); ++column) {
        QCOMPARE(list->headerItem()->text(column), headers[column]);
        QCOMPARE(list->columnWidth(column), 180);
      }
      // An empty list has no last item to read.
      if (rows > 0) {
        QTreeWidgetItem* last = list->topLevelItem(rows - 1);
        QCOMPARE((QStringList{last->text(0), last->text(1)}), lastRow);
      }
    }
  }

  void tableColumnsKeepWidthAndScrollSideways() {
    CTableDlg table(kBaseFrictionTable);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    auto* list = table.findChild<QTreeWidget*>("tableList");
    // Two columns of 180 need 360 pixels, so a list 250 wide cannot show both. The columns must
    // keep their width and the rest must be reached by scrolling.
    list->resize(250, list->height());
    // Lets the pending resize and layout events run before widths and scroll range are read.
    QCoreApplication::processEvents();
    QCOMPARE(list->columnWidth(0), 180);
    QCOMPARE(list->columnWidth(1), 180);
    QVERIFY(list->horizontalScrollBar()->maximum() > 0);
    // The rows stay in their order whatever the header is clicked with.
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                      QPoint(list->header()->sectionViewportPosition(1) + 20, 5));
    // The click above lands 20 pixels inside the second column's header. Had it sorted the list,
    // another row could now be on top.
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("可塑粘性土"));
  }

  void tableViewerCloses_data() {
    QTest::addColumn<int>("way");  // 0 OK button, 1 Enter, 2 Esc, 3 close box
    QTest::newRow("确 定") << 0;
    QTest::newRow("Enter") << 1;
    QTest::newRow("Esc") << 2;
    QTest::newRow("close box") << 3;
  }

  void tableViewerCloses() {
    QFETCH(int, way);
    CTableDlg table(kWallFrictionTable);
    table.show();
    QVERIFY(QTest::qWaitForWindowActive(&table));
    auto* ok = table.findChild<QPushButton*>("okButton");
    QCOMPARE(ok->text(), QStringLiteral("确 定"));
    // The viewer must open with the focus on its button; the Esc case below sends its key to
    // whatever widget has the focus.
    QCOMPARE(QApplication::focusWidget(), ok);
    switch (way) {
      case 0:
        ok->click();
        break;
      case 1:
        // Enter goes to the list and not to the focused button, which shows that it closes the
        // viewer from inside the table as well.
        QTest::keyClick(table.findChild<QTreeWidget*>("tableList"), Qt::Key_Return);
        break;
      case 2:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
      default:
        table.close();
    }
    QVERIFY(!table.isVisible());
  }

  // The look-up buttons read no field, so bad text does not keep the user from
  // the table; they leave the selector set.
  void queryButtonsOpenTheirTable() {
    OpenForm open(kParam);
    QVERIFY(open.ShowActive());
    open.Field("deltaRatio")->setText("bad");
    // 5 is a value neither button sets, so finding 1 after the first click proves that the button
    // wrote it. The second click must then change 1 to 0.
    open.tableSelector.table = 5;
    const std::pair<const char*, int> buttons[] = {{"queryMuButton", 1}, {"queryDeltaButton", 0}};
    for (const auto& [button, selector] : buttons) {
      QString title;
      // Stays -1 if the look-up window never opens, which the comparison with 4 or 8 then catches.
      int rows = -1;
      // Has to exist before the click, which does not return while the viewer is open. The lambda
      // reads the title and the row count while the window lives, then closes it with Esc so that
      // the click can return.
      ModalStep look([&](QWidget* modal) {
        title = modal->findChild<QLabel*>("titleLabel")->text();
        rows = modal->findChild<QTreeWidget*>("tableList")->topLevelItemCount();
        QCOMPARE(modal->parentWidget(), open.dialog.get());
        QTest::keyClick(modal, Qt::Key_Escape);
      });
      open.Button(button)->click();
      // A QCOMPARE that fails inside the lambda returns from the lambda alone, so the test has to
      // look for that failure itself before it goes on.
      WALLCHECK_RETURN_IF_FAILED();
      QCOMPARE(open.tableSelector.table, selector);
      QCOMPARE(rows, selector == 0 ? 4 : 8);
      QCOMPARE(title, QString::fromUtf8(FindReferenceTable(selector)->title.data()));
    }
    QVERIFY(open.dialog->isVisible());
    QCOMPARE(open.Field("deltaRatio")->text(), QStringLiteral("bad"));
  }

  // Each field's row: the words on its left and the unit on its right. Where
  // the report's input block prints the same value (the section and the
  // parameters), the form's words are the block's own, found by the value
  // the block prints ("block" below); the soil form and the few words no
  // block prints are pinned as given.
  void fieldsShowTheirWordsOnTheirOwnRow_data() {
    // "rows" is a flat list of triples: field, words, unit. The word "block" stands for the text
    // BlockLine finds for that field, and an empty unit means that no label may stand to the
    // right.
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("rows");  // field, words, unit
    QTest::newRow("soil") << kSoil << "土层资料" << QStringList{"填土参数"}
                          << QStringList{"groundwaterLevel",
                                         "地下水标高",
                                         "m(相对)",
                                         "gamma",
                                         "γ重度",
                                         "kN/m3",
                                         "c",
                                         "c粘聚力",
                                         "kPa",
                                         "psi",
                                         "ψ内摩擦角",
                                         "度",
                                         "gammaDry",
                                         "γd干重度",
                                         "kN/m3",
                                         "porosity",
                                         "n孔隙率",
                                         "%",
                                         "voidRatio",
                                         "e孔隙比",
                                         ""};
    QStringList section;
    // Adds one triple for each of ten fields. elevation follows separately because its unit is
    // given as text, which makes 11 triples, one for each field of the form.
    for (const char* name : {"B1", "B2", "B3", "B4", "H1", "H2", "H3", "H4", "H5", "beta"}) {
      section << name << "block"
              << "block";
    }
    section << "elevation"
            << "block"
            << "m （相对标高)";
    QTest::newRow("section") << kSection << "截面信息(V1.0)" << QStringList{"几何数据", "标高"}
                             << section;
    // The form says 基底 where the report's block has always printed 基地.
    const QStringList param{"deltaRatio",
                            "block",
                            "",
                            "mu",
                            "block",
                            "",
                            "Ksm",
                            "block",
                            "",
                            "Ktm",
                            "block",
                            "",
                            "eccentricityLimit",
                            "基底合力偏心距 / 基础宽度 限值= ",
                            "",
                            "q",
                            "block",
                            "kN/m2",
                            "wallUnitWeight",
                            "挡土墙材料容重",
                            "kN/m3"};
    QTest::newRow("param") << kParam << "计算参数"
                           << QStringList{"土参数", "计算限值", "地面荷载", "材料容重"} << param;
  }

  void fieldsShowTheirWordsOnTheirOwnRow() {
    QFETCH(Form, form);
    QFETCH(QString, title);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, rows);
    OpenForm open(form);
    QVERIFY(open.ShowActive());
    QCOMPARE(open.dialog->windowTitle(), title);
    QStringList shownBoxes;
    // The boxes are compared in the order findChildren returns them, so the expected titles must
    // be listed in that order.
    for (auto* box : open.dialog->findChildren<QGroupBox*>()) {
      shownBoxes << box->title();
    }
    QCOMPARE(shownBoxes, boxes);
    int fields = 0;
    // Steps through whole triples; the bound i + 2 keeps the last two reads inside the list.
    for (qsizetype i = 0; i + 2 < rows.size(); i += 3) {
      const QString name = rows[i];
      QLineEdit* edit = open.Field(name);
      QVERIFY2(edit != nullptr, qPrintable(name));
      ++fields;
      QString words = rows[i + 1];
      QString unit = rows[i + 2];
      // Looked up for every field, though the result is used only where the data says "block". For
      // the soil fields it is an empty pair that nothing reads.
      const auto [blockWords, blockUnit] = BlockLine(name.toStdString());
      words = words == "block" ? blockWords : words;
      unit = unit == "block" ? blockUnit : unit;
      const auto [left, right] = RowLabels(open.dialog.get(), edit);
      // QVERIFY2 is used so that the message can name the field along with both texts.
      QVERIFY2(left == words, qPrintable(name + ": " + left + " ≠ " + words));
      QVERIFY2(right == unit, qPrintable(name + ": " + right + " ≠ " + unit));
    }
    // The form must have exactly as many line edits as the data has triples, so a field added to a
    // form fails here until its words are listed.
    QCOMPARE(int(open.dialog->findChildren<QLineEdit*>().size()), fields);
    QCOMPARE(open.Button("saveButton")->text(), QStringLiteral("保存退出"));
    QCOMPARE(open.Button("cancelButton")->text(), QStringLiteral("不保存退出"));
    // QFontInfo reports the font really in use, which can differ from the one requested.
    QCOMPARE(QFontInfo(open.dialog->font()).pointSize(), 10);
    // With this constraint the layout fixes the dialog at its size hint, so the user cannot resize
    // it.
    QVERIFY(open.dialog->layout()->sizeConstraint() == QLayout::SetFixedSize);
  }

 private:
  // A member of the test object, so it lives through all the tests and not just one.
  ModalWatchdog watchdog_;
};

// Supplies main() with the QApplication that widgets need, then runs the private slots. The moc
// file is included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(FormsTest)
#include "forms_test.moc"
