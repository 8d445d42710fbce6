#include <csignal>

#include "gui/command_line.h"
#include "gui/wall_app.h"

int main(int argc, char** argv) {
  // A save past the file-size limit is a failed write the program reports,
  // the edit kept, not an end by SIGXFSZ.
  std::signal(SIGXFSZ, SIG_IGN);
  const wallcheck::gui::CommandLine line = wallcheck::gui::ParseCommandLine(argc, argv);
  if (const int status = wallcheck::gui::AnswerWithoutQt(line); status >= 0) {
    return status;
  }
  // --pdf shows no window, so it needs no display: scripts run it on servers.
  if (line.action == wallcheck::gui::CommandLine::Action::Pdf) {
    wallcheck::gui::PrepareRunWithoutWindow();
  }
  wallcheck::gui::CWallApp app(argc, argv);
  return app.Run(line);
}
