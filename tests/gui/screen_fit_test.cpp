// The program's windows on the screens engineers have: ctest runs this
// program on an offscreen screen of 1366×768 at scale 1, of 1600×1000 at
// scale 2 and of 1920×1080 at scale 1 (WALLCHECK_SCREEN names the logical
// free area the run expects), and on the platform's default screen.

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <memory>

#include "core/model/wall_state.h"
#include "gui/files/sketch_size_dialog.h"
#include "gui/forms/standard_params_dialog.h"
#include "gui/message_box.h"
#include "gui/standard/standard_check_dialog.h"
#include "gui/wall_app.h"
#include "gui/wall_dialog.h"
#include "modal_driver.h"
#include "program_window.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

namespace {

QString SizeText(QSize size) {
  return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString RectText(const QRect& rect) {
  return QStringLiteral("%1x%2+%3+%4")
      .arg(rect.width())
      .arg(rect.height())
      .arg(rect.x())
      .arg(rect.y());
}

// The largest case the windows show: every situation, the water apart.
DesignCase EverySituation() {
  DesignCase designCase;
  designCase.wallSection.beta = 0;
  designCase.standardCheck.waterMode = 1;
  designCase.standardCheck.seismicIntensity = 8;
  designCase.standardCheck.fak = 180;
  return designCase;
}

// A widget wholly inside `window` and shown.
bool ShownInside(QWidget* widget, QWidget* window) {
  const QRect box(widget->mapTo(window, QPoint(0, 0)), widget->size());
  return widget->isVisible() && window->rect().contains(box);
}

bool InScrollArea(const QWidget* widget, const QWidget* window) {
  for (const QWidget* up = widget->parentWidget(); up != nullptr && up != window;
       up = up->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(up) != nullptr) {
      return true;
    }
  }
  return false;
}

// What is wrong with how `window` stands on the screen's free area `free`:
// its frame beyond it, the window squeezed below what its layout needs, or a
// control shown beyond the window's edges (what scrolls apart); empty when
// nothing is.
QString MisfitOf(QWidget* window, const QRect& free) {
  QStringList faults;
  if (!free.contains(window->frameGeometry())) {
    faults << "frame " + RectText(window->frameGeometry()) + " beyond " + RectText(free);
  }
  const QSize least = window->minimumSizeHint();
  if (least.isValid() && (window->width() < least.width() || window->height() < least.height())) {
    faults << "squeezed to " + SizeText(window->size()) + " below " + SizeText(least);
  }
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (child->isVisible() && !child->isWindow() && !InScrollArea(child, window) &&
        !ShownInside(child, window)) {
      faults << child->metaObject()->className() + QStringLiteral(" ") + child->objectName() +
                    " beyond the window";
    }
  }
  return faults.join("; ");
}

}  // namespace

class ScreenFitTest : public QObject {
  Q_OBJECT

  ModalWatchdog watchdog_;
  std::unique_ptr<WallState> state_;
  std::unique_ptr<CWallDlg> window_;

  QRect Free() const { return window_->screen()->availableGeometry(); }

