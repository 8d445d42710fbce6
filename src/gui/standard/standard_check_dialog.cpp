#include "gui/standard/standard_check_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "core/format_number.h"
#include "core/standard_check.h"
#include "core/wall_state.h"
#include "gui/dialog_metrics.h"
#include "gui/qt_text.h"
#include "gui/verdict_palette.h"

namespace wallcheck::gui {
namespace {

QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

QTableWidgetItem* NumberCell(double value) {
  QTableWidgetItem* item = Cell(ToQString(core::ValueText(value)));
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

QTableWidgetItem* VerdictCell(bool ok) {
  QTableWidgetItem* item = Cell(ok ? QStringLiteral("满足") : QStringLiteral("不满足"));
  item->setForeground(VerdictColour(ok));
  return item;
}

}  // namespace

StandardCheckDialog::StandardCheckDialog(const core::WallState& state, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("standardCheckDialog"));
  setWindowTitle(QStringLiteral("规范复核 (GB 50007-2011)"));
  setFont(HeitiFont());
  const DialogMetrics units(font());

  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("comparisonTable"));
  table_->setColumnCount(kColumnCount);
  table_->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("计算书"),
                                     QStringLiteral("规范复核"), QStringLiteral("单位")});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setWordWrap(false);
  table_->horizontalHeader()->setStretchLastSection(true);

  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("comparisonNote"));
  note_->setWordWrap(true);

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("standardText"));
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setUndoRedoEnabled(false);
  // The report's face: the working's formulas line up as typed.
  text_->setFont(ReportFont(10));

  auto* copy = new QPushButton(QStringLiteral("复制全文"), this);
  copy->setObjectName(QStringLiteral("copyButton"));
  copy->setAutoDefault(false);
  connect(copy, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(text_->toPlainText()); });
  auto* close = new QPushButton(QStringLiteral("关 闭"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addWidget(note_);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);

  FillTable(state);
  resize(units.Size(360, 520));
}

void StandardCheckDialog::FillTable(const core::WallState& state) {
  const core::CalcValues report = core::CalculateValues(state.designCase());
  std::string working;
  const core::StandardCheck standard = core::CheckStandard(state.designCase(), &working);

  // The values the report has too, then the verdicts.
  std::vector<const core::StandardValueField*> compared;
  for (const core::StandardValueField& value : core::StandardValueFields()) {
    if (value.report.member != nullptr) {
      compared.push_back(&value);
    }
  }
  const int rows = static_cast<int>(compared.size() + core::StandardVerdictFields().size());
  table_->setRowCount(rows);
  int row = 0;
  for (const core::StandardValueField* value : compared) {
    const core::ReportCounterpart& counterpart = value->report;
    table_->setItem(row, kQuantityColumn, Cell(ToQString(counterpart.symbol)));
    table_->setItem(row, kReportColumn,
                    NumberCell(report.*counterpart.member * counterpart.toStandardUnit));
    table_->setItem(
        row, kStandardColumn,
        standard.applicable ? NumberCell(standard.*value->member) : NumberCell(std::nan("")));
    table_->setItem(row, kUnitColumn, Cell(ToQString(counterpart.unit)));
    ++row;
  }
  for (const core::StandardVerdictField& verdict : core::StandardVerdictFields()) {
    table_->setItem(row, kQuantityColumn, Cell(ToQString(verdict.label)));
    table_->setItem(row, kReportColumn, VerdictCell(report.*verdict.report));
    table_->setItem(row, kStandardColumn,
                    standard.applicable ? VerdictCell(standard.*verdict.member)
                                        : Cell(QStringLiteral("不适用")));
    table_->setItem(row, kUnitColumn, Cell(QString()));
    ++row;
  }
  table_->resizeColumnsToContents();
  table_->resizeRowsToContents();
  const DialogMetrics units(font());
  for (const Column column : {kReportColumn, kStandardColumn}) {
    table_->setColumnWidth(column, std::max(table_->columnWidth(column), units.X(44)));
  }
  // The whole table in view: the rows, the header and the frame.
  int height = table_->horizontalHeader()->height() + 2 * table_->frameWidth();
  for (int i = 0; i < rows; ++i) {
    height += table_->rowHeight(i);
  }
  table_->setMinimumHeight(height);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  QString note = QStringLiteral(
      "计算书按其原方法算得:α自基底线量起,e为相对x0的绝对值,z为墙身形心高度,"
      "与规范复核的定义不同。");
  if (!standard.applicable) {
    note += QStringLiteral("规范复核不适用:") + ToQString(standard.reason);
  }
  note_->setText(note);

  QString text = ToQString(working);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text_->setPlainText(text);
}

}  // namespace wallcheck::gui
