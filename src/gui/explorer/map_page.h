#pragma once

#include <QWidget>
#include <memory>
#include <string_view>

#include "core/design_explorer.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace wallcheck::gui {

class DesignMapView;

// 设计图: two fields over their ranges, a 120 × 120 map of which check fails
// first under one method. The map is computed off the user-interface thread,
// in bands of rows side by side; while it is computed the previous map stays
// in view, and a newer request supersedes an older one. Hovering a cell shows
// its values and figures, clicking it chooses both values.
//
// Like the one-parameter page it reads the dialog's working case and reports
// each chosen pair through valuesEdited.
class MapPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCells = 120;

  MapPage(const core::DesignCase& workingCase, QWidget* parent = nullptr);
  ~MapPage() override;

  // After any change of the working case: moves the marker, and recomputes
  // the map when a field other than its two changed (at once when shown, else
  // when next shown).
  void CaseChanged();

  // Maps the two named fields over their default ranges.
  bool SelectFields(std::string_view xName, std::string_view yName);
  void SelectMethod(core::CheckMethod method);

  DesignMapView* view() const { return view_; }
  // A computation is under way.
  bool computing() const { return job_ != nullptr; }
  // The case the shown map was computed from (its two fields aside).
  const core::DesignCase& mapBase() const { return shownBase_; }

 signals:
  void valuesEdited(const core::DesignField* xField, double x, const core::DesignField* yField,
                    double y);
  // A message for the status line; empty clears it.
  void problem(const QString& message);
  // A new map is in view.
  void mapReady();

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
  void ShowHover(int column, int row);
  void ShowHint();
  bool BaseChanged() const;

  const core::DesignCase& case_;
  core::MapPlan plan_;
  core::DesignCase requestedBase_;  // of the latest map asked for
  core::DesignCase shownBase_;      // of the map in view
  bool stale_ = true;
  std::shared_ptr<Job> job_;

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
