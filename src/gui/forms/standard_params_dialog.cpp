#include "gui/forms/standard_params_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/model/number_field.h"
#include "gui/dialog_metrics.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A number as the codes' tables print it: with a decimal point ("1.0",
// "0.15"), but a bare 0.
QString TableNumber(double value) {
  QString text = ToQString(core::FieldText(value));
  if (value != 0 && !text.contains(QLatin1Char('.'))) {
    text += QStringLiteral(".0");
  }
  return text;
}

// One row of a code's table as a pick-list offers it: its words and the
// numbers it gives the fields beside it, kNone where it gives none.
struct TableRow {
  QString text;
  std::vector<double> values;
  double mortarAlpha = kNone;  // the mortar's α of GB 50003 D.0.1, for masonry rows
};

// GB 50007-2011 table 5.2.4: ηb, ηd by the soil under the base.
std::vector<TableRow> WidthDepthFactorRows() {
  const struct {
    const char* soil;
    double etaB;
    double etaD;
  } rows[] = {
      {"淤泥和淤泥质土", 0, 1.0},
      {"人工填土, e 或 IL ≥ 0.85 的黏性土", 0, 1.0},
      {"红黏土 含水比 αw > 0.8", 0, 1.2},
      {"红黏土 含水比 αw ≤ 0.8", 0.15, 1.4},
      {"大面积压实填土 压实系数 > 0.95、黏粒含量 ρc ≥ 10% 的粉土", 0, 1.5},
      {"大面积压实填土 最大干密度 > 2100 kg/m³ 的级配砂石", 0, 2.0},
      {"粉土 黏粒含量 ρc ≥ 10%", 0.3, 1.5},
      {"粉土 黏粒含量 ρc < 10%", 0.5, 2.0},
      {"e 及 IL 均 < 0.85 的黏性土", 0.3, 1.6},
      {"粉砂、细砂 (不包括很湿与饱和时的稍密状态)", 2.0, 3.0},
      {"中砂、粗砂、砾砂和碎石土", 3.0, 4.4},
  };
  std::vector<TableRow> list;
  for (const auto& row : rows) {
    list.push_back(
        {QStringLiteral("%1: ηb %2, ηd %3")
             .arg(QString::fromUtf8(row.soil), TableNumber(row.etaB), TableNumber(row.etaD)),
         {row.etaB, row.etaD}});
  }
  return list;
}

// GB 50011-2010 table 4.2.3: ζa by the soil under the base.
std::vector<TableRow> SeismicAdjustmentRows() {
  const struct {
    double zetaA;
    const char* soil;
  } rows[] = {
      {1.5, "岩石, 密实的碎石土, 密实的砾、粗、中砂, fak ≥ 300 的黏性土和粉土"},
      {1.3,
       "中密、稍密的碎石土, 中密和稍密的砾、粗、中砂, 密实和中密的细、粉砂, "
       "150 ≤ fak < 300 的黏性土和粉土, 坚硬黄土"},
      {1.1, "稍密的细、粉砂, 100 ≤ fak < 150 的黏性土和粉土, 可塑黄土"},
      {1.0, "淤泥, 淤泥质土, 松散的砂, 杂填土, 新近堆积黄土及流塑黄土"},
  };
  std::vector<TableRow> list;
  for (const auto& row : rows) {
    list.push_back(
        {QStringLiteral("ζa %1: %2").arg(TableNumber(row.zetaA), QString::fromUtf8(row.soil)),
         {row.zetaA}});
  }
  return list;
}

// GB 50010-2010 table 4.1.4: the design strengths fc, ft of concrete, MPa.
std::vector<TableRow> ConcreteGradeRows() {
  const struct {
    const char* grade;
    double fc;
    double ft;
  } rows[] = {
      {"C15", 7.2, 0.91},  {"C20", 9.6, 1.10},  {"C25", 11.9, 1.27},
      {"C30", 14.3, 1.43}, {"C35", 16.7, 1.57}, {"C40", 19.1, 1.71},
  };
  std::vector<TableRow> list;
  for (const auto& row : rows) {
    list.push_back(
        {QStringLiteral("%1: fc %2, ft %3")
             .arg(QString::fromUtf8(row.grade), TableNumber(row.fc), TableNumber(row.ft)),
         {row.fc, row.ft}});
  }
  return list;
}

