#include <QAction>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <memory>

#include "core/legacy/calculation.h"
#include "core/model/wall_state.h"
#include "gui/application_style.h"
#include "gui/message_box.h"
#include "gui/report_highlighter.h"
#include "gui/translations.h"
#include "gui/wall_dialog.h"
#include "modal_driver.h"

using namespace wallcheck::core;
using namespace wallcheck::gui;
using namespace wallcheck::test;

namespace {

// The colour the report box gives to the line that holds `text`.
QColor LineColour(QPlainTextEdit* box, const QString& text) {
  for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
    if (block.text() == text) {
      const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
      return formats.isEmpty() ? QColor() : formats.front().format.foreground().color();
    }
  }
  return QColor(Qt::magenta);
}

}  // namespace

class DesktopUiTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<WallState> state_;
  std::unique_ptr<CWallDlg> window_;
  ModalWatchdog watchdog_;

  template <typename T>
  T* Child(const char* name) {
    T* child = window_->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
      qFatal("no child %s", name);
    }
    return child;
  }

 private slots:
  // The program's own style and Chinese texts, as CWallApp sets them.
  void initTestCase() {
    QApplication::setStyle(new ApplicationStyle);
    QVERIFY(InstallChineseTranslations(*qApp));
  }

  void init() {
    state_ = std::make_unique<WallState>();
    window_ = std::make_unique<CWallDlg>(*state_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    window_.reset();
    const QStringList closed = watchdog_.TakeClosed();
    QVERIFY2(closed.isEmpty(), qPrintable("unexpected modal window: " + closed.join(", ")));
  }

  // Qt's own texts are Chinese: the refusal box's button, the report box's
  // context menu.
  void qtTextsAreChinese() {
    SeenMessage box;
    ModalStep answer([&](QWidget* modal) { AnswerMessage(modal, &box); });
    QTest::keyClick(Child<QWidget>("calculateButton"), Qt::Key_Return);
    QVERIFY(answer.ran());
    QCOMPARE(box.text, QString("计算数据不全!不能计算"));
    QCOMPARE(box.buttonTexts, QStringList{"确定"});

    std::unique_ptr<QMenu> menu(Child<QPlainTextEdit>("reportBox")->createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions()) {
      items << action->text().section('\t', 0, 0);  // the text before the shortcut's
    }
    QVERIFY2(items.contains("复制(&C)") && items.contains("全选"), qPrintable(items.join(", ")));
  }

  // The report keeps the columns it was written for (宋体, code page 936):
  // an ASCII character one column, every other character two, whatever
  // width the face gives a Greek letter, so that the soil block's values
  // stand under their header.
  void reportKeepsItsColumns() {
    auto* box = Child<QPlainTextEdit>("reportBox");
    QCOMPARE(QFontInfo(box->font()).family(), QString("Noto Sans Mono CJK SC"));
    state_->SaveFillSoil(FillSoil{});
    window_->ShowReport(state_->InputSummary());
    const double column = QFontMetricsF(box->font()).horizontalAdvance('0');
    // Where each "/" of a line starts, in columns from the line's start.
    const auto slashes = [&](int blockNumber) {
      const QTextBlock block = box->document()->findBlockByNumber(blockNumber);
      const QTextLine line = block.layout()->lineAt(0);
      QList<double> at;
      for (qsizetype i = 0; i < block.text().size(); ++i) {
        if (block.text()[i] == '/') {
          at << (line.cursorToX(static_cast<int>(i)) - line.cursorToX(0)) / column;
        }
      }
      return at;
    };
    QCOMPARE(box->document()->findBlockByNumber(2).text(),
             QString("重度(γ)/粘聚力(c)/内摩擦角(ψ)/干重度(γd)/孔隙率e(%)/孔隙比"));
    const QList<double> header = slashes(2);
    const QList<double> values = slashes(3);
    QCOMPARE(header, (QList<double>{8, 18, 31, 43, 54}));
    // The third value's slash stands a column early, as it always did.
    QCOMPARE(values, (QList<double>{8, 18, 30, 43, 54}));
  }

  void verdictLinesAreColoured() {
    DesignCase designCase;
    designCase.calcParams.mu = 0.6;  // passes sliding too
    WallState passing;
    passing.SaveDesignCase(designCase);
    state_->SaveDesignCase(DesignCase{});
    Child<QPushButton>("calculateButton")->click();
    auto* box = Child<QPlainTextEdit>("reportBox");
    QCOMPARE(LineColour(box, "Kt>=1.600,抗倾覆稳定性满足."), VerdictColour(Verdict::Pass));
    QCOMPARE(LineColour(box, "Ks<1.300,抗滑移稳定性不满足."), VerdictColour(Verdict::Fail));
    QCOMPARE(LineColour(box, "=0.036<=0.250,满足偏心要求。"), VerdictColour(Verdict::Pass));
    QCOMPARE(LineColour(box, "Ea=209.574 kN/m"), QColor());
    QVERIFY(VerdictColour(Verdict::Pass) != VerdictColour(Verdict::Fail));
    // The text itself is the report's.
    QCOMPARE(box->toPlainText(),
             QString::fromStdString(RunCalculation(*state_).text).replace("\r\n", "\n"));
  }

  // The caption fits the box's title bar, even for a one-word text.
  void messageBoxShowsItsWholeCaption() {
    int width = 0;
    int needed = 0;
    ModalStep look([&](QWidget* modal) {
      QFont bold = modal->font();
      bold.setBold(true);
      needed = QFontMetrics(bold).horizontalAdvance(modal->windowTitle()) +
               6 * QFontMetrics(bold).height();  // icon and three buttons
      width = modal->width();
      qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    ShowMessage(window_.get(), QStringLiteral("短"), QMessageBox::NoIcon);
    QVERIFY(look.ran());
    QVERIFY2(width >= needed, qPrintable(QString("%1 < %2").arg(width).arg(needed)));
  }

  // The menu bar: its items, their shortcuts, and the About item beside the
  // context menu and Alt+Space.
  void menuBarOffersTheCommands() {
    QStringList titles;
    for (const QAction* menu : Child<QMenuBar>("menuBar")->actions()) {
      titles << menu->text();
    }
    QCOMPARE(titles, (QStringList{"文件(&F)", "计算(&C)", "帮助(&H)"}));
    const struct {
      const char* name;
      QKeySequence keys;
    } shortcuts[] = {
        {"openAction", QKeySequence("Ctrl+O")},
        {"saveAction", QKeySequence("Ctrl+S")},
        {"saveAsAction", QKeySequence("Ctrl+Shift+S")},
        {"printAction", QKeySequence("Ctrl+P")},
    };
    for (const auto& [name, keys] : shortcuts) {
      QCOMPARE(Child<QAction>(name)->shortcut(), keys);
    }
    QStringList file;
    for (const QAction* action : Child<QMenu>("fileMenu")->actions()) {
      file << action->text();
    }
    QCOMPARE(file,
             (QStringList{"新建(&N)", "打开(&O)…", "保存(&S)", "另存为(&A)…", "最近打开的文件(&R)",
                          "", "导出报告(&T)…", "导出简图(&G)…", "计算书信息(&I)…",
                          "导出计算书 PDF(&D)…", "打印(&P)…", "", "退出(&X)"}));
    auto* about = Child<QAction>("aboutAction");
    QVERIFY(Child<QMenu>("helpMenu")->actions().contains(about));
    QVERIFY(Child<QMenu>("systemMenu")->actions().contains(about));
    QVERIFY(
        Child<QMenu>("calculationMenu")->actions().contains(Child<QAction>("standardCheckAction")));
    QVERIFY(Child<QMenu>("calculationMenu")->actions().contains(Child<QAction>("exploreAction")));

    // Ctrl+O opens the file dialog over the window.
    QString title;
    ModalStep dialog([&](QWidget* modal) {
      title = modal->windowTitle();
      CloseModal(modal);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(dialog.ran());
    QCOMPARE(title, QString("打开设计文件"));
    // Ctrl+Shift+S, 另存为, also where the platform binds no keys to it (as
    // here, offscreen).
    ModalStep saveAs([&](QWidget* modal) {
      title = modal->windowTitle();
      CloseModal(modal);
    });
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(Child<QWidget>("reportBox"), Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(saveAs.ran());
    QCOMPARE(title, QString("另存为"));

    // 计算 in the menu is "计 算": it refuses as the button does.
    SeenMessage box;
    ModalStep answer([&](QWidget* modal) { AnswerMessage(modal, &box); });
    Child<QAction>("calculateAction")->trigger();
    QCOMPARE(box.text, QString("计算数据不全!不能计算"));
  }

  // The application's style hands out the overflow arrow unread, and the
  // arrow drawn at last is the platform style's own.
  void overflowArrowIsTheStylesOwn() {
    const auto& style = dynamic_cast<const ApplicationStyle&>(*QApplication::style());
    for (const QStyle::StandardPixmap arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
      const QIcon deferred = style.standardIcon(arrow, nullptr, nullptr);
      const QIcon own = style.baseStyle()->standardIcon(arrow);
      QVERIFY(!deferred.isNull());
      QCOMPARE(deferred.availableSizes(), own.availableSizes());
      QCOMPARE(deferred.pixmap(16, 16).toImage(), own.pixmap(16, 16).toImage());
    }
    // A menu bar too narrow for its menus shows the arrow.
    QMenuBar bar;
    for (const char* title : {"文件(&F)", "计算(&C)", "帮助(&H)", "窗口(&W)"}) {
      bar.addMenu(QString::fromUtf8(title));
    }
    bar.resize(60, bar.sizeHint().height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto* arrow = bar.findChild<QToolButton*>();
    QVERIFY(arrow != nullptr && arrow->isVisible());
    QCOMPARE(arrow->icon().pixmap(16, 16).toImage(),
             style.baseStyle()
                 ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                 .pixmap(16, 16)
                 .toImage());
  }

  void usagePageOpens() {
    QString title;
    QString text;
    ModalStep look([&](QWidget* modal) {
      title = modal->windowTitle();
      text = modal->findChild<QWidget*>("usageText")->property("plainText").toString();
      CloseModal(modal);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QVERIFY(look.ran());
    QCOMPARE(title, QString("使用说明"));
    QVERIFY(text.contains("计 算") && text.contains("wallcheck --pdf"));
  }
};

QTEST_MAIN(DesktopUiTest)
#include "desktop_ui_test.moc"
