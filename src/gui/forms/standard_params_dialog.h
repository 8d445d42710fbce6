#pragma once

#include <vector>

#include "core/model/design_case.h"
#include "gui/forms/number_form.h"

class QComboBox;
class QGridLayout;

namespace wallcheck::gui {

// 规范复核参数: the standard check's own inputs (the design case's
// StandardCheck group) in five boxes — 地下水, 地震, 地基承载力, 整体稳定,
// 墙身材料. Fields of a few choices are pick-lists of those choices; the
// other fields are numbers, some with a pick-list of the rows of a code's
// table beside them (GB 50007 table 5.2.4 for ηb and ηd, GB 50011 table
// 4.2.3 for ζa, GB 50010 table 4.1.4 for fc and ft, reference strengths of
// rubble masonry for f and fv) that fills the numbers and shows the row the
// numbers match. What is stored is always the numbers.
//
// It edits a copy of the group; the owner stores the copy when exec()
// returns Accepted. The boxes stand in a scroll area, so the form fits any
// screen: it opens no larger than the screen's free area, in three columns
// where that is wide enough, else in two or, on a small screen, in one that
// scrolls down; never with a box beyond the right edge.
class CStandardParamsDlg : public NumberForm {
  Q_OBJECT

 public:
  explicit CStandardParamsDlg(const core::StandardCheckParams& values, QWidget* parent = nullptr);

  const core::StandardCheckParams& values() const { return working().standardCheck; }
  // How many columns the boxes stand in: 3, 2 or 1.
  int columnCount() const { return columnCount_; }

 private:
  QWidget* BuildBoxes();
  void BuildWaterBox(QGridLayout* grid);
  void BuildSeismicBox(QGridLayout* grid);
  void BuildBearingBox(QGridLayout* grid);
  void BuildGlobalBox(QGridLayout* grid);
  void BuildMaterialBox(QGridLayout* grid);
  // Lays the boxes out in columns of `counts` boxes each, in reading order.
  void ArrangeBoxes(QWidget* boxes, const std::vector<int>& counts);
  void FitToScreen(QWidget* boxes);

  std::vector<QWidget*> boxes_;  // 地下水, 地震, 地基承载力, 整体稳定, 墙身材料
  int columnCount_ = 0;
};

}  // namespace wallcheck::gui
