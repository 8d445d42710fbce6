#include "gui/explorer/optimize_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/explore/design_explorer.h"
#include "core/model/number_field.h"
#include "gui/dialog_metrics.h"
#include "gui/explorer/explorer_fields.h"
#include "gui/explorer/explorer_style.h"
#include "gui/explorer/section_view.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/verdict_palette.h"

namespace wallcheck::gui {
namespace {

// The bar counts a phase in this many parts, whatever its number of points.
constexpr int kProgressParts = 1000;

QString NumberText(double value) { return QString::fromStdString(core::FieldText(value)); }

// The default range of a field around its value, widened to whole steps so
// that the lattice holds round construction sizes.
core::OptimizeRange DefaultRow(const core::DesignField& field, double value) {
  const core::ValueRange range = core::DefaultRange(field, value);
  const double step = core::DefaultOptimizeStep(field);
  return {&field, std::floor(range.low / step) * step, std::ceil(range.high / step) * step, step};
}

bool TickedByDefault(const core::DesignField& field) {
  return field.name == "B1" || field.name == "B2" || field.name == "B3" || field.name == "B4";
}

QString PhaseName(core::OptimizePhase phase) {
  switch (phase) {
    case core::OptimizePhase::kWhole:
      return QStringLiteral("逐点判定");
    case core::OptimizePhase::kCoarse:
      return QStringLiteral("粗网格");
    case core::OptimizePhase::kDescent:
      return QStringLiteral("下降搜索");
    case core::OptimizePhase::kProof:
      return QStringLiteral("证明 (面积更小的各点)");
    case core::OptimizePhase::kNeighbours:
      return QStringLiteral("起控制作用的验算");
  }
  return {};
}

QString PlanProblemText(core::OptimizePlanProblem problem) {
  switch (problem) {
    case core::OptimizePlanProblem::kNone:
      return {};
    case core::OptimizePlanProblem::kNoField:
      return QStringLiteral("请至少勾选一个要变化的参数。");
    case core::OptimizePlanProblem::kTooManyFields:
      return QStringLiteral("最多同时变化 %1 个参数。").arg(core::kMaxOptimizeFields);
    case core::OptimizePlanProblem::kNotExplored:
      return QStringLiteral("此参数只取几个值，不能在范围内变化。");
    case core::OptimizePlanProblem::kRepeated:
      return QStringLiteral("同一参数勾选了两次。");
    case core::OptimizePlanProblem::kNotFinite:
      return QStringLiteral("范围的两端和步长须是有限的数。");
    case core::OptimizePlanProblem::kStepNotPositive:
      return QStringLiteral("步长须大于零。");
    case core::OptimizePlanProblem::kEndsReversed:
      return QStringLiteral("范围的终点小于起点。");
    case core::OptimizePlanProblem::kTooManySteps:
      return QStringLiteral("步长太小：一个范围最多 %1 步。").arg(core::kMaxOptimizeSteps);
    case core::OptimizePlanProblem::kTooManyPoints:
      return QStringLiteral("网格点太多：请加大步长或缩小范围。");
  }
  return {};
}

// "地震工况·抗滑移稳定性、抗倾覆稳定性"; the name itself for one without a label.
QString CheckLabels(const std::vector<std::string>& names) {
  QStringList labels;
  for (const std::string& name : names) {
    QString label = ToQString(name);
    for (const core::DesignCheckName& check : core::DesignCheckNames()) {
      if (check.name == name) {
        label = ToQString(check.label);
      }
    }
    labels << label;
  }
  return labels.join(QStringLiteral("、"));
}

QString AreaText(double area) { return QString::number(area, 'f', 3) + QStringLiteral(" m²"); }

}  // namespace

struct OptimizeDialog::Job {
  std::optional<core::OptimizeResult> result;
  std::atomic<bool> cancelled{false};
};

OptimizeDialog::OptimizeDialog(const core::DesignCase& current, QWidget* parent)
    : QDialog(parent), current_(current) {
  setObjectName(QStringLiteral("optimizeDialog"));
  setWindowTitle(QStringLiteral("最省断面"));
  setFont(HeitiFont(10));
  BuildControls();
  FillRows();
  currentView_->SetSection(current_.wallSection);
  foundView_->SetSection(current_.wallSection);
  SetRunning(false);
  resize(900, 720);
}

OptimizeDialog::~OptimizeDialog() {
  // The search owns copies of all it reads; stopped, it ends at its next
  // batch with nobody left to hear of it.
  if (job_) {
    job_->cancelled = true;
  }
}

void OptimizeDialog::BuildControls() {
  table_ = new QTableWidget(0, 5, this);
  table_->setObjectName(QStringLiteral("optimizeRanges"));
  table_->setHorizontalHeaderLabels({QStringLiteral("变化的参数"), QStringLiteral("起"),
                                     QStringLiteral("止"), QStringLiteral("步长"),
                                     QStringLiteral("单位")});
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(kFieldColumn, QHeaderView::Stretch);
  table_->setSelectionMode(QAbstractItemView::NoSelection);

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("optimizeProgress"));
  phase_ = new QLabel(this);
  phase_->setObjectName(QStringLiteral("optimizePhase"));
  resultLabel_ = new QLabel(this);
  resultLabel_->setObjectName(QStringLiteral("optimizeResult"));
  resultLabel_->setWordWrap(true);
  resultLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  resultLabel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  resultLabel_->setText(QStringLiteral("勾选要变化的参数，给出范围和步长，按“开始”。"));

