#pragma once

#include "core/model/design_case.h"
#include "gui/forms/number_form.h"
#include "gui/forms/table_selector.h"

namespace wallcheck::gui {

// The calculation parameter form. It edits a copy of the group; the owner
// stores the copy when exec() returns Accepted. Its two "查询" buttons set the
// session's table selector and show the matching reference table.
class CParamDlg : public NumberForm {
  Q_OBJECT

 public:
  CParamDlg(const core::CalcParams& values, TableSelector& tableSelector,
            QWidget* parent = nullptr);

  const core::CalcParams& values() const { return working().calcParams; }

 public slots:
  void OnQueryDelta();
  void OnQueryMu();

 private:
  void ShowTable(int selector);

  TableSelector& tableSelector_;
};

}  // namespace wallcheck::gui
