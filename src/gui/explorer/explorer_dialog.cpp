#include "gui/explorer/explorer_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/explore/design_explorer.h"
#include "gui/dialog_metrics.h"
#include "gui/explorer/curve_page.h"
#include "gui/explorer/design_map_view.h"
#include "gui/explorer/explorer_chart.h"
#include "gui/explorer/explorer_fields.h"
#include "gui/explorer/explorer_style.h"
#include "gui/explorer/map_page.h"
#include "gui/explorer/optimize_dialog.h"
#include "gui/explorer/picture_file.h"
#include "gui/explorer/readout_table.h"
#include "gui/explorer/section_view.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/window_placement.h"

namespace wallcheck::gui {
namespace {

// What the window would like: room for four legible charts and the sketch.
constexpr QSize kPreferredSize(1180, 760);
// Room left around the window on its screen for the frame and title bar the
// window manager adds.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

// "B3 墙顶宽 750 … 2250 mm".
QString RangeText(const core::DesignField& field, core::ValueRange range) {
  QString text = QStringLiteral("%1 %2 … %3")
                     .arg(CaptionOf(field).label, ShortNumber(range.low), ShortNumber(range.high));
  if (!field.unit.empty()) {
    text += QLatin1Char(' ') + ToQString(field.unit);
  }
  return text;
}

// The standard check's situations the case asks for beyond the static one:
// "水土分算，8度 0.20g，fak = 180 kPa"; empty when none.
QString SituationsText(const core::DesignCase& designCase) {
  QStringList parts;
  for (const char* name : {"waterMode", "seismicIntensity"}) {
    const core::DesignField& field = *core::FindDesignField(name);
    const double value = field.get(designCase);
    if (value == field.defaultValue) {
      continue;
    }
    for (const core::FieldChoice& choice : field.choices) {
      if (choice.value == value) {
        parts << ToQString(choice.label);
      }
    }
  }
  if (designCase.standardCheck.fak > 0) {
    parts << ValueWithUnit(*core::FindDesignField("fak"), designCase.standardCheck.fak);
  }
  return parts.join(QStringLiteral("，"));
}

}  // namespace

QSize ExplorerDialog::FittedSize(const QRect& available) {
  return {std::min(kPreferredSize.width(), std::max(available.width() - kFrameWidth, 1)),
          std::min(kPreferredSize.height(), std::max(available.height() - kFrameHeight, 1))};
}

ExplorerDialog::ExplorerDialog(const core::DesignCase& start, QWidget* parent)
    : QDialog(parent, Qt::Window), start_(start), designCase_(start) {
  setObjectName(QStringLiteral("explorerDialog"));
  setWindowTitle(QStringLiteral("设计探索"));
  setFont(HeitiFont(10));
  BuildControls();
  Refresh();
  const QScreen* screen = parent != nullptr ? parent->screen() : this->screen();
  resize(screen != nullptr ? FittedSize(screen->availableGeometry()) : kPreferredSize);
}

void ExplorerDialog::PlaceBeside(QWidget* anchor) {
  resize(FittedSize(anchor->screen()->availableGeometry()));
  gui::PlaceBeside(*this, *anchor);
}

void ExplorerDialog::BuildControls() {
  curvePage_ = new CurvePage(designCase_, this);
  mapPage_ = new MapPage(designCase_, this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("explorerTabs"));
  tabs_->addTab(curvePage_, QStringLiteral("单参数"));
  tabs_->addTab(mapPage_, QStringLiteral("设计图 (双参数)"));

  sketch_ = new SectionView(this);
  readout_ = new ReadoutTable(this);
  auto* heading = new QLabel(QStringLiteral("当前方案"), this);
  heading->setFont(HeitiFont(10.5));
  sketch_->setMaximumHeight(400);
  side_ = new QWidget;
  side_->setObjectName(QStringLiteral("explorerSide"));
  auto* side = new QVBoxLayout(side_);
  side->setContentsMargins(0, 0, 0, 0);
  side->addWidget(sketch_, 3);
  side->addSpacing(6);
  side->addWidget(heading);
  side->addWidget(readout_);
  auto* hint = new QLabel(
      QStringLiteral("拖动滑块、在图中单击或按方向键改变当前值；在设计图中单击一格即取用"
                     "其两个值。所取的值都按该参数的显示精度取整。“应用”把改动的各组数值"
                     "如同在输入窗口中保存一样存入，本窗口留着继续探索；“关闭”不存入未应用的"
                     "改动。主窗口中的数值改变时本窗口随之更新。"),
      this);
  hint->setWordWrap(true);
  hint->setFont(HeitiFont(9));
  // Of a fixed size: a height that follows the width would make the scroll
  // area take the views' preferred height as their least, and scroll a
  // window that has room enough.
  const int hintWidth = readout_->sizeHint().width();
  hint->setFixedSize(hintWidth, hint->heightForWidth(hintWidth));
  QSizePolicy fixed = hint->sizePolicy();
  fixed.setHeightForWidth(false);
  hint->setSizePolicy(fixed);
  QPalette grey = hint->palette();
  grey.setColor(QPalette::WindowText, kAxisText);
  hint->setPalette(grey);
  side->addSpacing(8);
  side->addWidget(hint);
  side->addStretch(1);

  // The views scroll on a screen too small for them; the panel beside them
  // scrolls down on its own, whole and always in sight at the right; the
  // buttons stay in sight below.
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("explorerContent"));
  auto* views = new QVBoxLayout(content);
  views->setContentsMargins(0, 0, 0, 0);
  views->addWidget(tabs_);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("explorerScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(content);
  sideScroll_ = new QScrollArea(this);
  sideScroll_->setObjectName(QStringLiteral("explorerSideScroll"));
  sideScroll_->setFrameShape(QFrame::NoFrame);
  sideScroll_->setWidgetResizable(true);
  sideScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sideScroll_->setWidget(side_);
  // As wide as the panel with room for the scroll bar, which then covers
  // nothing of it.
  sideScroll_->setFixedWidth(side_->sizeHint().width() +
                             style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  auto* body = new QHBoxLayout;
  body->addWidget(scroll_, 1);
  body->addWidget(sideScroll_);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("explorerStatus"));
  QPalette palette = status_->palette();
  palette.setColor(QPalette::WindowText, kFailColour);
  status_->setPalette(palette);
  status_->setWordWrap(true);

  const auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // Enter in a range or value field must not close the dialog.
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* restore = button(QStringLiteral("还原"), "restoreButton");
  restore->setToolTip(QStringLiteral("所有数值回到打开本窗口时的值"));
  QPushButton* exportButton = button(QStringLiteral("导出图片…"), "exportButton");
  exportButton->setToolTip(QStringLiteral("把当前的图表或设计图存为 PNG 或 SVG 文件"));
  QPushButton* optimize = button(QStringLiteral("最省断面…"), "optimizeButton");
  optimize->setToolTip(QStringLiteral("在勾选的尺寸的网格上找通过全部验算、面积最小的断面"));
  QPushButton* apply = button(QStringLiteral("应用"), "applyButton");
  apply->setToolTip(QStringLiteral("把改动的数值存入主窗口，本窗口留着"));
  QPushButton* close = button(QStringLiteral("关闭"), "closeButton");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(status_, 1);
  buttons->addWidget(restore);
  buttons->addWidget(exportButton);
  buttons->addWidget(optimize);
  buttons->addSpacing(12);
  buttons->addWidget(apply);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);

