#pragma once

#include <QApplication>
#include <QString>

#include "gui/application_name.h"

namespace wallcheck::gui {

// The application: starts Qt with its texts in Chinese, reads the command
// line, and either runs the main window modally over a fresh session state
// or writes a calculation book without a window.
class CWallApp : public QApplication {
  Q_OBJECT

 public:
  CWallApp(int& argc, char** argv);

  // Does what the command line asks; returns the exit status.
  int Run();

  // Runs the main window (RunMainWindow); returns false: there is no event
  // loop after it.
  bool InitInstance(const QString& startFile = {});
};

// Runs the main window modally over a fresh session state until it closes.
// `startFile`, when given, is opened once the window is up, so that a
// refusal stands over it.
void RunMainWindow(const QString& startFile);

}  // namespace wallcheck::gui
