#pragma once

#include <QDialog>

namespace wallcheck::gui {

// 使用说明: how to use the program, built in so that it is there wherever the
// program is installed.
class UsageDialog : public QDialog {
  Q_OBJECT

 public:
  explicit UsageDialog(QWidget* parent = nullptr);
};

}  // namespace wallcheck::gui
