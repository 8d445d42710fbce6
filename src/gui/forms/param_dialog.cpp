#include "gui/forms/param_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialog_metrics.h"
#include "gui/forms/table_dialog.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

// Every row of every box shares these column widths, so that the fields line
// up down the whole form although each box has a grid of its own.
constexpr int kLabelWidth = 270;
constexpr int kFieldWidth = 90;
constexpr int kBesideWidth = 64;

QGroupBox* AddBox(const QString& title, QVBoxLayout* layout, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(box);
  grid->setColumnMinimumWidth(0, kLabelWidth);
  grid->setColumnMinimumWidth(2, kBesideWidth);
  grid->setColumnStretch(3, 1);
  layout->addWidget(box);
  return box;
}

void PlaceRow(QGroupBox* box, const QString& label, QLineEdit* edit, QWidget* beside) {
  auto* grid = static_cast<QGridLayout*>(box->layout());
  const int row = grid->rowCount() - (grid->count() == 0 ? 1 : 0);
  edit->setFixedWidth(kFieldWidth);
  grid->addWidget(new QLabel(label, box), row, 0);
  grid->addWidget(edit, row, 1);
  if (beside != nullptr) {
    grid->addWidget(beside, row, 2);
  }
}

}  // namespace

CParamDlg::CParamDlg(const core::CalcParams& values, TableSelector& tableSelector, QWidget* parent)
    : NumberForm(core::DesignCase{.calcParams = values}, parent), tableSelector_(tableSelector) {
  setWindowTitle(ToQString(core::GroupTitle(core::FieldGroup::CalcParams)));
  setFont(HeitiFont());

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* queryDelta = new QPushButton(QStringLiteral("查询"), this);
  queryDelta->setObjectName(QStringLiteral("queryDeltaButton"));
  auto* queryMu = new QPushButton(QStringLiteral("查询"), this);
  queryMu->setObjectName(QStringLiteral("queryMuButton"));
  queryDelta->setFixedWidth(kBesideWidth);
  queryMu->setFixedWidth(kBesideWidth);

  // The rows in exchange order, top to bottom; their words are the form's own,
  // as the report's parameter block prints them.
  QGroupBox* soil = AddBox(QStringLiteral("土参数"), layout, this);
  QLineEdit* deltaRatio = AddNumberEdit("deltaRatio", soil);
  PlaceRow(soil, QStringLiteral("摩擦角（δ）/内摩擦角（Ψk）="), deltaRatio, queryDelta);
  QLineEdit* mu = AddNumberEdit("mu", soil);
  PlaceRow(soil, QStringLiteral("土对挡土墙基底的摩擦系数(μ)="), mu, queryMu);

  QGroupBox* limits = AddBox(QStringLiteral("计算限值"), layout, this);
  QLineEdit* Ksm = AddNumberEdit("Ksm", limits);
  PlaceRow(limits, QStringLiteral("抗滑移稳定性限值 Ksm = "), Ksm, nullptr);
  QLineEdit* Ktm = AddNumberEdit("Ktm", limits);
  PlaceRow(limits, QStringLiteral("抗倾覆稳定性限值 Ktm = "), Ktm, nullptr);
  QLineEdit* eccentricity = AddNumberEdit("eccentricityLimit", limits);
  PlaceRow(limits, QStringLiteral("基底合力偏心距 / 基础宽度 限值= "), eccentricity, nullptr);

  QGroupBox* load = AddBox(QStringLiteral("地面荷载"), layout, this);
  QLineEdit* q = AddNumberEdit("q", load);
  PlaceRow(load, QStringLiteral("荷载 q ="), q, new QLabel(FieldUnit("q")));

  QGroupBox* material = AddBox(QStringLiteral("材料容重"), layout, this);
  QLineEdit* wallUnitWeight = AddNumberEdit("wallUnitWeight", material);
  PlaceRow(material, QStringLiteral("挡土墙材料容重"), wallUnitWeight,
           new QLabel(FieldUnit("wallUnitWeight")));

  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(saveButton());
  buttonRow->addWidget(cancelButton());
  layout->addSpacing(4);
  layout->addLayout(buttonRow);

  connect(queryDelta, &QPushButton::clicked, this, &CParamDlg::OnQueryDelta);
  connect(queryMu, &QPushButton::clicked, this, &CParamDlg::OnQueryMu);

  const std::array<QWidget*, 11> order{
      saveButton(), cancelButton(), deltaRatio, queryDelta,    mu, queryMu, Ksm,
      Ktm,          eccentricity,   q,          wallUnitWeight};
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }

  ShowValues();
  saveButton()->setFocus();
}

void CParamDlg::OnQueryDelta() { ShowTable(core::kWallFrictionTable); }

void CParamDlg::OnQueryMu() { ShowTable(core::kBaseFrictionTable); }

// The look-up reads no field: a field holding bad text must not keep the user
// from the table that tells what to type.
void CParamDlg::ShowTable(int selector) {
  tableSelector_.table = selector;
  CTableDlg table(tableSelector_.table, this);
  table.exec();
}

}  // namespace wallcheck::gui
