#pragma once

#include <QDialog>
#include <QString>
#include <string_view>
#include <vector>

#include "core/design_case.h"

class QLineEdit;
class QPushButton;

namespace wallcheck::gui {

// What the input forms share: a working copy of the design case, of which a
// form edits one group in number fields, the button pair "保存退出" (the
// default button) and "不保存退出", and accept() as the single place where
// the fields are read into the copy. The owner stores the copy's group when
// exec() returns Accepted.
class NumberForm : public QDialog {
  Q_OBJECT

 public:
  NumberForm(const core::DesignCase& values, QWidget* parent = nullptr);

  // Reads the fields in exchange order. The first field that does not hold a
  // number (or a value its field does not take) is reported ("请键入一个数。"),
  // gets the focus with its whole text selected, and the form stays open with
  // its copy untouched. Only when every field reads are all values written and
  // the form closed as saved.
  void accept() override;

 protected:
  // A one-line field for the design field of this name in the field table,
  // bound to the working copy and named after the field so that tests and
  // accessibility tools can find it. Fields are read in the order they are
  // made: the form's exchange order.
  QLineEdit* AddNumberEdit(std::string_view fieldName, QWidget* parent);

  // The field's symbol and words as the forms print them ("γ重度", "B1"),
  // and its unit, from the field table.
  static QString FieldLabel(std::string_view fieldName);
  static QString FieldSymbol(std::string_view fieldName);
  static QString FieldUnit(std::string_view fieldName);

  // Shows every field's value with 15 significant digits; once the form has
  // made its fields.
  void ShowValues();

  const core::DesignCase& working() const { return working_; }

  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  struct BoundField {
    QLineEdit* edit;
    const core::DesignField* field;
  };

  core::DesignCase working_;
  std::vector<BoundField> fields_;
  QPushButton* save_;
  QPushButton* cancel_;
};

}  // namespace wallcheck::gui
