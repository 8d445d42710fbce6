#pragma once

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace wallcheck::gui {

// Read-only viewer of one reference table, chosen by the table selector
// (0 wall-back friction angle, 1 base friction coefficient). Any other
// selector leaves the title at "TEXT" and the list without columns.
class CTableDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CTableDlg(int selector, QWidget* parent = nullptr);

  // Both columns keep this width, however wide the list is.
  static constexpr int kColumnWidth = 180;

 private:
  void FillTable(int selector);

  QLabel* title_;
  QTreeWidget* list_;
};

}  // namespace wallcheck::gui
