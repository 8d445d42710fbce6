#include "gui/book/book_export_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <utility>

#include "core/book/calculation_book.h"
#include "gui/dialog_metrics.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

const QString kAppendixKey = QStringLiteral("book/appendix");

}  // namespace

bool AppendixChosen() { return QSettings().value(kAppendixKey, false).toBool(); }

void ChooseAppendix(bool appendix) { QSettings().setValue(kAppendixKey, appendix); }

QCheckBox* NewAppendixBox(QWidget* parent) {
  auto* box = new QCheckBox(QStringLiteral("附录：") + ToQString(core::kLegacyMethodName) +
                                QStringLiteral("（供对照，其结论不作为验算依据）"),
                            parent);
  box->setObjectName(QStringLiteral("appendixBox"));
  box->setChecked(AppendixChosen());
  return box;
}

BookExportDialog::BookExportDialog(const QString& suggested,
                                   std::function<QString(const QString&)> browse, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("bookExportDialog"));
  setWindowTitle(QStringLiteral("导出计算书 PDF"));
  setFont(HeitiFont());

  path_ = new QLineEdit(suggested, this);
  path_->setObjectName(QStringLiteral("bookPath"));
  path_->setMinimumWidth(DialogMetrics(font()).Size(200, 0).width());
  auto* choose = new QPushButton(QStringLiteral("浏览…"), this);
  choose->setObjectName(QStringLiteral("browseButton"));
  choose->setAutoDefault(false);
  connect(choose, &QPushButton::clicked, this, [this, browse = std::move(browse)] {
    if (const QString chosen = browse(path_->text()); !chosen.isEmpty()) {
      path_->setText(chosen);
    }
  });
  auto* file = new QHBoxLayout;
  file->addWidget(new QLabel(QStringLiteral("文件："), this));
  file->addWidget(path_, 1);
  file->addWidget(choose);

  appendix_ = NewAppendixBox(this);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("导出"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("cancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // No file named, nothing to export.
  const auto named = [this, ok] { ok->setEnabled(!path_->text().trimmed().isEmpty()); };
  connect(path_, &QLineEdit::textChanged, this, named);
  named();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(file);
  layout->addWidget(appendix_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString BookExportDialog::path() const {
  QString path = path_->text().trimmed();
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
    path += QStringLiteral(".pdf");
  }
  return path;
}

BookContents BookExportDialog::contents() const { return {.appendix = appendix_->isChecked()}; }

void BookExportDialog::accept() {
  if (path().isEmpty()) {
    return;
  }
  ChooseAppendix(appendix_->isChecked());
  QDialog::accept();
}

}  // namespace wallcheck::gui
