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
    : NumberForm(parent), values_(values) {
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

  struct Cell {
    const char* name;
    QString label;
    QString unit;
    double* value;
  };
  // Grid order, two cells a row; differs from the exchange order only at the
  // end, where beta stands beside H5 and the elevation has a box of its own.
  const std::array<Cell, 10> cells{{
      {"B1", QStringLiteral("B1="), QStringLiteral("mm"), &values_.B1},
      {"B2", QStringLiteral("B2="), QStringLiteral("mm"), &values_.B2},
      {"B3", QStringLiteral("B3="), QStringLiteral("mm"), &values_.B3},
      {"B4", QStringLiteral("B4="), QStringLiteral("mm"), &values_.B4},
      {"H1", QStringLiteral("H1="), QStringLiteral("mm"), &values_.H1},
      {"H2", QStringLiteral("H2="), QStringLiteral("mm"), &values_.H2},
      {"H3", QStringLiteral("H3="), QStringLiteral("mm"), &values_.H3},
      {"H4", QStringLiteral("H4="), QStringLiteral("mm"), &values_.H4},
      {"H5", QStringLiteral("H5="), QStringLiteral("mm"), &values_.H5},
      {"beta", QStringLiteral("β="), QStringLiteral("度"), &values_.beta},
  }};

  auto* geometry = new QGroupBox(QStringLiteral("几何数据"), this);
  auto* grid = new QGridLayout(geometry);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(4);
  grid->setColumnMinimumWidth(3, 12);
  std::array<QLineEdit*, 10> edits{};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int row = static_cast<int>(i / 2);
    const int column = static_cast<int>(i % 2) * 4;
    QLineEdit* edit = MakeNumberEdit(cells[i].name, geometry);
    edit->setFixedWidth(72);
    grid->addWidget(new QLabel(cells[i].label, geometry), row, column);
    grid->addWidget(edit, row, column + 1);
    grid->addWidget(new QLabel(cells[i].unit, geometry), row, column + 2);
    edits[i] = edit;
  }

  auto* level = new QGroupBox(QStringLiteral("标高"), this);
  auto* levelRow = new QHBoxLayout(level);
  QLineEdit* elevation = MakeNumberEdit("elevation", level);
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

  fields_ = {{{edits[0], &values_.B1},
              {edits[1], &values_.B2},
              {edits[2], &values_.B3},
              {edits[3], &values_.B4},
              {edits[4], &values_.H1},
              {edits[5], &values_.H2},
              {edits[6], &values_.H3},
              {edits[7], &values_.H4},
              {edits[8], &values_.H5},
              {elevation, &values_.elevation},
              {edits[9], &values_.beta}}};

  // The form opens on the save button, so that Enter takes the section as it
  // stands; the fields follow in exchange order.
  QWidget* previous = saveButton();
  setTabOrder(previous, cancelButton());
  previous = cancelButton();
  for (const NumberField& field : fields_) {
    setTabOrder(previous, field.edit);
    previous = field.edit;
  }

  SetFields(fields_);
  saveButton()->setFocus();
}

}  // namespace wallcheck::gui
