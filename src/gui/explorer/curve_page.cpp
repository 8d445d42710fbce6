/*
 * Plots how the checks respond as one design field runs through a range, and lets the user move
 * that field by chart, slider, text box or link. The page does not assign the design itself: the
 * controls emit valueEdited, and CaseChanged brings the new figures back and the controls into
 * line. Curves are computed on a worker thread: Recompute drops the running job and StartJob
 * launches another, whose result FinishJob accepts only if it is still the current one. While the
 * page is hidden a request is merely noted in stale_, and showEvent takes it up.
 */
#include "gui/explorer/curve_page.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/model/number_field.h"
#include "gui/explorer/explorer_chart.h"
#include "gui/explorer/explorer_fields.h"
#include "gui/explorer/explorer_style.h"
#include "gui/message_box.h"

namespace wallcheck::gui {
namespace {

QString FieldValueText(double value) { return QString::fromStdString(core::FieldText(value)); }

}  // namespace

// Gives either a range or a problem to show. The start is read before the end, so with two bad
// texts the start is the one reported.
RangeInput ReadRange(const QString& fromText, const QString& toText) {
  RangeInput input;
  const std::optional<double> from = core::ReadNumberField(fromText.toStdString());
  if (!from) {
    input.problem = QStringLiteral("范围的起点 %1 不是一个数。").arg(Quoted(fromText));
    return input;
  }
  const std::optional<double> to = core::ReadNumberField(toText.toStdString());
  if (!to) {
    input.problem = QStringLiteral("范围的终点 %1 不是一个数。").arg(Quoted(toText));
    return input;
  }
  // An unset range is what the caller tests for. A new RangeProblem needs its own case here, or
  // the input would be rejected with an empty message.
  switch (core::CheckRange(*from, *to)) {
    case core::RangeProblem::kNone:
      input.range = core::OrderedRange(*from, *to);
      break;
    case core::RangeProblem::kNotFinite:
      input.problem = QStringLiteral("范围的两端须是有限的数。");
      break;
    case core::RangeProblem::kEmpty:
      input.problem = QStringLiteral("范围的两端相同 (%1)：请给出两个不同的值。")
                          .arg(Quoted(fromText.trimmed()));
      break;
    case core::RangeProblem::kTooWide:
      input.problem = QStringLiteral("范围过宽：两端之差超出了双精度数所能表示的范围。");
      break;
  }
  return input;
}

// One request's curves and smallest values, computed on a worker thread; the
// page's thread reads `data` and `solved` once the job has finished.
struct CurvePage::Job {
  // A copy taken on the page's thread, so edits made while the job runs do not reach it.
  core::DesignCase base;
  const core::DesignField* field = nullptr;
  core::ValueRange range;
  ExplorerChart::Data data;
  // Indexed by ExplorerChart::MethodIndex, as are data.passing and data.smallest.
  std::array<core::SmallestPassing, 2> solved;
  // The one member both threads touch while the job runs, hence atomic: the page sets it and the
  // worker reads it.
  std::atomic<bool> cancelled{false};

  void Run();
};

// Step by step, the report's method first: a superseded job stops at the
// next step. The curve's 400 points and the smallest value's scan of a
// thousand, each with a slip-circle search wherever the standard's other
// checks pass, take nearly all the time.
void CurvePage::Job::Run() {
  // Sampling is not interrupted; a cancellation during it takes effect at the first test in the
  // loop.
  data.curve = core::SampleCurve(base, *field, range);
  for (const core::CheckMethod method :
       {core::CheckMethod::kReport, core::CheckMethod::kStandard}) {
    const int index = ExplorerChart::MethodIndex(method);
    if (cancelled) {
      return;
    }
    data.passing[index] = core::PassingStretches(base, *field, data.curve, method);
    if (cancelled) {
      return;
    }
    solved[index] = core::SmallestPassingOnStep(base, *field, range, method);
    // When nothing in the range passes, the method's entry in data.smallest keeps its initial
    // state.
    if (solved[index].solved.found) {
      data.smallest[index] = solved[index].value;
    }
  }
}

// The controls must exist before SelectField writes into them. The page is not visible yet, so
// this first request starts no job and waits for showEvent.
CurvePage::CurvePage(const core::DesignCase& workingCase, QWidget* parent)
    : QWidget(parent), case_(workingCase), requestedBase_(workingCase) {
  setObjectName(QStringLiteral("curvePage"));
  BuildControls();
  SelectField("B3");
}

CurvePage::~CurvePage() {
  // A job still running writes only into the job it shares; its watcher goes
  // with this page, so nothing comes back.
  CancelJob();
}

void CurvePage::BuildControls() {
  fieldBox_ = new QComboBox(this);
  fieldBox_->setObjectName(QStringLiteral("curveField"));
  FillFieldChoices(fieldBox_);
  fieldBox_->setMaxVisibleItems(30);
  fromEdit_ = new QLineEdit(this);
  fromEdit_->setObjectName(QStringLiteral("curveFrom"));
  toEdit_ = new QLineEdit(this);
  toEdit_->setObjectName(QStringLiteral("curveTo"));
  for (QLineEdit* edit : {fromEdit_, toEdit_}) {
    edit->setFixedWidth(110);
    connect(edit, &QLineEdit::editingFinished, this, &CurvePage::OnRangeEdited);
  }
  rangeUnit_ = new QLabel(this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("参数"), this));
  top->addWidget(fieldBox_);
  top->addSpacing(16);
  top->addWidget(new QLabel(QStringLiteral("范围"), this));
  top->addWidget(fromEdit_);
  top->addWidget(new QLabel(QStringLiteral("至"), this));
  top->addWidget(toEdit_);
  top->addWidget(rangeUnit_);
  top->addStretch(1);

