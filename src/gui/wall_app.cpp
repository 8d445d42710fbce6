#include "gui/wall_app.h"

#include "core/version.h"
#include "core/wall_state.h"
#include "gui/app_icon.h"
#include "gui/dialog_metrics.h"
#include "gui/wall_dialog.h"

namespace wallcheck {

CWallApp::CWallApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromLatin1(kApplicationName));
  setApplicationVersion(QString::fromLatin1(kVersion));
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
