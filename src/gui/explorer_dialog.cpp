#include "gui/explorer_dialog.h"

namespace wallcheck {

ExplorerDialog::ExplorerDialog(const DesignCase& start, QWidget* parent)
    : QDialog(parent), designCase_(start) {
  setObjectName(QStringLiteral("explorerDialog"));
  setWindowTitle(QStringLiteral("设计探索"));
}

}  // namespace wallcheck
