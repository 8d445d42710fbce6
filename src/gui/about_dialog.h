#pragma once

#include <QDialog>

namespace wallcheck::gui {

// The About box: the program's icon, its name and version, and "确定".
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace wallcheck::gui