  chart_ = new ExplorerChart(this);

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("curveSlider"));
  slider_->setRange(0, kSliderSteps);
  slider_->setSingleStep(1);
  slider_->setPageStep(kSliderSteps / 20);
  // A click in the chart puts the keyboard on the slider, so that the arrow
  // keys move the value from there too.
  chart_->setFocusPolicy(Qt::ClickFocus);
  chart_->setFocusProxy(slider_);
  valueEdit_ = new QLineEdit(this);
  valueEdit_->setObjectName(QStringLiteral("curveValue"));
  valueEdit_->setFixedWidth(130);
  valueUnit_ = new QLabel(this);
  valueUnit_->setMinimumWidth(40);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("当前值"), this));
  bottom->addWidget(slider_, 1);
  bottom->addWidget(valueEdit_);
  bottom->addWidget(valueUnit_);

  smallest_ = new QLabel(this);
  smallest_->setObjectName(QStringLiteral("smallestLabel"));
  smallest_->setTextFormat(Qt::RichText);
  smallest_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(top);
  layout->addWidget(chart_, 1);
  layout->addLayout(bottom);
  layout->addWidget(smallest_);

  // Connected after the box has been filled, so that filling it does not count as the user
  // choosing a field.
  connect(fieldBox_, &QComboBox::currentIndexChanged, this, &CurvePage::OnFieldChosen);
  connect(slider_, &QSlider::valueChanged, this, &CurvePage::OnSliderMoved);
  connect(valueEdit_, &QLineEdit::editingFinished, this, &CurvePage::OnValueEdited);
  connect(chart_, &ExplorerChart::valueRequested, this, [this](double value) {
    // While another field's curves are computed, the chart's values are not
    // this field's.
    if (chart_->data().field == field_) {
      emit valueEdited(field_, grid_.Nearest(value));
    }
  });
  connect(smallest_, &QLabel::linkActivated, this, &CurvePage::OnSmallestChosen);
}

const core::SmallestPassing& CurvePage::solved(core::CheckMethod method) const {
  return solved_[ExplorerChart::MethodIndex(method)];
}

// An unknown name returns false and leaves the page as it was.
bool CurvePage::SelectField(std::string_view name) {
  const core::DesignField* field = core::FindDesignField(name);
  if (field == nullptr) {
    return false;
  }
  {
    // Without the blocker, changing the box would call OnFieldChosen, which would come back into
    // this method.
    const QSignalBlocker block(fieldBox_);
    ChooseField(fieldBox_, name);
  }
  // Set before SetRange, which builds its step grid from field_.
  field_ = field;
  SetRange(core::DefaultRange(*field_, field_->get(case_)));
  const QString unit = CaptionOf(*field_).unit;
  rangeUnit_->setText(unit);
  valueUnit_->setText(unit);
  // An empty text clears the message left by earlier input.
  emit problem(QString());
  Recompute();
  return true;
}

void CurvePage::OnFieldChosen() {
  if (const core::DesignField* field = ChosenField(fieldBox_)) {
    SelectField(field->name);
  }
}

void CurvePage::OnRangeEdited() {
  // editingFinished also comes when the focus leaves an untouched box; without this test, tabbing
  // through the page would recompute the curves.
  if (!fromEdit_->isModified() && !toEdit_->isModified()) {
    return;
  }
  const RangeInput input = ReadRange(fromEdit_->text(), toEdit_->text());
  if (!input.range) {
    // The texts stay as typed, to be corrected; the chart keeps the last range.
    emit problem(input.problem);
    return;
  }
  // Cleared on success only: a rejected text keeps its mark and is read again the next time
  // editing finishes.
  fromEdit_->setModified(false);
  toEdit_->setModified(false);
  emit problem(QString());
  SetRange(*input.range);
  Recompute();
}

