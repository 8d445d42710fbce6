// The yardstick of the desktop program's start-up: a bare Qt 6 Widgets
// dialog, shown and painted once. The process ends at its first paint, as
// wallcheck_first_paint ends at the desktop program's.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <cstdio>
#include <cstdlib>

namespace {

class EndAtFirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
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
  dialog.resize(640, 480);
  dialog.show();
  return app.exec();
}