  currentView_ = new SectionView(this);
  foundView_ = new SectionView(this);
  foundView_->setObjectName(QStringLiteral("optimizeFoundSketch"));
  const auto captioned = [this](const QString& caption, QWidget* view) {
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    column->addWidget(view, 1);
    return column;
  };
  auto* sketches = new QHBoxLayout;
  sketches->addLayout(captioned(QStringLiteral("当前断面"), currentView_));
  sketches->addLayout(captioned(QStringLiteral("最省断面"), foundView_));

  auto* lower = new QHBoxLayout;
  lower->addWidget(resultLabel_, 1);
  lower->addLayout(sketches, 1);

  const auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  startButton_ = button(QStringLiteral("开始"), "optimizeStart");
  cancelButton_ = button(QStringLiteral("取消"), "optimizeCancel");
  applyButton_ = button(QStringLiteral("应用"), "optimizeApply");
  applyButton_->setToolTip(QStringLiteral("把找到的数值取入设计探索窗口"));
  QPushButton* close = button(QStringLiteral("关闭"), "optimizeClose");

  auto* run = new QHBoxLayout;
  run->addWidget(startButton_);
  run->addWidget(cancelButton_);
  run->addWidget(progress_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(applyButton_);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 3);
  layout->addLayout(run);
  layout->addWidget(phase_);
  layout->addLayout(lower, 2);
  layout->addLayout(buttons);

  connect(startButton_, &QPushButton::clicked, this, &OptimizeDialog::Start);
  connect(cancelButton_, &QPushButton::clicked, this, &OptimizeDialog::Cancel);
  connect(applyButton_, &QPushButton::clicked, this, &OptimizeDialog::OnApply);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// The section's dimensions first, what a search varies most; the rest in
// record order.
std::vector<const core::DesignField*> RowOrder() {
  const core::FieldGroup section = core::FindDesignField("B1")->group;
  std::vector<const core::DesignField*> fields;
  for (const bool first : {true, false}) {
    for (const core::DesignField& field : core::DesignFields()) {
      if (field.explore.kind != core::ExploreRule::Kind::kNotExplored &&
          (field.group == section) == first) {
        fields.push_back(&field);
      }
    }
  }
  return fields;
}

}  // namespace

void OptimizeDialog::FillRows() {
  for (const core::DesignField* explored : RowOrder()) {
    const core::DesignField& field = *explored;
    const int row = table_->rowCount();
    table_->insertRow(row);
    rowFields_.push_back(&field);
    auto* name = new QTableWidgetItem(CaptionOf(field).label);
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    table_->setItem(row, kFieldColumn, name);
    auto* unit = new QTableWidgetItem(CaptionOf(field).unit);
    unit->setFlags(Qt::ItemIsEnabled);
    table_->setItem(row, kUnitColumn, unit);
    const core::OptimizeRange range = DefaultRow(field, field.get(current_));
    SetRow(field.name, TickedByDefault(field), range.from, range.to, range.step);
  }
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setSectionResizeMode(kFieldColumn, QHeaderView::Stretch);
}

