#pragma once

#include <QColor>
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace wallcheck::core {
class WallState;
}  // namespace wallcheck::core

namespace wallcheck::gui {

// 规范复核 (GB 50007-2011): the report's values beside the standard check's,
// and the standard check's working. Opened over a state whose three forms
// have been saved.
//
// The table has one row per compared value — α, Ka, Ea, z, Eax, Eaz, Kt, Ks,
// e, Pkmax, Pkmin, the required fa — then the three verdicts, 满足 in green
// and 不满足 in red. The report's values are turned into the standard check's
// units (its mm into m) and printed as the report prints numbers, three
// decimals cut off; "—" stands for a value that is not finite. Below, the
// standard check's working, read-only, selectable and copyable.
class StandardCheckDialog : public QDialog {
  Q_OBJECT

 public:
  explicit StandardCheckDialog(const core::WallState& state, QWidget* parent = nullptr);

  enum Column {
    kQuantityColumn,
    kReportColumn,
    kStandardColumn,
    kUnitColumn,
    kColumnCount,
  };

 private:
  void FillTable(const core::WallState& state);

  QTableWidget* table_;
  QLabel* note_;
  QPlainTextEdit* text_;
};

}  // namespace wallcheck::gui