// Reference design strengths of rubble masonry, MPa: the compressive f of
// 毛石 and 毛料石 by the stone's MU and the mortar, and the shear fv of 毛石
// by the mortar, as GB 50003-2011 tables 3.2.1-6, 3.2.1-7 and 3.2.2 give
// them, to be checked against the code. A row also sets the mortar's α.
std::vector<TableRow> MasonryStrengthRows() {
  const char* const mortars[] = {"M7.5", "M5", "M2.5", "砂浆强度0"};
  const double mortarAlphas[] = {0.0015, 0.0015, 0.002, 0.009};
  const double rubbleShear[] = {0.19, 0.16, 0.11, kNone};
  const struct {
    const char* stone;
    const char* grade;
    double f[4];  // M7.5, M5, M2.5, 0
  } rows[] = {
      {"毛石", "MU100", {1.27, 1.12, 0.98, 0.34}},  {"毛石", "MU80", {1.13, 1.00, 0.87, 0.30}},
      {"毛石", "MU60", {0.98, 0.87, 0.76, 0.26}},   {"毛石", "MU50", {0.90, 0.80, 0.69, 0.23}},
      {"毛石", "MU40", {0.80, 0.71, 0.62, 0.21}},   {"毛石", "MU30", {0.69, 0.61, 0.53, 0.18}},
      {"毛石", "MU20", {0.56, 0.51, 0.44, 0.15}},   {"毛料石", "MU100", {5.42, 4.80, 4.18, 2.13}},
      {"毛料石", "MU80", {4.85, 4.29, 3.73, 1.91}}, {"毛料石", "MU60", {4.20, 3.71, 3.23, 1.65}},
      {"毛料石", "MU50", {3.83, 3.39, 2.95, 1.51}}, {"毛料石", "MU40", {3.43, 3.04, 2.64, 1.35}},
      {"毛料石", "MU30", {2.97, 2.63, 2.29, 1.17}}, {"毛料石", "MU20", {2.42, 2.15, 1.87, 0.95}},
  };
  std::vector<TableRow> list;
  for (const auto& row : rows) {
    const bool rubble = QString::fromUtf8(row.stone) == QStringLiteral("毛石");
    for (int m = 0; m < 4; ++m) {
      const double fv = rubble ? rubbleShear[m] : kNone;
      QString text = QStringLiteral("%1 %2 %3: f %4")
                         .arg(QString::fromUtf8(row.stone), QString::fromUtf8(row.grade),
                              QString::fromUtf8(mortars[m]), TableNumber(row.f[m]));
      if (!std::isnan(fv)) {
        text += QStringLiteral(", fv %1").arg(TableNumber(fv));
      }
      list.push_back({text, {row.f[m], fv}, mortarAlphas[m]});
    }
  }
  return list;
}

// A pick-list of a table's rows beside number fields: choosing a row writes
// its numbers into the fields; typing into the fields shows the row they
// match, or "按所填数值" when they match none. The fields stay what is read
// and stored.
class TableRowPicker : public QComboBox {
 public:
  TableRowPicker(std::vector<QLineEdit*> targets, std::vector<TableRow> rows, QWidget* parent)
      : QComboBox(parent), targets_(std::move(targets)), rows_(std::move(rows)) {
    addItem(QStringLiteral("按所填数值"));
    for (const TableRow& row : rows_) {
      addItem(row.text);
      setItemData(count() - 1, row.text, Qt::ToolTipRole);
    }
    // Long rows: the box keeps a sensible width, its list shows them whole.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(26);
    setMaxVisibleItems(16);
    connect(this, &QComboBox::activated, this, [this](int index) { Fill(index); });
    connect(this, &QComboBox::currentIndexChanged, this,
            [this] { setToolTip(currentIndex() > 0 ? currentText() : QString()); });
    for (QLineEdit* target : targets_) {
      connect(target, &QLineEdit::textChanged, this, [this] { ShowMatchingRow(); });
    }
  }

