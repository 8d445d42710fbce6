#include "gui/forms/number_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <optional>

#include "core/model/number_field.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

// A field the form refuses gets the focus, scrolled into view where the form
// scrolls.
void FocusRefused(QWidget* field) {
  field->setFocus(Qt::OtherFocusReason);
  for (QWidget* up = field->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
      // The whole field, not only its text cursor (ensureWidgetVisible's aim).
      const QPoint centre = field->mapTo(scroll->widget(), field->rect().center());
      scroll->ensureVisible(centre.x(), centre.y(), field->width() / 2 + 8,
                            field->height() / 2 + 8);
    }
  }
}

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
  fields_.push_back({edit, nullptr, &field});
  return edit;
}

QComboBox* NumberForm::AddChoiceBox(std::string_view fieldName, QWidget* parent) {
  const core::DesignField& field = TableField(fieldName);
  Q_ASSERT_X(!field.choices.empty(), "NumberForm", "a pick-list for a field of any value");
  auto* choice = new QComboBox(parent);
  choice->setObjectName(ToQString(field.name));
  for (const core::FieldChoice& option : field.choices) {
    choice->addItem(ToQString(option.label), option.value);
  }
  fields_.push_back({nullptr, choice, &field});
  return choice;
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

QString NumberForm::FieldCaption(std::string_view fieldName) {
  const core::DesignField& field = TableField(fieldName);
  return field.symbol.empty() ? ToQString(field.label)
                              : ToQString(field.label) + QLatin1Char(' ') + ToQString(field.symbol);
}

void NumberForm::ShowValues() {
  for (const BoundField& bound : fields_) {
    const double value = bound.field->get(working_);
    if (bound.choice != nullptr) {
      int index = -1;
      for (int i = 0; i < bound.choice->count(); ++i) {
        if (bound.choice->itemData(i).toDouble() == value) {
          index = i;
          break;
        }
      }
      bound.choice->setCurrentIndex(index);
    } else {
      bound.edit->setText(QString::fromStdString(core::FieldText(value)));
    }
  }
}

void NumberForm::accept() {
  // Values are collected into a copy first so that a refusal half-way leaves
  // the working copy exactly as the form was opened with.
  core::DesignCase read = working_;
  for (const BoundField& bound : fields_) {
    if (bound.choice != nullptr) {
      if (bound.choice->currentIndex() < 0) {
        ShowMessage(this, QStringLiteral("请从列表中选择一项。"), QMessageBox::Warning);
        FocusRefused(bound.choice);
        return;
      }
      bound.field->ref(read) = bound.choice->currentData().toDouble();
      continue;
    }
    const std::optional<double> value = core::ReadNumberField(bound.edit->text().toStdString());
    if (!value || core::FieldValueProblem(*bound.field, *value)) {
      ShowMessage(this, QStringLiteral("请键入一个数。"), QMessageBox::Warning);
      FocusRefused(bound.edit);
      bound.edit->selectAll();
      return;
    }
    bound.field->ref(read) = *value;
  }
  working_ = read;
  QDialog::accept();
}

QHBoxLayout* NumberForm::CentredButtonRow() const {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(save_);
  row->addSpacing(16);
  row->addWidget(cancel_);
  row->addStretch();
  return row;
}

}  // namespace wallcheck::gui
