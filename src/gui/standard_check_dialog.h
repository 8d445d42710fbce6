#pragma once

#include <QDialog>

namespace wallcheck {

class WallState;

// 规范复核 (GB 50007-2011): the report's values beside the standard check's,
// and the standard check's working. Opened over a state whose three forms
// have been saved.
class StandardCheckDialog : public QDialog {
  Q_OBJECT

 public:
  explicit StandardCheckDialog(const WallState& state, QWidget* parent = nullptr);
};

}  // namespace wallcheck
