#pragma once

#include <QDialog>
#include <vector>

#include "core/model/project_info.h"

class QLineEdit;

namespace wallcheck::gui {

// 计算书信息: the calculation book's cover, one line each for 工程名称,
// 工程编号, 计算, 校对 and 审核, at most 200 characters. It edits a copy; the
// owner stores values() when exec() returns Accepted, which only 确定 gives.
class ProjectDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ProjectDialog(const core::ProjectInfo& project, QWidget* parent = nullptr);

  // The texts as entered, each trimmed and one line (a control character
  // pasted in becomes a blank).
  core::ProjectInfo values() const;

 private:
  std::vector<QLineEdit*> edits_;  // in the order of core::ProjectFields()
};

}  // namespace wallcheck::gui
