#include "gui/forms/soil_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <vector>

#include "gui/dialog_metrics.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {

CSoilDlg::CSoilDlg(const core::FillSoil& values, QWidget* parent)
    : NumberForm(core::DesignCase{.fillSoil = values}, parent) {
  setWindowTitle(ToQString(core::GroupTitle(core::FieldGroup::FillSoil)));
  setFont(HeitiFont());

  struct Row {
    const char* field;
    QString unit;  // empty: the table's
  };
  // Exchange order, top to bottom; the level is relative to the wall's H.
  const Row rows[] = {
      {"groundwaterLevel", QStringLiteral("m(相对)")},
      {"gamma", {}},
      {"c", {}},
      {"psi", {}},
      {"gammaDry", {}},
      {"porosity", {}},
      {"voidRatio", {}},
  };

  auto* group = new QGroupBox(QStringLiteral("填土参数"), this);
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(8);
  std::vector<QLineEdit*> edits;
  for (const Row& row : rows) {
    const int line = static_cast<int>(edits.size());
    QLineEdit* edit = AddNumberEdit(row.field, group);
    edit->setFixedWidth(120);
    grid->addWidget(new QLabel(FieldLabel(row.field), group), line, 0);
    grid->addWidget(edit, line, 1);
    grid->addWidget(new QLabel(row.unit.isEmpty() ? FieldUnit(row.field) : row.unit, group), line,
                    2);
    edits.push_back(edit);
  }
  grid->setColumnMinimumWidth(2, 48);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(CentredButtonRow());
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Focus runs through the values most often changed, then the buttons, then
  // the rest; the groundwater level comes last.
  QLineEdit* const groundwater = edits[0];
  QLineEdit* const gamma = edits[1];
  QLineEdit* const c = edits[2];
  QLineEdit* const psi = edits[3];
  QLineEdit* const gammaDry = edits[4];
  QLineEdit* const porosity = edits[5];
  QLineEdit* const voidRatio = edits[6];
  const std::array<QWidget*, 9> order{gamma,    c,         psi,      saveButton(), cancelButton(),
                                      gammaDry, voidRatio, porosity, groundwater};
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }

  ShowValues();
  gamma->setFocus();
}

}  // namespace wallcheck::gui