  // Called after a row's numbers were filled in, with the row.
  std::function<void(const TableRow&)> picked;

  void showPopup() override {
    // The list as wide as its longest row, within the screen.
    int width = 0;
    for (int i = 0; i < count(); ++i) {
      width = std::max(width, fontMetrics().horizontalAdvance(itemText(i)));
    }
    const int screenWidth = screen() != nullptr ? screen()->availableGeometry().width() : width;
    view()->setMinimumWidth(std::min(width + 48, screenWidth - 16));
    QComboBox::showPopup();
  }

 private:
  void Fill(int index) {
    if (index <= 0) {
      return;
    }
    const TableRow& row = rows_[static_cast<std::size_t>(index - 1)];
    filling_ = true;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      if (!std::isnan(row.values[i])) {
        targets_[i]->setText(ToQString(core::FieldText(row.values[i])));
      }
    }
    filling_ = false;
    setCurrentIndex(index);
    if (picked) {
      picked(row);
    }
  }

  bool Matches(const TableRow& row) const {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      if (std::isnan(row.values[i])) {
        continue;
      }
      const std::optional<double> typed = core::ReadNumberField(targets_[i]->text().toStdString());
      if (!typed || *typed != row.values[i]) {
        return false;
      }
    }
    return true;
  }

  void ShowMatchingRow() {
    if (filling_) {
      return;
    }
    // Rows of equal numbers: the one chosen stays shown.
    if (currentIndex() > 0 && Matches(rows_[static_cast<std::size_t>(currentIndex() - 1)])) {
      return;
    }
    int match = 0;
    for (std::size_t i = 0; i < rows_.size() && match == 0; ++i) {
      if (Matches(rows_[i])) {
        match = static_cast<int>(i) + 1;
      }
    }
    setCurrentIndex(match);
  }

  std::vector<QLineEdit*> targets_;
  std::vector<TableRow> rows_;
  bool filling_ = false;
};

// A box's grid: the field's words, the field, its unit, and beside them a
// pick-list or a note.
enum GridColumn { kLabelColumn, kFieldColumn, kUnitColumn, kBesideColumn };

QGridLayout* AddBox(const QString& title, const char* name, std::vector<QWidget*>& boxes,
                    QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  grid->setColumnStretch(kBesideColumn, 1);
  boxes.push_back(box);
  return grid;
}

// How the five boxes, in reading order, share the columns: three columns of
// about one height (the site, the foundation, the wall) where the screen is
// wide enough, the first two stacked where it is narrower, one column on a
// small screen. Each list counts the boxes of each column.
const std::vector<std::vector<int>>& ColumnArrangements() {
  static const std::vector<std::vector<int>> arrangements = {{2, 2, 1}, {4, 1}, {5}};
  return arrangements;
}

// The width the boxes take in columns of `counts`, each column as wide as
// its widest box.
int ArrangementWidth(const std::vector<QWidget*>& boxes, const std::vector<int>& counts,
                     int spacing) {
  int width = spacing * (static_cast<int>(counts.size()) - 1);
  std::size_t next = 0;
  for (const int count : counts) {
    int column = 0;
    for (int i = 0; i < count; ++i) {
      column = std::max(column, boxes[next++]->sizeHint().width());
    }
    width += column;
  }
  return width;
}

// A few words beside a field.
QLabel* Note(const QString& text, QWidget* parent) {
  auto* note = new QLabel(text, parent);
  note->setForegroundRole(QPalette::PlaceholderText);
  return note;
}

