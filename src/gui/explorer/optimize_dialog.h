#pragma once

#include <QDialog>
#include <QFutureWatcher>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/explore/optimize.h"
#include "core/model/design_case.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace wallcheck::gui {

class SectionView;

// 最省断面: the section of least area on a lattice of the fields ticked, from
// the explorer's copy of the case. Every explorable field is a row with its
// range and construction step; B1 … B4 are ticked to begin with. 开始 runs
// the search on a worker thread, the bar following its phases; 取消 stops it
// and shows the best found so far. The result names the values, the area and
// what it saves, the checks that hold the design where it is (or, where
// nothing passes, those failing at the best point), with the found section
// drawn beside the current one. 应用 hands the found values out through
// applied(), as a point taken from the design map is.
class OptimizeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit OptimizeDialog(const core::DesignCase& current, QWidget* parent = nullptr);
  ~OptimizeDialog() override;

  // The rows' columns.
  enum Column { kFieldColumn, kFromColumn, kToColumn, kStepColumn, kUnitColumn };

  QTableWidget* table() const { return table_; }
  // The row of a field; -1 when it has none.
  int RowOf(std::string_view fieldName) const;
  // Ticks a row (or not) and gives it a range: what a person does in the table.
  void SetRow(std::string_view fieldName, bool ticked, double from, double to, double step);

  void Start();
  void Cancel();
  bool running() const { return watcher_ != nullptr; }
  // The last search's result; empty before one has ended.
  const std::optional<core::OptimizeResult>& result() const { return result_; }
  // What the dialog says: the result, or why a search cannot start.
  QString resultText() const;

 signals:
  // A search ended, its result shown (cancelled or not).
  void searchEnded();
  // 应用: the fields varied and their values at the found design.
  void applied(const std::vector<const core::DesignField*>& fields,
               const std::vector<double>& values);

 private:
  void BuildControls();
  void FillRows();
  std::optional<std::vector<core::OptimizeRange>> ReadRanges();
  void OnProgress(int value);
  void OnFinished();
  void ShowResult();
  void OnApply();
  void SetRunning(bool running);

  core::DesignCase current_;
  std::vector<const core::DesignField*> rowFields_;
  std::vector<core::OptimizeRange> ranges_;  // of the search running or last ended
  std::optional<core::OptimizeResult> result_;
  QFutureWatcher<void>* watcher_ = nullptr;
  // The running search's result, written by its thread before it finishes,
  // and its 取消; the thread keeps its share should the dialog go first.
  struct Job;
  std::shared_ptr<Job> job_;
  QTableWidget* table_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* phase_ = nullptr;
  QLabel* resultLabel_ = nullptr;
  SectionView* currentView_ = nullptr;
  SectionView* foundView_ = nullptr;
  QPushButton* startButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* applyButton_ = nullptr;
};

}  // namespace wallcheck::gui
