#include "gui/explorer/explorer_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/design_explorer.h"
#include "gui/application_name.h"
#include "gui/dialog_metrics.h"
#include "gui/explorer/curve_page.h"
#include "gui/explorer/design_map_view.h"
#include "gui/explorer/explorer_chart.h"
#include "gui/explorer/explorer_style.h"
#include "gui/explorer/map_page.h"
#include "gui/explorer/picture_file.h"
#include "gui/explorer/readout_table.h"
#include "gui/explorer/section_view.h"

namespace wallcheck::gui {

ExplorerDialog::ExplorerDialog(const core::DesignCase& start, QWidget* parent)
    : QDialog(parent), start_(start), designCase_(start) {
  setObjectName(QStringLiteral("explorerDialog"));
  setWindowTitle(QStringLiteral("设计探索"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setFont(HeitiFont(10));
  BuildControls();
  Refresh();
  resize(1180, 760);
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
  auto* side = new QVBoxLayout;
  side->addWidget(sketch_, 3);
  side->addSpacing(6);
  side->addWidget(heading);
  side->addWidget(readout_);
  auto* hint =
      new QLabel(QStringLiteral("拖动滑块、在图中单击或按方向键改变当前值；在设计图中单击一格即取用"
                                "其两个值。“应用”把改动的各组数值如同在输入窗口中保存一样存入，"
                                "“取消”不作任何改动。"),
                 this);
  hint->setWordWrap(true);
  hint->setFont(HeitiFont(9));
  hint->setMaximumWidth(readout_->sizeHint().width());
  QPalette grey = hint->palette();
  grey.setColor(QPalette::WindowText, kAxisText);
  hint->setPalette(grey);
  side->addSpacing(8);
  side->addWidget(hint);
  side->addStretch(1);

  auto* body = new QHBoxLayout;
  body->addWidget(tabs_, 1);
  body->addLayout(side);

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
  QPushButton* apply = button(QStringLiteral("应用"), "applyButton");
  QPushButton* cancel = button(QStringLiteral("取消"), "cancelButton");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(status_, 1);
  buttons->addWidget(restore);
  buttons->addWidget(exportButton);
  buttons->addSpacing(12);
  buttons->addWidget(apply);
  buttons->addWidget(cancel);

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
  connect(apply, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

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
  const core::CheckFigures standard = core::FiguresOf(designCase_, core::CheckMethod::kStandard);
  readout_->SetFigures(designCase_.calcParams, report, standard);
  sketch_->SetSection(designCase_.wallSection);
  curvePage_->CaseChanged(report, standard);
  mapPage_->CaseChanged();
}

QString ExplorerDialog::statusText() const { return status_->text(); }

void ExplorerDialog::ShowProblem(const QString& message) { status_->setText(message); }

bool ExplorerDialog::ExportTo(const QString& path) {
  QString failure;
  if (tabs_->currentWidget() == mapPage_) {
    const DesignMapView* view = mapPage_->view();
    failure = WritePicture(path, view->size(), [view](QPainter& painter, bool vector) {
      view->Paint(painter, view->size(), vector);
    });
  } else {
    const ExplorerChart* chart = curvePage_->chart();
    failure = WritePicture(path, chart->size(), [chart](QPainter& painter, bool /*vector*/) {
      chart->Paint(painter, chart->size());
    });
  }
  if (failure.isEmpty()) {
    return true;
  }
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationName), failure,
                  QMessageBox::Ok, this);
  box.exec();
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
