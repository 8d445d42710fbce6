#include <QByteArray>

#include "gui/command_line.h"
#include "gui/wall_app.h"

int main(int argc, char** argv) {
  // --pdf, --help and --version show no window, so they need no display:
  // scripts run them on servers.
  if (wallcheck::gui::RunsWithoutWindow(argc, argv)) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  }
  wallcheck::gui::CWallApp app(argc, argv);
  return app.Run();
}
