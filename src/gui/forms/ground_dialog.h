#pragma once

#include <QWidget>

#include "core/model/design_case.h"
#include "gui/forms/number_form.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace wallcheck::gui {

// The section to scale with the ground behind it: the fill's surface from
// Q, the strips and line loads on it as arrows with their values, and the
// rock face as a line through the heel. It draws what it is handed, also a
// ground the form would still refuse, so that a slip shows as it is typed.
class GroundView : public QWidget {
  Q_OBJECT

 public:
  explicit GroundView(const core::WallSection& section, QWidget* parent = nullptr);

  void SetGround(const core::Ground& ground);

  QSize sizeHint() const override { return {360, 360}; }
  QSize minimumSizeHint() const override { return {220, 200}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  core::WallSection section_;
  core::Ground ground_;
};

// 墙后地面与荷载: the ground behind the wall in three tables (the surface's
// points, the strip loads, the line loads) and the rock face, beside its
// drawing. Saving reads every row and runs the ground's own checks; the
// first row refused is named in a message, gets the focus, and the form
// stays open with its copy untouched. A row left wholly blank is no row.
class CGroundDlg : public NumberForm {
  Q_OBJECT

 public:
  CGroundDlg(const core::Ground& values, const core::WallSection& section,
             QWidget* parent = nullptr);

  const core::Ground& values() const { return ground_; }

  void accept() override;

 private:
  QWidget* BuildTables();
  QWidget* BuildRockBox();
  void ShowGround();
  // The rows as they read now, for the drawing; cells that hold no number
  // leave their row out.
  core::Ground Typed() const;
  void Redraw();

  core::Ground ground_;
  QTableWidget* surface_ = nullptr;
  QTableWidget* strips_ = nullptr;
  QTableWidget* lines_ = nullptr;
  QCheckBox* rock_ = nullptr;
  QLineEdit* rockAngle_ = nullptr;
  QLineEdit* rockDelta_ = nullptr;
  GroundView* view_ = nullptr;
};

}  // namespace wallcheck::gui
