#include "gui/explorer/map_page.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <vector>

#include "core/model/number_field.h"
#include "gui/explorer/curve_page.h"
#include "gui/explorer/design_map_view.h"
#include "gui/explorer/explorer_fields.h"
#include "gui/explorer/explorer_style.h"
#include "gui/explorer/readout_table.h"

namespace wallcheck::gui {
namespace {

// Bands of rows computed side by side; more bands than cores, so that a
// cancelled map stops soon and the cores share the work evenly.
constexpr int kBands = 12;

QString FieldValueText(double value) { return QString::fromStdString(core::FieldText(value)); }

}  // namespace

struct MapPage::Job {
  core::DesignCase base;
  core::MapPlan plan;
  std::vector<core::CaseOutcome> cells;
  std::vector<int> bands;
  std::atomic<bool> cancelled{false};

  // The overall-stability layer under way: the rows it searches, its
  // outcomes (each row written by one worker), a row's flag set once the row
  // is written, and the rows already taken into `cells` (the page's thread
  // alone reads `layer` and writes `cells` then).
  std::vector<int> layerRows;
  std::vector<core::CaseOutcome> layer;
  std::unique_ptr<std::atomic<bool>[]> rowDone;
  std::vector<bool> rowTaken;
};

MapPage::MapPage(const core::DesignCase& workingCase, QWidget* parent)
    : QWidget(parent), case_(workingCase), requestedBase_(workingCase), shownBase_(workingCase) {
  setObjectName(QStringLiteral("mapPage"));
  layerPool_.setThreadPriority(QThread::LowPriority);
  plan_.columns = kCells;
  plan_.rows = kCells;
  BuildControls();
  SelectFields("B3", "H4");
}

MapPage::~MapPage() {
  // A band still running writes only into the job it shares; its watcher goes
  // with this page, so nothing comes back. The layer's pool waits for its
  // rows, each of which stops at its next cell.
  CancelJobs();
}

void MapPage::SetCells(int cells) {
  plan_.columns = std::clamp(cells, 1, kCells);
  plan_.rows = plan_.columns;
}

void MapPage::CancelJobs() {
  for (std::shared_ptr<Job>* job : {&job_, &layerJob_}) {
    if (*job) {
      (*job)->cancelled = true;
      job->reset();
    }
  }
}

void MapPage::BuildControls() {
  xBox_ = new QComboBox(this);
  xBox_->setObjectName(QStringLiteral("mapXField"));
  yBox_ = new QComboBox(this);
  yBox_->setObjectName(QStringLiteral("mapYField"));
  for (QComboBox* box : {xBox_, yBox_}) {
    FillFieldChoices(box);
    box->setMaxVisibleItems(30);
  }
  xFrom_ = new QLineEdit(this);
  xFrom_->setObjectName(QStringLiteral("mapXFrom"));
  xTo_ = new QLineEdit(this);
  xTo_->setObjectName(QStringLiteral("mapXTo"));
  yFrom_ = new QLineEdit(this);
  yFrom_->setObjectName(QStringLiteral("mapYFrom"));
  yTo_ = new QLineEdit(this);
  yTo_->setObjectName(QStringLiteral("mapYTo"));
  for (QLineEdit* edit : {xFrom_, xTo_, yFrom_, yTo_}) {
    edit->setFixedWidth(110);
    connect(edit, &QLineEdit::editingFinished, this, &MapPage::OnRangeEdited);
  }
  methodBox_ = new QComboBox(this);
  methodBox_->setObjectName(QStringLiteral("mapMethod"));
  methodBox_->addItem(MethodName(core::CheckMethod::kReport));
  methodBox_->addItem(MethodName(core::CheckMethod::kStandard));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  const auto addAxisRow = [&](int row, const QString& name, QComboBox* box, QLineEdit* from,
                              QLineEdit* to) {
    grid->addWidget(new QLabel(name, this), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("范围"), this), row, 2);
    grid->addWidget(from, row, 3);
    grid->addWidget(new QLabel(QStringLiteral("至"), this), row, 4);
    grid->addWidget(to, row, 5);
  };
  addAxisRow(0, QStringLiteral("横轴"), xBox_, xFrom_, xTo_);
  addAxisRow(1, QStringLiteral("纵轴"), yBox_, yFrom_, yTo_);
  grid->setColumnMinimumWidth(6, 24);
  grid->addWidget(new QLabel(QStringLiteral("判定"), this), 0, 7);
  grid->addWidget(methodBox_, 0, 8);
  grid->setColumnStretch(9, 1);

