#include "gui/forms/number_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "core/number_field.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

// The forms name their rows after fields of the table; a name it lacks is a
// slip in the form's own code.
const core::DesignField& TableField(std::string_view name) {
  const core::DesignField* field = core::FindDesignField(name);
  Q_ASSERT_X(field != nullptr, "NumberForm", "a form row names a field the table lacks");
  return *field;
}

}  // namespace

NumberForm::NumberForm(const core::DesignCase& values, QWidget* parent)
    : QDialog(parent),
      working_(values),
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

QLineEdit* NumberForm::AddNumberEdit(std::string_view fieldName, QWidget* parent) {
  const core::DesignField& field = TableField(fieldName);
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(ToQString(field.name));
  fields_.push_back({edit, &field});
  return edit;
}

QString NumberForm::FieldLabel(std::string_view fieldName) {
  const core::DesignField& field = TableField(fieldName);
  return ToQString(field.symbol) + ToQString(field.label);
}

QString NumberForm::FieldSymbol(std::string_view fieldName) {
  return ToQString(TableField(fieldName).symbol);
}

QString NumberForm::FieldUnit(std::string_view fieldName) {
  return ToQString(TableField(fieldName).unit);
}

void NumberForm::ShowValues() {
  for (const BoundField& bound : fields_) {
    bound.edit->setText(QString::fromStdString(core::FieldText(bound.field->get(working_))));
  }
}

void NumberForm::accept() {
  // Values are collected into a copy first so that a refusal half-way leaves
  // the working copy exactly as the form was opened with.
  core::DesignCase read = working_;
  for (const BoundField& bound : fields_) {
    const std::optional<double> value = core::ReadNumberField(bound.edit->text().toStdString());
    if (!value || core::FieldValueProblem(*bound.field, *value)) {
      ShowMessage(this, QStringLiteral("请键入一个数。"), QMessageBox::Warning);
      bound.edit->setFocus(Qt::OtherFocusReason);
      bound.edit->selectAll();
      return;
    }
    bound.field->ref(read) = *value;
  }
  working_ = read;
  QDialog::accept();
}

}  // namespace wallcheck::gui
