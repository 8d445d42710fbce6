#include "gui/standard/standard_check_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/body/wall_body_sections.h"
#include "core/book/calculation_book.h"
#include "core/check/design_check.h"
#include "core/gb50007/standard_check.h"
#include "core/legacy/calculation.h"
#include "core/model/wall_state.h"
#include "core/slope/overall_stability.h"
#include "core/text/format_number.h"
#include "gui/dialog_metrics.h"
#include "gui/qt_text.h"
#include "gui/verdict_palette.h"
#include "gui/window_placement.h"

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

// A section of a page: its title over a table that shows every row and
// column, so that the page, not the table, scrolls.
CopyableTable* AddSection(QVBoxLayout* page, const QString& title, const char* name,
                          const QStringList& header) {
  QWidget* parent = page->parentWidget();
  auto* caption = new QLabel(title, parent);
  caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Title"));
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  page->addWidget(caption);

  auto* table = new CopyableTable(parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setAccessibleName(title);
  table->setColumnCount(static_cast<int>(header.size()));
  table->setHorizontalHeaderLabels(header);
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setWordWrap(false);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  page->addWidget(table);
  return table;
}

// Sizes a filled table to show all of itself, the `widened` columns at least
// `minimumWidth` wide; the page scrolls instead of the table.
void ShowWhole(QTableWidget* table, std::initializer_list<int> widened = {}, int minimumWidth = 0) {
  table->resizeColumnsToContents();
  table->resizeRowsToContents();
  for (const int column : widened) {
    table->setColumnWidth(column, std::max(table->columnWidth(column), minimumWidth));
  }
  int width = 2 * table->frameWidth();
  for (int column = 0; column < table->columnCount(); ++column) {
    width += table->columnWidth(column);
  }
  int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
  for (int row = 0; row < table->rowCount(); ++row) {
    height += table->rowHeight(row);
  }
  table->setMinimumWidth(width);
  table->setFixedHeight(height);
}

int AppendRow(QTableWidget* table) {
  const int row = table->rowCount();
  table->insertRow(row);
  return row;
}

const QStringList kValueHeader{QStringLiteral("项目"), QStringLiteral("名称"),
                               QStringLiteral("数值"), QStringLiteral("单位")};
const QStringList kVerdictHeader{QStringLiteral("验算"), QStringLiteral("要求"),
                                 QStringLiteral("结论")};

// Whether a value means anything for its record, where its field says: a
// quantity of the other wall material, or of a check not made, does not.
template <class Field, class Record>
bool Applies(const Field& field, const Record& record) {
  if constexpr (requires { field.AppliesTo(record); }) {
    return field.AppliesTo(record);
  } else {
    return true;
  }
}

// One row per value of a core table of the check's record (the values of
// a situation, the water's, the bearing capacity's); "—" (不验算) for a
// value that does not apply, never the record's 0.
template <class Field, class Record>
void AddValueRows(QTableWidget* table, std::span<const Field> fields, const Record& record) {
  for (const Field& field : fields) {
    const int row = AppendRow(table);
    table->setItem(row, 0, Cell(ToQString(field.symbol)));
    table->setItem(row, 1, Cell(ToQString(field.label)));
    // ValueText gives kNoValue for a NaN.
    table->setItem(row, 2,
                   NumberCell(Applies(field, record) ? record.*field.member : std::nan("")));
    table->setItem(row, 3, Cell(ToQString(field.unit)));
  }
}

// A wall-body verdict: 满足 and 不满足 in the verdict colours, 无法验证 as a
// failure, a check that does not apply in the text's own colour.
QTableWidgetItem* BodyVerdictCell(core::BodyVerdict verdict) {
  QTableWidgetItem* item = Cell(ToQString(core::BodyVerdictText(verdict)));
  if (verdict != core::BodyVerdict::kNotChecked) {
    item->setForeground(VerdictColour(verdict == core::BodyVerdict::kPass));
  }
  return item;
}

// A verdict of the table: 满足 and 不满足 in the verdict colours, 无法验证 as
// a failure, 不验算 where the case does not ask for it.
QTableWidgetItem* StateCell(core::VerdictState state) {
  switch (state) {
    case core::VerdictState::kPass:
      return VerdictCell(true);
    case core::VerdictState::kFail:
      return VerdictCell(false);
    case core::VerdictState::kNotProven:
      return BodyVerdictCell(core::BodyVerdict::kNotProven);
    case core::VerdictState::kNotAsked:
      break;
  }
  return BodyVerdictCell(core::BodyVerdict::kNotChecked);
}

// The rows of the verdict table of one situation, one part and one section
// (empty for all but the wall body's) that the case asks for; with
// `everyRow`, also those it does not, as 不验算. `prefix` goes before each
// label.
void AddVerdictRows(QTableWidget* table, const core::DesignCheck& check, core::Situation situation,
                    std::initializer_list<core::VerdictPart> parts, std::string_view section = {},
                    bool everyRow = false, const QString& prefix = {}) {
  for (const core::VerdictRule& rule : core::VerdictRules()) {
    const core::VerdictState state = check.StateOf(rule);
    if (rule.situation != situation || rule.section != section ||
        std::find(parts.begin(), parts.end(), rule.part) == parts.end() ||
        (state == core::VerdictState::kNotAsked && !everyRow)) {
      continue;
    }
    const int row = AppendRow(table);
    table->setItem(row, 0, Cell(prefix + ToQString(rule.label)));
    table->setItem(row, 1, Cell(ToQString(rule.rule)));
    table->setItem(row, 2, StateCell(state));
  }
}

const auto kSituationVerdicts = {core::VerdictPart::kStability, core::VerdictPart::kBearing};

// One line per note, as the book prints them.
QLabel* Notes(const std::vector<std::string>& notes, const char* name, QWidget* parent) {
  QStringList lines;
  for (const std::string& note : notes) {
    lines << QStringLiteral("· ") + ToQString(note);
  }
  auto* label = new QLabel(lines.join(QLatin1Char('\n')), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QLabel* NotApplicable(const QString& reason, const char* name, QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("不适用: ") + reason, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

QString CopyableTable::Text(bool selectedOnly) const {
  std::set<int> rows;
  if (selectedOnly) {
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
      rows.insert(index.row());
    }
  }
  if (rows.empty()) {
    for (int row = 0; row < rowCount(); ++row) {
      rows.insert(row);
    }
  }
  QStringList lines;
  QStringList cells;
  for (int column = 0; column < columnCount(); ++column) {
    const QTableWidgetItem* head = horizontalHeaderItem(column);
    cells << (head != nullptr ? head->text() : QString());
  }
  lines << cells.join(QLatin1Char('\t'));
  for (const int row : rows) {
    cells.clear();
    for (int column = 0; column < columnCount(); ++column) {
      const QTableWidgetItem* cell = item(row, column);
      cells << (cell != nullptr ? cell->text() : QString());
    }
    lines << cells.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void CopyableTable::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(Text(true));
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void CopyableTable::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("tableMenu"));
  QAction* selected = menu.addAction(QStringLiteral("复制所选行"));
  selected->setShortcut(QKeySequence::Copy);
  selected->setEnabled(selectionModel()->hasSelection());
  QAction* whole = menu.addAction(QStringLiteral("复制整个表格"));
  const QAction* chosen = menu.exec(event->globalPos());
  if (chosen == selected) {
    QApplication::clipboard()->setText(Text(true));
  } else if (chosen == whole) {
    QApplication::clipboard()->setText(Text(false));
  }
}

StandardCheckDialog::StandardCheckDialog(const core::WallState& state, QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state) {
  setObjectName(QStringLiteral("standardCheckDialog"));
  setWindowTitle(QStringLiteral("规范复核 (GB 50007-2011)"));
  setFont(HeitiFont());

  verdict_ = new QLabel(this);
  verdict_->setObjectName(QStringLiteral("overallVerdict"));
  verdict_->setWordWrap(true);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("situationTabs"));
  tabs_->setMinimumHeight(DialogMetrics(font()).Y(60));

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("standardText"));
  text_->setReadOnly(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setUndoRedoEnabled(false);
  // The report's face: the working's formulas line up as typed.
  text_->setFont(ReportFont(10));
  text_->setMinimumHeight(DialogMetrics(font()).Y(40));

  // The user shares the height between the tables and the working.
  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("standardSplitter"));
  split->setChildrenCollapsible(false);
  split->addWidget(tabs_);
  split->addWidget(text_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);

  auto* params = new QPushButton(QStringLiteral("规范复核参数…"), this);
  params->setObjectName(QStringLiteral("paramsButton"));
  params->setAutoDefault(false);
  connect(params, &QPushButton::clicked, this, &StandardCheckDialog::paramsRequested);
  auto* copyTable = new QPushButton(QStringLiteral("复制表格"), this);
  copyTable->setObjectName(QStringLiteral("copyTableButton"));
  copyTable->setAutoDefault(false);
  connect(copyTable, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(CurrentTabText()); });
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
  buttons->addWidget(params);
  buttons->addStretch();
  buttons->addWidget(copyTable);
  buttons->addWidget(copy);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(verdict_);
  layout->addWidget(split, 1);
  layout->addLayout(buttons);

  Refresh();
  resize(DialogMetrics(font()).Size(360, 520));
}

