#include "gui/forms/section_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "gui/dialog_metrics.h"

// Resources of a static library are registered by hand, at global scope as
// the registration macro requires.
static void RegisterFormResources() { Q_INIT_RESOURCE(forms); }

namespace wallcheck::gui {
namespace {

// The definition picture is static: one rendering of the artwork on black.
QPixmap SectionDefinitionPicture() {
  RegisterFormResources();
  QPixmap picture(CSectionDlg::kPictureWidth, CSectionDlg::kPictureHeight);
  picture.fill(Qt::black);
  QSvgRenderer artwork(QStringLiteral(":/section_definition.svg"));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  artwork.render(&painter, QRectF(picture.rect()));
  return picture;
}

}  // namespace

CSectionDlg::CSectionDlg(const core::WallSection& values, QWidget* parent)
    : NumberForm(core::DesignCase{.wallSection = values}, parent) {
  setWindowTitle(QStringLiteral("截面信息(V1.0)"));
  setFont(HeitiFont());

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("sectionPicture"));
  picture->setPixmap(SectionDefinitionPicture());
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture->setFixedWidth(kPictureWidth);
  picture->setMinimumHeight(kPictureHeight);
  // Should the fields need more height than the picture, the black runs on
  // down the form's left side.
  picture->setAutoFillBackground(true);
  QPalette black = picture->palette();
  black.setColor(QPalette::Window, Qt::black);
  picture->setPalette(black);

  auto* geometry = new QGroupBox(QStringLiteral("几何数据"), this);
  auto* level = new QGroupBox(QStringLiteral("标高"), this);

  // The fields in exchange order: B1..B4, H1..H5, the elevation, beta.
  std::vector<QLineEdit*> edits;
  for (const char* name : {"B1", "B2", "B3", "B4", "H1", "H2", "H3", "H4", "H5"}) {
    edits.push_back(AddNumberEdit(name, geometry));
  }
  QLineEdit* elevation = AddNumberEdit("elevation", level);
  edits.push_back(AddNumberEdit("beta", geometry));

  // Grid order, two cells a row: the dimensions, then beta beside H5; the
  // elevation has a box of its own.
  auto* grid = new QGridLayout(geometry);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(4);
  grid->setColumnMinimumWidth(3, 12);
  for (std::size_t i = 0; i < edits.size(); ++i) {
    const int row = static_cast<int>(i / 2);
    const int column = static_cast<int>(i % 2) * 4;
    QLineEdit* edit = edits[i];
    const std::string name = edit->objectName().toStdString();
    edit->setFixedWidth(72);
    grid->addWidget(new QLabel(FieldSymbol(name) + QLatin1Char('='), geometry), row, column);
    grid->addWidget(edit, row, column + 1);
    grid->addWidget(new QLabel(FieldUnit(name), geometry), row, column + 2);
  }

  auto* levelRow = new QHBoxLayout(level);
  elevation->setFixedWidth(120);
  levelRow->addWidget(new QLabel(QStringLiteral("H ="), level));
  levelRow->addWidget(elevation);
  levelRow->addWidget(new QLabel(QStringLiteral("m （相对标高)"), level));
  levelRow->addStretch();

  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(saveButton());
  buttonRow->addWidget(cancelButton());

  auto* side = new QVBoxLayout;
  side->setContentsMargins(10, 2, 10, 6);
  side->setSpacing(4);
  side->addWidget(geometry);
  side->addWidget(level);
  side->addStretch();
  side->addLayout(buttonRow);

  // The picture sits in the top left corner without a margin and sets the
  // form's height.
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(picture);
  layout->addLayout(side);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The form opens on the save button, so that Enter takes the section as it
  // stands; the fields follow in exchange order.
  QWidget* previous = saveButton();
  setTabOrder(previous, cancelButton());
  previous = cancelButton();
  for (QLineEdit* edit : {edits[0], edits[1], edits[2], edits[3], edits[4], edits[5], edits[6],
                          edits[7], edits[8], elevation, edits[9]}) {
    setTabOrder(previous, edit);
    previous = edit;
  }

  ShowValues();
  saveButton()->setFocus();
}

}  // namespace wallcheck::gui
