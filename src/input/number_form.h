#pragma once

#include <span>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace wallcheck {

// One number field of a form and the double of the form's working copy that
// it edits.
struct NumberField {
  QLineEdit* edit;
  double* value;
};

// A one-line field for a number, named after the value it edits so that tests
// and accessibility tools can find it.
QLineEdit* MakeNumberEdit(const char* name, QWidget* parent);

// Puts each value into its field as 15 significant digits.
void ShowNumberFields(std::span<const NumberField> fields);

// Reads the fields in the order given, which is the form's exchange order.
// The first field that does not hold a number is reported to the user, gets
// the focus with its whole text selected, and the read stops there: the
// result is false and no value has been written. Only when every field reads
// are all values written, and the result is true.
bool ReadNumberFields(QWidget* form, std::span<const NumberField> fields);

// The pair of buttons that ends a form: "保存退出" (the default button) and
// "不保存退出", side by side.
struct FormButtons {
  QPushButton* save;
  QPushButton* cancel;
};
FormButtons MakeFormButtons(QWidget* parent);

}  // namespace wallcheck