QWidget* StandardCheckDialog::AddPage(const QString& title, const char* name) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QString::fromLatin1(name));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget;
  new QVBoxLayout(page);
  scroll->setWidget(page);
  tabs_->addTab(scroll, title);
  return page;
}

void StandardCheckDialog::Refresh() {
  const QString shownTab =
      tabs_->currentIndex() >= 0 ? tabs_->tabText(tabs_->currentIndex()) : QString();
  // The old pages go at once, so that nothing finds their tables any more.
  while (tabs_->count() > 0) {
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    delete page;
  }

  if (!state_.InputComplete()) {
    verdict_->setText(ToQString(core::kIncompleteInput));
    verdict_->setStyleSheet(QString());
    text_->clear();
    return;
  }

  const core::DesignCheck check = core::CheckDesign(state_.designCase(), {.working = true});
  const core::StandardCheck& standard = check.standard;
  // The overall stability's chapter follows the working where the check
  // applies.
  const std::string working = standard.applicable ? core::WorkingText(check) : check.standardText;
  const bool pass = check.pass;
  verdict_->setText(QStringLiteral("规范复核结论: ") + (!standard.applicable
                                                            ? QStringLiteral("不适用")
                                                        : pass ? QStringLiteral("各项均满足")
                                                               : QStringLiteral("不满足")));
  verdict_->setStyleSheet(QStringLiteral("color: %1").arg(VerdictColour(pass).name()));

  FillStaticPage(
      static_cast<QVBoxLayout*>(AddPage(QStringLiteral("静力工况"), "staticPage")->layout()),
      check);
  if (state_.designCase().standardCheck.seismicIntensity > 0) {
    FillSeismicPage(
        static_cast<QVBoxLayout*>(AddPage(QStringLiteral("地震工况"), "seismicPage")->layout()),
        check);
  }
  if (standard.applicable && standard.body) {
    FillBodyPage(
        static_cast<QVBoxLayout*>(AddPage(QStringLiteral("墙身强度"), "bodyPage")->layout()),
        check);
  }
  if (standard.applicable) {
    FillOverallPage(
        static_cast<QVBoxLayout*>(AddPage(QStringLiteral("整体稳定"), "overallPage")->layout()),
        check);
  }
  for (int i = 0; i < tabs_->count(); ++i) {
    if (tabs_->tabText(i) == shownTab) {
      tabs_->setCurrentIndex(i);
    }
  }

  QString text = ToQString(working);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The working keeps its place when the same case is shown again.
  const int scrolled = text_->verticalScrollBar()->value();
  const bool same = text == text_->toPlainText();
  text_->setPlainText(text);
  if (same) {
    text_->verticalScrollBar()->setValue(scrolled);
  }
}

