// The desktop program as `wallcheck [FILE]` starts it, ended at its first
// drawing: with a design file, the first paint of the sketch panel after the
// file's section was drawn into it; without one, the window's first paint.
// scripts/desktop_startup_bench.sh holds it against bare_qt_dialog.
//   wallcheck_first_paint [CASE.json]

#include <QEvent>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "gui/command_line.h"
#include "gui/sketch_panel.h"
#include "gui/wall_app.h"

namespace {

class EndAtFirstDrawing : public QObject {
 public:
  explicit EndAtFirstDrawing(bool withFile) : withFile_(withFile) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      const auto* panel = qobject_cast<wallcheck::gui::SketchPanel*>(watched);
      if (!withFile_ || (panel != nullptr && !panel->picture().isNull())) {
        std::fflush(stdout);
        std::_Exit(0);
      }
    }
    return false;
  }

 private:
  bool withFile_;
};

}  // namespace

int main(int argc, char** argv) {
  const wallcheck::gui::CommandLine line = wallcheck::gui::ParseCommandLine(argc, argv);
  wallcheck::gui::CWallApp app(argc, argv);
  EndAtFirstDrawing end(argc > 1);
  app.installEventFilter(&end);
  return app.Run(line);
}