// A note across the whole box, under the rows so far.
void AddNoteRow(QGridLayout* grid, const QString& text, const char* name = nullptr) {
  QLabel* note = Note(text, grid->parentWidget());
  // It wraps to the width the fields give the box, and never widens it.
  note->setWordWrap(true);
  note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (name != nullptr) {
    note->setObjectName(QString::fromLatin1(name));
  }
  grid->addWidget(note, grid->rowCount(), kLabelColumn, 1, 4);
}

// A sub-heading inside a box (素混凝土, 毛石砌体).
void AddHeading(QGridLayout* grid, const QString& text) {
  auto* heading = new QLabel(text, grid->parentWidget());
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  grid->addWidget(heading, grid->rowCount(), kLabelColumn, 1, 4);
}

}  // namespace

CStandardParamsDlg::CStandardParamsDlg(const core::StandardCheckParams& values, QWidget* parent)
    : NumberForm(core::DesignCase{.standardCheck = values}, parent) {
  setObjectName(QStringLiteral("standardParamsDialog"));
  setWindowTitle(ToQString(core::GroupTitle(core::FieldGroup::StandardCheck)));
  setFont(HeitiFont());

  QWidget* boxes = BuildBoxes();
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("paramsScrollArea"));
  scroll->setWidget(boxes);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll, 1);
  layout->addLayout(CentredButtonRow());

  ShowValues();
  FitToScreen(boxes);
}

QWidget* CStandardParamsDlg::BuildBoxes() {
  auto* boxes = new QWidget;
  boxes->setObjectName(QStringLiteral("paramsBoxes"));
  BuildWaterBox(AddBox(QStringLiteral("地下水"), "waterBox", boxes_, boxes));
  BuildSeismicBox(AddBox(QStringLiteral("地震"), "seismicBox", boxes_, boxes));
  BuildBearingBox(AddBox(QStringLiteral("地基承载力"), "bearingBox", boxes_, boxes));
  BuildGlobalBox(AddBox(QStringLiteral("整体稳定"), "globalBox", boxes_, boxes));
  BuildMaterialBox(AddBox(QStringLiteral("墙身材料"), "materialBox", boxes_, boxes));
  return boxes;
}

void CStandardParamsDlg::ArrangeBoxes(QWidget* boxes, const std::vector<int>& counts) {
  auto* columns = new QHBoxLayout(boxes);
  columns->setContentsMargins(0, 0, 0, 0);
  std::size_t next = 0;
  for (const int count : counts) {
    auto* column = new QVBoxLayout;
    for (int i = 0; i < count; ++i) {
      column->addWidget(boxes_[next++]);
    }
    column->addStretch(1);
    columns->addLayout(column, 1);
  }
  columnCount_ = static_cast<int>(counts.size());
}

namespace {

// Places a bound widget on a new row of `grid` with its words and unit.
void PlaceRow(QGridLayout* grid, const QString& label, QWidget* field, const QString& unit,
              QWidget* beside = nullptr) {
  QWidget* box = grid->parentWidget();
  const int row = grid->rowCount();
  grid->addWidget(new QLabel(label, box), row, kLabelColumn);
  if (qobject_cast<QLineEdit*>(field) != nullptr) {
    field->setFixedWidth(DialogMetrics(box->font()).X(44));
  }
  grid->addWidget(field, row, kFieldColumn);
  if (!unit.isEmpty()) {
    grid->addWidget(new QLabel(unit, box), row, kUnitColumn);
  }
  if (beside != nullptr) {
    grid->addWidget(beside, row, kBesideColumn);
  }
}

// A pick-list of the fields' values as a row of its own.
void PlacePicker(QGridLayout* grid, const QString& label, TableRowPicker* picker,
                 const char* name) {
  picker->setObjectName(QString::fromLatin1(name));
  const int row = grid->rowCount();
  grid->addWidget(new QLabel(label, grid->parentWidget()), row, kLabelColumn);
  grid->addWidget(picker, row, kFieldColumn, 1, 3);
}

}  // namespace