 private slots:
  void init() {
    state_ = std::make_unique<WallState>();
    state_->SaveDesignCase(EverySituation());
    window_ = std::make_unique<CWallDlg>(*state_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  void cleanup() {
    window_.reset();
    const QStringList closed = watchdog_.TakeClosed();
    QVERIFY2(closed.isEmpty(), qPrintable("unexpected modal window: " + closed.join(", ")));
  }

  void screenIsTheOneAsked() {
    const QByteArray asked = qgetenv("WALLCHECK_SCREEN");
    if (asked.isEmpty()) {
      QSKIP("the platform's own screen");
    }
    QCOMPARE(SizeText(Free().size()), QString::fromLatin1(asked));
  }

  // 规范复核 opens on the screen's free area, beside the main window where
  // there is room, and its pages scroll instead of pushing the buttons off.
  void standardCheckOpensOnTheScreen() {
    window_->OnStandardCheck();
    StandardCheckDialog* dialog = window_->standardCheckWindow();
    QVERIFY(dialog != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    qInfo("screen %s, main window %s, 规范复核 %s", qPrintable(RectText(Free())),
          qPrintable(RectText(window_->frameGeometry())),
          qPrintable(RectText(dialog->frameGeometry())));
    QVERIFY2(Free().contains(dialog->frameGeometry()),
             qPrintable(RectText(dialog->frameGeometry())));
    const QSize least = dialog->minimumSizeHint();
    QVERIFY2(least.width() <= dialog->width() && least.height() <= dialog->height(),
             qPrintable(SizeText(least)));
    const bool roomBeside =
        Free().width() >= window_->frameGeometry().width() + dialog->frameGeometry().width();
    QCOMPARE(!dialog->frameGeometry().intersects(window_->frameGeometry()), roomBeside);
    for (const char* button : {"paramsButton", "copyTableButton", "copyButton", "closeButton"}) {
      QVERIFY2(ShownInside(dialog->findChild<QPushButton*>(button), dialog), button);
    }
    // Each page shows all of itself or scrolls; none is squeezed.
    auto* tabs = dialog->findChild<QTabWidget*>("situationTabs");
    QCOMPARE(tabs->count(), 4);  // 静力工况, 地震工况, 墙身强度, 整体稳定
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      auto* page = qobject_cast<QScrollArea*>(tabs->currentWidget());
      QVERIFY(page != nullptr);
      QTRY_VERIFY(page->widget()->isVisible());
      const QSize content = page->widget()->minimumSizeHint();
      QVERIFY(page->widget()->height() >= content.height());
      QVERIFY(page->widget()->width() >= content.width());
      QTRY_COMPARE(page->verticalScrollBar()->isVisible(),
                   page->widget()->height() > page->viewport()->height());
      qInfo("page %d: %s in %s", i, qPrintable(SizeText(page->widget()->size())),
            qPrintable(SizeText(page->viewport()->size())));
      for (QTableWidget* table : page->widget()->findChildren<QTableWidget*>()) {
        QVERIFY2(table->height() >= table->minimumHeight(), qPrintable(table->objectName()));
      }
    }
  }

  // 规范复核参数 fits in the free area; its boxes scroll where they must.
  void paramsFormOpensOnTheScreen() {
    QRect frame;
    bool buttonsShown = false;
    bool scrollsOrFits = false;
    ModalStep look([&](QWidget* modal) {
      auto* form = qobject_cast<CStandardParamsDlg*>(modal);
      QVERIFY(form != nullptr);
      frame = form->frameGeometry();
      buttonsShown = ShownInside(form->findChild<QPushButton*>("saveButton"), form) &&
                     ShownInside(form->findChild<QPushButton*>("cancelButton"), form);
      auto* scroll = form->findChild<QScrollArea*>("paramsScrollArea");
      const QSize content = scroll->widget()->size();
      const QSize shown = scroll->viewport()->size();
      scrollsOrFits =
          (content.height() <= shown.height() || scroll->verticalScrollBar()->isVisible()) &&
          (content.width() <= shown.width() || scroll->horizontalScrollBar()->isVisible());
      form->reject();
    });
    window_->findChild<QAction*>("standardParamsAction")->trigger();
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(look.ran());
    qInfo("screen %s, 规范复核参数 %s", qPrintable(RectText(Free())), qPrintable(RectText(frame)));
    QVERIFY2(Free().contains(frame), qPrintable(RectText(frame)));
    QVERIFY(buttonsShown);
    QVERIFY(scrollsOrFits);
  }

  // 规范复核参数 stands in as many columns as the screen takes, one that
  // scrolls down on a small screen: no box beyond the right edge, nothing to
  // scroll across to.
  void paramsFormShowsEveryBoxAcross() {
    int columns = 0;
    QStringList beyond;
    int across = -1;
    ModalStep look([&](QWidget* modal) {
      auto* form = qobject_cast<CStandardParamsDlg*>(modal);
      QVERIFY(form != nullptr);
      columns = form->columnCount();
      auto* scroll = form->findChild<QScrollArea*>("paramsScrollArea");
      across = scroll->horizontalScrollBar()->maximum();
      for (const char* name :
           {"waterBox", "seismicBox", "bearingBox", "globalBox", "materialBox"}) {
        auto* box = form->findChild<QGroupBox*>(name);
        if (box->mapTo(scroll->viewport(), QPoint(box->width(), 0)).x() >
            scroll->viewport()->width()) {
          beyond << name;
        }
      }
      form->reject();
    });
    window_->findChild<QAction*>("standardParamsAction")->trigger();
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(look.ran());
    qInfo("screen %s: %d columns", qPrintable(RectText(Free())), columns);
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond.join(", ")));
    QCOMPARE(across, 0);
    // Three columns on a screen of 1366 or more, one on 800 logical pixels.
    if (Free().width() >= 1366) {
      QCOMPARE(columns, 3);
    } else if (Free().width() <= 800) {
      QCOMPARE(columns, 1);
    }
  }