  view_ = new DesignMapView(this);
  hover_ = new QLabel(this);
  hover_->setObjectName(QStringLiteral("mapHover"));
  hover_->setMinimumHeight(hover_->fontMetrics().height() + 4);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(grid);
  layout->addWidget(view_, 1);
  layout->addWidget(hover_);
  ShowHint();

  connect(xBox_, &QComboBox::currentIndexChanged, this, [this] { OnFieldChosen(true); });
  connect(yBox_, &QComboBox::currentIndexChanged, this, [this] { OnFieldChosen(false); });
  connect(methodBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    plan_.method = index == 1 ? core::CheckMethod::kStandard : core::CheckMethod::kReport;
    RequestMap();
  });
  connect(view_, &DesignMapView::cellHovered, this, &MapPage::ShowHover);
  connect(view_, &DesignMapView::hoverLeft, this, &MapPage::ShowHint);
  connect(view_, &DesignMapView::cellClicked, this, [this](int column, int row) {
    const core::MapPlan& shown = view_->plan();
    const core::MapCellValues taken = core::TakenCellValues(shown, column, row);
    emit valuesEdited(shown.xField, taken.x, shown.yField, taken.y);
  });
}

bool MapPage::SelectFields(std::string_view xName, std::string_view yName) {
  const core::DesignField* x = core::FindDesignField(xName);
  const core::DesignField* y = core::FindDesignField(yName);
  if (x == nullptr || y == nullptr) {
    return false;
  }
  {
    const QSignalBlocker blockX(xBox_);
    const QSignalBlocker blockY(yBox_);
    ChooseField(xBox_, xName);
    ChooseField(yBox_, yName);
  }
  plan_.xField = x;
  plan_.yField = y;
  plan_.x = core::DefaultRange(*x, x->get(case_));
  plan_.y = core::DefaultRange(*y, y->get(case_));
  xFrom_->setText(FieldValueText(plan_.x.low));
  xTo_->setText(FieldValueText(plan_.x.high));
  yFrom_->setText(FieldValueText(plan_.y.low));
  yTo_->setText(FieldValueText(plan_.y.high));
  RequestMap();
  return true;
}

void MapPage::SelectMethod(core::CheckMethod method) {
  methodBox_->setCurrentIndex(method == core::CheckMethod::kStandard ? 1 : 0);
}

void MapPage::OnFieldChosen(bool xAxis) {
  const core::DesignField* field = ChosenField(xAxis ? xBox_ : yBox_);
  if (field == nullptr) {
    return;
  }
  const core::ValueRange range = core::DefaultRange(*field, field->get(case_));
  (xAxis ? plan_.xField : plan_.yField) = field;
  (xAxis ? plan_.x : plan_.y) = range;
  (xAxis ? xFrom_ : yFrom_)->setText(FieldValueText(range.low));
  (xAxis ? xTo_ : yTo_)->setText(FieldValueText(range.high));
  RequestMap();
}

void MapPage::OnRangeEdited() {
  bool modified = false;
  for (QLineEdit* edit : {xFrom_, xTo_, yFrom_, yTo_}) {
    modified = modified || edit->isModified();
  }
  if (!modified) {
    return;
  }
  const RangeInput x = ReadRange(xFrom_->text(), xTo_->text());
  const RangeInput y = ReadRange(yFrom_->text(), yTo_->text());
  if (!x.range || !y.range) {
    // The texts stay as typed, to be corrected; the map keeps its ranges.
    emit problem(
        (!x.range ? QStringLiteral("横轴") + x.problem : QStringLiteral("纵轴") + y.problem));
    return;
  }
  for (QLineEdit* edit : {xFrom_, xTo_, yFrom_, yTo_}) {
    edit->setModified(false);
  }
  plan_.x = *x.range;
  plan_.y = *y.range;
  xFrom_->setText(FieldValueText(plan_.x.low));
  xTo_->setText(FieldValueText(plan_.x.high));
  yFrom_->setText(FieldValueText(plan_.y.low));
  yTo_->setText(FieldValueText(plan_.y.high));
  RequestMap();
}

