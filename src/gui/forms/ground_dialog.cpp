#include "gui/forms/ground_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "core/drawing/section_drawing.h"
#include "core/model/ground.h"
#include "core/model/number_field.h"
#include "gui/dialog_metrics.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"

namespace wallcheck::gui {
namespace {

// A value of the ground as the tables head it.
QString ValueName(std::string_view value) {
  if (value == "angle") {
    return QStringLiteral("倾角");
  }
  if (value == "delta") {
    return QStringLiteral("δr");
  }
  return ToQString(value);
}

// What the ground's checks found, in the form's words.
QString ProblemText(const core::GroundFault& fault) {
  using core::GroundProblem;
  const QString value = ValueName(fault.value);
  switch (fault.problem) {
    case GroundProblem::kNotFinite:
      return value + QStringLiteral(" 不是有限数。");
    case GroundProblem::kTooMany:
      return QStringLiteral("个数超过上限（地面点 %1 个，条形荷载 %2 个，线荷载 %3 个）。")
          .arg(core::kMaxGroundPoints)
          .arg(core::kMaxStripLoads)
          .arg(core::kMaxLineLoads);
    case GroundProblem::kFirstPointNotQ:
      return value + QStringLiteral(" 应为 0：地面线自填土与墙背的交点 (0, 0) 起。");
    case GroundProblem::kXNotIncreasing:
      return QStringLiteral("x 应大于前一点的 x。");
    case GroundProblem::kNegativeLoad:
      return value + QStringLiteral(" 不应为负。");
    case GroundProblem::kNegativeDistance:
      return value + QStringLiteral(" 不应为负：荷载位置自墙背起算。");
    case GroundProblem::kEmptyStrip:
      return QStringLiteral("to 应大于 from。");
    case GroundProblem::kRockAngle:
      return QStringLiteral("岩面倾角应大于 0 且不大于 90 度。");
    case GroundProblem::kRockFriction:
      return QStringLiteral("δr 应不小于 0 且小于 90 度。");
    case GroundProblem::kNotAList:
    case GroundProblem::kNotAPoint:
    case GroundProblem::kNotAnObject:
    case GroundProblem::kNotANumber:
    case GroundProblem::kMissingValue:
      break;
  }
  return value + QStringLiteral(" 不是有效的值。");
}

// One of the three tables: its title, its columns' values and heads, and
// how many rows it takes.
struct TableKind {
  const char* name;
  QString title;
  std::vector<std::string_view> values;
  QStringList heads;
  std::size_t maxRows;
};

const TableKind& SurfaceKind() {
  static const TableKind kind{"surfaceTable",
                              QStringLiteral("地面点"),
                              {"x", "y"},
                              {"x (m)", "y (m)"},
                              core::kMaxGroundPoints};
  return kind;
}
const TableKind& StripKind() {
  static const TableKind kind{"stripTable",
                              QStringLiteral("条形荷载"),
                              {"q", "from", "to"},
                              {"q (kPa)", "from (m)", "to (m)"},
                              core::kMaxStripLoads};
  return kind;
}
const TableKind& LineKind() {
  static const TableKind kind{"lineTable",
                              QStringLiteral("线荷载"),
                              {"P", "at"},
                              {"P (kN/m)", "at (m)"},
                              core::kMaxLineLoads};
  return kind;
}

QString CellText(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item != nullptr ? item->text().trimmed() : QString();
}

bool BlankRow(const QTableWidget* table, int row) {
  for (int column = 0; column < table->columnCount(); ++column) {
    if (!CellText(table, row, column).isEmpty()) {
      return false;
    }
  }
  return true;
}

// A table's rows that are not blank: their numbers, or the first cell that
// holds none.
struct ReadRows {
  std::vector<std::vector<double>> rows;
  std::vector<int> tableRows;  // where each stands in the table
  int badRow = -1;
  int badColumn = -1;
};

ReadRows ReadTable(const QTableWidget* table) {
  ReadRows read;
  for (int row = 0; row < table->rowCount(); ++row) {
    if (BlankRow(table, row)) {
      continue;
    }
    std::vector<double> numbers;
    for (int column = 0; column < table->columnCount(); ++column) {
      const std::optional<double> value =
          core::ReadNumberField(CellText(table, row, column).toStdString());
      if (!value) {
        read.badRow = row;
        read.badColumn = column;
        return read;
      }
      numbers.push_back(*value);
    }
    read.rows.push_back(std::move(numbers));
    read.tableRows.push_back(row);
  }
  return read;
}

void SetRow(QTableWidget* table, int row, const std::vector<double>& numbers) {
  for (int column = 0; column < static_cast<int>(numbers.size()); ++column) {
    table->setItem(row, column, new QTableWidgetItem(ToQString(core::FieldText(numbers[column]))));
  }
}

void FocusCell(QTableWidget* table, int row, int column) {
  table->setFocus(Qt::OtherFocusReason);
  table->setCurrentCell(row, column);
  table->scrollToItem(table->item(row, column));
}

bool Finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// A number as a label shows it.
QString Label(double value) { return ToQString(core::FieldText(value)); }

}  // namespace

// --- the drawing ---------------------------------------------------------

GroundView::GroundView(const core::WallSection& section, QWidget* parent)
    : QWidget(parent), section_(section) {
  setObjectName(QStringLiteral("groundView"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GroundView::SetGround(const core::Ground& ground) {
  ground_ = ground;
  update();
}

namespace {

// The height of the surface (m above Q) at x m from Q: along the points,
// level beyond the last; the plane at β when no point is given.
double SurfaceHeight(const core::Ground& ground, double betaDegrees, double x) {
  const auto& s = ground.surface;
  if (s.empty()) {
    return std::tan(betaDegrees * core::DEG2RAD) * x;
  }
  if (x <= s.front().x) {
    return s.front().y;
  }
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (x <= s[i].x && s[i].x > s[i - 1].x) {
      return s[i - 1].y + (s[i].y - s[i - 1].y) * (x - s[i - 1].x) / (s[i].x - s[i - 1].x);
    }
  }
  return s.back().y;
}

// A vertical arrow down onto `tip`, `length` px long.
void DownArrow(QPainter& painter, QPointF tip, double length) {
  painter.drawLine(QPointF(tip.x(), tip.y() - length), tip);
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(tip.x() - 3.5, tip.y() - 8);
  head.lineTo(tip.x() + 3.5, tip.y() - 8);
  head.closeSubpath();
  painter.fillPath(head, painter.pen().color());
}

}  // namespace

void GroundView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(248, 250, 252));
  painter.setPen(QColor(64, 70, 79));
  painter.drawText(QRectF(8, 2, width() - 16, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("截面与地面 (按比例)"));

  // The section in m, x from the toe's front towards the fill, y up from
  // the top of the wall.
  const core::SectionCorners c = core::SectionCornersOf(section_);
  const auto metres = [](core::SectionPoint p) { return QPointF(p.x / 1000, -p.d / 1000); };
  const std::vector<QPointF> outline{metres(c.A), metres(c.B), metres(c.C),
                                     metres(c.D), metres(c.E), metres(c.F)};
  const QPointF q = metres(c.Q);
  const QPointF heel = metres(c.C);
  const double wallHeight = -heel.y();
  double wallWidth = 0;
  for (const QPointF& p : outline) {
    wallWidth = std::max(wallWidth, p.x());
  }
  // Far enough behind the wall for every point and load and for the wedge.
  double reach = 1.5 * wallHeight;
  for (const auto& p : ground_.surface) {
    reach = std::max(reach, p.x + 0.5);
  }
  for (const auto& s : ground_.strips) {
    reach = std::max(reach, s.to + 0.5);
  }
  for (const auto& l : ground_.lines) {
    reach = std::max(reach, l.at + 0.5);
  }
  const double left = -0.3 * wallHeight;
  const double right = q.x() + reach;
  double top = q.y();
  for (double x = 0; x <= reach; x += reach / 64) {
    top = std::max(top, q.y() + SurfaceHeight(ground_, section_.beta, x));
  }
  const double bottom = heel.y() - 0.2 * wallHeight;
  // Room above the surface for the arrows and their values.
  const QRectF view = QRectF(rect()).adjusted(10, 64, -10, -10);
  const double scale = std::min(view.width() / (right - left), view.height() / (top - bottom));
  if (!(scale > 0) || !std::isfinite(scale) || !Finite(q) || !Finite(heel) || !std::isfinite(top)) {
    painter.drawText(view, Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("此截面无法按比例绘制"));
    return;
  }
  const auto at = [&](QPointF m) {
    return QPointF(std::clamp(view.left() + (m.x() - left) * scale, -1e4, 1e4),
                   std::clamp(view.top() + (top - m.y()) * scale, -1e4, 1e4));
  };
  const auto onSurface = [&](double x) {
    return at(QPointF(q.x() + x, q.y() + SurfaceHeight(ground_, section_.beta, x)));
  };

  // Foundation, then the fill between the back face, the surface and the
  // heel's level.
  const QColor soil(234, 220, 192);
  const QColor ground(141, 110, 63);
  painter.fillRect(QRectF(QPointF(rect().left(), at(heel).y()), rect().bottomRight()),
                   QColor(217, 201, 168));
  QPolygonF surface;
  surface << at(q);
  for (const auto& p : ground_.surface) {
    surface << at(QPointF(q.x() + p.x, q.y() + p.y));
  }
  surface << onSurface(reach);
  QPolygonF fill = surface;
  fill << QPointF(surface.back().x(), at(heel).y()) << at(heel);
  painter.setPen(Qt::NoPen);
  painter.setBrush(soil);
  painter.drawPolygon(fill);

  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ground, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(surface);

  QPolygonF wall;
  for (const QPointF& p : outline) {
    wall << at(p);
  }
  painter.setPen(QPen(QColor(64, 70, 79), 1.5));
  painter.setBrush(QColor(201, 206, 214));
  painter.drawPolygon(wall);

  // The rock face from the heel up to the top of the picture.
  if (ground_.rockFace && ground_.rockFace->angle > 0 && ground_.rockFace->angle <= 90) {
    const double a = ground_.rockFace->angle * core::DEG2RAD;
    const double rise = top - heel.y();
    const QPointF end(heel.x() + rise * std::cos(a) / std::max(std::sin(a), 1e-9), top);
    painter.setPen(QPen(QColor(90, 90, 90), 2, Qt::DashLine));
    painter.drawLine(at(heel), at(end));
    painter.setPen(QColor(64, 70, 79));
    painter.drawText(at(heel) + QPointF(6, -4),
                     QStringLiteral("岩面 %1°, δr %2°")
                         .arg(Label(ground_.rockFace->angle), Label(ground_.rockFace->delta)));
  }

  // The loads: a row of arrows over a strip, one heavy arrow for a line
  // load, each with its value above.
  const QColor load(178, 34, 34);
  for (const auto& s : ground_.strips) {
    if (!(s.to > s.from)) {
      continue;
    }
    painter.setPen(QPen(load, 1.2));
    const int count = std::clamp(static_cast<int>((s.to - s.from) * scale / 14), 2, 40);
    QPolygonF tails;
    for (int i = 0; i <= count; ++i) {
      const QPointF tip = onSurface(s.from + (s.to - s.from) * i / count);
      DownArrow(painter, tip, 22);
      tails << QPointF(tip.x(), tip.y() - 22);
    }
    painter.drawPolyline(tails);
    painter.drawText(QRectF(tails.front().x(), tails.front().y() - 18,
                            std::max(tails.back().x() - tails.front().x(), 60.0), 16),
                     Qt::AlignCenter, QStringLiteral("q=%1 kPa").arg(Label(s.q)));
  }
  for (const auto& l : ground_.lines) {
    painter.setPen(QPen(load, 2.5));
    const QPointF tip = onSurface(l.at);
    DownArrow(painter, tip, 40);
    painter.drawText(QRectF(tip.x() - 50, tip.y() - 58, 100, 16), Qt::AlignCenter,
                     QStringLiteral("P=%1 kN/m").arg(Label(l.P)));
  }

  // A metre to scale.
  painter.setPen(QPen(QColor(64, 70, 79), 1));
  const QPointF bar(view.left(), rect().bottom() - 8);
  painter.drawLine(bar, bar + QPointF(scale, 0));
  painter.drawText(bar + QPointF(scale + 4, 4), QStringLiteral("1 m"));
}

// --- the form --------------------------------------------------------------

namespace {

// A table under its title with the buttons that add and remove rows.
QTableWidget* AddTable(const TableKind& kind, QVBoxLayout* column, QWidget* parent) {
  auto* box = new QGroupBox(kind.title, parent);
  auto* table = new QTableWidget(0, static_cast<int>(kind.heads.size()), box);
  table->setObjectName(QString::fromLatin1(kind.name));
  table->setHorizontalHeaderLabels(kind.heads);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setMinimumHeight(table->verticalHeader()->defaultSectionSize() * 2 +
                          table->horizontalHeader()->sizeHint().height());
  auto* add = new QPushButton(QStringLiteral("添加"), box);
  add->setObjectName(QString::fromLatin1(kind.name) + QStringLiteral("Add"));
  auto* remove = new QPushButton(QStringLiteral("删除"), box);
  remove->setObjectName(QString::fromLatin1(kind.name) + QStringLiteral("Remove"));
  const int maxRows = static_cast<int>(kind.maxRows);
  const auto follow = [table, add, remove, maxRows] {
    add->setEnabled(table->rowCount() < maxRows);
    remove->setEnabled(table->rowCount() > 0);
  };
  QObject::connect(add, &QPushButton::clicked, table, [table, follow] {
    // The first point of the surface is Q itself.
    const int row = table->rowCount();
    table->insertRow(row);
    if (row == 0 && table->objectName() == QLatin1String("surfaceTable")) {
      SetRow(table, 0, {0, 0});
    }
    FocusCell(table, row, 0);
    follow();
  });
  QObject::connect(remove, &QPushButton::clicked, table, [table, follow] {
    const int row = table->currentRow() >= 0 ? table->currentRow() : table->rowCount() - 1;
    if (row >= 0) {
      table->removeRow(row);
    }
    follow();
  });
  QObject::connect(table->model(), &QAbstractItemModel::rowsInserted, table, follow);
  QObject::connect(table->model(), &QAbstractItemModel::rowsRemoved, table, follow);
  follow();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(add);
  buttons->addWidget(remove);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(table);
  layout->addLayout(buttons);
  column->addWidget(box, 1);
  return table;
}

}  // namespace

CGroundDlg::CGroundDlg(const core::Ground& values, const core::WallSection& section,
                       QWidget* parent)
    : NumberForm(core::DesignCase{}, parent), ground_(values) {
  setObjectName(QStringLiteral("groundDialog"));
  setWindowTitle(QStringLiteral("墙后地面与荷载"));
  setFont(HeitiFont());

  view_ = new GroundView(section, this);
  auto* sides = new QHBoxLayout;
  sides->addWidget(BuildTables());
  sides->addWidget(view_, 1);

  auto* note =
      new QLabel(QStringLiteral("x 自填土与墙背的交点 Q 水平向后, y 向上; 末点以后地面水平。"
                                "不填地面点时地面为坡角 β 的平面。"),
                 this);
  note->setWordWrap(true);
  note->setForegroundRole(QPalette::PlaceholderText);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(sides, 1);
  layout->addWidget(note);
  layout->addLayout(CentredButtonRow());

  ShowGround();
  for (QTableWidget* table : {surface_, strips_, lines_}) {
    connect(table, &QTableWidget::itemChanged, this, &CGroundDlg::Redraw);
    connect(table->model(), &QAbstractItemModel::rowsRemoved, this, &CGroundDlg::Redraw);
  }
  connect(rock_, &QCheckBox::toggled, this, &CGroundDlg::Redraw);
  connect(rockAngle_, &QLineEdit::textChanged, this, &CGroundDlg::Redraw);
  connect(rockDelta_, &QLineEdit::textChanged, this, &CGroundDlg::Redraw);
  Redraw();
  // Room for a few rows of each table and a drawing of about their height;
  // the tables scroll, so the form fits a 1366×768 screen.
  resize(minimumSizeHint().expandedTo(QSize(880, 640)));
}

QWidget* CGroundDlg::BuildTables() {
  auto* tables = new QWidget(this);
  auto* column = new QVBoxLayout(tables);
  column->setContentsMargins(0, 0, 0, 0);
  surface_ = AddTable(SurfaceKind(), column, tables);
  strips_ = AddTable(StripKind(), column, tables);
  lines_ = AddTable(LineKind(), column, tables);
  column->addWidget(BuildRockBox());
  tables->setFixedWidth(DialogMetrics(font()).X(150));
  return tables;
}

QWidget* CGroundDlg::BuildRockBox() {
  auto* box = new QGroupBox(QStringLiteral("稳定岩面"), this);
  auto* grid = new QGridLayout(box);
  rock_ = new QCheckBox(QStringLiteral("稳定岩面 (过墙踵)"), box);
  rock_->setObjectName(QStringLiteral("rockFaceCheck"));
  rockAngle_ = new QLineEdit(box);
  rockAngle_->setObjectName(QStringLiteral("rockAngle"));
  rockDelta_ = new QLineEdit(box);
  rockDelta_->setObjectName(QStringLiteral("rockDelta"));
  grid->addWidget(rock_, 0, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("倾角"), box), 1, 0);
  grid->addWidget(rockAngle_, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("°"), box), 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("岩面摩擦角 δr"), box), 2, 0);
  grid->addWidget(rockDelta_, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("°"), box), 2, 2);
  const auto follow = [this](bool on) {
    rockAngle_->setEnabled(on);
    rockDelta_->setEnabled(on);
  };
  connect(rock_, &QCheckBox::toggled, this, follow);
  follow(false);
  return box;
}

