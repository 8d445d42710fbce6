#pragma once

#include <QDialog>
#include <span>

class QLineEdit;
class QPushButton;

namespace wallcheck::gui {

// One number field of a form and the double of the form's working copy that
// it edits.
struct NumberField {
  QLineEdit* edit;
  double* value;
};

// A one-line field for a number, named after the value it edits so that tests
// and accessibility tools can find it.
QLineEdit* MakeNumberEdit(const char* name, QWidget* parent);

// What the three input forms share: a working copy of one group edited in
// number fields, the button pair "保存退出" (the default button) and
// "不保存退出", and accept() as the single place where the fields are read
// into the copy. The owner stores the copy when exec() returns Accepted.
class NumberForm : public QDialog {
  Q_OBJECT

 public:
  explicit NumberForm(QWidget* parent = nullptr);

  // Reads the fields in exchange order. The first field that does not hold a
  // number is reported ("请键入一个数。"), gets the focus with its whole text
  // selected, and the form stays open with its copy untouched. Only when every
  // field reads are all values written and the form closed as saved.
  void accept() override;

 protected:
  // The fields in exchange order, once the form has made them; shows their
  // values with 15 significant digits.
  void SetFields(std::span<const NumberField> fields);

  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }

 private:
  std::span<const NumberField> fields_;
  QPushButton* save_;
  QPushButton* cancel_;
};

}  // namespace wallcheck::gui
