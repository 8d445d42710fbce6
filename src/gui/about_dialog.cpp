#include "gui/about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "core/version.h"
#include "gui/app_icon.h"
#include "gui/dialog_metrics.h"

namespace wallcheck::gui {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("aboutBox"));
  setWindowTitle(QStringLiteral("关于"));
  setFont(SongtiFont());
  const DialogMetrics du(font());
  setFixedSize(du.Size(235, 55));

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("aboutIcon"));
  icon->setPixmap(ApplicationIcon().pixmap(32, 32));
  icon->setGeometry(QRect(du.Point(11, 17), QSize(32, 32)));

  auto* version =
      new QLabel(QStringLiteral("挡土墙  V") + QString::fromLatin1(core::kVersion), this);
  version->setObjectName(QStringLiteral("aboutText"));
  version->setTextFormat(Qt::PlainText);
  version->setGeometry(du.Rect(36, 9, 145, 8));

  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("aboutOkButton"));
  ok->setGeometry(du.Rect(185, 0, 50, 14));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace wallcheck::gui
