#pragma once

#include <QDialog>

#include "core/design_case.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace wallcheck::gui {

class CurvePage;
class MapPage;
class ReadoutTable;
class SectionView;

// 设计探索: works on a copy of the design case; 应用 closes it as accepted
// with the chosen values in designCase(), 取消 changes nothing.
//
// Two views of the copy: 单参数 (one field over a range, charted, with a
// slider) and 设计图 (two fields, a map of which check fails first). Beside
// them the section sketch and the figures of the copy as it stands. Every
// value either view chooses goes through SetValue, which brings all of them
// up to date.
class ExplorerDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ExplorerDialog(const core::DesignCase& start, QWidget* parent = nullptr);

  const core::DesignCase& designCase() const { return designCase_; }

  // One value of the copy; every view follows.
  void SetValue(const core::DesignField& field, double value);
  // All values back to those the dialog opened with.
  void Restore();

  // Writes the picture of the view in front (the chart or the map) to a
  // .png or .svg file, atomically; a failure is told in a message box and
  // leaves any old file whole.
  bool ExportTo(const QString& path);

  CurvePage* curvePage() const { return curvePage_; }
  MapPage* mapPage() const { return mapPage_; }
  QTabWidget* tabs() const { return tabs_; }
  SectionView* sketch() const { return sketch_; }
  ReadoutTable* readout() const { return readout_; }
  // The status line: what was last refused, or empty.
  QString statusText() const;

 private:
  void BuildControls();
  void Refresh();
  void OnExport();
  void ShowProblem(const QString& message);

  const core::DesignCase start_;
  core::DesignCase designCase_;
  QTabWidget* tabs_ = nullptr;
  CurvePage* curvePage_ = nullptr;
  MapPage* mapPage_ = nullptr;
  SectionView* sketch_ = nullptr;
  ReadoutTable* readout_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace wallcheck::gui