void CStandardParamsDlg::BuildWaterBox(QGridLayout* grid) {
  QWidget* box = grid->parentWidget();
  PlaceRow(grid, FieldCaption("waterMode"), AddChoiceBox("waterMode", box), {});
  AddNoteRow(grid, QStringLiteral("砂性土宜水土分算, 黏性土宜水土合算 (GB 50007-2011 9.3.3)。"
                                  "地下水标高在土层资料中输入; 墙前不计水。"));
}

void CStandardParamsDlg::BuildSeismicBox(QGridLayout* grid) {
  QWidget* box = grid->parentWidget();
  PlaceRow(grid, FieldCaption("seismicIntensity"), AddChoiceBox("seismicIntensity", box), {});
  PlaceRow(grid, FieldCaption("KsmSeismic"), AddNumberEdit("KsmSeismic", box), {});
  PlaceRow(grid, FieldCaption("KtmSeismic"), AddNumberEdit("KtmSeismic", box), {});
  AddNoteRow(grid,
             QStringLiteral("地震工况按地震角法 (GB 50191-2012 25.2)。Ksm,E、Ktm,E 由工程师按本工程"
                            "所遵循的规范取值。"),
             "seismicFactorsNote");
}

void CStandardParamsDlg::BuildBearingBox(QGridLayout* grid) {
  QWidget* box = grid->parentWidget();
  PlaceRow(grid, FieldCaption("fak"), AddNumberEdit("fak", box), FieldUnit("fak"),
           Note(QStringLiteral("0 = 不验算"), box));
  QLineEdit* etaB = AddNumberEdit("etaB", box);
  PlaceRow(grid, FieldCaption("etaB"), etaB, FieldUnit("etaB"));
  QLineEdit* etaD = AddNumberEdit("etaD", box);
  PlaceRow(grid, FieldCaption("etaD"), etaD, FieldUnit("etaD"));
  PlacePicker(grid, QStringLiteral("GB 50007 表5.2.4"),
              new TableRowPicker({etaB, etaD}, WidthDepthFactorRows(), box), "etaPicker");
  PlaceRow(grid, FieldCaption("foundationGamma"), AddNumberEdit("foundationGamma", box),
           FieldUnit("foundationGamma"), Note(QStringLiteral("水位以下填有效重度"), box));
  QLineEdit* zetaA = AddNumberEdit("zetaA", box);
  PlaceRow(grid, FieldCaption("zetaA"), zetaA, FieldUnit("zetaA"));
  PlacePicker(grid, QStringLiteral("GB 50011 表4.2.3"),
              new TableRowPicker({zetaA}, SeismicAdjustmentRows(), box), "zetaPicker");
}

void CStandardParamsDlg::BuildGlobalBox(QGridLayout* grid) {
  QWidget* box = grid->parentWidget();
  for (const char* field :
       {"foundationC", "foundationPhi", "foundationGammaSat", "Kglobal", "KglobalSeismic"}) {
    PlaceRow(grid, FieldCaption(field), AddNumberEdit(field, box), FieldUnit(field));
  }
  AddNoteRow(grid, QStringLiteral("圆弧滑动面法 (GB 50007-2011 5.4.1); 水位以上地基土重度取 γb。"));
}