void StandardCheckDialog::FillStaticPage(QVBoxLayout* page, const core::DesignCheck& check) {
  const DialogMetrics units(font());
  const core::StandardCheck& standard = check.standard;
  const core::CalcValues& report = check.legacy;

  // The values the report has too, then the verdicts.
  const QString legacy = ToQString(core::kLegacyMethodName);
  CopyableTable* table = AddSection(
      page, QStringLiteral("与") + legacy + QStringLiteral("对照"), "comparisonTable",
      {QStringLiteral("项目"), legacy, QStringLiteral("规范复核"), QStringLiteral("单位")});
  for (const core::StandardValueField& value : core::StandardValueFields()) {
    const core::ReportCounterpart& counterpart = value.report;
    if (counterpart.member == nullptr) {
      continue;
    }
    const int row = AppendRow(table);
    table->setItem(row, kQuantityColumn, Cell(ToQString(counterpart.symbol)));
    table->setItem(row, kReportColumn,
                   NumberCell(report.*counterpart.member * counterpart.toStandardUnit));
    table->setItem(row, kStandardColumn,
                   NumberCell(standard.applicable ? standard.*value.member : std::nan("")));
    table->setItem(row, kUnitColumn, Cell(ToQString(counterpart.unit)));
  }
  for (const core::VerdictRule& verdict : core::VerdictRules()) {
    if (verdict.report == nullptr) {
      continue;  // the report has no verdict on the question
    }
    const int row = AppendRow(table);
    table->setItem(row, kQuantityColumn, Cell(ToQString(verdict.label)));
    table->setItem(row, kReportColumn, VerdictCell(report.*verdict.report));
    table->setItem(
        row, kStandardColumn,
        standard.applicable ? StateCell(check.StateOf(verdict)) : Cell(QStringLiteral("不适用")));
    table->setItem(row, kUnitColumn, Cell(QString()));
  }
  ShowWhole(table, {kReportColumn, kStandardColumn}, units.X(44));

  auto* note = new QLabel(page->parentWidget());
  note->setObjectName(QStringLiteral("comparisonNote"));
  note->setWordWrap(true);
  QString text = legacy + QStringLiteral(
                              ":α自基底线量起,e为相对x0的绝对值,z为墙身形心高度,"
                              "与规范复核的定义不同。");
  if (!standard.applicable) {
    text += QStringLiteral("规范复核不适用:") + ToQString(standard.reason);
  }
  note->setText(text);
  page->addWidget(note);

  if (standard.applicable) {
    CopyableTable* verdicts =
        AddSection(page, QStringLiteral("静力工况验算"), "staticVerdicts", kVerdictHeader);
    AddVerdictRows(verdicts, check, core::Situation::kStatic, kSituationVerdicts);
    ShowWhole(verdicts);

    CopyableTable* values =
        AddSection(page, QStringLiteral("静力工况数值"), "staticValues", kValueHeader);
    AddValueRows(values, core::StandardValueFields(), standard);
    ShowWhole(values);

    if (standard.water) {
      CopyableTable* water = AddSection(page, QStringLiteral("水压力与浮托力 (水土分算)"),
                                        "waterValues", kValueHeader);
      AddValueRows(water, core::StandardWaterFields(), *standard.water);
      ShowWhole(water);
    }
    if (standard.bearing) {
      CopyableTable* bearing = AddSection(page, QStringLiteral("地基承载力 (GB 50007-2011 5.2.4)"),
                                          "bearingValues", kValueHeader);
      AddValueRows(bearing, core::StandardBearingFields(), *standard.bearing);
      ShowWhole(bearing);
    }
  }
  page->addStretch(1);
}

