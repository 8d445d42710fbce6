#include "gui/wall_app.h"

int main(int argc, char** argv) {
  wallcheck::CWallApp app(argc, argv);
  app.InitInstance();
  return 0;
}
