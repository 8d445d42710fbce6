#include "app/wall_dialog.h"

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

#include "app/section_sketch.h"
#include "app/sketch_panel.h"
#include "calc/calculation.h"
#include "gui/modal_watchdog.h"
#include "input/wall_state.h"

using namespace wallcheck;

namespace {

enum Block { kSoil = 1, kSection = 2, kParams = 4 };

void SaveBlocks(WallState& state, int blocks) {
  const DesignCase defaults;
  if (blocks & kSoil) state.SaveFillSoil(defaults.fillSoil);
  if (blocks & kSection) state.SaveWallSection(defaults.wallSection);
  if (blocks & kParams) state.SaveCalcParams(defaults.calcParams);
}

QImage RasterImage(const SketchCanvas& canvas) {
  return QImage(canvas.data(), canvas.width(), canvas.height(), canvas.width() * 3,
                QImage::Format_RGB888)
      .copy();
}

// The core's raster for the panel as it is: one pixel per device pixel.
SketchCanvas PanelRaster(const WallState& state, QWidget* panel) {
  const qreal scale = panel->devicePixelRatioF();
  SketchCanvas raster(qRound(panel->width() * scale), qRound(panel->height() * scale));
  DrawSection(state, raster);
  return raster;
}

// Device pixels, as the raster has them.
QImage PanelPixels(QWidget* panel) {
  QImage pixels = panel->grab().toImage().convertToFormat(QImage::Format_RGB888);
  pixels.setDevicePixelRatio(1);
  return pixels;
}

bool AllBlack(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(0, 0, 0)) return false;
    }
  }
  return true;
}

}  // namespace

class WallDialogTest : public QObject {
  Q_OBJECT

