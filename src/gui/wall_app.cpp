#include "gui/wall_app.h"

#include <QEventLoop>

#include "core/model/wall_state.h"
#include "core/version.h"
#include "gui/app_icon.h"
#include "gui/application_style.h"
#include "gui/command_line.h"
#include "gui/dialog_metrics.h"
#include "gui/files/atomic_file.h"
#include "gui/translations.h"
#include "gui/wall_dialog.h"

namespace wallcheck::gui {

CWallApp::CWallApp(int& argc, char** argv) : QApplication(argc, argv) {
  // The settings (the recent files) live under ~/.config/wallcheck.
  setOrganizationName(QString::fromLatin1(kApplicationName));
  setApplicationName(QString::fromLatin1(kApplicationName));
  setApplicationVersion(QString::fromLatin1(core::kVersion));
  setDesktopFileName(QString::fromLatin1(kApplicationName));
  setStyle(new ApplicationStyle);
  // Message boxes take the application font: Simplified Chinese glyphs there too.
  setFont(SongtiFont());
  setWindowIcon(ApplicationIcon());
  InstallChineseTranslations(*this);
}

int CWallApp::Run(const CommandLine& line) {
  if (line.action == CommandLine::Action::Pdf) {
    return WriteBookFromCommandLine(line.pdfFile, line.caseFile, line.appendix);
  }
  InitInstance(line.caseFile.empty() ? QString() : FileNameFromSystem(line.caseFile));
  return 0;
}

bool CWallApp::InitInstance(const QString& startFile) {
  RunMainWindow(startFile);
  return false;
}

// Not run modally (exec): a modal main window would block every window that
// is not its child, 规范复核 and 设计探索 among them.
void RunMainWindow(const QString& startFile) {
  core::WallState state;
  CWallDlg window(state);
  QEventLoop run;
  QObject::connect(&window, &QDialog::finished, &run, &QEventLoop::quit);
  window.show();
  if (!startFile.isEmpty()) {
    QMetaObject::invokeMethod(
        &window, [&window, startFile] { window.OpenFile(startFile); }, Qt::QueuedConnection);
  }
  run.exec();
}

}  // namespace wallcheck::gui