int OptimizeDialog::RowOf(std::string_view fieldName) const {
  for (std::size_t row = 0; row < rowFields_.size(); ++row) {
    if (rowFields_[row]->name == fieldName) {
      return static_cast<int>(row);
    }
  }
  return -1;
}

void OptimizeDialog::SetRow(std::string_view fieldName, bool ticked, double from, double to,
                            double step) {
  const int row = RowOf(fieldName);
  if (row < 0) {
    return;
  }
  table_->item(row, kFieldColumn)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  table_->setItem(row, kFromColumn, new QTableWidgetItem(NumberText(from)));
  table_->setItem(row, kToColumn, new QTableWidgetItem(NumberText(to)));
  table_->setItem(row, kStepColumn, new QTableWidgetItem(NumberText(step)));
}

// The ticked rows as ranges; a row that does not read is told and nothing
// searched.
std::optional<std::vector<core::OptimizeRange>> OptimizeDialog::ReadRanges() {
  std::vector<core::OptimizeRange> ranges;
  for (int row = 0; row < table_->rowCount(); ++row) {
    if (table_->item(row, kFieldColumn)->checkState() != Qt::Checked) {
      continue;
    }
    const core::DesignField& field = *rowFields_[static_cast<std::size_t>(row)];
    double numbers[3] = {0, 0, 0};
    const int columns[3] = {kFromColumn, kToColumn, kStepColumn};
    for (int i = 0; i < 3; ++i) {
      const QString text = table_->item(row, columns[i])->text();
      const std::optional<double> number = core::ReadNumberField(text.toStdString());
      if (!number) {
        resultLabel_->setText(
            QStringLiteral("%1：%2 不是一个数。").arg(CaptionOf(field).label, Quoted(text)));
        return std::nullopt;
      }
      numbers[i] = *number;
    }
    ranges.push_back({&field, numbers[0], numbers[1], numbers[2]});
  }
  const core::OptimizePlanCheck check = core::CheckOptimizePlan(ranges);
  if (check.problem != core::OptimizePlanProblem::kNone) {
    QString message = PlanProblemText(check.problem);
    if (check.range >= 0) {
      message = QStringLiteral("%1：%2").arg(
          CaptionOf(*ranges[static_cast<std::size_t>(check.range)].field).label, message);
    }
    resultLabel_->setText(message);
    return std::nullopt;
  }
  return ranges;
}

void OptimizeDialog::Start() {
  if (running()) {
    return;
  }
  std::optional<std::vector<core::OptimizeRange>> ranges = ReadRanges();
  if (!ranges) {
    return;
  }
  ranges_ = std::move(*ranges);
  result_.reset();
  resultLabel_->setText(QStringLiteral("正在搜索…"));
  foundView_->SetSection(current_.wallSection);
  progress_->setRange(0, kProgressParts);
  progress_->setValue(0);

  job_ = std::make_shared<Job>();
  watcher_ = new QFutureWatcher<void>(this);
  connect(watcher_, &QFutureWatcher<void>::progressValueChanged, this, &OptimizeDialog::OnProgress);
  connect(watcher_, &QFutureWatcher<void>::finished, this, &OptimizeDialog::OnFinished);
  // The search keeps a worker thread for its batches and hands the points to
  // the others.
  const auto threads = static_cast<unsigned>(std::max(1, QThread::idealThreadCount()));
  watcher_->setFuture(QtConcurrent::run(
      [job = job_, base = current_, ranges = ranges_, threads](QPromise<void>& promise) {
        core::OptimizeOptions options;
        options.threads = threads;
        options.progress = [&promise, &job](const core::OptimizeProgress& at) {
          // The phase in the value's thousands, its share done below: one
          // number crosses the threads, and the watcher passes it on queued.
          const long long share =
              at.total > 0
                  ? std::min<long long>(kProgressParts - 1, at.done * kProgressParts / at.total)
                  : kProgressParts - 1;
          const int value = static_cast<int>(at.phase) * kProgressParts + static_cast<int>(share);
          promise.setProgressValueAndText(value, at.bestArea ? AreaText(*at.bestArea) : QString());
          return !job->cancelled;
        };
        job->result = core::OptimizeSection(base, ranges, options);
      }));
  SetRunning(true);
}

