#include "gui/forms/soil_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialog_metrics.h"

namespace wallcheck::gui {

CSoilDlg::CSoilDlg(const core::FillSoil& values, QWidget* parent)
    : NumberForm(parent), values_(values) {
  setWindowTitle(QStringLiteral("土层资料"));
  setFont(HeitiFont());

  struct Row {
    const char* name;
    QString label;
    QString unit;
    double* value;
  };
  const std::array<Row, 7> rows{{
      {"groundwaterLevel", QStringLiteral("地下水标高"), QStringLiteral("m(相对)"),
       &values_.groundwaterLevel},
      {"gamma", QStringLiteral("γ重度"), QStringLiteral("kN/m3"), &values_.gamma},
      {"c", QStringLiteral("c粘聚力"), QStringLiteral("kPa"), &values_.c},
      {"psi", QStringLiteral("ψ内摩擦角"), QStringLiteral("度"), &values_.psi},
      {"gammaDry", QStringLiteral("γd干重度"), QStringLiteral("kN/m3"), &values_.gammaDry},
      {"porosity", QStringLiteral("n孔隙率"), QStringLiteral("%"), &values_.porosity},
      {"voidRatio", QStringLiteral("e孔隙比"), QString(), &values_.voidRatio},
  }};

  auto* group = new QGroupBox(QStringLiteral("填土参数"), this);
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(8);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int line = static_cast<int>(i);
    QLineEdit* edit = MakeNumberEdit(rows[i].name, group);
    edit->setFixedWidth(120);
    grid->addWidget(new QLabel(rows[i].label, group), line, 0);
    grid->addWidget(edit, line, 1);
    grid->addWidget(new QLabel(rows[i].unit, group), line, 2);
    fields_[i] = {edit, rows[i].value};
  }
  grid->setColumnMinimumWidth(2, 48);

  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(saveButton());
  buttonRow->addSpacing(16);
  buttonRow->addWidget(cancelButton());
  buttonRow->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttonRow);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Focus runs through the values most often changed, then the buttons, then
  // the rest; the groundwater level comes last.
  QLineEdit* const groundwater = fields_[0].edit;
  QLineEdit* const gamma = fields_[1].edit;
  QLineEdit* const c = fields_[2].edit;
  QLineEdit* const psi = fields_[3].edit;
  QLineEdit* const gammaDry = fields_[4].edit;
  QLineEdit* const porosity = fields_[5].edit;
  QLineEdit* const voidRatio = fields_[6].edit;
  const std::array<QWidget*, 9> order{gamma,    c,         psi,      saveButton(), cancelButton(),
                                      gammaDry, voidRatio, porosity, groundwater};
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }

  SetFields(fields_);
  gamma->setFocus();
}

}  // namespace wallcheck::gui