// Whether a field other than the map's two differs from the case of the
// latest map asked for.
bool MapPage::BaseChanged() const {
  core::DesignCase now = case_;
  plan_.xField->ref(now) = plan_.xField->get(requestedBase_);
  plan_.yField->ref(now) = plan_.yField->get(requestedBase_);
  return !core::SameDesignCase(now, requestedBase_);
}

void MapPage::CaseChanged() {
  const core::MapPlan& shown = view_->plan();
  if (shown.xField != nullptr && shown.yField != nullptr) {
    view_->SetMarker(shown.xField->get(case_), shown.yField->get(case_));
  }
  if (BaseChanged()) {
    stale_ = true;
    if (isVisible()) {
      RequestMap();
    }
  }
}

void MapPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_ || BaseChanged()) {
    RequestMap();
  }
}

void MapPage::RequestMap() {
  if (plan_.xField == plan_.yField) {
    CancelJobs();
    view_->SetBusy(false);
    view_->SetEmptyText(QStringLiteral("横轴与纵轴须是两个不同的参数。"));
    view_->SetMap(plan_, {});
    emit problem(QStringLiteral("设计图的横轴与纵轴须是两个不同的参数。"));
    return;
  }
  emit problem(QString());
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  StartJob(plan_);
}

void MapPage::StartJob(const core::MapPlan& plan) {
  CancelJobs();
  auto job = std::make_shared<Job>();
  job->base = case_;
  job->plan = plan;
  job->cells.assign(static_cast<std::size_t>(plan.columns) * static_cast<std::size_t>(plan.rows),
                    core::CaseOutcome::kNotApplicable);
  job->bands.resize(kBands);
  std::iota(job->bands.begin(), job->bands.end(), 0);
  job_ = job;
  requestedBase_ = case_;
  stale_ = false;
  view_->SetBusy(true);

  auto* watcher = new QFutureWatcher<void>(this);
  connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, job] {
    watcher->deleteLater();
    FinishJob(job);
  });
  watcher->setFuture(QtConcurrent::map(job->bands, [job](int band) {
    if (job->cancelled) {
      return;
    }
    const int rows = job->plan.rows;
    core::ComputeMapRows(job->base, job->plan, band * rows / kBands, (band + 1) * rows / kBands,
                         job->cells);
  }));
}

void MapPage::FinishJob(const std::shared_ptr<Job>& job) {
  if (job != job_) {
    return;  // superseded by a newer map
  }
  job_.reset();
  view_->SetBusy(false);
  shownBase_ = job->base;
  view_->SetMap(job->plan, job->cells);
  view_->SetMarker(job->plan.xField->get(case_), job->plan.yField->get(case_));
  emit mapReady();
  if (job_ || layerJob_) {
    return;  // a slot of mapReady asked for another map
  }
  StartLayerPass(job);
}

// The rows holding a cell that awaits the overall stability, searched side
// by side, each cell checking for a newer map first and starting from the
// circles of the cell before it; a row comes into view as soon as it is done.
void MapPage::StartLayerPass(const std::shared_ptr<Job>& job) {
  const core::MapPlan& plan = job->plan;
  job->layerRows.clear();
  for (int row = 0; row < plan.rows; ++row) {
    const auto first = job->cells.begin() + static_cast<std::ptrdiff_t>(row) * plan.columns;
    if (std::any_of(first, first + plan.columns, [&plan](core::CaseOutcome cell) {
          return core::NeedsOverallStability(plan, cell);
        })) {
      job->layerRows.push_back(row);
    }
  }
  if (job->layerRows.empty()) {
    return;  // nothing awaits it (the report's method, or no cell passes)
  }
  layerJob_ = job;
  job->layer = job->cells;
  job->rowDone = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(plan.rows));
  job->rowTaken.assign(static_cast<std::size_t>(plan.rows), false);
  ShowLayerProgress(job);

  auto* watcher = new QFutureWatcher<void>(this);
  connect(watcher, &QFutureWatcher<void>::progressValueChanged, this,
          [this, job] { MergeLayerRows(job); });
  connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, job] {
    watcher->deleteLater();
    FinishLayerPass(job);
  });
  watcher->setFuture(QtConcurrent::map(&layerPool_, job->layerRows, [job](int row) {
    const core::MapPlan& plan = job->plan;
    const auto columns = static_cast<std::size_t>(plan.columns);
    core::OverallStart start;
    for (int column = 0; column < plan.columns; ++column) {
      if (job->cancelled) {
        return;
      }
      core::CaseOutcome& cell =
          job->layer[static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column)];
      cell = core::OverallLayerOutcome(job->base, plan, column, row, cell, start);
    }
    job->rowDone[static_cast<std::size_t>(row)].store(true, std::memory_order_release);
  }));
}