void StandardCheckDialog::FillSeismicPage(QVBoxLayout* page, const core::DesignCheck& check) {
  QWidget* parent = page->parentWidget();
  const core::StandardCheck& standard = check.standard;
  if (!standard.applicable || !standard.seismic) {
    page->addWidget(NotApplicable(ToQString(standard.reason), "seismicNotApplicable", parent));
  } else if (!standard.seismic->applicable) {
    page->addWidget(
        NotApplicable(ToQString(standard.seismic->reason), "seismicNotApplicable", parent));
  } else {
    const core::StandardSeismic& seismic = *standard.seismic;
    CopyableTable* verdicts =
        AddSection(page, QStringLiteral("地震工况验算"), "seismicVerdicts", kVerdictHeader);
    AddVerdictRows(verdicts, check, core::Situation::kSeismic, kSituationVerdicts);
    ShowWhole(verdicts);
    CopyableTable* values =
        AddSection(page, QStringLiteral("地震工况数值"), "seismicValues", kValueHeader);
    AddValueRows(values, core::StandardSeismicFields(), seismic);
    ShowWhole(values);
  }
  page->addStretch(1);
}

void StandardCheckDialog::FillBodyPage(QVBoxLayout* page, const core::DesignCheck& check) {
  QWidget* parent = page->parentWidget();
  const core::StandardBody& body = *check.standard.body;
  for (const core::StandardBodySectionField& field : core::StandardBodySections()) {
    const core::StandardBodySection& section = body.*field.member;
    const QString label = ToQString(field.label);
    const std::string name(field.name);
    if (!section.cut) {
      page->addWidget(NotApplicable(label + QStringLiteral(": ") + ToQString(section.skipped),
                                    (name + "Skipped").c_str(), parent));
      continue;
    }
    if (!section.check.applicable) {
      page->addWidget(NotApplicable(label + QStringLiteral(": ") + ToQString(section.check.reason),
                                    (name + "NotApplicable").c_str(), parent));
      continue;
    }
    CopyableTable* verdicts = AddSection(page, label + QStringLiteral("验算"),
                                         (name + "Verdicts").c_str(), kVerdictHeader);
    AddVerdictRows(verdicts, check, core::Situation::kStatic, {core::VerdictPart::kBody},
                   field.label, true);
    ShowWhole(verdicts);
    CopyableTable* values =
        AddSection(page, label + QStringLiteral("数值"), (name + "Values").c_str(), kValueHeader);
    AddValueRows(values, core::StandardBodyFields(), section.check);
    ShowWhole(values);
  }
  page->addWidget(Notes(
      core::StandardBodyNotes(body, core::WallBodyMaterialOf(state_.designCase().standardCheck)),
      "bodyNotes", parent));
  page->addStretch(1);
}