void OptimizeDialog::OnProgress(int value) {
  if (watcher_ == nullptr) {
    return;
  }
  const auto phase = static_cast<core::OptimizePhase>(value / kProgressParts);
  progress_->setValue(value % kProgressParts);
  QString text = QStringLiteral("阶段：%1").arg(PhaseName(phase));
  const QString best = watcher_->progressText();
  if (!best.isEmpty()) {
    text += QStringLiteral("；目前最小的通过面积 %1").arg(best);
  }
  phase_->setText(text);
}

void OptimizeDialog::Cancel() {
  if (job_) {
    // The search sees it at its next batch and returns the best found so far.
    job_->cancelled = true;
    phase_->setText(QStringLiteral("正在取消…"));
  }
}

void OptimizeDialog::OnFinished() {
  watcher_->deleteLater();
  watcher_ = nullptr;
  result_ = std::move(job_->result);
  job_.reset();
  SetRunning(false);
  ShowResult();
  emit searchEnded();
}

void OptimizeDialog::ShowResult() {
  if (!result_) {
    resultLabel_->setText(QStringLiteral("搜索在判定任何一点之前就已取消。"));
    return;
  }
  const core::OptimizeResult& r = *result_;
  progress_->setValue(kProgressParts);
  phase_->setText(QStringLiteral("共判定 %1 个网格点，其中 %2 个做了整体稳定搜索。")
                      .arg(r.judged)
                      .arg(r.overallSearched));
  QStringList lines;
  if (r.cancelled) {
    lines << QStringLiteral("已取消。") +
                 (r.found ? QStringLiteral("以下是到此为止找到的最省断面：")
                          : QStringLiteral("到此为止没有找到通过全部验算的断面。"));
  }
  if (r.found) {
    if (!r.cancelled) {
      lines << (r.proved ? QStringLiteral("找到最省断面，已证明是网格上面积最小的通过断面。")
                         : QStringLiteral("找到最省断面 (局部最优，未能证明是网格上的最小)。"));
    }
  } else if (!r.cancelled) {
    lines << QStringLiteral("网格上没有一点通过全部验算。");
  }
  if (r.values.size() == ranges_.size()) {
    QStringList values;
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
      const core::DesignField& field = *ranges_[i].field;
      values << QStringLiteral("%1 (当前 %2)")
                    .arg(ValueWithUnit(field, r.values[i]), NumberText(field.get(current_)));
    }
    lines << (r.found ? QStringLiteral("取值：") : QStringLiteral("失败最少的一点：")) +
                 values.join(QStringLiteral("，"));
  }
  if (r.found) {
    const double percent = r.baseArea > 0 ? r.Saving() / r.baseArea * 100 : 0;
    lines << QStringLiteral("断面面积 %1，当前 %2，节省 %3 (%4%)")
                 .arg(AreaText(r.area), AreaText(r.baseArea), AreaText(r.Saving()),
                      QString::number(percent, 'f', 1));
    lines << (r.activeChecks.empty()
                  ? QStringLiteral("起控制作用的验算：无 (由范围的端点限定)")
                  : QStringLiteral("起控制作用的验算：") + CheckLabels(r.activeChecks));
  } else if (!r.failingChecks.empty()) {
    lines << QStringLiteral("该点未通过：") + CheckLabels(r.failingChecks);
  }
  resultLabel_->setText(lines.join(QLatin1Char('\n')));
  foundView_->SetSection(r.design.wallSection);
  // One scale for both, so that the saving shows.
  currentView_->SetScaleReference(r.design.wallSection);
  foundView_->SetScaleReference(current_.wallSection);
  QPalette palette = resultLabel_->palette();
  palette.setColor(QPalette::WindowText, r.found ? kAxisText : kFailColour);
  resultLabel_->setPalette(palette);
  applyButton_->setEnabled(r.found);
}

QString OptimizeDialog::resultText() const { return resultLabel_->text(); }

void OptimizeDialog::OnApply() {
  if (!result_ || !result_->found || result_->values.size() != ranges_.size()) {
    return;
  }
  std::vector<const core::DesignField*> fields;
  fields.reserve(ranges_.size());
  for (const core::OptimizeRange& range : ranges_) {
    fields.push_back(range.field);
  }
  emit applied(fields, result_->values);
  accept();
}

void OptimizeDialog::SetRunning(bool running) {
  startButton_->setEnabled(!running);
  cancelButton_->setEnabled(running);
  table_->setEnabled(!running);
  applyButton_->setEnabled(!running && result_ && result_->found);
}

}  // namespace wallcheck::gui