void CGroundDlg::ShowGround() {
  surface_->setRowCount(static_cast<int>(ground_.surface.size()));
  for (int i = 0; i < surface_->rowCount(); ++i) {
    const auto& p = ground_.surface[static_cast<std::size_t>(i)];
    SetRow(surface_, i, {p.x, p.y});
  }
  strips_->setRowCount(static_cast<int>(ground_.strips.size()));
  for (int i = 0; i < strips_->rowCount(); ++i) {
    const auto& s = ground_.strips[static_cast<std::size_t>(i)];
    SetRow(strips_, i, {s.q, s.from, s.to});
  }
  lines_->setRowCount(static_cast<int>(ground_.lines.size()));
  for (int i = 0; i < lines_->rowCount(); ++i) {
    const auto& l = ground_.lines[static_cast<std::size_t>(i)];
    SetRow(lines_, i, {l.P, l.at});
  }
  rock_->setChecked(ground_.rockFace.has_value());
  if (ground_.rockFace) {
    rockAngle_->setText(Label(ground_.rockFace->angle));
    rockDelta_->setText(Label(ground_.rockFace->delta));
  }
}

core::Ground CGroundDlg::Typed() const {
  core::Ground typed;
  const auto rows = [](const QTableWidget* table) {
    std::vector<std::vector<double>> numbers;
    for (int row = 0; row < table->rowCount(); ++row) {
      std::vector<double> values;
      for (int column = 0; column < table->columnCount(); ++column) {
        const auto value = core::ReadNumberField(CellText(table, row, column).toStdString());
        if (!value) {
          break;
        }
        values.push_back(*value);
      }
      if (static_cast<int>(values.size()) == table->columnCount()) {
        numbers.push_back(std::move(values));
      }
    }
    return numbers;
  };
  for (const auto& r : rows(surface_)) {
    typed.surface.push_back({r[0], r[1]});
  }
  for (const auto& r : rows(strips_)) {
    typed.strips.push_back({r[0], r[1], r[2]});
  }
  for (const auto& r : rows(lines_)) {
    typed.lines.push_back({r[0], r[1]});
  }
  const auto angle = core::ReadNumberField(rockAngle_->text().toStdString());
  const auto delta = core::ReadNumberField(rockDelta_->text().toStdString());
  if (rock_->isChecked() && angle && delta) {
    typed.rockFace = core::RockFace{*angle, *delta};
  }
  return typed;
}

