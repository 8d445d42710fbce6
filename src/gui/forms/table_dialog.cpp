#include "gui/forms/table_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "core/legacy/reference_tables.h"
#include "gui/dialog_metrics.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {

CTableDlg::CTableDlg(int selector, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("帮助"));
  setFont(HeitiFont());

  // Laid out in dialog units of the form font: a title line, the list, and
  // one button across the whole width.
  const DialogMetrics units(font());
  title_ = new QLabel(QStringLiteral("TEXT"), this);
  title_->setObjectName(QStringLiteral("titleLabel"));
  // The title's line (8 units from y = 4) is narrower than the face's line
  // height: give it the whole band above the list, centred on that line.
  title_->setAlignment(Qt::AlignCenter);
  title_->setGeometry(0, 0, units.X(202), units.Y(15));

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("tableList"));
  list_->setGeometry(0, units.Y(15), units.X(202), units.Y(122));
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setSortingEnabled(false);
  list_->setUniformRowHeights(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->header()->setStretchLastSection(false);
  list_->header()->setSectionsClickable(false);
  list_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  auto* ok = new QPushButton(QStringLiteral("确 定"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  ok->setGeometry(0, units.Y(137), units.X(202), units.Y(14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // Rounded separately, the button may end a pixel below the dialog's height.
  setFixedSize(units.X(203), std::max(units.Y(151), ok->geometry().bottom() + 1));
  FillTable(selector);

  setTabOrder(ok, list_);
  ok->setFocus();
}

void CTableDlg::FillTable(int selector) {
  const core::ReferenceTable* table = core::FindReferenceTable(selector);
  if (table == nullptr) {
    list_->setColumnCount(0);
    return;
  }
  title_->setText(ToQString(table->title));
  list_->setColumnCount(2);
  list_->setHeaderLabels({ToQString(table->header0), ToQString(table->header1)});
  list_->setColumnWidth(0, kColumnWidth);
  list_->setColumnWidth(1, kColumnWidth);
  for (const core::ReferenceRow& row : table->rows) {
    list_->addTopLevelItem(
        new QTreeWidgetItem(QStringList{ToQString(row.situation), ToQString(row.value)}));
  }
}

}  // namespace wallcheck::gui