  // Every window the program opens over the main one, each as the program
  // opens it, fits the screen's free area whole.
  void everyWindowFitsTheScreen_data() {
    QTest::addColumn<QString>("opened");
    for (const char* opened :
         {"土层资料", "截面信息", "计算参数", "查询", "计算书信息", "规范复核参数", "关于",
          "使用说明", "简图尺寸", "另存为", "message"}) {
      QTest::newRow(opened) << QString::fromUtf8(opened);
    }
  }
  void everyWindowFitsTheScreen() {
    QFETCH(QString, opened);
    QString misfit = "<not opened>";
    QString title;
    const auto measure = [&](QWidget* modal) {
      title = modal->windowTitle();
      misfit = MisfitOf(modal, Free());
      CloseModal(modal);
    };
    std::unique_ptr<ModalStep> look;
    if (opened == "查询") {  // the reference table, over the parameters' form
      look = std::make_unique<ModalStep>([&](QWidget* form) {
        ModalStep table(measure);
        form->findChild<QPushButton*>("queryMuButton")->click();
        CloseModal(form);
      });
    } else {
      look = std::make_unique<ModalStep>(measure);
    }
    if (opened == "土层资料") {
      window_->findChild<QPushButton*>("soilButton")->click();
    } else if (opened == "截面信息") {
      window_->findChild<QPushButton*>("sectionButton")->click();
    } else if (opened == "计算参数" || opened == "查询") {
      window_->findChild<QPushButton*>("paramButton")->click();
    } else if (opened == "计算书信息") {
      window_->findChild<QAction*>("projectInfoAction")->trigger();
    } else if (opened == "规范复核参数") {
      window_->findChild<QAction*>("standardParamsAction")->trigger();
    } else if (opened == "关于") {
      window_->findChild<QAction*>("aboutAction")->trigger();
    } else if (opened == "使用说明") {
      window_->findChild<QAction*>("usageAction")->trigger();
    } else if (opened == "简图尺寸") {
      SketchSizeDialog size(QSize(800, 600), window_.get());
      size.exec();
    } else if (opened == "另存为") {
      window_->findChild<QAction*>("saveAsAction")->trigger();
    } else {
      ShowMessage(window_.get(), QString(400, QChar(0x5899)), QMessageBox::Warning);
    }
    WALLCHECK_RETURN_IF_FAILED();
    QVERIFY(look->ran());
    qInfo("%s: %s", qPrintable(title), qPrintable(misfit.isEmpty() ? "fits" : misfit));
    QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
  }

  // 规范复核 and 设计探索 are windows of their own, not the main window's
  // children: nothing modal, no transient parent (which would keep them
  // over it), each within the free area; the explorer beside the main
  // window where there is room for both, else over it at an offset that
  // leaves a part of it in sight. The main window comes to the front while
  // they are open, and they close with it.
  void windowsBesideStayOutOfTheWay() {
    window_->OnStandardCheck();
    window_->OnExplore();
    QPointer<QWidget> check = window_->standardCheckWindow();
    QPointer<QWidget> explorer = window_->explorerWindow();
    QVERIFY(check != nullptr && explorer != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(explorer));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    for (QWidget* beside : {check.data(), explorer.data()}) {
      QCOMPARE(beside->windowType(), Qt::Window);
      QCOMPARE(beside->parentWidget(), nullptr);
      QCOMPARE(beside->windowHandle()->transientParent(), nullptr);
      const QString misfit = MisfitOf(beside, Free());
      QVERIFY2(misfit.isEmpty(), qPrintable(beside->windowTitle() + ": " + misfit));
    }
    const QRect main = window_->frameGeometry();
    const QRect over = explorer->frameGeometry();
    qInfo("screen %s, main window %s, 设计探索 %s", qPrintable(RectText(Free())),
          qPrintable(RectText(main)), qPrintable(RectText(over)));
    QVERIFY(Free().contains(main));
    if (Free().width() >= main.width() + over.width()) {
      QVERIFY(!over.intersects(main));
    } else {
      QVERIFY(!over.contains(main));
    }

    QVERIFY(QTest::qWaitForWindowActive(explorer));
    window_->raise();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::activeWindow(), window_.get());
    QVERIFY(explorer->isVisible() && check->isVisible());

    window_->done(QDialog::Rejected);
    QTRY_VERIFY(check == nullptr && explorer == nullptr);
  }

  // Run as the program runs it, the main window is modal to nothing: a
  // modal main window would block every window that is not its child, the
  // explorer and 规范复核 among them, which would then take no input.
  void theProgramsMainWindowBlocksNothing() {
    window_.reset();
    bool explorerShown = false;
    QWidget* modal = nullptr;
    OnTheProgramsWindow([&](CWallDlg& window) {
      window.OnExplore();
      explorerShown = QTest::qWaitForWindowExposed(window.explorerWindow());
      modal = QApplication::activeModalWidget();
    });
    RunMainWindow({});
    QVERIFY(explorerShown);  // the step ran
    QCOMPARE(modal, nullptr);
  }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
