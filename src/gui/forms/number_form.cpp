#include "gui/forms/number_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <vector>

#include "core/number_field.h"
#include "gui/message_box.h"

namespace wallcheck::gui {

QLineEdit* MakeNumberEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

NumberForm::NumberForm(QWidget* parent)
    : QDialog(parent),
      save_(new QPushButton(QStringLiteral("保存退出"), this)),
      cancel_(new QPushButton(QStringLiteral("不保存退出"), this)) {
  save_->setObjectName(QStringLiteral("saveButton"));
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  save_->setMinimumWidth(96);
  cancel_->setMinimumWidth(96);
  save_->setDefault(true);
  connect(save_, &QPushButton::clicked, this, &NumberForm::accept);
  connect(cancel_, &QPushButton::clicked, this, &NumberForm::reject);
}

void NumberForm::SetFields(std::span<const NumberField> fields) {
  fields_ = fields;
  for (const NumberField& field : fields_) {
    field.edit->setText(QString::fromStdString(core::FieldText(*field.value)));
  }
}

void NumberForm::accept() {
  // Values are collected first so that a refusal half-way leaves the working
  // copy exactly as the form was opened with.
  std::vector<double> read;
  read.reserve(fields_.size());
  for (const NumberField& field : fields_) {
    const std::optional<double> value = core::ReadNumberField(field.edit->text().toStdString());
    if (!value) {
      ShowMessage(this, QStringLiteral("请键入一个数。"), QMessageBox::Warning);
      field.edit->setFocus(Qt::OtherFocusReason);
      field.edit->selectAll();
      return;
    }
    read.push_back(*value);
  }
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    *fields_[i].value = read[i];
  }
  QDialog::accept();
}

}  // namespace wallcheck::gui
