#pragma once

#include <QApplication>

#include "gui/application_name.h"

namespace wallcheck {

// The application: starts Qt, runs the main window modally over a fresh
// session state and ends when the window closes. Nothing is saved.
class CWallApp : public QApplication {
  Q_OBJECT

 public:
  CWallApp(int& argc, char** argv);

  // Runs the main window; returns false: there is no event loop after it.
  bool InitInstance();
};

}  // namespace wallcheck
