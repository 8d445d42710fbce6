/*
 * Drives the main window as a user would, with keys, clicks and window events, and compares what
 * it shows with results worked out separately from the core. Before each test init builds a new
 * WallState and a CWallDlg on top of it; cleanup takes them down in reverse. Tests that need input
 * save blocks straight into the state, without telling the window, then trigger a calculation or a
 * redraw. The expected report comes from a second state and the expected sketch from the core's
 * raster at the panel's size, so both sides must agree exactly.
 */
#include "gui/wall_dialog.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "core/drawing/section_sketch.h"
#include "core/legacy/calculation.h"
#include "core/model/wall_state.h"
#include "gui/sketch_panel.h"
#include "modal_driver.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

namespace {

// Bits to be combined: kSection | kParams is 6 and leaves the soil out.
enum Block { kSoil = 1, kSection = 2, kParams = 4 };

// What counts is the call to Save, not the numbers: a new state holds no saved block, and a
// calculation refuses to run until all three are there.
void SaveBlocks(WallState& state, int blocks) {
  const DesignCase defaults;
  if (blocks & kSoil) {
    state.SaveFillSoil(defaults.fillSoil);
  }
  if (blocks & kSection) {
    state.SaveWallSection(defaults.wallSection);
  }
  if (blocks & kParams) {
    state.SaveCalcParams(defaults.calcParams);
  }
}

// The canvas rows are packed at three bytes a pixel, so the stride is given: a width of 179 makes
// 537 bytes, where QImage would assume 540. This constructor only wraps the buffer, and copy()
// makes the image independent of the canvas.
QImage RasterImage(const SketchCanvas& canvas) {
  return QImage(canvas.data(), canvas.width(), canvas.height(), qsizetype{canvas.width()} * 3,
                QImage::Format_RGB888)
      .copy();
}

// The core's raster for the panel as it is: one pixel per device pixel.
SketchCanvas PanelRaster(const WallState& state, QWidget* panel) {
  // Sizes are rounded to whole device pixels: at a ratio of 1.5 a panel of 179 × 134 needs a
  // raster of 269 × 201.
  const qreal scale = panel->devicePixelRatioF();
  SketchCanvas raster(qRound(panel->width() * scale), qRound(panel->height() * scale));
  DrawSection(state, raster);
  return raster;
}

}  // namespace

class WallDialogTest : public QObject {
  Q_OBJECT

