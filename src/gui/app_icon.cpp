#include "gui/app_icon.h"

// The resource lives in a static library: nothing else references its object
// file, so the linker drops it unless it is registered by name.
static void RegisterAppResources() { Q_INIT_RESOURCE(wallcheck); }

namespace wallcheck::gui {

QIcon ApplicationIcon() {
  static const bool registered = (RegisterAppResources(), true);
  (void)registered;
  return QIcon(QStringLiteral(":/app/wallcheck.svg"));
}

}  // namespace wallcheck::gui
