#pragma once

#include <QDialog>
#include <array>

#include "input/design_case.h"
#include "input/number_form.h"

namespace wallcheck {

class WallState;

// The calculation parameter form. It edits a copy of the group; the owner
// stores the copy when exec() returns Accepted. Its two "查询" buttons set the
// session's table selector and show the matching reference table.
class CParamDlg : public QDialog {
  Q_OBJECT

 public:
  CParamDlg(const CalcParams& values, WallState& state, QWidget* parent = nullptr);

  const CalcParams& values() const { return values_; }

 public slots:
  void OnQueryDelta();
  void OnQueryMu();

 private slots:
  void OnSave();

 private:
  void ShowTable(int selector);

  CalcParams values_;
  WallState& state_;
  std::array<NumberField, 7> fields_{};  // exchange order: the rows top to bottom
};

}  // namespace wallcheck
