#pragma once

#include <QThreadPool>
#include <QWidget>
#include <memory>
#include <optional>
#include <string_view>

#include "core/explore/design_explorer.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace wallcheck::gui {

class DesignMapView;

// 设计图: two fields over their ranges, a 120 × 120 map of which check fails
// first under one method. The map is computed off the user-interface thread,
// in bands of rows side by side; while it is computed the previous map stays
// in view, and a newer request supersedes an older one. A standard map then
// gains its overall-stability layer (core::OverallLayerOutcome), row by row
// as the rows come in: a coarse search over the cells that pass everything
// else, then a thorough one over those the coarse one passed. It takes
// minutes where many cells pass (the defaults' map: some 9 min of one core,
// 5 min on two); the map stays usable meanwhile and a new request cancels
// it. Hovering a cell shows its values
// and figures, clicking it chooses both values.
//
// Like the one-parameter page it reads the dialog's working case and reports
// each chosen pair through valuesEdited.
class MapPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCells = 120;  // columns and rows of a map by default

  MapPage(const core::DesignCase& workingCase, QWidget* parent = nullptr);
  ~MapPage() override;

  // After any change of the working case: moves the marker, and recomputes
  // the map when a field other than its two changed (at once when shown, else
  // when next shown).
  void CaseChanged();

  // Columns and rows of the maps to come (1 … kCells); a coarser map is
  // quicker to compute.
  void SetCells(int cells);

  // Maps the two named fields over their default ranges.
  bool SelectFields(std::string_view xName, std::string_view yName);
  void SelectMethod(core::CheckMethod method);

  DesignMapView* view() const { return view_; }
  // The map's computation (without its overall-stability layer) is under way.
  bool computing() const { return job_ != nullptr; }
  // The overall-stability layer of the map in view is under way.
  bool overallComputing() const { return layerJob_ != nullptr; }
  // The case the shown map was computed from (its two fields aside).
  const core::DesignCase& mapBase() const { return shownBase_; }

 signals:
  void valuesEdited(const core::DesignField* xField, double x, const core::DesignField* yField,
                    double y);
  // A message for the status line; empty clears it.
  void problem(const QString& message);
  // A new map is in view (a standard map's overall-stability layer follows).
  void mapReady();
  // The overall-stability layer is done and in view.
  void overallPassDone();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Job;

  void BuildControls();
  void OnFieldChosen(bool xAxis);
  void OnRangeEdited();
  void RequestMap();
  void StartJob(const core::MapPlan& plan);
  void FinishJob(const std::shared_ptr<Job>& job);
  void CancelJobs();
  void StartLayerPass(const std::shared_ptr<Job>& job);
  void MergeLayerRows(const std::shared_ptr<Job>& job);
  void ShowLayerProgress(const std::shared_ptr<Job>& job);
  void FinishLayerPass(const std::shared_ptr<Job>& job);
  void ShowHover(int column, int row);
  void ShowHint();
  bool BaseChanged() const;

  const core::DesignCase& case_;
  core::MapPlan plan_;
  core::DesignCase requestedBase_;  // of the latest map asked for
  core::DesignCase shownBase_;      // of the map in view
  bool stale_ = true;
  std::shared_ptr<Job> job_;
  std::shared_ptr<Job> layerJob_;  // the map in view, while its layer is computed
  // The layer's threads: seconds of work kept off the global pool, which
  // the map's bands and Qt's own painting share.
  QThreadPool layerPool_;

  QComboBox* xBox_ = nullptr;
  QLineEdit* xFrom_ = nullptr;
  QLineEdit* xTo_ = nullptr;
  QComboBox* yBox_ = nullptr;
  QLineEdit* yFrom_ = nullptr;
  QLineEdit* yTo_ = nullptr;
  QComboBox* methodBox_ = nullptr;
  DesignMapView* view_ = nullptr;
  QLabel* hover_ = nullptr;
};

}  // namespace wallcheck::gui