// The range's ends in their fields and the slider's positions on its grid.
void CurvePage::SetRange(core::ValueRange range) {
  range_ = range;
  fromEdit_->setText(FieldValueText(range_.low));
  toEdit_->setText(FieldValueText(range_.high));
  grid_ = core::StepGridOf(*field_, range_);
  // With a valid grid one slider position is one step; otherwise the slider divides the range into
  // kSliderSteps equal parts.
  const int positions = grid_.valid() ? grid_.count : kSliderSteps;
  // A shorter range can clamp the slider's position, and the resulting valueChanged would pass for
  // an edit by the user. ShowCursor sets the proper position afterwards.
  const QSignalBlocker block(slider_);
  slider_->setRange(0, positions);
  // 100 positions give a page step of 5; 12 positions would give 12 / 20 = 0, so it is raised to
  // 1.
  slider_->setPageStep(std::max(1, positions / 20));
}

// A typed number is passed on as it is, neither moved to the step grid nor held to the range,
// unlike values from the slider.
void CurvePage::OnValueEdited() {
  if (!valueEdit_->isModified()) {
    return;
  }
  const std::optional<double> value = core::ReadNumberField(valueEdit_->text().toStdString());
  if (!value) {
    emit problem(
        QStringLiteral("当前值 %1 不是一个数，未作改动。").arg(Quoted(valueEdit_->text())));
    return;
  }
  valueEdit_->setModified(false);
  emit problem(QString());
  emit valueEdited(field_, *value);
}

// Reads the position on the scale SetRange chose: an index into the grid, or else a fraction of
// the range.
void CurvePage::OnSliderMoved(int position) {
  emit valueEdited(
      field_, grid_.valid() ? grid_.ValueAt(position)
                            : core::ValueAt(range_, static_cast<double>(position) / kSliderSteps));
}

// The link names are those ShowSmallest writes. The value emitted is the stored one, not the
// number formatted for the label.
void CurvePage::OnSmallestChosen(const QString& link) {
  const core::CheckMethod method =
      link == QLatin1String("standard") ? core::CheckMethod::kStandard : core::CheckMethod::kReport;
  const core::SmallestPassing& result = solved(method);
  if (result.solved.found) {
    emit valueEdited(field_, result.value);
  }
}

// Whether a field other than the explored one differs from the case of the
// latest curves asked for.
bool CurvePage::BaseChanged() const {
  // Puts the explored field back to its requested value in a copy and compares the rest. While B3
  // is explored, moving B3 from 2.0 to 2.5 leaves the cases equal and the curves valid, since B3
  // is their axis; a change in another field makes them differ.
  core::DesignCase now = case_;
  field_->ref(now) = field_->get(requestedBase_);
  return !core::SameDesignCase(now, requestedBase_);
}

void CurvePage::CaseChanged(const core::CheckFigures& report, const core::CheckFigures& standard) {
  // Stored first, because both paths below end in ShowCursor, which hands these figures to the
  // chart.
  report_ = report;
  standard_ = standard;
  if (BaseChanged()) {
    Recompute();
    return;
  }
  ShowCursor();
}

void CurvePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page already counts as visible here, so Recompute starts the job instead of marking it
  // stale again.
  if (stale_ || BaseChanged()) {
    Recompute();
  }
}

// New curves for the field, range and case as they stand: at once when
// shown, else when next shown. The cursor follows the request at once.
void CurvePage::Recompute() {
  // Comes first even for a hidden page, so that a job for outdated input neither runs on nor
  // delivers.
  CancelJob();
  if (isVisible()) {
    StartJob();
  } else {
    stale_ = true;
  }
  chart_->SetBusy(computing());
  ShowCursor();
}

void CurvePage::StartJob() {
  auto job = std::make_shared<Job>();
  job->base = case_;
  job->field = field_;
  job->range = range_;
  job->data.field = field_;
  job->data.range = range_;
  // The limits travel with the curves, so the chart has those the curves were computed for, even
  // if the case changes meanwhile.
  job->data.Ktm = case_.calcParams.Ktm;
  job->data.Ksm = case_.calcParams.Ksm;
  job->data.eccentricityLimit = case_.calcParams.eccentricityLimit;
  job_ = job;
  requestedBase_ = case_;
  stale_ = false;
  ShowSmallest();

  auto* watcher = new QFutureWatcher<void>(this);
  // Connected before setFuture, so that a job finishing at once is not missed. The handler runs on
  // the page's thread, and deleteLater is needed because the watcher is still emitting.
  connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, job] {
    watcher->deleteLater();
    FinishJob(job);
  });
  watcher->setFuture(QtConcurrent::run([job] {
    // A job cancelled while still queued in the thread pool does no work at all.
    if (!job->cancelled) {
      job->Run();
    }
  }));
}

