#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "gui/book/calculation_book.h"

class QCheckBox;
class QLineEdit;

namespace wallcheck::gui {

// Whether the book includes its appendix (the legacy report), as the user
// last chose in 导出计算书 PDF or 打印: off until chosen, kept in the user's
// settings.
bool AppendixChosen();
void ChooseAppendix(bool appendix);

// The check box that includes the appendix, set to AppendixChosen().
QCheckBox* NewAppendixBox(QWidget* parent);

// 导出计算书 PDF: the file to write (a line with 浏览…, which asks `browse`
// for a path starting from the line's) and the appendix's check box. The
// owner exports to path() with contents() when exec() returns Accepted,
// which 导出 gives only with a path; the check box's state is then kept for
// the next book.
class BookExportDialog : public QDialog {
  Q_OBJECT

 public:
  BookExportDialog(const QString& suggested, std::function<QString(const QString&)> browse,
                   QWidget* parent = nullptr);

  // The file named, ".pdf" added to a name without a suffix.
  QString path() const;
  BookContents contents() const;

  void accept() override;

 private:
  QLineEdit* path_ = nullptr;
  QCheckBox* appendix_ = nullptr;
};

}  // namespace wallcheck::gui
