#include "input/number_form.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

#include "app/application_name.h"
#include "input/number_field.h"

namespace wallcheck {

QLineEdit* MakeNumberEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

void ShowNumberFields(std::span<const NumberField> fields) {
  for (const NumberField& field : fields) {
    field.edit->setText(QString::fromStdString(FieldText(*field.value)));
  }
}

bool ReadNumberFields(QWidget* form, std::span<const NumberField> fields) {
  // Values are collected first so that a refusal half-way leaves the working
  // copy exactly as the form was opened with.
  std::vector<double> read;
  read.reserve(fields.size());
  for (const NumberField& field : fields) {
    const std::optional<double> value = ReadNumberField(field.edit->text().toStdString());
    if (!value) {
      QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kApplicationName),
                      QStringLiteral("请键入一个数。"), QMessageBox::Ok, form);
      box.exec();
      field.edit->setFocus(Qt::OtherFocusReason);
      field.edit->selectAll();
      return false;
    }
    read.push_back(*value);
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    *fields[i].value = read[i];
  }
  return true;
}

FormButtons MakeFormButtons(QWidget* parent) {
  FormButtons buttons{new QPushButton(QStringLiteral("保存退出"), parent),
                      new QPushButton(QStringLiteral("不保存退出"), parent)};
  buttons.save->setObjectName(QStringLiteral("saveButton"));
  buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
  buttons.save->setMinimumWidth(96);
  buttons.cancel->setMinimumWidth(96);
  buttons.save->setDefault(true);
  return buttons;
}

}  // namespace wallcheck