void CurvePage::FinishJob(const std::shared_ptr<Job>& job) {
  // A cancelled job's future finishes too and arrives here; by then job_ is null or points to a
  // newer job.
  if (job != job_) {
    return;  // superseded by newer curves
  }
  job_.reset();
  solved_ = job->solved;
  chart_->SetBusy(false);
  // The worker is done with the job, so its data can be moved out. This must precede the two calls
  // below, which read the chart's data.
  chart_->SetData(std::move(job->data));
  ShowSmallest();
  ShowCursor();
  emit curvesReady();
}

// Does not wait for the worker. The shared pointers held by the worker's function and the
// watcher's handler keep the job alive until they are finished with it.
void CurvePage::CancelJob() {
  if (job_) {
    job_->cancelled = true;
    job_.reset();
  }
}

void CurvePage::ShowCursor() {
  const double value = field_->get(case_);
  // The value's place in the range: 2.5 in a range from 1 to 3 gives 0.75. Values outside the
  // range give t below 0 or above 1.
  const double t = (value - range_.low) / (range_.high - range_.low);
  {
    // Moving the slider from here must not emit valueChanged, or a typed value between two steps
    // would be replaced by the slider's.
    const QSignalBlocker block(slider_);
    // Written as a negation so that a NaN lands here as well, at position 0. Other values outside
    // the range rest at the nearer end.
    if (!(t >= 0 && t <= 1)) {
      slider_->setValue(t > 1 ? slider_->maximum() : 0);
    } else if (grid_.valid()) {
      slider_->setValue(grid_.IndexOf(value));
    } else {
      slider_->setValue(static_cast<int>(std::lround(t * kSliderSteps)));
    }
  }
  // A text still being typed is left alone; otherwise the box follows the case.
  if (!valueEdit_->hasFocus() || !valueEdit_->isModified()) {
    valueEdit_->setText(FieldValueText(value));
    valueEdit_->setModified(false);
  }
  // Until the new field's curves arrive the chart still shows another field, on whose axis this
  // value has no place. FinishJob calls again once they are in.
  if (chart_->data().field == field_) {
    chart_->SetCursor(value, report_, standard_);
  }
}

void CurvePage::ShowSmallest() {
  QString text = QStringLiteral("最小满足值：");
  if (computing()) {
    smallest_->setText(text + QStringLiteral("计算中…"));
    return;
  }
  for (const core::CheckMethod method :
       {core::CheckMethod::kReport, core::CheckMethod::kStandard}) {
    const int index = ExplorerChart::MethodIndex(method);
    const core::SmallestPassing& result = solved_[index];
    const std::vector<core::CheckFigures>& points = method == core::CheckMethod::kStandard
                                                        ? chart_->data().curve.standard
                                                        : chart_->data().curve.report;
    // Tells a method that applies at no sampled point from one that applies but finds no passing
    // value in the range; the two get different texts.
    bool anyApplicable = false;
    for (const core::CheckFigures& f : points) {
      anyApplicable = anyApplicable || f.applicable;
    }
    text += QStringLiteral("<span style='color:%1'>%2</span> ")
                .arg(MethodColour(method).name(), MethodName(method));
    if (result.solved.found) {
      text += QStringLiteral("<a href='%1'>%2</a>")
                  .arg(method == core::CheckMethod::kStandard ? QStringLiteral("standard")
                                                              : QStringLiteral("report"),
                       ValueWithUnit(*field_, result.value).toHtmlEscaped());
      // The lower end itself passes, so the value is bounded by the chosen range, and a smaller
      // one outside it may pass too.
      if (result.solved.value == range_.low) {
        text += QStringLiteral(" (范围下端即满足)");
      }
      if (grid_.valid() && !result.onStep) {
        text += QStringLiteral(" (满足的区间窄于步长 %1)").arg(ShortNumber(grid_.step));
      }
      // With more than one crossing, values above the smallest passing one can fail again, so the
      // number alone would mislead.
      if (result.solved.crossings > 1) {
        text += QStringLiteral(" (范围内满足与不满足交替 %1 次)").arg(result.solved.crossings);
      }
    } else if (!anyApplicable) {
      text += QStringLiteral("不适用");
    } else {
      text += QStringLiteral("范围内无");
    }
    text += QStringLiteral("&emsp;&emsp;");
  }
  smallest_->setText(text);
}

}  // namespace wallcheck::gui
