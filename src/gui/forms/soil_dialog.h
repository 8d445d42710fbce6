#pragma once

#include "core/model/design_case.h"
#include "gui/forms/number_form.h"

namespace wallcheck::gui {

// The fill soil form. It edits a copy of the group; the owner stores the copy
// when exec() returns Accepted, which only "保存退出" gives.
class CSoilDlg : public NumberForm {
  Q_OBJECT

 public:
  CSoilDlg(const core::FillSoil& values, QWidget* parent = nullptr);

  const core::FillSoil& values() const { return working().fillSoil; }
};

}  // namespace wallcheck::gui
