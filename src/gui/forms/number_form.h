#pragma once

#include <QDialog>
#include <QString>
#include <string_view>
#include <vector>

#include "core/model/design_case.h"

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace wallcheck::gui {

// What the input forms share: a working copy of the design case, of which a
// form edits one group in number fields and pick-lists, the button pair
// "保存退出" (the default button) and "不保存退出", and accept() as the single
// place where the fields are read into the copy. The owner stores the copy's
// group when exec() returns Accepted.
class NumberForm : public QDialog {
  Q_OBJECT

 public:
  NumberForm(const core::DesignCase& values, QWidget* parent = nullptr);

  // Reads the fields in exchange order. The first field that does not hold a
  // number (or a value its field does not take) is reported ("请键入一个数。"),
  // gets the focus with its whole text selected, and the form stays open with
  // its copy untouched; a pick-list with nothing chosen is reported likewise
  // ("请从列表中选择一项。"). Only when every field reads are all values
  // written and the form closed as saved.
  void accept() override;

 protected:
  // A one-line field for the design field of this name in the field table,
  // bound to the working copy and named after the field so that tests and
  // accessibility tools can find it. Fields are read in the order they are
  // made: the form's exchange order.
  QLineEdit* AddNumberEdit(std::string_view fieldName, QWidget* parent);

  // A pick-list of the choices of a field that takes only a few values, one
  // item per choice in the table's order, its words as the text and its value
  // as the item's data; bound and named as AddNumberEdit's fields are. The
  // choice's value is what is stored.
  QComboBox* AddChoiceBox(std::string_view fieldName, QWidget* parent);

  // The field's symbol and words as the forms print them ("γ重度", "B1"),
  // and its unit, from the field table.
  static QString FieldLabel(std::string_view fieldName);
  static QString FieldSymbol(std::string_view fieldName);
  static QString FieldUnit(std::string_view fieldName);
  // The field's words and symbol: "宽度修正系数 ηb", or the words alone.
  static QString FieldCaption(std::string_view fieldName);

  // Shows every field's value with 15 significant digits, and each
  // pick-list the choice of its field's value (none when the value is not
  // one of them); once the form has made its fields.
  void ShowValues();

  const core::DesignCase& working() const { return working_; }

  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }
  // 保存退出 and 取消 side by side, centred under the fields.
  QHBoxLayout* CentredButtonRow() const;

 private:
  // One of `edit` and `choice` is set.
  struct BoundField {
    QLineEdit* edit;
    QComboBox* choice;
    const core::DesignField* field;
  };

  core::DesignCase working_;
  std::vector<BoundField> fields_;
  QPushButton* save_;
  QPushButton* cancel_;
};

}  // namespace wallcheck::gui
