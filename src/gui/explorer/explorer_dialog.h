#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

#include "core/model/design_case.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace wallcheck::gui {

class CurvePage;
class MapPage;
class OptimizeDialog;
class ReadoutTable;
class SectionView;

// 设计探索: works on a copy of the design case, in a top-level window of its
// own (Qt::Window, no parent) beside the main window. 应用 hands the copy's
// values out through applied() and keeps the window open; 关闭 (Esc, the
// close box) hands nothing out.
//
// Two views of the copy: 单参数 (one field over a range, charted, with a
// slider) and 设计图 (two fields, a map of which check fails first). Beside
// them the section sketch and the figures of the copy as it stands. Every
// value either view chooses goes through SetValue, which brings all of them
// up to date.
//
// The main window keeps the window in step with its own case: after every
// change of its case (a form saved, a file opened, 新建, the explorer's own
// values stored) it calls FollowCase, and SetCaseFile when the design file
// changes, whose name the exported pictures carry.
class ExplorerDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ExplorerDialog(const core::DesignCase& start, QWidget* parent = nullptr);

  const core::DesignCase& designCase() const { return designCase_; }

  // One value of the copy; every view follows.
  void SetValue(const core::DesignField& field, double value);
  // All values back to those the main window last gave.
  void Restore();

  // Writes the picture of the view in front (the chart or the map) to a
  // .png or .svg file, atomically, under a title line naming the design file
  // and what is explored (ExportTitle); a failure is told in a message box
  // and leaves any old file whole.
  bool ExportTo(const QString& path);
  // "设计探索 · 单参数 — 挡土墙.json — B3 墙顶宽 750 … 2250 mm，当前 B3 = 1500 mm".
  QString ExportTitle() const;

  CurvePage* curvePage() const { return curvePage_; }
  MapPage* mapPage() const { return mapPage_; }
  QTabWidget* tabs() const { return tabs_; }
  SectionView* sketch() const { return sketch_; }
  ReadoutTable* readout() const { return readout_; }
  // 最省断面…: the search of the least section from the copy as it stands,
  // window-modal over this window; its 应用 takes the found values into the
  // copy as a point of the map is taken. nullptr until opened.
  void OpenOptimizer();
  OptimizeDialog* optimizeDialog() const { return optimizer_; }
  QScrollArea* scrollArea() const { return scroll_; }
  // The panel at the right of the views: the sketch, 当前方案 and the hint,
  // in a scroll area of its own (sideScrollArea) that scrolls it down, whole,
  // where the window is not tall enough.
  QWidget* sidePanel() const { return side_; }
  QScrollArea* sideScrollArea() const { return sideScroll_; }
  // The status line: what was last refused, or empty.
  QString statusText() const;

  // Sizes the window to FittedSize of the free area of the screen `anchor`
  // is on, and places it beside `anchor`'s window (gui::PlaceBeside).
  void PlaceBeside(QWidget* anchor);

  // The size the window opens at, 1180 × 760, held inside `available` (a
  // screen's area free of panels) less room for the window's frame; what
  // does not fit scrolls.
  static QSize FittedSize(const QRect& available);

 public slots:
  // The main window's case changed. Each field it changed takes its new value
  // in the copy; the fields explored here and not yet applied keep theirs.
  // 还原 then goes back to this case.
  void FollowCase(const core::DesignCase& mainCase);
  // The design file the main window's case belongs to; empty for none.
  void SetCaseFile(const QString& path);

 signals:
  // 应用: the copy's values, to be stored as the input forms store theirs.
  void applied(const core::DesignCase& chosen);

 private:
  void BuildControls();
  void Refresh();
  void OnApply();
  void OnExport();
  void ShowProblem(const QString& message);

  core::DesignCase start_;
  core::DesignCase designCase_;
  QString caseFile_;
  QTabWidget* tabs_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* side_ = nullptr;
  QScrollArea* sideScroll_ = nullptr;
  CurvePage* curvePage_ = nullptr;
  MapPage* mapPage_ = nullptr;
  SectionView* sketch_ = nullptr;
  ReadoutTable* readout_ = nullptr;
  QLabel* status_ = nullptr;
  OptimizeDialog* optimizer_ = nullptr;
};

}  // namespace wallcheck::gui
