// The yardstick of the desktop program's start-up: a bare Qt 6 Widgets
// dialog as any program has one, a line of text and a button in the
// application's default face, shown and painted once. The process ends at
// the dialog's first paint, as wallcheck_first_paint ends at the desktop
// program's.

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
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("A gravity retaining wall."), &dialog));
  layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
  dialog.resize(640, 480);
  dialog.show();
  return app.exec();
}
