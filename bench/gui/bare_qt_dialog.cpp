// The yardstick of the desktop program's start-up: a bare Qt 6 Widgets
// dialog as any program has one, a line of text and a button in the
// application's default face, shown and painted once. The process ends when
// the line of text has been painted, as wallcheck_first_paint ends when the
// desktop program's window has been drawn.
//   bare_qt_dialog             an English line and "OK"
//   bare_qt_dialog --chinese   a Chinese line and "确定": what any program
//                              with a Chinese window pays to find, load and
//                              shape a CJK face

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

namespace {

class EndAtFirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<QLabel*>(watched) != nullptr) {
      std::fflush(stdout);
      std::_Exit(0);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  EndAtFirstPaint end;
  app.installEventFilter(&end);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("dialog"));
  auto* layout = new QVBoxLayout(&dialog);
  const bool chinese = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--chinese");
  layout->addWidget(new QLabel(
      chinese ? QStringLiteral("重力式挡土墙验算。") : QStringLiteral("A gravity retaining wall."),
      &dialog));
  layout->addWidget(
      new QPushButton(chinese ? QStringLiteral("确定") : QStringLiteral("OK"), &dialog));
  dialog.resize(640, 480);
  dialog.show();
  return app.exec();
}