  connect(curvePage_, &CurvePage::valueEdited, this,
          [this](const core::DesignField* field, double value) {
            if (field != nullptr) {
              SetValue(*field, value);
            }
          });
  connect(
      mapPage_, &MapPage::valuesEdited, this,
      [this](const core::DesignField* x, double xValue, const core::DesignField* y, double yValue) {
        x->ref(designCase_) = xValue;
        SetValue(*y, yValue);
      });
  connect(curvePage_, &CurvePage::problem, this, &ExplorerDialog::ShowProblem);
  connect(mapPage_, &MapPage::problem, this, &ExplorerDialog::ShowProblem);
  connect(restore, &QPushButton::clicked, this, &ExplorerDialog::Restore);
  connect(exportButton, &QPushButton::clicked, this, &ExplorerDialog::OnExport);
  connect(optimize, &QPushButton::clicked, this, &ExplorerDialog::OpenOptimizer);
  connect(apply, &QPushButton::clicked, this, &ExplorerDialog::OnApply);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void ExplorerDialog::OnApply() {
  emit applied(designCase_);
  // Run modally (exec) the window ends, accepted, with its values in
  // designCase(); shown beside the main window it stays.
  if (isModal()) {
    accept();
  }
}

void ExplorerDialog::OpenOptimizer() {
  delete optimizer_;
  optimizer_ = new OptimizeDialog(designCase_, this);
  optimizer_->setWindowModality(Qt::WindowModal);
  connect(optimizer_, &OptimizeDialog::applied, this,
          [this](const std::vector<const core::DesignField*>& fields,
                 const std::vector<double>& values) {
            for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
              fields[i]->ref(designCase_) = values[i];
            }
            ShowProblem(QString());
            Refresh();
          });
  optimizer_->show();
}