void StandardCheckDialog::FillOverallPage(QVBoxLayout* page, const core::DesignCheck& check) {
  QWidget* parent = page->parentWidget();
  const core::OverallStability& overall = *check.overall;
  if (!overall.applicable) {
    page->addWidget(NotApplicable(ToQString(overall.reason), "overallNotApplicable", parent));
    page->addStretch(1);
    return;
  }
  CopyableTable* verdicts =
      AddSection(page, QStringLiteral("整体稳定验算"), "overallVerdicts", kVerdictHeader);
  for (const core::Situation situation : {core::Situation::kStatic, core::Situation::kSeismic}) {
    AddVerdictRows(verdicts, check, situation, {core::VerdictPart::kOverall}, {}, false,
                   ToQString(core::SituationName(situation)) + QLatin1Char(' '));
  }
  ShowWhole(verdicts);

  CopyableTable* values =
      AddSection(page, QStringLiteral("静力工况最危险滑弧"), "overallStaticValues", kValueHeader);
  AddValueRows(values, core::OverallSituationFields(), overall.staticSituation);
  ShowWhole(values);
  if (overall.seismic) {
    CopyableTable* seismic = AddSection(page, QStringLiteral("地震工况最危险滑弧"),
                                        "overallSeismicValues", kValueHeader);
    AddValueRows(seismic, core::OverallSituationFields(), *overall.seismic);
    ShowWhole(seismic);
  }
  page->addWidget(Notes(overall.notes, "overallNotes", parent));
  page->addStretch(1);
}

QString StandardCheckDialog::CurrentTabText() const {
  QWidget* page = tabs_->currentWidget();
  if (page == nullptr) {
    return {};
  }
  QStringList parts;
  for (const CopyableTable* table : page->findChildren<CopyableTable*>()) {
    parts << table->accessibleName() + QLatin1Char('\n') + table->Text(false);
  }
  return parts.join(QLatin1Char('\n'));
}

void StandardCheckDialog::PlaceBeside(QWidget* anchor) {
  const QRect free = anchor->screen()->availableGeometry();
  // Wide enough for the pages' tables where the screen allows; the dialog's
  // own height, no more than the screen gives.
  int pageWidth = 0;
  for (int i = 0; i < tabs_->count(); ++i) {
    if (auto* scroll = qobject_cast<QScrollArea*>(tabs_->widget(i))) {
      pageWidth = std::max(pageWidth, scroll->widget()->sizeHint().width());
    }
  }
  const int chrome = layout()->contentsMargins().left() + layout()->contentsMargins().right() +
                     2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
  const QSize wanted(std::max(width(), pageWidth + chrome), height());
  const QSize room = free.size() - WindowFrame(*anchor);
  resize(wanted.boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
  gui::PlaceBeside(*this, *anchor);
}

}  // namespace wallcheck::gui
