#include "gui/forms/project_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialog_metrics.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

// One line of text: control characters (a pasted line break, a tab) as blanks.
QString OneLine(QString text) {
  for (QChar& ch : text) {
    if (ch.category() == QChar::Other_Control) {
      ch = QLatin1Char(' ');
    }
  }
  return text.trimmed();
}

}  // namespace

ProjectDialog::ProjectDialog(const core::ProjectInfo& project, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("projectDialog"));
  setWindowTitle(QStringLiteral("计算书信息"));
  setFont(HeitiFont());

  auto* form = new QFormLayout;
  for (const core::ProjectField& field : core::ProjectFields()) {
    auto* edit = new QLineEdit(ToQString(project.*field.member), this);
    edit->setObjectName(QStringLiteral("project_") + QString::fromLatin1(field.name));
    // UTF-16 units: never more characters than a design file takes.
    edit->setMaxLength(static_cast<int>(core::kMaxProjectTextCharacters));
    edit->setMinimumWidth(DialogMetrics(font()).Size(160, 0).width());
    form->addRow(ToQString(field.label) + QStringLiteral("："), edit);
    edits_.push_back(edit);
  }

  auto* note = new QLabel(QStringLiteral("印在计算书首页，随设计文件保存。"), this);
  note->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("cancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

core::ProjectInfo ProjectDialog::values() const {
  core::ProjectInfo project;
  const auto fields = core::ProjectFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    project.*fields[i].member = OneLine(edits_[i]->text()).toStdString();
  }
  return project;
}

}  // namespace wallcheck::gui