 private:
  // Ends the program if there is no child of this name and type, so callers can use the result
  // without a null check.
  template <typename T>
  T* Child(const char* name) {
    T* child = dialog_->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
      qFatal("no child %s", name);
    }
    return child;
  }
  QPlainTextEdit* Report() { return Child<QPlainTextEdit>("reportBox"); }
  QWidget* Panel() { return Child<QWidget>("sketchPanel"); }

  // Delivers one of the window events that redraw the sketch, straight to the
  // window's handler and without running the event loop, so that no paint
  // can stand in for the redraw the event itself must cause.
  void DeliverWindowEvent(const QString& kind) {
    // sendEvent runs the handler before it returns and does not take ownership, so a temporary
    // event is enough.
    const auto send = [this](QEvent&& event) { QApplication::sendEvent(dialog_.get(), &event); };
    if (kind == "hide") {
      send(QHideEvent());
    } else if (kind == "show") {
      send(QShowEvent());
    } else if (kind == "deactivate") {
      send(QEvent(QEvent::WindowDeactivate));
    } else if (kind == "activate") {
      send(QEvent(QEvent::WindowActivate));
    } else if (kind == "applicationState") {
      // This one is a signal of the application, not an event of the window, so it is emitted by
      // hand.
      emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    } else if (kind == "resize") {
      // Old and new size are equal: the redraw must come from the event, not from a change in
      // size.
      send(QResizeEvent(dialog_->size(), dialog_->size()));
    } else if (kind == "focusIn") {
      send(QFocusEvent(QEvent::FocusIn, Qt::ActiveWindowFocusReason));
    } else if (kind == "repaint") {
      dialog_->repaint();
    } else {
      QFAIL(qPrintable("unknown event " + kind));
    }
  }

  // The window is built on a reference to this state, so the state is declared first and must
  // outlive it.
  std::unique_ptr<WallState> state_;
  std::unique_ptr<CWallDlg> dialog_;
  ModalWatchdog watchdog_;

 private slots:
  // Key presses go to the application's focus widget, which is null until the window is active.
  void init() {
    state_ = std::make_unique<WallState>();
    dialog_ = std::make_unique<CWallDlg>(*state_);
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
  }

  void cleanup() {
    dialog_.reset();
    state_.reset();
    const QStringList closed = watchdog_.TakeClosed();
    QVERIFY2(closed.isEmpty(), qPrintable("unexpected modal window: " + closed.join(", ")));
  }

  void startState() {
    QCOMPARE(dialog_->windowTitle(), QString("挡土墙计算(V2.0)"));
    // 320 × 200 units of 宋体 9 pt below the menu bar: at 96 dpi its em is 12
    // pixels, so 6 × 12 pixels per four by eight units.
    auto* client = Child<QWidget>("clientArea");
    auto* menuBar = Child<QWidget>("menuBar");
    // 320 × 6 / 4 = 480 and 200 × 12 / 8 = 300.
    QCOMPARE(client->size(), QSize(480, 300));
    QCOMPARE(client->pos(), QPoint(0, menuBar->height()));
    QVERIFY(menuBar->height() > 0);
    QCOMPARE(dialog_->minimumSize(), QSize(480, 300 + menuBar->height()));
    QCOMPARE(dialog_->maximumSize(), dialog_->minimumSize());
    // Every control at its place in dialog units inside the client area.
    const struct {
      // Places are in pixels, 1.5 to a unit in both directions: the report box's width of 279 is
      // 186 units, a button's 99 is 66.
      const char* name;
      QRect place;
    } places[] = {
        {"reportBox", {0, 0, 279, 300}},      {"soilButton", {291, 8, 99, 21}},
        {"sectionButton", {291, 35, 99, 21}}, {"paramButton", {291, 63, 99, 21}},
        {"sketchPanel", {291, 95, 179, 134}}, {"calculateButton", {293, 245, 75, 21}},
        {"exitButton", {390, 245, 75, 21}},
    };
    for (const auto& [name, place] : places) {
      QCOMPARE(Child<QWidget>(name)->parentWidget(), client);
      QCOMPARE(Child<QWidget>(name)->geometry(), place);
    }
    QVERIFY(
        !(dialog_->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(Report()->toPlainText().isEmpty());
    QVERIFY(AllBlack(PaintedPixels(Panel())));

    // Tab walks the template order from "计 算" and comes round again.
    const char* order[] = {"calculateButton", "exitButton", "soilButton",     "sectionButton",
                           "paramButton",     "reportBox",  "calculateButton"};
    for (const char* name : order) {
      // Focus is checked before Tab is pressed, so the first round also proves where it starts.
      // The walk passes through the report box, which must let Tab go on instead of taking it as
      // text.
      QCOMPARE(QApplication::focusWidget(), Child<QWidget>(name));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
  }

  // Each row lacks at least one block and starts from a different control, since Return must
  // calculate wherever the focus is: on the exit button it must not close the window, on the
  // parameter button not open its form.
  void enterWithMissingBlockRefuses_data() {
    QTest::addColumn<int>("blocks");
    QTest::addColumn<QString>("focus");
    QTest::newRow("nothing saved") << 0 << "calculateButton";
    QTest::newRow("no params, focus on report") << (kSoil | kSection) << "reportBox";
    QTest::newRow("no soil, focus on exit") << (kSection | kParams) << "exitButton";
    QTest::newRow("no section, focus on input") << (kSoil | kParams) << "paramButton";
  }
  void enterWithMissingBlockRefuses() {
    QFETCH(int, blocks);
    QFETCH(QString, focus);
    SaveBlocks(*state_, blocks);
    dialog_->ShowReport("earlier\r\ntext");
    QWidget* target = Child<QWidget>(focus.toLatin1().constData());
    target->setFocus();

    SeenMessage box;
    ModalStep answer([&](QWidget* modal) { AnswerMessage(modal, &box); });
    QTest::keyClick(target, Qt::Key_Return);

    QVERIFY(answer.ran());
    QCOMPARE(box.caption, QString("挡土墙计算"));
    QCOMPARE(box.text, QString("计算数据不全!不能计算"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, 1);
    // The refused run leaves the earlier report alone; the text box gives back \r\n as a single
    // \n.
    QCOMPARE(Report()->toPlainText(), QString("earlier\ntext"));
    QVERIFY(state_->processText().empty());
    QVERIFY(dialog_->isVisible());
  }

  void calculationShowsWholeReport() {
    SaveBlocks(*state_, kSoil | kSection | kParams);
    // The expected text is calculated on a twin with the same blocks, so the window's own state is
    // untouched until the key press.
    WallState twin;
    SaveBlocks(twin, kSoil | kSection | kParams);
    const QString expected = QString::fromStdString(RunCalculation(twin).text);
    Child<QWidget>("soilButton")->setFocus();

    // Key_Enter is the keypad's key, a different code from Key_Return. The focus is on the soil
    // button, which must not be pressed by it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);

    QPlainTextEdit* report = Report();
    QCOMPARE(report->toPlainText(), QString(expected).replace("\r\n", "\n"));
    QVERIFY(report->toPlainText().endsWith("....计算结束"));
    QVERIFY(report->textCursor().atEnd());
    QCOMPARE(QApplication::focusWidget(), report);
    // Without something to scroll, value and maximum would both be 0 and the next check would pass
    // for nothing.
    QVERIFY(report->verticalScrollBar()->maximum() > 0);
    QCOMPARE(report->verticalScrollBar()->value(), report->verticalScrollBar()->maximum());
    QVERIFY(dialog_->isVisible());

    // Read-only, and the report is no step of an undo history.
    QTest::keyClick(report, Qt::Key_X);
    QTest::keyClick(report, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(report->toPlainText(), QString(expected).replace("\r\n", "\n"));
    QVERIFY(!report->document()->isUndoAvailable());

    // The focus is moved away first, so that the last check shows ShowReport bringing it back,
    // even for an empty text.
    Child<QWidget>("exitButton")->setFocus();
    dialog_->ShowReport("");
    QVERIFY(report->toPlainText().isEmpty());
    QCOMPARE(QApplication::focusWidget(), report);
  }

  void sketchFollowsWindowEvents_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"hide", "show", "deactivate", "activate", "applicationState", "resize",
                             "focusIn", "repaint"}) {
      QTest::newRow(kind) << kind;
    }
  }
  void sketchFollowsWindowEvents() {
    QFETCH(QString, kind);
    auto* panel = Child<SketchPanel>("sketchPanel");
    // Handles what showing the window left in the queue, so that no late paint mixes with the
    // event under test.
    QCoreApplication::processEvents();
    DeliverWindowEvent(kind);
    QVERIFY(panel->picture().isNull());  // no section yet: nothing drawn
    QVERIFY(AllBlack(PaintedPixels(panel)));

    // This changes the state only. The window learns of the section through the event delivered
    // next.
    SaveBlocks(*state_, kSection);
    DeliverWindowEvent(kind);

    // The event alone has drawn the section, before any paint could.
    const SketchCanvas raster = PanelRaster(*state_, panel);
    // Images of different formats never compare equal, so the panel's picture is converted first.
    QCOMPARE(panel->picture().convertToFormat(QImage::Format_RGB888), RasterImage(raster));
    // Counts the pixels of both line colours: two blank images would also be equal, so the raster
    // must be shown to hold a drawing.
    int green = 0;
    int red = 0;
    for (int y = 0; y < raster.height(); ++y) {
      for (int x = 0; x < raster.width(); ++x) {
        green += raster.Pixel(x, y) == kSketchGreen;
        red += raster.Pixel(x, y) == kSketchRed;
      }
    }
    QVERIFY(green > 0 && red > 0);
    // And the panel shows it.
    QCOMPARE(PaintedPixels(panel), RasterImage(raster));
  }

  // A saved form redraws through DrawSection; the panel takes the new section.
  void sketchFollowsSavedSection() {
    SaveBlocks(*state_, kSection);
    dialog_->DrawSection();
    const QImage before = PaintedPixels(Panel());

    // A copy is edited, so nothing reaches the state before SaveWallSection.
    WallSection level = state_->designCase().wallSection;
    level.beta = 0;
    level.B3 = 800;
    state_->SaveWallSection(level);
    dialog_->DrawSection();

    const SketchCanvas raster = PanelRaster(*state_, Panel());
    QCOMPARE(PaintedPixels(Panel()), RasterImage(raster));
    // Rules out a panel that kept its old picture because both sections happened to draw alike.
    QVERIFY(PaintedPixels(Panel()) != before);
  }

  void aboutBoxFromSystemMenu_data() {
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("Alt+Space") << true;
    QTest::newRow("context menu") << false;
  }
  void aboutBoxFromSystemMenu() {
    QFETCH(bool, byKeyboard);
    dialog_->ShowReport("kept");
    auto* menu = Child<QMenu>("systemMenu");
    if (byKeyboard) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
    } else {
      // The same point is given twice, in window and in screen coordinates. The event goes
      // straight to the window, whatever control lies there.
      QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(400, 280),
                              dialog_->mapToGlobal(QPoint(400, 280)));
      QApplication::sendEvent(dialog_.get(), &click);
    }
    QTRY_VERIFY(menu->isVisible());
    QAction* item = Child<QAction>("aboutAction");
    QCOMPARE(item->text(), QString("开发者（碧溪书屋）"));
    menu->hide();

    QString title;
    QString text;
    bool hasIcon = false;
    // Neither Accepted (1) nor Rejected (0), so a step that never ran cannot look like an answer.
    int result = -1;
    ModalStep look([&](QWidget* box) {
      // Everything is copied out while the box is open; after the step it may no longer exist.
      title = box->windowTitle();
      text = box->findChild<QLabel*>("aboutText")->text();
      hasIcon = !box->findChild<QLabel*>("aboutIcon")->pixmap().isNull();
      auto* ok = box->findChild<QPushButton*>("aboutOkButton");
      QCOMPARE(ok->text(), QString("确定"));
      QTest::mouseClick(ok, Qt::LeftButton);
      result = qobject_cast<QDialog*>(box)->result();
    });
    item->trigger();
    WALLCHECK_RETURN_IF_FAILED();

    QVERIFY(look.ran());
    QCOMPARE(title, QString("关于"));
    QCOMPARE(text, QString("挡土墙  V2.0"));
    QVERIFY(hasIcon);
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(dialog_->isVisible());
    QCOMPARE(Report()->toPlainText(), QString("kept"));
  }

  void closingEndsTheRun_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("退 出") << "exitButton";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("close box") << "close";
  }
  // Whichever way is taken, the window must be hidden by the time the call returns, as no event
  // loop runs before the checks.
  void closingEndsTheRun() {
    QFETCH(QString, how);
    if (how == "exitButton") {
      QTest::mouseClick(Child<QPushButton>("exitButton"), Qt::LeftButton);
    } else if (how == "escape") {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
      dialog_->close();
    }
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(dialog_->result(), int(QDialog::Rejected));
  }
};

// Supplies main with a QApplication, which widgets need; the moc include after it belongs to the
// Q_OBJECT class defined above.
QTEST_MAIN(WallDialogTest)
#include "wall_dialog_test.moc"
