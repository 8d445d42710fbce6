#include "gui/standard_check_dialog.h"

#include "core/wall_state.h"

namespace wallcheck {

StandardCheckDialog::StandardCheckDialog(const WallState& /*state*/, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("standardCheckDialog"));
  setWindowTitle(QStringLiteral("规范复核 (GB 50007-2011)"));
}

}  // namespace wallcheck
