#include "gui/message_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

#include "core/text/quoted_text.h"

namespace wallcheck::gui {
namespace {

// What a title bar takes besides the caption: the window icon and up to
// three buttons on either side, with their padding, in widths of an em.
constexpr int kTitleBarEms = 12;

}  // namespace

QString Quoted(const QString& text) {
  return QString::fromStdString(core::Quoted(text.toStdString()));
}

void FitCaption(QMessageBox& box) {
  // Title bars commonly set the caption larger and bolder than the box's own
  // text: a quarter more covers the usual themes.
  QFont titleFont = box.font();
  titleFont.setBold(true);
  const QFontMetrics metrics(titleFont);
  const int width = metrics.horizontalAdvance(box.windowTitle()) * 5 / 4 +
                    kTitleBarEms * metrics.averageCharWidth() * 2;
  // QMessageBox fixes its own size from its layout, so the width goes in as a
  // spacer across the layout's full width.
  auto* layout = qobject_cast<QGridLayout*>(box.layout());
  if (layout != nullptr) {
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                    layout->rowCount(), 0, 1, layout->columnCount());
  }
}

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
  QMessageBox box(icon, QString::fromUtf8(kMessageBoxTitle), text, QMessageBox::Ok, parent);
  FitCaption(box);
  box.exec();
}

UnsavedAnswer AskToSaveChanges(QWidget* parent, const QString& fileName) {
  const QString question =
      fileName.isEmpty()
          ? QStringLiteral("输入的数据尚未保存到设计文件。\n是否保存？")
          : QStringLiteral("设计文件 %1 已修改。\n是否保存修改？").arg(Quoted(fileName));
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kMessageBoxTitle), question,
                  QMessageBox::NoButton, parent);
  QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  save->setObjectName(QStringLiteral("saveChangesButton"));
  discard->setObjectName(QStringLiteral("discardChangesButton"));
  cancel->setObjectName(QStringLiteral("cancelCloseButton"));
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  FitCaption(box);
  box.exec();
  if (box.clickedButton() == save) {
    return UnsavedAnswer::Save;
  }
  if (box.clickedButton() == discard) {
    return UnsavedAnswer::Discard;
  }
  return UnsavedAnswer::Cancel;
}

}  // namespace wallcheck::gui
