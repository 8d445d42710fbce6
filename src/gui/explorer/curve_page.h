#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "core/explore/design_explorer.h"
#include "core/explore/solve.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace wallcheck::gui {

class ExplorerChart;

// 单参数: one field over a range, charted for both methods, with a slider
// (and the arrow keys, and a click in the chart) moving the field's current
// value, and the smallest passing value of each method marked and offered.
// Every value the page offers lies on the field's display step (the range's
// core::StepGrid): the slider moves by it, a click and the smallest passing
// value are taken on it; a value typed in is taken as typed.
//
// The curves are computed off the user-interface thread: the standard
// method's slip-circle searches, wherever every other check passes, take the
// better part of a second over the 400 points and the smallest value's scan.
// Meanwhile the previous curves stay in view under a badge "计算中…", and a
// newer request supersedes an older one.
//
// The page reads the dialog's working case and never writes it: every change
// of a value goes out through valueEdited, and the dialog calls CaseChanged
// once it has stored it.
class CurvePage : public QWidget {
  Q_OBJECT

 public:
  // The slider's positions over a range narrower than two steps of the
  // field, which has no grid: equal parts of the range.
  static constexpr int kSliderSteps = 1000;

  CurvePage(const core::DesignCase& workingCase, QWidget* parent = nullptr);
  ~CurvePage() override;

  // After any change of the working case, with its figures under both
  // methods: moves the cursor, and recomputes the curves when a field other
  // than the explored one changed (at once when shown, else when next shown).
  void CaseChanged(const core::CheckFigures& report, const core::CheckFigures& standard);

  // Explores the named field over its default range around its current value.
  bool SelectField(std::string_view name);

  // The field and range asked for; the chart shows them once computed.
  const core::DesignField* field() const { return field_; }
  core::ValueRange range() const { return range_; }
  // The values the slider offers over the range.
  const core::StepGrid& grid() const { return grid_; }
  // The smallest passing value by method, on the grid, of the curves in view.
  const core::SmallestPassing& solved(core::CheckMethod method) const;
  // New curves are under way; the chart shows the previous ones meanwhile.
  bool computing() const { return job_ != nullptr; }

  ExplorerChart* chart() const { return chart_; }
  QSlider* slider() const { return slider_; }

 signals:
  void valueEdited(const core::DesignField* field, double value);
  // A message for the status line; empty clears it.
  void problem(const QString& message);
  // The curves and smallest values last asked for are in view.
  void curvesReady();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Job;

  void BuildControls();
  void SetRange(core::ValueRange range);
  void Recompute();
  void StartJob();
  void FinishJob(const std::shared_ptr<Job>& job);
  void CancelJob();
  void ShowCursor();
  void ShowSmallest();
  void OnFieldChosen();
  void OnRangeEdited();
  void OnValueEdited();
  void OnSliderMoved(int position);
  void OnSmallestChosen(const QString& link);
  bool BaseChanged() const;

  const core::DesignCase& case_;
  const core::DesignField* field_ = nullptr;
  core::ValueRange range_;
  core::StepGrid grid_;
  core::DesignCase requestedBase_;  // of the latest curves asked for
  bool stale_ = true;
  std::shared_ptr<Job> job_;
  std::array<core::SmallestPassing, 2> solved_;
  core::CheckFigures report_;
  core::CheckFigures standard_;

  QComboBox* fieldBox_ = nullptr;
  QLineEdit* fromEdit_ = nullptr;
  QLineEdit* toEdit_ = nullptr;
  QLabel* rangeUnit_ = nullptr;
  ExplorerChart* chart_ = nullptr;
  QSlider* slider_ = nullptr;
  QLineEdit* valueEdit_ = nullptr;
  QLabel* valueUnit_ = nullptr;
  QLabel* smallest_ = nullptr;
};

// Reads the two ends of a range typed by the user; on a problem, the message
// that says what is wrong (quoting the text), and no range.
struct RangeInput {
  std::optional<core::ValueRange> range;
  QString problem;
};
RangeInput ReadRange(const QString& fromText, const QString& toText);

}  // namespace wallcheck::gui
