// The standard check's windows on the screens engineers have: ctest runs
// this program on an offscreen screen of 1366×768 at scale 1 and of
// 1600×1000 at scale 2 (WALLCHECK_SCREEN names the logical free area the run
// expects), and on the platform's default screen.

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "core/wall_state.h"
#include "gui/forms/standard_params_dialog.h"
#include "gui/standard/standard_check_dialog.h"
#include "gui/wall_dialog.h"
#include "modal_driver.h"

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
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