void CStandardParamsDlg::BuildMaterialBox(QGridLayout* grid) {
  QWidget* box = grid->parentWidget();
  PlaceRow(grid, FieldCaption("wallMaterial"), AddChoiceBox("wallMaterial", box), {});

  AddHeading(grid, QStringLiteral("素混凝土 (GB 50010-2010 附录D)"));
  QLineEdit* fc = AddNumberEdit("fc", box);
  PlaceRow(grid, FieldCaption("fc"), fc, FieldUnit("fc"));
  QLineEdit* ft = AddNumberEdit("ft", box);
  PlaceRow(grid, FieldCaption("ft"), ft, FieldUnit("ft"));
  PlacePicker(grid, QStringLiteral("GB 50010 表4.1.4"),
              new TableRowPicker({fc, ft}, ConcreteGradeRows(), box), "concretePicker");

  AddHeading(grid, QStringLiteral("毛石砌体 (GB 50003-2011)"));
  QLineEdit* f = AddNumberEdit("f", box);
  PlaceRow(grid, FieldCaption("f"), f, FieldUnit("f"));
  QLineEdit* fv = AddNumberEdit("fv", box);
  PlaceRow(grid, FieldCaption("fv"), fv, FieldUnit("fv"));
  auto* masonry = new TableRowPicker({f, fv}, MasonryStrengthRows(), box);
  PlacePicker(grid, QStringLiteral("参考值"), masonry, "masonryPicker");
  AddNoteRow(grid,
             QStringLiteral("参考值须按 GB 50003-2011 表3.2.1-6、表3.2.1-7 核对; "
                            "复核采用所填数值。选取参考值同时按砂浆设定 α。"),
             "masonryReferenceNote");
  PlaceRow(grid, FieldCaption("gammaBeta"), AddNumberEdit("gammaBeta", box), FieldUnit("gammaBeta"),
           Note(QStringLiteral("毛石 1.5"), box));
  QComboBox* mortar = AddChoiceBox("mortarAlpha", box);
  PlaceRow(grid, FieldCaption("mortarAlpha"), mortar, {});
  PlaceRow(grid, FieldCaption("shearAlpha"), AddNumberEdit("shearAlpha", box),
           FieldUnit("shearAlpha"));
  masonry->picked = [mortar](const TableRow& row) {
    const int index = mortar->findData(row.mortarAlpha);
    if (index >= 0) {
      mortar->setCurrentIndex(index);
    }
  };

  AddHeading(grid, QStringLiteral("设计值"));
  PlaceRow(grid, FieldCaption("gamma0"), AddNumberEdit("gamma0", box), FieldUnit("gamma0"));
  PlaceRow(grid, FieldCaption("loadFactor"), AddNumberEdit("loadFactor", box),
           FieldUnit("loadFactor"));
  AddNoteRow(grid, QStringLiteral("γ0: 安全等级一级 1.1, 二级 1.0, 三级 0.9。"
                                  "基本组合取标准组合的 γL 倍。"));
}

// The whole form where the screen's free area allows, and no larger: the
// boxes scroll within what is left.
void CStandardParamsDlg::FitToScreen(QWidget* boxes) {
  const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
  const QRect free = screen->availableGeometry();
  // The title bar and the frame, as the parent has them; a guess before any
  // window is shown.
  QSize frame(16, 40);
  if (const QWidget* owner = parentWidget(); owner != nullptr && owner->isVisible()) {
    frame = owner->window()->frameGeometry().size() - owner->window()->size();
  }
  const QMargins margins = layout()->contentsMargins();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize room = free.size() - frame;
  // As many columns as the room's width takes; one column scrolls down, so
  // that no box stands beyond the right edge.
  const int roomForBoxes = room.width() - margins.left() - margins.right() - scrollBar;
  const int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
  const std::vector<std::vector<int>>& arrangements = ColumnArrangements();
  auto chosen = std::find_if(arrangements.begin(), arrangements.end(), [&](const auto& counts) {
    return ArrangementWidth(boxes_, counts, std::max(spacing, 0)) <= roomForBoxes;
  });
  ArrangeBoxes(boxes, chosen != arrangements.end() ? *chosen : arrangements.back());
  const int width = std::min(
      boxes->sizeHint().width() + margins.left() + margins.right() + scrollBar, room.width());
  const int boxesWidth = width - margins.left() - margins.right() - scrollBar;
  const int boxesHeight =
      boxes->hasHeightForWidth() ? boxes->heightForWidth(boxesWidth) : boxes->sizeHint().height();
  const QSize wanted(width, boxesHeight + margins.top() + margins.bottom() + layout()->spacing() +
                                saveButton()->sizeHint().height());
  setMinimumSize(std::min(320, room.width()), std::min(240, room.height()));
  resize(wanted.boundedTo(room));
}

}  // namespace wallcheck::gui
