#include "app/wall_app.h"

#include "app/app_icon.h"
#include "app/dialog_metrics.h"
#include "app/wall_dialog.h"
#include "input/wall_state.h"

namespace wallcheck {

CWallApp::CWallApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromLatin1(kApplicationName));
  setApplicationVersion(QStringLiteral("2.0"));
  setDesktopFileName(QString::fromLatin1(kApplicationName));
  // Message boxes take the application font: Simplified Chinese glyphs there too.
  setFont(SongtiFont());
  setWindowIcon(ApplicationIcon());
}

bool CWallApp::InitInstance() {
  WallState state;
  CWallDlg dialog(state);
  dialog.exec();
  return false;
}

}  // namespace wallcheck