void MapPage::MergeLayerRows(const std::shared_ptr<Job>& job) {
  if (job != layerJob_) {
    return;
  }
  const auto columns = static_cast<std::size_t>(job->plan.columns);
  bool taken = false;
  for (const int row : job->layerRows) {
    const auto r = static_cast<std::size_t>(row);
    if (job->rowTaken[r] || !job->rowDone[r].load(std::memory_order_acquire)) {
      continue;
    }
    std::copy_n(job->layer.begin() + static_cast<std::ptrdiff_t>(r * columns), columns,
                job->cells.begin() + static_cast<std::ptrdiff_t>(r * columns));
    job->rowTaken[r] = true;
    taken = true;
  }
  if (taken) {
    view_->UpdateCells(job->cells);
    ShowLayerProgress(job);
  }
}

void MapPage::ShowLayerProgress(const std::shared_ptr<Job>& job) {
  const auto done = std::count(job->rowTaken.begin(), job->rowTaken.end(), true);
  view_->SetBusy(true,
                 QStringLiteral("整体稳定计算中… %1/%2 行").arg(done).arg(job->layerRows.size()));
}

void MapPage::FinishLayerPass(const std::shared_ptr<Job>& job) {
  if (job != layerJob_) {
    return;  // cancelled: a newer map is on its way
  }
  MergeLayerRows(job);
  layerJob_.reset();
  view_->SetBusy(false);
  emit overallPassDone();
}

// What a click on the cell would take: its two values on their steps, with
// the outcome and figures of the case they make. The cell's colour is its
// centre's, which may lie on the other side of a boundary.
void MapPage::ShowHover(int column, int row) {
  const core::MapPlan& shown = view_->plan();
  const core::MapCellValues taken = core::TakenCellValues(shown, column, row);
  core::DesignCase trial = shownBase_;
  shown.yField->ref(trial) = taken.y;
  shown.xField->ref(trial) = taken.x;
  const core::CheckFigures f = core::FiguresOf(trial, shown.method);
  core::CaseOutcome outcome = core::OutcomeOf(f);
  QString pending;
  if (core::NeedsOverallStability(shown, outcome)) {
    // The overall stability is the layer's, of the cell's centre: the hover
    // repeats no search.
    const core::CaseOutcome cell =
        view_->cells()[static_cast<std::size_t>(row) * static_cast<std::size_t>(shown.columns) +
                       static_cast<std::size_t>(column)];
    if (cell == core::CaseOutcome::kOverallStability) {
      outcome = cell;
    } else if (overallComputing()) {
      pending = QStringLiteral("（整体稳定计算中）");
    }
  }
  QString text = QStringLiteral("%1，%2 — %3%4")
                     .arg(ValueWithUnit(*shown.xField, taken.x),
                          ValueWithUnit(*shown.yField, taken.y), OutcomeText(outcome), pending);
  if (f.applicable) {
    text += QStringLiteral("　(Kt %1，Ks %2，e/b %3，Pkmax %4 kPa)")
                .arg(ReadoutTable::FigureText(f.Kt), ReadoutTable::FigureText(f.Ks),
                     ReadoutTable::FigureText(f.eOverB), ReadoutTable::FigureText(f.Pkmax));
  }
  hover_->setText(text);
}

void MapPage::ShowHint() {
  hover_->setText(QStringLiteral("指向一格可看其取值与结果；单击一格即取用这两个值。"));
}

}  // namespace wallcheck::gui