void CGroundDlg::Redraw() { view_->SetGround(Typed()); }

void CGroundDlg::accept() {
  struct Table {
    QTableWidget* table;
    const TableKind* kind;
    std::string_view list;
    ReadRows read;
  };
  std::vector<Table> tables{{surface_, &SurfaceKind(), "surface", ReadTable(surface_)},
                            {strips_, &StripKind(), "strips", ReadTable(strips_)},
                            {lines_, &LineKind(), "lines", ReadTable(lines_)}};
  const auto refuse = [this](const QString& where, const QString& text) {
    ShowMessage(this, where + QStringLiteral("：") + text, QMessageBox::Warning);
  };
  for (const Table& t : tables) {
    if (t.read.badRow >= 0) {
      refuse(QStringLiteral("%1 第 %2 行 %3")
                 .arg(t.kind->title)
                 .arg(t.read.badRow + 1)
                 .arg(t.kind->heads[t.read.badColumn]),
             QStringLiteral("请键入一个数。"));
      FocusCell(t.table, t.read.badRow, t.read.badColumn);
      return;
    }
  }
  core::Ground read;
  for (const auto& r : tables[0].read.rows) {
    read.surface.push_back({r[0], r[1]});
  }
  for (const auto& r : tables[1].read.rows) {
    read.strips.push_back({r[0], r[1], r[2]});
  }
  for (const auto& r : tables[2].read.rows) {
    read.lines.push_back({r[0], r[1]});
  }
  if (rock_->isChecked()) {
    const auto angle = core::ReadNumberField(rockAngle_->text().toStdString());
    const auto delta = core::ReadNumberField(rockDelta_->text().toStdString());
    if (!angle || !delta) {
      QLineEdit* bad = !angle ? rockAngle_ : rockDelta_;
      refuse(QStringLiteral("稳定岩面 ") + (!angle ? QStringLiteral("倾角") : QStringLiteral("δr")),
             QStringLiteral("请键入一个数。"));
      bad->setFocus(Qt::OtherFocusReason);
      bad->selectAll();
      return;
    }
    read.rockFace = core::RockFace{*angle, *delta};
  }

  if (const auto fault = core::FirstGroundFault(read)) {
    if (fault->list == "rockFace") {
      QLineEdit* bad = fault->fault.value == "delta" ? rockDelta_ : rockAngle_;
      refuse(QStringLiteral("稳定岩面"), ProblemText(fault->fault));
      bad->setFocus(Qt::OtherFocusReason);
      bad->selectAll();
      return;
    }
    for (const Table& t : tables) {
      if (t.list != fault->list) {
        continue;
      }
      const std::size_t index = std::min(fault->index, t.read.tableRows.size() - 1);
      const int row = t.read.tableRows[index];
      const auto& values = t.kind->values;
      const auto found = std::find(values.begin(), values.end(), fault->fault.value);
      const int column = found != values.end() ? static_cast<int>(found - values.begin()) : 0;
      refuse(QStringLiteral("%1 第 %2 行").arg(t.kind->title).arg(row + 1),
             ProblemText(fault->fault));
      FocusCell(t.table, row, column);
      return;
    }
  }
  ground_ = read;
  NumberForm::accept();
}

}  // namespace wallcheck::gui