void ExplorerDialog::FollowCase(const core::DesignCase& mainCase) {
  for (const core::DesignField& field : core::DesignFields()) {
    if (!core::SameBits(field.get(mainCase), field.get(start_))) {
      field.ref(designCase_) = field.get(mainCase);
    }
  }
  start_ = mainCase;
  Refresh();
}

void ExplorerDialog::SetCaseFile(const QString& path) { caseFile_ = path; }

void ExplorerDialog::SetValue(const core::DesignField& field, double value) {
  field.ref(designCase_) = value;
  Refresh();
}

void ExplorerDialog::Restore() {
  designCase_ = start_;
  ShowProblem(QString());
  Refresh();
}

void ExplorerDialog::Refresh() {
  const core::CheckFigures report = core::FiguresOf(designCase_, core::CheckMethod::kReport);
  // The standard's verdict with the overall stability: one cold slip-circle
  // search, a millisecond or two, where every other check passes.
  core::OverallStart coldStart;
  const core::CheckFigures standard =
      core::FiguresOf(designCase_, core::CheckMethod::kStandard, coldStart);
  readout_->SetFigures(designCase_.calcParams, report, standard);
  sketch_->SetSection(designCase_.wallSection);
  curvePage_->CaseChanged(report, standard);
  mapPage_->CaseChanged();
}

QString ExplorerDialog::statusText() const { return status_->text(); }

void ExplorerDialog::ShowProblem(const QString& message) { status_->setText(message); }

QString ExplorerDialog::ExportTitle() const {
  const QString file =
      caseFile_.isEmpty() ? QStringLiteral("未保存的设计") : QFileInfo(caseFile_).fileName();
  QString title;
  bool standard = true;
  if (tabs_->currentWidget() == mapPage_) {
    const core::MapPlan& plan = mapPage_->view()->plan();
    standard = plan.method == core::CheckMethod::kStandard;
    title = QStringLiteral("设计探索 · 设计图 (%1) — %2").arg(MethodName(plan.method), file);
    if (plan.xField != nullptr && plan.yField != nullptr) {
      title += QStringLiteral(" — 横轴 %1，纵轴 %2")
                   .arg(RangeText(*plan.xField, plan.x), RangeText(*plan.yField, plan.y));
    }
  } else {
    title = QStringLiteral("设计探索 · 单参数 — %1").arg(file);
    if (const core::DesignField* field = curvePage_->field()) {
      title += QStringLiteral(" — %1，当前 %2")
                   .arg(RangeText(*field, curvePage_->range()),
                        ValueWithUnit(*field, field->get(designCase_)));
    }
  }
  const QString situations = SituationsText(designCase_);
  if (standard && !situations.isEmpty()) {
    title += QStringLiteral("；规范复核: ") + situations;
  }
  return title;
}

bool ExplorerDialog::ExportTo(const QString& path) {
  QString failure;
  if (tabs_->currentWidget() == mapPage_) {
    const DesignMapView* view = mapPage_->view();
    failure = WritePicture(
        path, view->size(), ExportTitle(),
        [view](QPainter& painter, bool vector) { view->Paint(painter, view->size(), vector); });
  } else {
    const ExplorerChart* chart = curvePage_->chart();
    failure = WritePicture(
        path, chart->size(), ExportTitle(),
        [chart](QPainter& painter, bool /*vector*/) { chart->Paint(painter, chart->size()); });
  }
  if (failure.isEmpty()) {
    return true;
  }
  ShowMessage(this, failure, QMessageBox::NoIcon);
  return false;
}

void ExplorerDialog::OnExport() {
  const bool map = tabs_->currentWidget() == mapPage_;
  QFileDialog chooser(this, QStringLiteral("导出图片"));
  chooser.setAcceptMode(QFileDialog::AcceptSave);
  chooser.setNameFilters(
      {QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("SVG 矢量图 (*.svg)")});
  chooser.setDefaultSuffix(QStringLiteral("png"));
  chooser.selectFile(map ? QStringLiteral("设计图.png") : QStringLiteral("单参数图表.png"));
  connect(&chooser, &QFileDialog::filterSelected, &chooser, [&chooser](const QString& filter) {
    chooser.setDefaultSuffix(filter.contains(QLatin1String("svg")) ? QStringLiteral("svg")
                                                                   : QStringLiteral("png"));
  });
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
    return;
  }
  ExportTo(chooser.selectedFiles().constFirst());
}

}  // namespace wallcheck::gui