 private:
  template <typename T>
  T* Child(const char* name) {
    T* child = dialog_->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) qFatal("no child %s", name);
    return child;
  }
  QPlainTextEdit* Report() { return Child<QPlainTextEdit>("reportBox"); }
  QWidget* Panel() { return Child<QWidget>("sketchPanel"); }

  // The window events that redraw the sketch, each as a user or the system
  // brings it about.
  void FireWindowEvent(const QString& kind) {
    if (kind == "hideShow") {
      dialog_->hide();
      dialog_->show();
    } else if (kind == "deactivateActivate") {
      QWidget other;
      other.show();
      other.activateWindow();
      QTRY_VERIFY(other.isActiveWindow());
      dialog_->activateWindow();
      QTRY_VERIFY(dialog_->isActiveWindow());
    } else if (kind == "applicationState") {
      emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    } else if (kind == "resize") {
      QResizeEvent resize(dialog_->size(), dialog_->size());
      QApplication::sendEvent(dialog_.get(), &resize);
    } else if (kind == "focusIn") {
      QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
      QApplication::sendEvent(dialog_.get(), &focus);
    } else if (kind == "repaint") {
      dialog_->repaint();
    }
    QCoreApplication::processEvents();
  }

  std::unique_ptr<WallState> state_;
  std::unique_ptr<CWallDlg> dialog_;
  std::unique_ptr<ModalWatchdog> watchdog_;

 private slots:
  void init() {
    watchdog_ = std::make_unique<ModalWatchdog>();
    state_ = std::make_unique<WallState>();
    dialog_ = std::make_unique<CWallDlg>(*state_);
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
  }

  void cleanup() {
    dialog_.reset();
    state_.reset();
    QVERIFY2(watchdog_->seen.isEmpty(), "an unexpected modal window was open");
    watchdog_.reset();
  }

  void startState() {
    QCOMPARE(dialog_->windowTitle(), QString("挡土墙计算(V2.0)"));
    // 320 × 200 units of 宋体 9 pt: at 96 dpi its em is 12 pixels, so 6 × 12
    // pixels per four by eight units.
    QCOMPARE(dialog_->minimumSize(), QSize(480, 300));
    QCOMPARE(dialog_->maximumSize(), QSize(480, 300));
    QVERIFY(
        !(dialog_->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(Report()->toPlainText().isEmpty());
    QVERIFY(AllBlack(PanelPixels(Panel())));

    // Tab walks the template order from "计 算" and comes round again.
    const char* order[] = {"calculateButton", "exitButton", "soilButton",     "sectionButton",
                           "paramButton",     "reportBox",  "calculateButton"};
    for (const char* name : order) {
      QCOMPARE(QApplication::focusWidget(), Child<QWidget>(name));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
  }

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

    QTest::keyClick(target, Qt::Key_Return);

    QCOMPARE(watchdog_->seen.size(), 1);
    const ModalWatchdog::Seen box = watchdog_->seen.takeFirst();
    QCOMPARE(box.title, QString("wallcheck"));
    QCOMPARE(box.text, QString("计算数据不全!不能计算"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, 1);
    QCOMPARE(Report()->toPlainText(), QString("earlier\ntext"));
    QVERIFY(state_->processText().empty());
    QVERIFY(dialog_->isVisible());
  }

  void calculationShowsWholeReport() {
    SaveBlocks(*state_, kSoil | kSection | kParams);
    WallState twin;
    SaveBlocks(twin, kSoil | kSection | kParams);
    const QString expected = QString::fromStdString(RunCalculation(twin).text);
    Child<QWidget>("soilButton")->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);

    QPlainTextEdit* report = Report();
    QCOMPARE(report->toPlainText(), QString(expected).replace("\r\n", "\n"));
    QVERIFY(report->toPlainText().endsWith("....计算结束"));
    QVERIFY(report->textCursor().atEnd());
    QCOMPARE(QApplication::focusWidget(), report);
    QVERIFY(report->verticalScrollBar()->maximum() > 0);
    QCOMPARE(report->verticalScrollBar()->value(), report->verticalScrollBar()->maximum());
    QVERIFY(dialog_->isVisible());

    // Read-only, and the report is no step of an undo history.
    QTest::keyClick(report, Qt::Key_X);
    QTest::keyClick(report, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(report->toPlainText(), QString(expected).replace("\r\n", "\n"));
    QVERIFY(!report->document()->isUndoAvailable());

    Child<QWidget>("exitButton")->setFocus();
    dialog_->ShowReport("");
    QVERIFY(report->toPlainText().isEmpty());
    QCOMPARE(QApplication::focusWidget(), report);
  }

  void sketchFollowsWindowEvents_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind :
         {"hideShow", "deactivateActivate", "applicationState", "resize", "focusIn", "repaint"}) {
      QTest::newRow(kind) << kind;
    }
  }
  void sketchFollowsWindowEvents() {
    QFETCH(QString, kind);
    FireWindowEvent(kind);
    QVERIFY(AllBlack(PanelPixels(Panel())));

    SaveBlocks(*state_, kSection);
    FireWindowEvent(kind);

    const SketchCanvas raster = PanelRaster(*state_, Panel());
    const QImage shown = PanelPixels(Panel());
    int green = 0;
    int red = 0;
    for (int y = 0; y < raster.height(); ++y) {
      for (int x = 0; x < raster.width(); ++x) {
        const Rgb want = raster.Pixel(x, y);
        if (want == kSketchBlack) continue;
        green += want == kSketchGreen;
        red += want == kSketchRed;
        QCOMPARE(shown.pixelColor(x, y), QColor(want.r, want.g, want.b));
      }
    }
    QVERIFY(green > 0 && red > 0);
    QCOMPARE(shown, RasterImage(raster));
  }

  // A saved form redraws through DrawSection; the panel takes the new section.
  void sketchFollowsSavedSection() {
    SaveBlocks(*state_, kSection);
    dialog_->DrawSection();
    const QImage before = PanelPixels(Panel());

    WallSection level = state_->designCase().wallSection;
    level.beta = 0;
    level.B3 = 800;
    state_->SaveWallSection(level);
    dialog_->DrawSection();

    const SketchCanvas raster = PanelRaster(*state_, Panel());
    QCOMPARE(PanelPixels(Panel()), RasterImage(raster));
    QVERIFY(PanelPixels(Panel()) != before);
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
      QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(400, 280),
                              dialog_->mapToGlobal(QPoint(400, 280)));
      QApplication::sendEvent(dialog_.get(), &click);
    }
    QTRY_VERIFY(menu->isVisible());
    QAction* item = Child<QAction>("aboutAction");
    QCOMPARE(item->text(), QString("开发者（碧溪书屋）"));
    menu->hide();

    QString text;
    bool hasIcon = false;
    int result = -1;
    watchdog_->handle = [&](QWidget* box) {
      text = box->findChild<QLabel*>("aboutText")->text();
      hasIcon = !box->findChild<QLabel*>("aboutIcon")->pixmap().isNull();
      auto* ok = box->findChild<QPushButton*>("aboutOkButton");
      QCOMPARE(ok->text(), QString("确定"));
      QTest::mouseClick(ok, Qt::LeftButton);
      result = qobject_cast<QDialog*>(box)->result();
    };
    item->trigger();

    QCOMPARE(watchdog_->seen.size(), 1);
    QCOMPARE(watchdog_->seen.takeFirst().title, QString("关于"));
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

QTEST_MAIN(WallDialogTest)
#include "wall_dialog_test.moc"
