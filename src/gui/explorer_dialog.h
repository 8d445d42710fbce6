#pragma once

#include <QDialog>

#include "core/design_case.h"

namespace wallcheck {

// 设计探索: works on a copy of the design case; 应用 closes it as accepted
// with the chosen values in designCase(), 取消 changes nothing.
class ExplorerDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ExplorerDialog(const DesignCase& start, QWidget* parent = nullptr);

  const DesignCase& designCase() const { return designCase_; }

 private:
  DesignCase designCase_;
};

}  // namespace wallcheck
