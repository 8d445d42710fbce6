#include "gui/files/sketch_size_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "gui/dialog_metrics.h"
#include "gui/files/exports.h"

namespace wallcheck::gui {
namespace {

QSpinBox* SideBox(const char* name, int value, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(16, kMaxSketchSide);
  box->setSuffix(QStringLiteral(" 像素"));
  box->setValue(value);
  return box;
}

}  // namespace

SketchSizeDialog::SketchSizeDialog(QSize start, QWidget* parent)
    : QDialog(parent),
      width_(SideBox("sketchWidth", start.width(), this)),
      height_(SideBox("sketchHeight", start.height(), this)) {
  setObjectName(QStringLiteral("sketchSizeDialog"));
  setWindowTitle(QStringLiteral("简图尺寸"));
  setFont(HeitiFont(10));
  auto* layout = new QFormLayout(this);
  layout->addRow(QStringLiteral("宽度："), width_);
  layout->addRow(QStringLiteral("高度："), height_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addRow(buttons);
}

QSize SketchSizeDialog::chosenSize() const { return {width_->value(), height_->value()}; }

}  // namespace wallcheck::gui
